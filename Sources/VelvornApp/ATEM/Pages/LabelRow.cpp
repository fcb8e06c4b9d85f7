/*
 * Builds one editable row for an input or aux output of a switcher, and the column titles that
 * stand over such rows. Reported names come in through showNames() and reach two FollowedName
 * members, which keep the last received name apart from what the user types. A commit runs the
 * other way: field, FollowedName::commit(), LabelRow::send(), the row's sender, and the answer
 * returns to the same FollowedName as a refusal or none. Answers and withdrawn refusals go out
 * through refusalsChanged, whose listener can then ask standingRefusal().
 */
#include "ATEM/Pages/LabelRow.h"

#include "ATEM/Pages/PageParts.h"
#include "UI/CommitField.h"
#include "UI/LanguageFollow.h"
#include "ATEM/Pages/TallyBadge.h"
#include "Concurrency/CancellationError.h"
#include "Sprache/Localization.h"
#include "UI/LineLimitedLabel.h"
#include "UI/PlainLabel.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <utility>

namespace velvorn {

namespace {

// Rows and header share these widths so that the titles stand over their columns. Both also repeat
// side margins of 10 and a spacing of 12; a change to one has to be made in the other.
constexpr int idWidth = 60;
constexpr int typeWidth = 150;
constexpr int shortWidth = 140;
constexpr int tallyWidth = 84;

// The 6-point light that tells whether a signal is present at the input.
class SignalLight final : public QWidget {
public:
    explicit SignalLight(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(6, 6);
    }

    void setPresent(bool present)
    {
        m_present = present;
        setProperty("signalPresent", present);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor color = m_present ? Theme::success() : Theme::textSecondary();
        if (!m_present)
            color.setAlphaF(0.4);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(rect());
    }

private:
    bool m_present = false;
};

QLabel* fixedColumn(const QString& text, int width, const QFont& font, const QColor& color)
{
    QLabel* label = plainLabel(text, font, color);
    label->setFixedWidth(width);
    return label;
}

} // namespace

FollowedName::FollowedName(CommitField* field, std::function<void(const QString&)> commit,
                           RefusalsChanged refusalsChanged)
    : m_field(field)
    , m_commit(std::move(commit))
    , m_refusalsChanged(std::move(refusalsChanged))
{
    // The lambdas hold a plain pointer to this object, which is no QObject, so Qt can't end the
    // connections with it; the handles are kept for the destructor.
    m_commitRequests = QObject::connect(field, &CommitField::commitRequested, field, [this] { this->commit(); });
    // textEdited comes only from the user's typing, not from setText(), so a name set by follow()
    // does not pass through here.
    m_edits = QObject::connect(field, &QLineEdit::textEdited, field,
                               [this](const QString& text) { withdrawIfTypedBack(text); });
}

FollowedName::~FollowedName()
{
    // The row's members are destroyed before its QWidget base deletes the child fields, so the
    // field still exists here and could otherwise signal into a dead object.
    QObject::disconnect(m_commitRequests);
    QObject::disconnect(m_edits);
}

void FollowedName::follow(const QString& name)
{
    // A repeated report of the same name leaves a half-typed edit and a refusal alone. The first
    // report always passes, even an empty name, because m_received holds nothing yet.
    if (m_received && *m_received == name)
        return;
    m_received = name;
    m_refusal.reset();
    // Setting an equal text would still move the cursor and drop the field's undo history.
    if (m_field->text() != name)
        m_field->setText(name);
}

void FollowedName::answered(std::optional<Message> refusal)
{
    m_refusal = std::move(refusal);
    // The user may have typed the name back before the answer came.
    if (!withdrawIfTypedBack(m_field->text()) && m_refusalsChanged)
        m_refusalsChanged(std::nullopt);
}

void FollowedName::commit()
{
    const QString text = m_field->text();
    // Compared with the last received name, not the last one sent: m_received moves only in
    // follow(). Before any name was received, every text is sent.
    if (m_received && text == *m_received)
        return;
    m_commit(text);
}

bool FollowedName::withdrawIfTypedBack(const QString& text)
{
    if (!m_refusal || !m_received || text != *m_received)
        return false;
    // Cleared before the callback runs, because the listener asks the rows for their standing
    // refusals and must no longer find this one.
    const std::optional<Message> over = std::exchange(m_refusal, std::nullopt);
    if (m_refusalsChanged)
        m_refusalsChanged(over);
    return true;
}

// The senders are moved out of the setup, but refusalsChanged is copied, since both fields need
// it. The lambdas may point at m_long and m_short because those members live inside the row and
// are never moved.
LabelRow::LabelRow(Setup setup, const Localization& localization, QWidget* parent)
    : PanelBackground(false, parent)
    , m_id(setup.id)
    , m_long(new CommitField(this),
             [this, sender = std::move(setup.commitLong)](const QString& text) {
                 PageParts::start(send(&m_long, sender, text));
             },
             setup.refusalsChanged)
    , m_short(new CommitField(this),
              [this, sender = std::move(setup.commitShort)](const QString& text) {
                  PageParts::start(send(&m_short, sender, text));
              },
              setup.refusalsChanged)
{
    const QFont font = systemFont(13);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(12);
    row->addWidget(fixedColumn(QString::number(m_id), idWidth, font, Theme::textSecondary()));

    auto* type = new QWidget(this);
    type->setFixedWidth(typeWidth);
    auto* typeRow = new QHBoxLayout(type);
    typeRow->setContentsMargins(0, 0, 0, 0);
    typeRow->setSpacing(6);
    if (setup.signal) {
        auto* light = new SignalLight(type);
        light->setPresent(*setup.signal);
        m_signal = light;
        typeRow->addWidget(light);
    }
    // One line; a long translation ends in an ellipsis rather than running into the field.
    auto* typeText = new LineLimitedLabel(QString(), 1, type);
    typeText->setFont(font);
    typeText->setColor(Theme::textSecondary());
    // Ignored keeps a long text from asking for more width. In the 150 wide column it gets what
    // remains, with a light 150 - 6 - 6 = 138.
    typeText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    typeRow->addWidget(typeText, 1);
    row->addWidget(type);

    m_long.field()->setFont(font);
    m_short.field()->setFont(font);
    m_short.field()->setFixedWidth(shortWidth);
    row->addWidget(m_long.field(), 1);
    row->addWidget(m_short.field());
    if (setup.withTally) {
        m_tally = new TallyMarks(this);
        row->addWidget(m_tally);
    }
    followLanguage(localization, this, [this, typeText, &localization, words = std::move(setup.typeText)] {
        // Calling an empty std::function would throw, so a setup without typeText gets an empty
        // label.
        typeText->setText(words ? words() : QString());
        m_long.field()->setPlaceholderText(localization.text(QStringLiteral("Long Name")));
        m_short.field()->setPlaceholderText(localization.text(QStringLiteral("Short Name")));
    });
}

// Sender and text are taken by value so that they live in the coroutine while it waits. The name
// pointer leads into the row, so the wait is tied to the row's lifetime token: once that has
// expired, answered() must not be reached.
QCoro::Task<void> LabelRow::send(FollowedName* name, Sender sender, QString text)
{
    const auto alive = m_lifetime.token();
    try {
        name->answered(co_await alive(sender(text)));
    } catch (const CancellationError&) {
        // The row or the session went while the switcher answered.
    }
}

void LabelRow::showNames(const QString& longName, const QString& shortName)
{
    m_long.follow(longName);
    m_short.follow(shortName);
}

std::optional<Message> LabelRow::standingRefusal() const
{
    // The long name comes first; a refusal of the short name shows up only when the long one has
    // none.
    return m_long.refusal() ? m_long.refusal() : m_short.refusal();
}

void LabelRow::setSignal(bool present)
{
    // SignalLight is known only in this file, hence the QWidget pointer and the cast. A row set up
    // without a signal has null here and ignores the call.
    if (auto* light = static_cast<SignalLight*>(m_signal))
        light->setPresent(present);
}

void LabelRow::setTally(const std::optional<TallyState>& state)
{
    if (m_tally)
        m_tally->setState(state);
}

// A width of 0 leaves a heading flexible, so "Long Name" stretches like the long field below it.
// With tally marks the end of the row reserves 12 + 84 = 96.
QWidget* labelColumnsHeader(const Localization& localization, bool withTally)
{
    const QFont font = systemFont(11, QFont::DemiBold);
    const QColor& color = Theme::textSecondary();
    const auto heading = [&](const QString& key, int width) {
        QLabel* label = PageParts::wordsLabel(localization, key, font, color);
        if (width > 0)
            label->setFixedWidth(width);
        return label;
    };
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(12);
    row->addWidget(fixedColumn(QStringLiteral("ID"), idWidth, font, color));
    row->addWidget(heading(QStringLiteral("Typ"), typeWidth));
    row->addWidget(heading(QStringLiteral("Long Name"), 0), 1);
    row->addWidget(heading(QStringLiteral("Short Name"), shortWidth));
    // A spacing item gets no layout spacing of its own: the row's gap before its tally
    // marks is added here.
    if (withTally)
        row->addSpacing(row->spacing() + tallyWidth);
    return header;
}

} // namespace velvorn
