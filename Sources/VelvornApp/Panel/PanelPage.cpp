/*
 * Builds the panel page as a heading, an error line and a stack of bodies, and fills it from the
 * session's snapshot. The stack holds a note for no connection, a note for no buttons, and the
 * main body, which is made the first time a connected panel has buttons. Changes of the session,
 * the port names or the level go through refresh; a change of language first renews the fixed
 * wording. The check boxes and the level picker send or store a choice, and refresh then sets what
 * they show.
 */
#include "Panel/PanelPage.h"

#include "Panel/PanelButtonGrid.h"
#include "Panel/PanelCardValues.h"
#include "Panel/PanelLevelPicker.h"
#include "Panel/PanelPortNames.h"
#include "Panel/PanelSession.h"
#include "Sprache/Localization.h"
#include "UI/FlowRow.h"
#include "UI/LineLimitedLabel.h"
#include "UI/MessageLine.h"
#include "UI/PanelBackground.h"
#include "UI/PlainLabel.h"
#include "UI/SectionHeading.h"
#include "UI/SessionLifetime.h"
#include "UI/StatusDot.h"
#include "UI/Symbol.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velvorn {

namespace {

// The line after a part of the settings strip, 12 points clear on either side. Where the
// next part has wrapped onto the line below, it ends its line and is left blank: a line
// there would divide nothing.
class PartDivider final : public QWidget {
public:
    explicit PartDivider(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("partDivider"));
        // 25 is 12 clear, 1 for the line and 12 clear.
        setFixedSize(25, 38);
    }

    // Call this once the following part exists; the divider watches that part's moves and decides
    // from its position whether to draw.
    void setNext(QWidget* next)
    {
        m_next = next;
        // The next part moves when the strip breaks anew; this part may stay where it is.
        next->installEventFilter(this);
    }

    bool endsItsLine() const
    {
        const QWidget* part = parentWidget();
        // Both parts are children of the strip, so their geometries share coordinates. A part at
        // top 10 with height 38 has bottom 47: a neighbour at top 10 is on the same line, one at
        // top 58 is on the line below.
        return m_next && part && m_next->geometry().top() > part->geometry().bottom();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_next && event->type() == QEvent::Move)
            update();
        // The event is only observed; passing it to the base class lets the watched part still
        // receive its move.
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override
    {
        if (endsItsLine())
            return;
        QPainter painter(this);
        // Integer division puts the line at x = 12 of the 25, leaving 12 on its right.
        painter.fillRect(QRect(width() / 2, 0, 1, height()), Theme::border());
    }

private:
    QPointer<QWidget> m_next;
};

// A note below which the rest of the page stays empty.
QWidget* notePage(QLabel* note)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    note->setWordWrap(true);
    layout->addWidget(note);
    // The stretch takes the spare height, so the note keeps to the top.
    layout->addStretch(1);
    return page;
}

} // namespace

PanelContent::PanelContent(PanelSession& session, const Localization& localization, PanelPortNameSource& portNames,
                           QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_localization(localization)
    , m_portNames(portNames)
    , m_heading(new SectionHeading(QString(), QString(), this))
    , m_error(new MessageLine(2, systemFont(12), Theme::danger(), this))
    , m_body(new QStackedWidget(this))
    , m_notConnected(plainLabel(QString(), systemFont(13), Theme::textSecondary()))
    , m_noButtons(plainLabel(QString(), systemFont(13), Theme::textSecondary()))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    column->addWidget(m_heading);
    column->addWidget(m_error);
    column->addWidget(m_body, 1);
    // The order fixes the stack indices refresh uses: 0 for not connected, 1 for no buttons.
    m_body->addWidget(notePage(m_notConnected));
    m_body->addWidget(notePage(m_noButtons));

    connect(&m_session, &DeviceSession::changed, this, &PanelContent::refresh);
    connect(&m_portNames, &PanelPortNameSource::changed, this, &PanelContent::refresh);
    connect(&m_localization, &Localization::changed, this, &PanelContent::retranslate);
    hearWhileSessionLives(*this, session, {&m_localization, &m_portNames});
    // Words the labels and ends in refresh, so the page has its texts and the right body before
    // the constructor returns.
    retranslate();
}

void PanelContent::setLevel(PanelLevel level)
{
    // The picker and the grid both take the level from m_level in refresh, so it is stored first.
    m_level = level;
    refresh();
}

QWidget* PanelContent::currentBody() const
{
    return m_body->currentWidget();
}

// Puts a small title above the content. The label is handed back through `title`, empty for now,
// so that applyTexts can word it and word it again in another language.
QWidget* PanelContent::group(QLabel*& title, QWidget* content)
{
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    title = plainLabel(QString(), systemFont(11), Theme::textSecondary(), holder);
    layout->addWidget(title);
    layout->addWidget(content, 0, Qt::AlignLeft);
    return holder;
}

// Makes a box for one numeric setting, where 0 is off and anything else is on. `value` reads the
// setting from a snapshot and `send` passes the wanted 1 or 0 to the session.
QCheckBox* PanelContent::checkBox(std::function<std::int64_t(const PanelSettings&)> value,
                                  std::function<void(std::int64_t)> send)
{
    auto* box = new QCheckBox;
    box->setFont(systemFont(12));
    setTextColor(box, Theme::textPrimary());
    // The box shows what the panel reported: a click sends, and the box waits for the report.
    connect(box, &QCheckBox::clicked, this, [this, box, value, send](bool on) {
        // Qt has already toggled the box when clicked arrives, so it is put back first. With a
        // reported 0, a click ticks the box, this unticks it, and 1 is sent; refresh ticks it once
        // the snapshot says so. Restoring before sending matters: a report arriving during the
        // send would otherwise be overwritten by the older value.
        const QSignalBlocker blocker(box);
        box->setChecked(value(m_session.snapshot().settings) != 0);
        send(on ? 1 : 0);
    });
    return box;
}

// Fills the strip with four parts: level, take mode, lights and router link. The titles and box
// texts stay empty here; applyTexts must run afterwards.
QWidget* PanelContent::makeControls()
{
    auto* strip = new PanelBackground(false);
    auto* flow = new FlowRow(0, 10, strip);
    flow->setContentsMargins(10, 10, 10, 10);

    // Each part with the divider after it, so that a narrow page breaks between parts.
    PartDivider* previous = nullptr;
    // `previous` carries the last divider from one call to the next, so the parts must be added in
    // their visible order.
    auto part = [strip, flow, &previous](QWidget* content, bool withDivider) {
        auto* unit = new QWidget(strip);
        auto* row = new QHBoxLayout(unit);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(content, 0, Qt::AlignVCenter);
        // Only now is the part after the previous divider known, so the link is made one call
        // late.
        if (previous)
            previous->setNext(unit);
        // The last part passes false: it has no neighbour to be divided from, and its null
        // `previous` leaves nothing to link.
        previous = withDivider ? new PartDivider(unit) : nullptr;
        if (previous)
            row->addWidget(previous, 0, Qt::AlignVCenter);
        flow->addWidget(unit);
    };

    // A click comes back to the page's own setLevel, which stores the level and refreshes the
    // picker and the cards.
    m_levels = new PanelLevelPicker([this](PanelLevel level) { setLevel(level); });
    part(group(m_levelTitle, m_levels), true);

    m_takeMode = checkBox([](const PanelSettings& s) { return s.takeMode; },
                          [this](std::int64_t v) { m_session.setTakeMode(v); });
    part(group(m_takeTitle, m_takeMode), true);

    // Two boxes share one title, so they go into a row of their own that counts as a single part
    // and never breaks apart.
    auto* lights = new QWidget;
    auto* lightRow = new QHBoxLayout(lights);
    lightRow->setContentsMargins(0, 0, 0, 0);
    lightRow->setSpacing(12);
    m_backlight = checkBox([](const PanelSettings& s) { return s.backlight; },
                           [this](std::int64_t v) { m_session.setBacklight(v); });
    m_destinationBacklight = checkBox([](const PanelSettings& s) { return s.destinationBacklight; },
                                      [this](std::int64_t v) { m_session.setDestinationBacklight(v); });
    lightRow->addWidget(m_backlight);
    lightRow->addWidget(m_destinationBacklight);
    part(group(m_lightTitle, lights), true);

    auto* link = new QWidget;
    auto* linkRow = new QHBoxLayout(link);
    linkRow->setContentsMargins(0, 0, 0, 0);
    linkRow->setSpacing(6);
    // The colour is a starting value; refresh sets the one that fits the router.
    m_routerDot = new StatusDot(Theme::danger(), link);
    m_routerText = plainLabel(QString(), systemFont(12), Theme::textSecondary(), link);
    linkRow->addWidget(m_routerDot, 0, Qt::AlignVCenter);
    linkRow->addWidget(m_routerText, 0, Qt::AlignVCenter);
    part(group(m_routerTitle, link), false);
    return strip;
}

// Builds the body for a connected panel with buttons and fills the member pointers that refresh
// and applyTexts use. It runs once, as refresh keeps the result in m_main; until then those
// members are null.
QWidget* PanelContent::makeMain()
{
    auto* main = new QWidget;
    auto* column = new QVBoxLayout(main);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    m_notice = new PanelBackground(false);
    auto* noticeRow = new QHBoxLayout(m_notice);
    noticeRow->setContentsMargins(10, 10, 10, 10);
    noticeRow->setSpacing(8);
    noticeRow->addWidget(new SymbolView(QStringLiteral("info.circle"), Theme::textSecondary(), 11, QSize(13, 13), m_notice),
                         0, Qt::AlignTop);
    m_noticeText = new LineLimitedLabel(QString(), 2, m_notice);
    m_noticeText->setFont(systemFont(11));
    m_noticeText->setColor(Theme::textSecondary());
    noticeRow->addWidget(m_noticeText, 1);
    column->addWidget(m_notice);

    column->addWidget(makeControls());

    m_grid = new PanelButtonGrid(m_session, m_localization);
    m_gridArea = new QScrollArea;
    m_gridArea->setFrameShape(QFrame::NoFrame);
    // The grid follows the viewport's width, with its own minimum size as the limit below which
    // the area scrolls.
    m_gridArea->setWidgetResizable(true);
    m_gridArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A bar that is always there keeps the viewport's width the same whether or not the cards
    // overflow, so the grid does not change width as they grow.
    m_gridArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_gridArea->viewport()->setAutoFillBackground(false);
    m_gridArea->setWidget(m_grid);
    column->addWidget(m_gridArea, 1);
    return main;
}

// Brings the whole page in line with the session. It is cheap to call again, since it only picks a
// body and sets values on widgets that exist.
void PanelContent::refresh()
{
    // Set before the early returns below, so an error is shown or cleared whichever body is up.
    const std::optional<Message>& error = m_session.errorMessage();
    m_error->setText(error ? m_localization.render(*error) : QString());

    const PanelSnapshot& snapshot = m_session.snapshot();
    // The connection is asked before the buttons, so a snapshot that still holds buttons does not
    // show the controls of a panel that is not connected. The main body, once made, stays in the
    // stack and is filled again on the next connection.
    if (!m_session.state().isConnected()) {
        m_body->setCurrentIndex(0);
        return;
    }
    if (snapshot.buttons.empty()) {
        m_body->setCurrentIndex(1);
        return;
    }
    if (!m_main) {
        m_main = makeMain();
        m_body->addWidget(m_main);
        // The earlier applyTexts calls skipped these labels because m_main was null, so the new
        // ones need their words now.
        applyTexts();
    }
    m_body->setCurrentWidget(m_main);

    m_notice->setVisible(PanelCardValues::showsLabelNotice(snapshot.settings, m_localization));
    m_noticeText->setText(PanelCardValues::labelNotice(snapshot.router, m_localization));
    m_levels->setLevel(m_level);
    // setChecked emits toggled but not clicked, and the sending handlers listen to clicked, so
    // showing a reported value sends nothing back to the panel.
    m_takeMode->setChecked(snapshot.settings.takeMode != 0);
    m_backlight->setChecked(snapshot.settings.backlight != 0);
    m_destinationBacklight->setChecked(snapshot.settings.destinationBacklight != 0);
    // No router linked is a setting, not a failure.
    m_routerDot->setColor(!PanelCardValues::hasRouter(snapshot.router) ? Theme::textSecondary()
                          : snapshot.router.isConnected()              ? Theme::success()
                                                                       : Theme::danger());
    m_routerText->setText(PanelCardValues::routerLinkText(snapshot.router, m_localization));
    // The names are looked up anew for the router address in this snapshot, so a change of router
    // or of its labels reaches the cards by the same path.
    m_grid->present(m_level, std::make_shared<const PanelPortNames>(m_portNames.portNames(snapshot.router.address)));
}

void PanelContent::retranslate()
{
    // The fixed wording comes first; refresh then renders the error, the notice and the router
    // text again in the new language.
    applyTexts();
    refresh();
}

// Sets the wording that does not depend on the snapshot. The German text itself is the key for the
// lookup, so changing it here also changes what is looked up.
void PanelContent::applyTexts()
{
    m_heading->titleLabel()->setText(m_localization.text(QStringLiteral("Smart Control")));
    m_heading->subtitleLabel()->setText(
        m_localization.text(QStringLiteral("Tastenbelegung des Videohub Smart Control — welche Taste welchen Port wählt.")));
    m_notConnected->setText(m_localization.text(
        QStringLiteral("Nicht verbunden — auf der Seite „Verbindungen“ zunächst mit dem Smart Control verbinden.")));
    m_noButtons->setText(m_localization.text(QStringLiteral("Keine Tasten geladen.")));
    // The labels inside the main body exist only after makeMain.
    if (m_main) {
        m_levelTitle->setText(m_localization.text(QStringLiteral("Ebene")));
        m_takeTitle->setText(m_localization.text(QStringLiteral("Take-Modus")));
        m_takeMode->setText(m_localization.text(QStringLiteral("Take-Taste nötig")));
        m_lightTitle->setText(m_localization.text(QStringLiteral("Beleuchtung")));
        m_backlight->setText(m_localization.text(QStringLiteral("Tasten")));
        m_destinationBacklight->setText(m_localization.text(QStringLiteral("Ziel-Tasten")));
        m_routerTitle->setText(m_localization.text(QStringLiteral("Router")));
    }
}

QWidget* makePanelPage(PanelSession& session, const Localization& localization, PanelPortNameSource& portNames,
                       QWidget* parent)
{
    return new PanelContent(session, localization, portNames, parent);
}

} // namespace velvorn
