#pragma once

#include "Panel/PanelClient.h"
#include "Videohub/BlockProtocolLink.h"

namespace velvorn {

// The real Smart Control client over TCP (port 9991). It speaks the routers' block
// format through the shared block link and differs from the router connection only in
// what the link is given: the panel's merge, its wait, its texts and its errors. It never
// changes its known state because of its own commands: a command succeeds on the panel's
// "ACK", and the change shows when the panel sends the changed state. Lives on the main
// thread.
class PanelConnection final : public PanelClient {
public:
    static constexpr std::chrono::milliseconds kDeviceWait{6'000};

    PanelConnection();

    QCoro::Task<SwitcherConnectionState> connectionState() override;
    EventStream<PanelClientEvent>& updates() override;
    QCoro::Task<PanelDevice> connect(QString host, quint16 port, StopToken stop = {}) override;
    QCoro::Task<void> disconnect() override;
    QCoro::Task<PanelSnapshot> currentSnapshot() override;
    QCoro::Task<void> setButtonKind(std::int64_t index, PanelButtonKind kind) override;
    QCoro::Task<void> setButtonPort(std::int64_t index, PanelLevel level, std::int64_t port) override;
    QCoro::Task<void> setTakeMode(std::int64_t value) override;
    QCoro::Task<void> setBacklight(std::int64_t value) override;
    QCoro::Task<void> setDestinationBacklight(std::int64_t value) override;

private:
    EventStream<PanelClientEvent> m_updates;
    PanelSnapshot m_snapshot;
    BlockProtocolLink m_link; // after the members its hooks use
};

} // namespace velvorn
