#pragma once

#include "Concurrency/CopyOf.h"
#include "Concurrency/EventStream.h"
#include "Videohub/BlockProtocolLink.h"

#include <QCoroTask>

namespace velvorn {

// The real client of a device that speaks the router's block format (a router on 9990, a
// Smart Control panel on 9991). It keeps the device's known state and never changes it
// because of its own commands: a command succeeds on the device's "ACK", and the change
// shows when the device sends the changed state. A command has no reply time-out: it
// waits until its reply or the end of the connection. Lives on the main thread.
//
// A device supplies its client contract, snapshot, event and error types, its close text
// and its connect wait; it adds only its commands, each sent through send().
template <typename Client, typename Snapshot, typename Event, typename ClientError>
class BlockProtocolConnection : public Client {
public:
    using Device = typename decltype(Snapshot::device)::value_type;

    QCoro::Task<SwitcherConnectionState> connectionState() override
    {
        co_return copyOf(m_link.state());
    }

    EventStream<Event>& updates() override { return m_updates; }

    QCoro::Task<Device> connect(QString host, quint16 port, StopToken stop = {}) override
    {
        co_await m_link.connect(std::move(host), port, std::move(stop));
        // The link returns right after it saw the device, with nothing in between.
        co_return copyOf(*m_snapshot.device);
    }

    QCoro::Task<void> disconnect() override { return m_link.disconnect(); }

    QCoro::Task<Snapshot> currentSnapshot() override { co_return copyOf(m_snapshot); }

protected:
    BlockProtocolConnection(QString closeText, std::chrono::milliseconds deviceWait)
        : m_link(
              BlockProtocolLink::Profile{
                  .closeText = std::move(closeText),
                  .deviceWait = deviceWait,
                  .connectionFailed =
                      [](const QString& reason) {
                          return std::make_exception_ptr(ClientError::connectionFailed(reason));
                      },
                  .notConnected = [] { return std::make_exception_ptr(ClientError::notConnected()); },
                  .commandRejected = [] { return std::make_exception_ptr(ClientError::commandRejected()); },
              },
              BlockProtocolLink::Hooks{
                  .announceState =
                      [this](const SwitcherConnectionState& state) {
                          m_updates.yield(Event::connectionStateChanged(state));
                      },
                  .mergeStateBlocks =
                      [this](const std::vector<VideohubBlock>& blocks) {
                          m_snapshot = m_snapshot.applying(blocks);
                          m_updates.yield(Event::snapshotChanged(m_snapshot));
                      },
                  .deviceKnown = [this] { return m_snapshot.device.has_value(); },
                  .resetKnownState = [this] { m_snapshot = Snapshot(); },
              })
    {
    }

    // Sends one command block and waits for its "ACK"; see BlockProtocolLink::sendAndAwaitAck.
    QCoro::Task<void> send(QString command) { return m_link.sendAndAwaitAck(std::move(command)); }

private:
    EventStream<Event> m_updates;
    Snapshot m_snapshot;
    BlockProtocolLink m_link; // after the members its hooks use
};

} // namespace velvorn
