#pragma once

#include "Simulator/SimulatorControl.h"
#include "Simulator/SimulatorKern.h"

namespace velvorn {

// A router that exists only inside the application: the router contract on an in-memory
// snapshot, without any network. Its size lives in the snapshot's device.
class SimuliertesVideohub final : public SimulatorBasis<VideohubSimulatorControl, VideohubClientEvent> {
public:
    explicit SimuliertesVideohub(const VideohubModell& modell);

    // Default labels "Input n" / "Output n", output k from input k (else input 0), all unlocked.
    static VideohubSnapshot leererStand(const VideohubModell& modell);

    const VideohubSnapshot& stand() const { return m_kern.stand(); }
    // Keeps the label texts of ports that still exist and routes from inputs that still
    // exist; every output is unlocked again. Works in every connection state.
    void modellWechseln(const VideohubModell& modell) override;

    QCoro::Task<VideohubDevice> connect(QString host, quint16 port, StopToken stop = {}) override;
    QCoro::Task<void> disconnect() override;
    QCoro::Task<VideohubSnapshot> currentSnapshot() override;
    QCoro::Task<void> setInputLabel(std::int64_t index, QString label) override;
    QCoro::Task<void> setOutputLabel(std::int64_t index, QString label) override;
    QCoro::Task<void> setRoute(std::int64_t output, std::int64_t toInput) override;
    QCoro::Task<void> setLock(std::int64_t output, VideohubLockState state) override;

private:
    void setLabel(ChunkedList<VideohubPortLabel> VideohubSnapshot::*seite, std::int64_t index, const QString& label);
    void requireConnected() const;
};

} // namespace velvorn
