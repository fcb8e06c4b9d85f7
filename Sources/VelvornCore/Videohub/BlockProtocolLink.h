#pragma once

#include "Net/DeviceLink.h"
#include "Net/ReplyWaiters.h"
#include "Videohub/VideohubProtocol.h"

#include <QCoroTask>

#include <functional>
#include <vector>

namespace velvorn {

// The connection logic that routers and Smart Control panels share: a DeviceLink that
// cuts received text into blocks, pairs "ACK" and "NAK" with the waiting commands in
// sending order, and hands every other block of one received text to the owner in one
// batch (so one text gives at most one snapshot announcement). The owner keeps its
// snapshot and supplies what differs: merge, texts, wait and error types.
//
// Waiters are resumed after the batch of the same text has been merged. Declare the
// link after the members its hooks use.
class BlockProtocolLink {
public:
    struct Profile {
        QString closeText;                     // reason of connectionLost when the device closes
        std::chrono::milliseconds deviceWait;  // wait for the device description on connect
        std::function<std::exception_ptr(const QString& reason)> connectionFailed;
        std::function<std::exception_ptr()> notConnected;
        std::function<std::exception_ptr()> commandRejected; // a "NAK"
    };

    struct Hooks {
        // Announce the new connection state.
        std::function<void(const SwitcherConnectionState& state)> announceState;
        // Merge the state blocks of one received text (never empty) and announce the result.
        std::function<void(const std::vector<VideohubBlock>& blocks)> mergeStateBlocks;
        // Whether the device has described itself.
        std::function<bool()> deviceKnown;
        // Back to the empty snapshot, without an announcement.
        std::function<void()> resetKnownState;
    };

    BlockProtocolLink(Profile profile, Hooks hooks);

    const SwitcherConnectionState& state() const { return m_link.state(); }

    // See DeviceLink::connect and DeviceLink::disconnect.
    QCoro::Task<void> connect(QString host, quint16 port, StopToken stop);
    QCoro::Task<void> disconnect();

    // Sends one command block and waits, without a time-out, for its "ACK" (returns),
    // its "NAK" (commandRejected), the end of the connection (notConnected) or a channel
    // error (that error). Throws notConnected at once unless connected.
    QCoro::Task<void> sendAndAwaitAck(QString command);

private:
    void consume(QString& buffer, qsizetype unchangedPrefix);

    std::function<std::exception_ptr()> m_commandRejected;
    Hooks m_hooks;
    ReplyWaiters<void> m_pending;
    DeviceLink m_link;
};

} // namespace velvorn
