#pragma once

#include "Discovery/DeviceDiscovery.h"
#include "Verbindungen/ConnectionsModel.h"

#include <QDialog>

#include <functional>
#include <memory>

class QWidget;

namespace velvorn {

class AppState;
class Localization;
class ServiceBrowserBackend;

// The connections page's view of the application state.
class AppStateConnections final : public ConnectionsModel {
    Q_OBJECT

public:
    explicit AppStateConnections(AppState& state, QObject* parent = nullptr);

    std::vector<std::shared_ptr<RowSession>> entries(Kind kind) const override;
    void add(Kind kind, const QString& host, const QString& discoveredName) override;
    QCoro::Task<void> remove(Kind kind, const QUuid& id) override;

private:
    AppState& m_state;
};

// The connections page over the application state; the page keeps its model. `browser` is
// the network search's backend (the application passes an AvahiBrowserBackend);
// `simulatorAnlegen` opens the simulator sheet of a kind and gives it (or none).
QWidget* makeConnectionsPage(AppState& appState, const Localization& localization,
                             std::unique_ptr<ServiceBrowserBackend> browser,
                             std::function<QDialog*(DeviceDiscovery::Kind kind)> simulatorAnlegen);

} // namespace velvorn
