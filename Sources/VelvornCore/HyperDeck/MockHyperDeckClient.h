#pragma once

#include "Concurrency/LifetimeGuard.h"
#include "HyperDeck/HyperDeckClient.h"

#include <QStringList>

#include <cstdint>

namespace velvorn {

// A demonstration recorder that lives entirely in memory: fixed content, every command
// checked against and applied to its snapshot, and every line it would have sent logged.
class MockHyperDeckClient : public HyperDeckClient {
public:
    // The one token every prepare step hands out and the only one a confirmation accepts.
    static inline const QString formatToken = QStringLiteral("5e1f0c3a");

    // `simulatedLatencySeconds` delays connect() and refresh(); it must be finite and >= 0.
    MockHyperDeckClient(const QString& name, bool remoteEnabled, double simulatedLatencySeconds);

    using HyperDeckClient::play;
    using HyperDeckClient::record;

    // Each entry is one command line with its line feed, in call order.
    const QStringList& commands() const { return m_commands; }
    std::uint64_t latencyNanoseconds() const { return m_latency; }

    QCoro::Task<SwitcherConnectionState> connectionState() override;
    EventStream<HyperDeckClientEvent>& updates() override { return m_updates; }
    QCoro::Task<HyperDeckDevice> connect(QString host, quint16 port) override;
    QCoro::Task<void> disconnect() override;
    QCoro::Task<HyperDeckSnapshot> currentSnapshot() override;
    QCoro::Task<void> refresh() override;
    QCoro::Task<void> setRemoteEnabled(bool enabled) override;
    QCoro::Task<void> play(std::optional<std::int64_t> clipId, std::optional<bool> loop,
                           std::optional<bool> singleClip) override;
    QCoro::Task<void> stop() override;
    QCoro::Task<void> gotoClip(std::int64_t clipId) override;
    QCoro::Task<void> record(std::optional<QString> name) override;
    QCoro::Task<void> selectSlot(std::int64_t slotId) override;
    QCoro::Task<void> identify(bool enabled) override;
    QCoro::Task<QString> prepareFormat(std::int64_t slotId, HyperDeckFileSystem fileSystem,
                                       QString volumeName) override;
    QCoro::Task<void> confirmFormat(QString token) override;

private:
    void setState(SwitcherConnectionState state);
    void publishSnapshot();
    void requireConnected() const;
    void requireRemote() const;
    // The simulated latency; throws CancellationError when the client went away meanwhile.
    QCoro::Task<void> wait();
    HyperDeckSlot* slot(std::int64_t id);

    EventStream<HyperDeckClientEvent> m_updates;
    SwitcherConnectionState m_state;
    HyperDeckSnapshot m_snapshot;
    std::uint64_t m_latency = 0;
    QStringList m_commands;
    std::optional<QString> m_pendingFormatToken;
    LifetimeGuard m_lifetime; // last: expires first
};

} // namespace velvorn
