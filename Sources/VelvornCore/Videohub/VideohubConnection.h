#pragma once

#include "Videohub/BlockProtocolLink.h"
#include "Videohub/VideohubClient.h"

namespace velvorn {

// The real router client over TCP (port 9990). It never changes its known state because
// of its own commands: a command succeeds on the router's "ACK", and the change shows
// when the router sends the changed state. A command has no reply time-out: it waits
// until its reply or the end of the connection. Lives on the main thread.
class VideohubConnection final : public VideohubClient {
public:
    static constexpr std::chrono::milliseconds kDeviceWait{5'000};

    VideohubConnection();

    QCoro::Task<SwitcherConnectionState> connectionState() override;
    EventStream<VideohubClientEvent>& updates() override;
    QCoro::Task<VideohubDevice> connect(QString host, quint16 port, StopToken stop = {}) override;
    QCoro::Task<void> disconnect() override;
    QCoro::Task<VideohubSnapshot> currentSnapshot() override;
    QCoro::Task<void> setInputLabel(std::int64_t index, QString label) override;
    QCoro::Task<void> setOutputLabel(std::int64_t index, QString label) override;
    QCoro::Task<void> setRoute(std::int64_t output, std::int64_t toInput) override;
    QCoro::Task<void> setLock(std::int64_t output, VideohubLockState state) override;

private:
    EventStream<VideohubClientEvent> m_updates;
    VideohubSnapshot m_snapshot;
    BlockProtocolLink m_link;
};

} // namespace velvorn
