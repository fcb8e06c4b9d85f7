#pragma once

#include "Concurrency/LifetimeGuard.h"
#include "Videohub/VideohubClient.h"

#include <cstdint>

namespace velvorn {

// A router that lives only in memory: answers every connect and command itself after a
// fixed delay and changes its own snapshot at once. Lives on the main thread.
class MockVideohubClient final : public VideohubClient {
public:
    // `portCount` ≥ 0; `simulatedLatencySeconds` ≥ 0 and small enough for its nanoseconds
    // to fit 64 bits (the caller keeps to both).
    MockVideohubClient(int portCount, double simulatedLatencySeconds);

    QCoro::Task<SwitcherConnectionState> connectionState() override;
    EventStream<VideohubClientEvent>& updates() override;
    QCoro::Task<VideohubDevice> connect(QString host, quint16 port, StopToken stop = {}) override;
    QCoro::Task<void> disconnect() override;
    QCoro::Task<VideohubSnapshot> currentSnapshot() override;
    QCoro::Task<void> setInputLabel(std::int64_t index, QString label) override;
    QCoro::Task<void> setOutputLabel(std::int64_t index, QString label) override;
    QCoro::Task<void> setRoute(std::int64_t output, std::int64_t toInput) override;
    QCoro::Task<void> setLock(std::int64_t output, VideohubLockState state) override;

    std::uint64_t simulatedLatencyNanoseconds() const { return m_latencyNanoseconds; }

private:
    enum class LabelSide { input, output };

    QCoro::Task<void> setLabel(LabelSide side, std::int64_t index, QString label);
    // Throws CancellationError when stopped or when the client went away meanwhile.
    QCoro::Task<void> delay(StopToken stop);
    void requireConnected() const;
    void setState(SwitcherConnectionState state);
    void announceSnapshot();

    EventStream<VideohubClientEvent> m_updates;
    SwitcherConnectionState m_state;
    VideohubSnapshot m_snapshot;
    std::uint64_t m_latencyNanoseconds;
    LifetimeGuard m_lifetime; // last: expires first
};

} // namespace velvorn
