#pragma once

#include "HyperDeck/HyperDeckClient.h"
#include "HyperDeck/HyperDeckProtocol.h"
#include "Concurrency/LifetimeGuard.h"
#include "Net/DeviceLink.h"
#include "SharedSnapshot.h"

#include <vector>

namespace velvorn {

// The client of a real recorder over TCP. Replies are matched to commands strictly in
// sending order; every reply and notification is merged into the snapshot, and a
// received text that changed it is announced as one event. Lives on the main thread.
class HyperDeckConnection final : public HyperDeckClient {
public:
    // The refresh asks for at most this many slots, whatever slot count the device claims.
    static constexpr std::int64_t kMaxRefreshedSlots = 16;

    HyperDeckConnection();

    using HyperDeckClient::play;
    using HyperDeckClient::record;

    QCoro::Task<SwitcherConnectionState> connectionState() override;
    EventStream<HyperDeckClientEvent>& updates() override { return m_updates; }
    // After the greeting: subscribes to notifications and refreshes. A refused query does
    // not fail the connect; a connection lost on the way does, with its reason.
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
    // Writes one line and waits for its reply; a failure reply is thrown as its error.
    // Throws CancellationError when the connection went away meanwhile, so that a caller
    // never goes on with it.
    QCoro::Task<HyperDeckResponse> send(QString line);
    // A query whose failure does not concern the caller; throws only CancellationError.
    QCoro::Task<void> sendIgnoringFailure(QString line);
    // Merges what a received text completed and answers the waiting commands.
    UnfinishedText receiveText(const QString& text);
    // The parser's one entry: the messages a received text completed.
    std::vector<HyperDeckResponse> readResponses(const QString& text);
    void dropUnfinished();
    void announceSnapshot();

    DeviceLink<HyperDeckResponse> m_link;
    EventStream<HyperDeckClientEvent> m_updates;
    SharedSnapshot<HyperDeckSnapshot, std::vector<HyperDeckResponse>> m_snapshot;
    HyperDeckResponseReader m_reader;
    qsizetype m_unfinishedLine = 0; // units after the last line break received
    LifetimeGuard m_lifetime;       // last: expires first
};

} // namespace velvorn
