/*
 * Translates what the connections page asks of its model into calls on AppState, picking the
 * session list, the add function or the remove function by kind. It stores no entries of its own:
 * entries() reads AppState afresh, and AppState::changed is passed on through announce().
 * makeConnectionsPage() puts model, services and page together and ties the model's life to the
 * page.
 */
#include "Verbindungen/AppStateConnections.h"

#include "AppState/AppState.h"
#include "Discovery/ServiceBrowserBackend.h"
#include "Verbindungen/ConnectionsPage.h"
#include "Verbindungen/NetworkSettings.h"

namespace velvorn {

namespace {

// Keeps the order of the sessions. The vector is new on each call, so a caller that remembers
// entries should go by their id.
template <typename Session>
std::vector<std::shared_ptr<RowSession>> rowsOf(const std::vector<Session*>& sessions)
{
    std::vector<std::shared_ptr<RowSession>> rows;
    for (Session* session : sessions)
        rows.push_back(rowSession(*session));
    return rows;
}

// A task that ends without doing anything, so that remove() has something to return when there is
// nothing to remove.
QCoro::Task<void> nothing()
{
    co_return;
}

} // namespace

AppStateConnections::AppStateConnections(AppState& state, QObject* parent)
    : ConnectionsModel(parent)
    , m_state(state)
{
    connect(&m_state, &AppState::changed, this, &ConnectionsModel::announce);
}

std::vector<std::shared_ptr<RowSession>> AppStateConnections::entries(Kind kind) const
{
    switch (kind) {
    case Kind::atem:
        return rowsOf(m_state.atems());
    case Kind::videohub:
        return rowsOf(m_state.videohubs());
    case Kind::panel:
        return rowsOf(m_state.panels());
    case Kind::hyperdeck:
        return rowsOf(m_state.hyperDecks());
    }
    return {};
}

void AppStateConnections::add(Kind kind, const QString& host, const QString& discoveredName)
{
    // The new entry is not returned; ConnectionGroup finds it in its refresh() as an id that has
    // no row yet.
    switch (kind) {
    case Kind::atem:
        m_state.addATEM(host, QString(), discoveredName);
        break;
    case Kind::videohub:
        m_state.addVideohub(host, QString(), discoveredName);
        break;
    case Kind::panel:
        m_state.addPanel(host, QString(), discoveredName);
        break;
    case Kind::hyperdeck:
        m_state.addHyperDeck(host, QString(), discoveredName, QString());
        break;
    }
}

// Not a coroutine itself: the removal runs on without this object.
QCoro::Task<void> AppStateConnections::remove(Kind kind, const QUuid& id)
{
    switch (kind) {
    case Kind::atem:
        // A null session means that no entry has this id, for instance because it is already gone;
        // the call then ends in nothing().
        if (ATEMSession* session = m_state.atem(id))
            return m_state.removeATEM(*session);
        break;
    case Kind::videohub:
        if (VideohubSession* session = m_state.videohub(id))
            return m_state.removeVideohub(*session);
        break;
    case Kind::panel:
        if (PanelSession* session = m_state.panel(id))
            return m_state.removePanel(*session);
        break;
    case Kind::hyperdeck:
        if (HyperDeckSession* session = m_state.hyperDeck(id))
            return m_state.removeHyperDeck(*session);
        break;
    }
    return nothing();
}

QWidget* makeConnectionsPage(AppState& appState, const Localization& localization,
                             std::unique_ptr<ServiceBrowserBackend> browser,
                             std::function<QDialog*(DeviceDiscovery::Kind kind)> simulatorAnlegen)
{
    // Starts without a parent because the page needs the model in its constructor; the page adopts
    // it below and deletes it with its other children.
    auto* model = new AppStateConnections(appState);
    ConnectionsPage::Services services;
    services.browser = std::move(browser);
    services.simulatorAnlegen = std::move(simulatorAnlegen);
    // Where nothing can open the network settings, the page offers no button for them.
    if (hasNetworkSettings())
        services.netzwerkEinstellungenOeffnen = openNetworkSettings;
    auto* page = new ConnectionsPage(*model, localization, std::move(services));
    model->setParent(page);
    return page;
}

} // namespace velvorn
