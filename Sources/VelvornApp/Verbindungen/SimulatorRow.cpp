/*
 * Builds a simulated device's row out of labels, fields, a model picker and, for recorders, a
 * USB-C toggle. Session changes arrive through observe() and run refresh(), which copies the
 * session's values into the widgets; a language change runs retranslate(), which ends in the same
 * refresh(). Input goes the other way: the name fields write through their bindings, while the
 * picker and the toggle start a task on the session and are then set back to what it holds.
 * m_choice remembers the model list last shown, so that a picked index can be turned into the row
 * number the session expects.
 */
#include "Verbindungen/SimulatorRow.h"

#include "Sprache/Localization.h"
#include "UI/MessageLine.h"
#include "UI/PlainLabel.h"
#include "UI/StatusDot.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"
#include "Verbindungen/BoundField.h"
#include "Verbindungen/ModelPicker.h"
#include "Verbindungen/NameField.h"
#include "Verbindungen/RowParts.h"
#include "Verbindungen/RowSession.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace velvorn {

namespace {

// "Simulator" in the accent colour inside a thin accent outline.
QLabel* badge(const QString& title, QWidget* parent)
{
    // The border rule is tied to the object name, so it applies to this label and not to other
    // labels.
    QLabel* label = plainLabel(title, systemFont(11, QFont::DemiBold), Theme::accent(), parent);
    label->setObjectName(QStringLiteral("simulatorBadge"));
    label->setStyleSheet(QStringLiteral("QLabel#simulatorBadge { border: 1px solid %1; border-radius: 3px;"
                                        " padding: 2px 7px; }")
                             .arg(Theme::accent().name()));
    // Fixed in both directions, so the outline hugs the text instead of stretching with the
    // layout.
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}

} // namespace

// Builds the widgets with empty texts and lets retranslate() fill them at the end. The short label
// field and the USB-C toggle exist only for kinds that have them; elsewhere their pointers stay
// null, which the other methods test.
SimulatorRow::SimulatorRow(std::shared_ptr<RowSession> session, const Localization& localization,
                           std::function<void()> remove, QWidget* parent)
    : PanelBackground(false, parent)
    , m_session(std::move(session))
    , m_localization(localization)
    , m_removeEntry(std::move(remove))
{
    // The fields' bindings share the entry, so they stay sound whatever goes first.
    const std::shared_ptr<RowSession> entry = m_session;
    QVBoxLayout* lines = RowParts::lines(this);

    auto* first = new QHBoxLayout;
    first->setSpacing(10);
    lines->addLayout(first);
    m_badge = badge(QString(), this);
    first->addWidget(m_badge);
    // The field is a child widget and is deleted by the base class after m_session is already
    // gone, hence the captured copy of the pointer instead of a detour through the member.
    m_name = makeNameField({[entry] { return entry->customName(); },
                            [entry](const QString& value) { entry->setCustomName(value); }},
                           localization, this);
    first->addWidget(m_name);
    if (entry->hasShortLabel()) {
        m_shortLabel = makeShortLabelField({[entry] { return entry->shortLabel(); },
                                            [entry](const QString& value) { entry->setShortLabel(value); }},
                                           localization, this);
        first->addWidget(m_shortLabel);
    }
    m_models = new ModelPicker(entry->modelPickerWidth(), this);
    // activated is emitted for the user's choices only, even when the entry already shown is
    // picked again; modelChosen() sorts out that case.
    connect(m_models, &QComboBox::activated, this, &SimulatorRow::modelChosen);
    first->addWidget(m_models);
    first->addStretch(1);
    first->addWidget(new StatusDot(Theme::accent(), this));
    m_simulated = plainLabel(QString(), systemFont(12), Theme::textSecondary(), this);
    first->addWidget(m_simulated);
    m_remove = RowParts::removeButton(QString(), this);
    // The callback may be empty, and calling an empty std::function would throw.
    connect(m_remove, &QToolButton::clicked, this, [this] {
        if (m_removeEntry)
            m_removeEntry();
    });
    first->addWidget(m_remove);

    auto* second = new QHBoxLayout;
    second->setSpacing(12);
    lines->addLayout(second);
    m_summary = plainLabel(QString(), systemFont(11), Theme::textSecondary(), this);
    const bool recorder = entry->kind() == DeviceDiscovery::Kind::hyperdeck;
    // The recorder's short summary stands before its toggle; the other lines take the width.
    m_summary->setWordWrap(!recorder);
    second->addWidget(m_summary, recorder ? 0 : 1);
    if (recorder) {
        m_usbC = new QCheckBox(this);
        m_usbC->setFont(systemFont(11));
        setTextColor(m_usbC, Theme::textSecondary());
        connect(m_usbC, &QCheckBox::clicked, this, [this](bool attached) {
            RowParts::start(m_session->setUsbC(attached));
            // The toggle follows the recorder's slots, not the click.
            refresh();
        });
        second->addWidget(m_usbC);
        second->addStretch(1);
    }

    m_error = new MessageLine(2, systemFont(12), Theme::danger(), this);
    lines->addWidget(m_error);

    // Registered only once all widgets exist, since refresh() uses pointers such as m_name and
    // m_models that have no initial value. A destroyed session hides the row.
    m_session->observe(this, [this] { refresh(); }, [this] { hide(); });
    retranslate();
    connect(&m_localization, &Localization::changed, this, &SimulatorRow::retranslate);
}

void SimulatorRow::retranslate()
{
    m_badge->setText(text(QStringLiteral("Simulator")));
    m_models->setAccessibleName(text(QStringLiteral("Modell")));
    m_simulated->setText(text(QStringLiteral("Simuliert")));
    m_remove->setToolTip(text(QStringLiteral("Diesen Simulator samt Arbeitsstand entfernen")));
    m_remove->setAccessibleName(m_remove->toolTip());
    if (m_usbC)
        m_usbC->setText(text(QStringLiteral("Platte am USB-C")));
    // Summary, model names and error text are looked up in the current language too, so they have
    // to be read again.
    refresh();
}

void SimulatorRow::refresh()
{
    // Once the session is gone the widgets keep their last contents.
    if (!m_session->alive())
        return;
    const RowSession& entry = *m_session;
    m_name->refresh();
    if (m_shortLabel)
        m_shortLabel->refresh();
    refreshModels();

    const std::optional<QString> summary = entry.summary([this](const QString& german) { return text(german); });
    m_summary->setText(summary.value_or(QString()));
    m_summary->setVisible(summary.has_value());
    if (m_usbC) {
        // setChecked() would otherwise emit toggled for a change the user did not make.
        const QSignalBlocker quiet(m_usbC);
        m_usbC->setVisible(entry.showsUsbC());
        m_usbC->setChecked(entry.usbCAttached());
    }
    const std::optional<Message> error = entry.errorMessage();
    m_error->setText(error ? m_localization.render(*error) : QString());
}

// Brings the picker in line with the session's model list and choice. The entries are rebuilt only
// when their number or a text differs, for example after a change of language; otherwise only the
// selection moves.
void SimulatorRow::refreshModels()
{
    const QSignalBlocker quiet(m_models);
    ConnectionRules::ModelChoice choice = m_session->models([this](const QString& german) { return text(german); });
    bool sameEntries = choice.entries.size() == m_choice.entries.size();
    for (std::size_t index = 0; sameEntries && index < choice.entries.size(); ++index)
        sameEntries = choice.entries[index].text == m_choice.entries[index].text;
    if (!sameEntries) {
        m_models->clear();
        for (const ConnectionRules::ModelChoice::Entry& item : choice.entries)
            m_models->addItem(item.text);
    }
    // No chosen model gives -1, which leaves the picker without a selection.
    m_models->setCurrentIndex(choice.chosen ? int(*choice.chosen) : -1);
    // Stored even when the texts are equal, because the row numbers behind them or the chosen
    // entry may have changed.
    m_choice = std::move(choice);
}

void SimulatorRow::modelChosen(int index)
{
    // Index and row are different numbers: the index counts picker entries, the row is what
    // chooseModel() takes. An entry without a row stands for no model and starts nothing, and
    // neither does picking the chosen entry again.
    const bool known = index >= 0 && std::size_t(index) < m_choice.entries.size();
    const std::optional<std::size_t> row = known ? m_choice.entries[std::size_t(index)].row : std::nullopt;
    const bool isCurrent = known && m_choice.chosen == std::size_t(index);
    if (row && !isCurrent)
        RowParts::start(m_session->chooseModel(*row));
    // The picker shows the session's model until the session has taken the new one.
    refreshModels();
}

QString SimulatorRow::text(const QString& german) const
{
    return m_localization.text(german);
}

} // namespace velvorn
