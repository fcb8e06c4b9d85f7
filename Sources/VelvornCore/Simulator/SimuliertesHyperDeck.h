#pragma once

#include "Simulator/SimulatorControl.h"
#include "Simulator/SimulatorKern.h"

#include <optional>

namespace velvorn {

// A recorder that exists only inside the application: the recorder contract on an
// in-memory snapshot, without any network.
class SimuliertesHyperDeck final : public SimulatorBasis<HyperDeckSimulatorControl, HyperDeckClientEvent> {
public:
    explicit SimuliertesHyperDeck(const HyperDeckModell& modell);

    // Slot 1 mounted with 3600 s of recording time, the others empty (one more for an
    // attached USB-C disk when the model has the port); transport on slot 1; remote on.
    static HyperDeckSnapshot leererStand(const HyperDeckModell& modell, bool usbC);

    const HyperDeckSnapshot& stand() const { return m_kern.stand(); }
    const HyperDeckModell& aktuellesModell() const { return m_modell; }
    bool usbCPlatte() const { return m_usbCBelegt; }

    // uebernehmen() puts a stored snapshot back; model, USB-C flag, a pending format step
    // and the connection stay.
    // Starts the new model's empty state afresh; works in every connection state.
    void modellWechseln(const HyperDeckModell& modell) override;
    // Attaches or removes the USB-C disk; nothing happens on a model without the port.
    void usbCPlatteSetzen(bool belegt) override;
    // Replaces the first slot with the given slot's id; without one nothing happens.
    void einschubSetzen(const HyperDeckSlot& einschub);
    void clipsSetzen(std::vector<HyperDeckClip> clips);

    using HyperDeckClient::play;
    using HyperDeckClient::record;

    QCoro::Task<HyperDeckDevice> connect(QString host, quint16 port) override;
    QCoro::Task<> disconnect() override;
    QCoro::Task<HyperDeckSnapshot> currentSnapshot() override;
    QCoro::Task<> refresh() override;
    QCoro::Task<> setRemoteEnabled(bool enabled) override;
    QCoro::Task<> play(std::optional<std::int64_t> clipId, std::optional<bool> loop,
                       std::optional<bool> singleClip) override;
    QCoro::Task<> stop() override;
    QCoro::Task<> gotoClip(std::int64_t clipId) override;
    QCoro::Task<> record(std::optional<QString> name) override;
    QCoro::Task<> selectSlot(std::int64_t slotId) override;
    QCoro::Task<> identify(bool enabled) override;
    QCoro::Task<QString> prepareFormat(std::int64_t slotId, HyperDeckFileSystem fileSystem,
                                       QString volumeName) override;
    QCoro::Task<> confirmFormat(QString token) override;

private:
    struct FormatSchritt {
        QString token;
        std::int64_t slot = 0;
    };

    void requireConnected() const;
    void requireRemote() const;
    HyperDeckSlot* slot(std::int64_t id);
    std::optional<HyperDeckClip> clip(std::int64_t id) const;
    // The slot the transport is on, which must hold a mounted disk.
    HyperDeckSlot& mountedActiveSlot();
    std::int64_t usbCSlotId() const;

    HyperDeckModell m_modell;
    bool m_usbCBelegt = false;
    std::optional<FormatSchritt> m_formatSchritt;
};

} // namespace velvorn
