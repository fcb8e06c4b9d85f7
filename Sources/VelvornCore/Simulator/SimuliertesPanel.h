#pragma once

#include "Simulator/SimulatorControl.h"
#include "Simulator/SimulatorKern.h"

namespace velvorn {

// A Smart Control panel that exists only inside the application: the panel contract on
// an in-memory snapshot, without any network. Its grid lives in the snapshot's device.
class SimuliertesPanel final : public SimulatorBasis<PanelSimulatorControl, PanelClientEvent> {
public:
    explicit SimuliertesPanel(const PanelModell& modell);

    // One source button per grid place, no ports; backlights at 100; router port 9990.
    static PanelSnapshot leererStand(const PanelModell& modell);

    const PanelSnapshot& stand() const { return m_kern.stand(); }
    // Keeps the buttons whose index the new grid still has, and the settings; device and
    // router link start afresh. Works in every connection state.
    void modellWechseln(const PanelModell& modell) override;

    QCoro::Task<PanelDevice> connect(QString host, quint16 port, StopToken stop = {}) override;
    QCoro::Task<void> disconnect() override;
    QCoro::Task<PanelSnapshot> currentSnapshot() override;
    QCoro::Task<void> setButtonKind(std::int64_t index, PanelButtonKind kind) override;
    QCoro::Task<void> setButtonPort(std::int64_t index, PanelLevel level, std::int64_t port) override;
    QCoro::Task<void> setTakeMode(std::int64_t value) override;
    QCoro::Task<void> setBacklight(std::int64_t value) override;
    QCoro::Task<void> setDestinationBacklight(std::int64_t value) override;

private:
    PanelButton& button(std::int64_t index);
    void requireConnected() const;
};

} // namespace velvorn
