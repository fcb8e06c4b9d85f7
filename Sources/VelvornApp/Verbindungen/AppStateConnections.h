#pragma once

#include "Verbindungen/ConnectionsModel.h"
#include "Verbindungen/ConnectionsPage.h"
#include "Verbindungen/NetworkSettings.h"

#include <QWidget>

namespace velvorn {

// The connections page's view of the application state. `State` is the application's
// AppState (or a stand-in with the same members): the four lists, the lookups by id, the
// adds and removes, and its `changed()` signal after a list changed.
template <typename State>
class AppStateConnections final : public ConnectionsModel {
public:
    explicit AppStateConnections(State& state, QObject* parent = nullptr)
        : ConnectionsModel(parent)
        , m_state(state)
    {
        QObject::connect(&m_state, &State::changed, this, &ConnectionsModel::announce);
    }

    std::vector<std::shared_ptr<RowSession>> entries(Kind kind) const override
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

    void add(Kind kind, const QString& host, const QString& discoveredName) override
    {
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
    QCoro::Task<void> remove(Kind kind, const QUuid& id) override
    {
        switch (kind) {
        case Kind::atem:
            if (auto* session = m_state.atem(id))
                return m_state.removeATEM(*session);
            break;
        case Kind::videohub:
            if (auto* session = m_state.videohub(id))
                return m_state.removeVideohub(*session);
            break;
        case Kind::panel:
            if (auto* session = m_state.panel(id))
                return m_state.removePanel(*session);
            break;
        case Kind::hyperdeck:
            if (auto* session = m_state.hyperDeck(id))
                return m_state.removeHyperDeck(*session);
            break;
        }
        return nothing();
    }

private:
    template <typename Session>
    static std::vector<std::shared_ptr<RowSession>> rowsOf(const std::vector<Session*>& sessions)
    {
        std::vector<std::shared_ptr<RowSession>> rows;
        for (Session* session : sessions)
            rows.push_back(rowSession(*session));
        return rows;
    }

    static QCoro::Task<void> nothing() { co_return; }

    State& m_state;
};

// The connections page over the application state; the page keeps its model. `browser` is
// the network search's backend (the application passes an AvahiBrowserBackend);
// `simulatorAnlegen` opens the simulator sheet of a kind.
template <typename State>
QWidget* makeConnectionsPage(State& appState, const Localization& localization,
                             std::unique_ptr<ServiceBrowserBackend> browser,
                             std::function<void(DeviceDiscovery::Kind kind)> simulatorAnlegen)
{
    auto* model = new AppStateConnections<State>(appState);
    ConnectionsPage::Services services;
    services.browser = std::move(browser);
    services.simulatorAnlegen = std::move(simulatorAnlegen);
    services.netzwerkEinstellungenOeffnen = openNetworkSettings;
    auto* page = new ConnectionsPage(*model, localization, std::move(services));
    model->setParent(page);
    return page;
}

} // namespace velvorn
