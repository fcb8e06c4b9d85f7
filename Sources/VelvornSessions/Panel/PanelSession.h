#pragma once

#include "Panel/PanelConnection.h"
#include "Session/ClientSession.h"
#include "Simulator/SimuliertesPanel.h"

namespace velvorn {

struct PanelSessionTraits {
    using Client = PanelClient;
    using Connection = PanelConnection;
    using Simulator = PanelSimulatorControl;
    using StandardSimulator = SimuliertesPanel;
    using Model = PanelModell;
    using Snapshot = PanelSnapshot;
    using Event = PanelClientEvent;

    static constexpr quint16 port = 9991;

    // A panel is known by the label it was given, not by its model.
    static QString reportedName(const PanelSnapshot& snapshot)
    {
        return snapshot.device ? snapshot.device->label : QString();
    }
    static QString newEntryText() { return QStringLiteral("Neues Smart Control"); }
};

using PanelSimulatorWiring = ClientSession<PanelSessionTraits>::Wiring;

// One Smart Control entry, real or simulated. It has no disconnect of its own: the code
// that disconnects awaits `client().disconnect()` and then sets `state` to disconnected.
class PanelSession final : public ClientSession<PanelSessionTraits> {
    Q_OBJECT

public:
    // Simulated with a model, else real; see ClientSession.
    PanelSession(QUuid id, QString host, QString customName, QString discoveredName,
                 std::optional<PanelModell> simuliertesModell, std::optional<PanelSnapshot> gespeicherterStand,
                 const Localization& localization, PanelSimulatorWiring simulators = {},
                 quint16 devicePort = standardPort, QObject* parent = nullptr);

    // Each awaits the client's command; a failure leaves its text in `errorMessage`. The
    // change shows when the panel reports it.
    QCoro::Task<void> setButtonKind(std::int64_t index, PanelButtonKind kind);
    // A port of -1 clears the button's assignment on that level.
    QCoro::Task<void> setButtonPort(std::int64_t index, PanelLevel level, std::int64_t port);
    QCoro::Task<void> setTakeMode(std::int64_t value);
    QCoro::Task<void> setBacklight(std::int64_t value);
    QCoro::Task<void> setDestinationBacklight(std::int64_t value);
};

} // namespace velvorn
