/*
 * Shows the entries of one device kind below a header with an add menu and a simulator button, or
 * a placeholder when there are none. The buttons only ask the model or the simulator callback;
 * rows come and go in refresh(), which runs when the model's lists or the discovery change. It
 * matches rows to entries by id, so that a row whose entry stays keeps its widget. m_rows finds a
 * row by id and m_order gives the sequence on screen; outside refresh() both hold the same ids.
 */
#include "Verbindungen/ConnectionGroup.h"

#include "Sprache/Localization.h"
#include "UI/FocusHandOver.h"
#include "UI/KitButton.h"
#include "UI/LanguageFollow.h"
#include "UI/LineLimitedLabel.h"
#include "UI/MenuText.h"
#include "UI/PopupPlacement.h"
#include "UI/ScrollIntoView.h"
#include "UI/PanelBackground.h"
#include "UI/PlainLabel.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"
#include "Verbindungen/ConnectionRules.h"
#include "Verbindungen/ConnectionsModel.h"
#include "Verbindungen/RealDeviceRow.h"
#include "Verbindungen/RowParts.h"
#include "Verbindungen/RowSession.h"
#include "Verbindungen/SimulatorRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStringList>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <utility>

namespace velvorn {

namespace {

// `title` is German; the button follows the language.
QToolButton* headerButton(const QString& symbol, const QString& title, const QColor& color,
                          const Localization& localization, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setFont(systemFont(12));
    button->setIcon(RowParts::symbolIcon(symbol, 12, color, parent));
    button->setIconSize(QSize(12, 12));
    followLanguage(localization, button, [button, title, &localization] {
        button->setText(menuText(localization.text(title)));
    });
    setTextColor(button, color);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, color);
    button->setPalette(palette);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

ConnectionGroup::ConnectionGroup(Kind kind, const QString& title, const QString& addLabel, ConnectionsModel& model,
                         DeviceDiscovery& discovery, const Localization& localization,
                         std::function<QDialog*()> simulatorAnlegen, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_model(model)
    , m_discovery(discovery)
    , m_localization(localization)
    , m_simulatorAnlegen(std::move(simulatorAnlegen))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    column->addLayout(header);
    header->addWidget(
        worded(localization, plainLabel(QString(), systemFont(13, QFont::DemiBold), Theme::textPrimary(), this), title));
    header->addStretch(1);
    // In a narrow page the note gives way (cut short) before the buttons do.
    m_searching = worded(localization, new LineLimitedLabel(QString(), 1, this), QStringLiteral("Suche im Netzwerk …"));
    m_searching->setFont(systemFont(11));
    m_searching->setColor(Theme::textSecondary());
    header->addWidget(m_searching);
    m_add = headerButton(QStringLiteral("plus"), addLabel, Theme::textPrimary(), localization, this);
    m_addMenu = new QMenu(m_add);
    keepInsideWindow(*m_addMenu);
    m_add->setMenu(m_addMenu);
    m_add->setPopupMode(QToolButton::InstantPopup);
    // Filled at each opening, so that it offers the devices known at that moment.
    connect(m_addMenu, &QMenu::aboutToShow, this, &ConnectionGroup::rebuildAddMenu);
    header->addWidget(m_add);
    m_simulator = headerButton(QStringLiteral("pencil.and.outline"), QStringLiteral("Simulator"), Theme::accent(),
                               localization, this);
    followLanguage(localization, m_simulator, [this] {
        m_simulator->setToolTip(m_localization.text(QStringLiteral("Ein Gerät nachstellen, das nicht im Netz hängt")));
    });
    connect(m_simulator, &QToolButton::clicked, this, &ConnectionGroup::simulator);
    header->addWidget(m_simulator);

    m_rowColumn = new QVBoxLayout;
    m_rowColumn->setContentsMargins(0, 0, 0, 0);
    m_rowColumn->setSpacing(10);
    column->addLayout(m_rowColumn);
    m_placeholder = makePlaceholder(addLabel);
    column->addWidget(m_placeholder);

    connect(&m_model, &ConnectionsModel::listsChanged, this, &ConnectionGroup::refresh);
    connect(&m_discovery, &DeviceDiscovery::changed, this, &ConnectionGroup::refresh);
    // The signals only report later changes, so the entries that already exist get their rows
    // here.
    refresh();
}

// Unlike the header's add button, the one here opens no menu: it adds an entry with empty host and
// name at once.
QWidget* ConnectionGroup::makePlaceholder(const QString& addLabel)
{
    auto* content = new QWidget;
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(14, 14, 14, 14);
    line->setSpacing(10);
    line->addWidget(worded(m_localization, plainLabel(QString(), systemFont(12), Theme::textSecondary(), content),
                           QStringLiteral("Noch keins angelegt.")));
    auto* add = worded(m_localization, new KitButton(QString(), SecondaryButtonStyle {}, content), addLabel);
    connect(add, &KitButton::clicked, this, [this] { addEntry(QString(), QString()); });
    line->addWidget(add);
    auto* simulatorButton = worded(m_localization, new KitButton(QString(), SecondaryButtonStyle {}, content),
                                   QStringLiteral("Simulator anlegen …"));
    connect(simulatorButton, &KitButton::clicked, this, &ConnectionGroup::simulator);
    line->addWidget(simulatorButton);
    line->addStretch(1);
    return panel(content, false);
}

// Passes on the hosts of this kind's entries, simulators included, as the ones in use. Entries of
// other kinds are not asked, so a host listed only there does not count as used here.
std::vector<DeviceDiscovery::Found> ConnectionGroup::offered() const
{
    QStringList used;
    for (const std::shared_ptr<RowSession>& entry : m_model.entries(m_kind))
        used << entry->host();
    return m_discovery.unusedDevices(m_kind, used);
}

void ConnectionGroup::rebuildAddMenu()
{
    // Deletes the actions of the last opening, and their connections with them.
    m_addMenu->clear();
    const std::vector<ConnectionRules::MenuItem> items = ConnectionRules::addMenuDeviceItems(
        offered(), [this](const DeviceDiscovery::Found& found) { return m_discovery.isAlsoSwitcher(found); },
        [this](const QString& german) { return m_localization.text(german); });
    for (const ConnectionRules::MenuItem& item : items) {
        QAction* action = m_addMenu->addAction(menuText(item.text));
        action->setEnabled(item.enabled);
        if (item.device) {
            // The device is copied into the lambda, because the item list is gone by the time the
            // user chooses. One without a host gives an entry with an empty host and the found
            // name.
            connect(action, &QAction::triggered, this, [this, device = *item.device] {
                addEntry(device.host.value_or(QString()), device.name);
            });
        }
    }
    // Relies on at least one item, since front() needs a non-empty vector. Where the list starts
    // with a mere text instead of a device, no separator follows.
    if (items.front().device)
        m_addMenu->addSeparator();
    QAction* empty = m_addMenu->addAction(menuText(m_localization.text(QStringLiteral("Leeren Eintrag anlegen"))));
    connect(empty, &QAction::triggered, this, [this] { addEntry(QString(), QString()); });
}

// The new row takes the focus, so that the keyboard goes on where the entry stands.
void ConnectionGroup::addEntry(const QString& host, const QString& discoveredName)
{
    // Set only while add() runs: refresh() sees it when the model reports the new entry from
    // within that call. An entry reported later does not take the focus through this flag.
    m_focusAdded = true;
    m_model.add(m_kind, host, discoveredName);
    m_focusAdded = false;
}

void ConnectionGroup::simulator()
{
    // Remembered so that refresh() can tell that a row appearing while the sheet is visible
    // belongs to it. Without a callback the button does nothing.
    if (m_simulatorAnlegen)
        m_simulatorSheet = m_simulatorAnlegen();
}

QWidget* ConnectionGroup::makeRow(const std::shared_ptr<RowSession>& entry)
{
    const QUuid id = entry->id();
    // Holds the id and not the entry, so the callback does not keep the session wrapper alive.
    auto remove = [this, id] { RowParts::start(m_model.remove(m_kind, id)); };
    if (entry->isSimulator())
        return new SimulatorRow(entry, m_localization, remove, this);
    // A lone switcher or router stays; panels and recorders can always go.
    const bool always = m_kind == Kind::panel || m_kind == Kind::hyperdeck;
    // Counted whenever the row asks, not once when it is made: of two routers either may go, and
    // after that the count is 1 and the other stays. Simulators of the same kind count too.
    RealDeviceRow::Removal removal {[this, always] { return always || m_model.entries(m_kind).size() >= 2; },
                                    remove};
    return new RealDeviceRow(entry, m_discovery, m_localization, removal, this);
}

void ConnectionGroup::refresh()
{
    const std::vector<std::shared_ptr<RowSession>> entries = m_model.entries(m_kind);
    std::vector<QUuid> order;
    std::map<QUuid, QWidget*> rows;
    QWidget* added = nullptr;
    // A row found again moves from m_rows to the new map, so that m_rows is left with the rows
    // whose entries are gone. With rows A and B and entries B and C, B's row is kept, C's is made
    // and A's stays behind. If several are made in one pass, added is the last of them.
    for (const std::shared_ptr<RowSession>& entry : entries) {
        const QUuid id = entry->id();
        const auto kept = m_rows.find(id);
        QWidget* row = kept != m_rows.end() ? kept->second : (added = makeRow(entry));
        if (kept != m_rows.end())
            m_rows.erase(kept);
        rows[id] = row;
        order.push_back(id);
    }
    // The new rows must be in place before m_order changes, because rows() looks up each id of
    // m_order with at(), which throws for a missing one.
    std::map<QUuid, QWidget*> gone = std::exchange(m_rows, std::move(rows));
    // The sequence with the departing rows still in it, from which handFocusOn() finds their
    // neighbours.
    const std::vector<QUuid> before = m_order;
    // Left out when the sequence is the same, as after a mere discovery change. Each row is taken
    // out and put back at its index, which pushes departing rows to the end: A, B with the new
    // order B, C becomes B, A and then B, C, A. A leaves the layout further down.
    if (order != m_order) {
        for (std::size_t index = 0; index < order.size(); ++index) {
            QWidget* row = m_rows.at(order[index]);
            m_rowColumn->removeWidget(row);
            m_rowColumn->insertWidget(int(index), row);
        }
        m_order = std::move(order);
        // Tab goes through the rows as they stand, also through one made just now.
        std::vector<QWidget*> parts = this->rows();
        parts.push_back(m_placeholder);
        chainFocusStops(*m_simulator, parts);
    }
    // Done even when the sequence is unchanged, since discovery changes arrive here too. Simulator
    // rows fail the cast and are passed over.
    for (auto& [id, row] : m_rows) {
        if (auto* real = qobject_cast<RealDeviceRow*>(row))
            real->refresh();
    }
    // A row made from this group's sheet takes the focus too: the window gives it to the
    // row once the sheet has closed.
    if (added && (m_focusAdded || (m_simulatorSheet && m_simulatorSheet->isVisible()))) {
        // Shown now, not a turn later by the layout: a control still hidden would pass the
        // focus on to the next one when the window gets it back from the sheet.
        added->show();
        focusFirstStop(*added);
        // What the user types next lands in the row: the page shows it once it is laid out.
        scrollIntoViewWhenPlaced(*added);
    }
    // Comes before the departing rows are dealt with, because the placeholder may have to take the
    // focus from the last of them.
    m_placeholder->setVisible(entries.empty());
    m_searching->setVisible(ConnectionRules::showsSearching(m_discovery.isSearching(), offered().size(),
                                                             m_discovery.suchzustand()));
    // A row may be the one whose remove button got us here: it goes once that is over.
    for (auto& [id, row] : gone) {
        // The focus moves before the row is hidden: Qt takes the focus away from a widget being
        // hidden, and its place in the row could then no longer be read.
        handFocusOn(id, *row, before);
        row->hide();
        m_rowColumn->removeWidget(row);
        row->deleteLater();
    }
}

// Where the focus is in a row that goes, the row that takes its place takes it (the one
// below, else the one above) on the control in the same place; with no row left, the
// placeholder does.
void ConnectionGroup::handFocusOn(const QUuid& going, const QWidget& goingRow, const std::vector<QUuid>& formerOrder)
{
    const FocusPlace place = FocusPlace::in(goingRow);
    // Nothing to hand on; a focus that is elsewhere stays there.
    if (place.isEmpty())
        return;
    const auto at = std::find(formerOrder.begin(), formerOrder.end(), going);
    QWidget* neighbour = nullptr;
    const auto kept = [this](const QUuid& id) { return m_rows.count(id) > 0; };
    // Only rows still in m_rows qualify. With the former order A, B, C, D and both B and C going,
    // the focus in B passes to D. If D goes as well, the backward search, which starts just before
    // B, finds A.
    if (const auto below = std::find_if(at, formerOrder.end(), kept); below != formerOrder.end())
        neighbour = m_rows.at(*below);
    else if (const auto above = std::find_if(std::make_reverse_iterator(at), formerOrder.rend(), kept);
             above != formerOrder.rend())
        neighbour = m_rows.at(*above);
    QWidget& target = neighbour ? *neighbour : *m_placeholder;
    // The target may have no matching control, for instance when it is the placeholder; its first
    // stop then takes the focus.
    if (!place.restoreIn(target))
        focusFirstStop(target);
}

// Passes over stops that are disabled or not reachable by Tab; if none is left, the focus does not
// move.
void ConnectionGroup::focusFirstStop(QWidget& part)
{
    for (QWidget* stop : focusStops(part)) {
        if (stop->isEnabled() && (stop->focusPolicy() & Qt::TabFocus)) {
            stop->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

std::vector<QWidget*> ConnectionGroup::rows() const
{
    // Goes by m_order, because the map itself is sorted by id and not by place on screen.
    std::vector<QWidget*> result;
    for (const QUuid& id : m_order)
        result.push_back(m_rows.at(id));
    return result;
}

QWidget* ConnectionGroup::row(const QUuid& id) const
{
    // An id without a row gives null.
    const auto found = m_rows.find(id);
    return found != m_rows.end() ? found->second : nullptr;
}

} // namespace velvorn
