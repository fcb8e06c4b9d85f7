/*
 * Builds the widgets of a real device's row once, then keeps copying the session's values into
 * them. Changes of the session or the discovery call refresh(), and a language change calls
 * retranslate(), which sets the fixed words and ends in refresh(). In the other direction, the
 * fields write through their bindings, the picker writes host and discovered name, and the buttons
 * start the session's connect or disconnect without waiting for it. The session object may be
 * destroyed while the row still exists, in which case the row hides.
 */
#include "Verbindungen/RealDeviceRow.h"

#include "Discovery/DeviceDiscovery.h"
#include "Sprache/Localization.h"
#include "UI/ElidedLabel.h"
#include "UI/FocusHandOver.h"
#include "UI/KitButton.h"
#include "UI/MessageLine.h"
#include "UI/PlainLabel.h"
#include "UI/StatusDot.h"
#include "UI/StatusPresentation.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"
#include "Verbindungen/BoundField.h"
#include "Verbindungen/ConnectionRules.h"
#include "Verbindungen/FoundDevicePicker.h"
#include "Verbindungen/NameField.h"
#include "Verbindungen/RowParts.h"
#include "Verbindungen/RowSession.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace velvorn {

namespace {

constexpr int addressMaximumWidth = 320;
// The state's own room: a longer state ("Verbindung verloren (…)" with its reason) is cut
// short in it rather than moving the picker, the fields or the buttons.
constexpr int stateWidth = 180;

// The new layout has no parent until addLayout() hands it to the column, which owns it from then
// on.
QHBoxLayout* line(QVBoxLayout* lines)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    lines->addLayout(row);
    return row;
}

} // namespace

RealDeviceRow::RealDeviceRow(std::shared_ptr<RowSession> session, DeviceDiscovery& discovery,
                             const Localization& localization, Removal removal, QWidget* parent)
    : PanelBackground(false, parent)
    , m_session(std::move(session))
    , m_discovery(discovery)
    , m_localization(localization)
    , m_removal(std::move(removal))
{
    // Copied into the picker's callback below and called long after the constructor has returned,
    // so it may capture this but no local variable.
    const ConnectionRules::LookUp lookUp = [this](const QString& german) { return text(german); };
    // The fields' bindings share the entry, so they stay sound whatever goes first.
    const std::shared_ptr<RowSession> entry = m_session;
    QVBoxLayout* lines = RowParts::lines(this);

    QHBoxLayout* first = line(lines);
    // The first callback supplies the menu's items, the second takes the choice. A find without a
    // host writes an empty address rather than keeping the old one, so the row does not go on
    // pointing at the previous device.
    m_picker = new FoundDevicePicker(
        [this, lookUp] {
            return ConnectionRules::pickerItems(
                m_discovery.devices(m_session->kind()), m_discovery.isSearching(),
                [this](const DeviceDiscovery::Found& found) { return m_discovery.isAlsoSwitcher(found); }, lookUp);
        },
        [this](const DeviceDiscovery::Found& found) {
            // Two writes, each of which stores the list; the connection is left as it is.
            m_session->setHost(found.host.value_or(QString()));
            m_session->setDiscoveredName(found.name);
        },
        localization, this);
    first->addWidget(m_picker);
    m_name = makeNameField({[entry] { return entry->customName(); },
                            [entry](const QString& value) { entry->setCustomName(value); }},
                           localization, this);
    first->addWidget(m_name);
    // Without a short label m_shortLabel keeps its null initializer, so refresh() and callers of
    // shortLabelField() have to expect null.
    if (entry->hasShortLabel()) {
        m_shortLabel = makeShortLabelField({[entry] { return entry->shortLabel(); },
                                            [entry](const QString& value) { entry->setShortLabel(value); }},
                                           localization, this);
        first->addWidget(m_shortLabel);
    }
    // Takes the spare width, which holds the dot, the state and the trash button at the right end.
    first->addStretch(1);
    m_dot = new StatusDot(Theme::textSecondary(), this);
    first->addWidget(m_dot);
    m_stateText = new ElidedLabel(this);
    m_stateText->setFont(systemFont(12));
    setTextColor(m_stateText, Theme::textSecondary());
    m_stateText->setFixedWidth(stateWidth);
    first->addWidget(m_stateText);
    // Made without words; retranslate() below supplies the tooltip and the accessible name.
    m_remove = RowParts::removeButton(QString(), this);
    // The callback may be empty, and calling an empty std::function throws, hence the check.
    connect(m_remove, &QToolButton::clicked, this, [this] {
        if (m_removal.remove)
            m_removal.remove();
    });
    first->addWidget(m_remove);

    QHBoxLayout* second = line(lines);
    m_address = new BoundField({[entry] { return entry->host(); },
                                [entry](const QString& value) { entry->setHost(value); }},
                               0, 0, this);
    // The field and the stretch at the line's end share the spare width equally until the field
    // reaches its limit. With 1000 to share, each would get 500; the field stops at 320 and the
    // stretch takes the other 680.
    m_address->setMaximumWidth(addressMaximumWidth);
    m_address->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_address, &QLineEdit::returnPressed, this, &RealDeviceRow::returnPressed);
    second->addWidget(m_address, 1);
    m_connect = new KitButton(QString(), PrimaryButtonStyle {Theme::accent(), false}, this);
    connect(m_connect, &KitButton::clicked, this, [this] { RowParts::start(m_session->connect()); });
    second->addWidget(m_connect);
    m_disconnect = new KitButton(QString(), SecondaryButtonStyle {}, this);
    connect(m_disconnect, &KitButton::clicked, this, [this] { RowParts::start(m_session->disconnect()); });
    second->addWidget(m_disconnect);
    second->addStretch(1);

    // What the device says of itself comes late; its line is kept until then, like the
    // error's, so the rows below stay where they are.
    m_identity = new MessageLine(1, systemFont(12), Theme::textSecondary(), this);
    lines->addWidget(m_identity);
    // Two lines: a connect failure names its cause at its end.
    m_error = new MessageLine(2, systemFont(12), Theme::danger(), this);
    lines->addWidget(m_error);

    // The row is the context of both handlers, so they are cut off when it is deleted. The second
    // one hides the row once the session is destroyed, since refresh() returns early from then on
    // and would leave the old values standing.
    m_session->observe(this, [this] { refresh(); }, [this] { hide(); });
    connect(&m_discovery, &DeviceDiscovery::changed, this, &RealDeviceRow::refresh);
    // Has to follow the creation of all widgets, because it and the refresh() it ends with use
    // them without null checks, apart from the short label. It also fills the row for the first
    // time.
    retranslate();
    connect(&m_localization, &Localization::changed, this, &RealDeviceRow::retranslate);
}

void RealDeviceRow::retranslate()
{
    m_remove->setToolTip(text(QStringLiteral("Dieses Gerät entfernen")));
    // The button shows only an icon, so assistive tools need the words from here.
    m_remove->setAccessibleName(m_remove->toolTip());
    // Shown as written in every language.
    m_address->setPlaceholderText(text(QStringLiteral("IP-Adresse oder Hostname")));
    m_connect->setTitle(text(QStringLiteral("Verbinden")));
    m_disconnect->setTitle(text(QStringLiteral("Trennen")));
    // One width for both, so the address field beside them keeps its width when one
    // takes the other's place.
    m_connect->setMinimumWidth(0);
    // setFixedWidth() of the previous call pinned both minimum and maximum; they are released
    // before the new titles are measured.
    m_connect->setMaximumWidth(QWIDGETSIZE_MAX);
    m_disconnect->setMinimumWidth(0);
    m_disconnect->setMaximumWidth(QWIDGETSIZE_MAX);
    // The wider title decides: hints of 96 and 88 give both buttons 96.
    const int buttonWidth = std::max(m_connect->sizeHint().width(), m_disconnect->sizeHint().width());
    m_connect->setFixedWidth(buttonWidth);
    m_disconnect->setFixedWidth(buttonWidth);
    // The state, the picker's label, the identity and the error contain translated words too, so
    // they are rebuilt as well.
    refresh();
}

void RealDeviceRow::refresh()
{
    // A destroyed session would answer with empty strings and a disconnected state; returning here
    // keeps those out of the widgets.
    if (!m_session->alive())
        return;
    const RowSession& entry = *m_session;
    const QString host = entry.host();
    m_picker->setCurrent(!ConnectionRules::isBlank(host), entry.displayName());
    m_name->refresh();
    if (m_shortLabel)
        m_shortLabel->refresh();
    m_address->refresh();

    const SwitcherConnectionState state = entry.state();
    m_dot->setColor(statusColor(state));
    m_stateText->setFullText(label(state, m_localization));
    const ConnectionRules::ConnectButton button = ConnectionRules::connectButton(state, host);
    const bool connects = button.action == ConnectionRules::ConnectButton::Action::connect;
    // Set even while the disconnect button has the place; that one is not disabled here.
    m_connect->setEnabled(button.enabled);
    if (connects)
        showInstead(*m_connect, *m_disconnect);
    else
        showInstead(*m_disconnect, *m_connect);
    // Without an offered callback the entry counts as removable. Otherwise the callback is asked
    // again on each refresh, so its answer may change over time.
    m_remove->setVisible(!m_removal.offered || m_removal.offered());

    const std::optional<QString> identity = entry.identity([this](const QString& german) { return text(german); });
    m_identity->setText(identity.value_or(QString()));
    const std::optional<Message> error = entry.errorMessage();
    // The message is rendered at this point instead of being kept as text, which lets an error
    // already on show change its language through retranslate().
    m_error->setText(error ? m_localization.render(*error) : QString());
}

// Return in the address field goes by the state alone and does nothing where the rule says no; the
// connect button's rule takes the address into account as well.
void RealDeviceRow::returnPressed()
{
    if (ConnectionRules::returnConnects(m_session->state()))
        RowParts::start(m_session->connect());
}

QString RealDeviceRow::text(const QString& german) const
{
    return m_localization.text(german);
}

} // namespace velvorn
