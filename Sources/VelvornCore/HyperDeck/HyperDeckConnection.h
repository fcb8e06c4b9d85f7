#pragma once

#include "HyperDeck/HyperDeckClient.h"
#include "HyperDeck/HyperDeckProtocol.h"
#include "Net/DeviceLink.h"
#include "Net/ReplyWaiters.h"
#include "SharedSnapshot.h"

#include <memory>

namespace velvorn {

// The client of a real recorder over TCP. Replies are matched to commands strictly in
// sending order; every reply and notification is merged into the snapshot, and a
// received chunk that changed it is announced as one event. Lives on the main thread.
class HyperDeckConnection : public HyperDeckClient {
public:
    // The refresh asks for at most this many slots, whatever slot count the device claims.
    static constexpr std::int64_t kMaxRefreshedSlots = 16;

    HyperDeckConnection();
    ~HyperDeckConnection() override;

    using HyperDeckClient::play;
    using HyperDeckClient::record;

    QCoro::Task<SwitcherConnectionState> connectionState() override;
    EventStream<HyperDeckClientEvent>& updates() override { return m_updates; }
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
    // Writes one line and waits for its reply; a failure reply is thrown as its error.
    QCoro::Task<HyperDeckResponse> send(QString line);
    // A query whose failure does not concern the caller; throws only when the connection
    // itself is gone.
    QCoro::Task<> sendIgnoringFailure(QString line);
    // Reads the received text into responses and merges them.
    void consumeText(QString& buffer);

    EventStream<HyperDeckClientEvent> m_updates;
    SharedSnapshot<HyperDeckSnapshot> m_snapshot;
    HyperDeckResponseReader m_reader;
    ReplyWaiters<HyperDeckResponse> m_pending;
    // Lets a suspended operation notice that the connection went away meanwhile.
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
    // Last: its destructor still fails the waiting commands through m_pending.
    DeviceLink m_link;
};

} // namespace velvorn
