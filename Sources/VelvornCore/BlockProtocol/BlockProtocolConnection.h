#pragma once

#include "BlockProtocol/BlockReader.h"
#include "Concurrency/CopyOf.h"
#include "Concurrency/EventStream.h"
#include "Net/DeviceLink.h"
#include "SharedSnapshot.h"

#include <QCoroTask>

#include <chrono>

namespace velvorn {

// The real client of a device that speaks the block format (a router on 9990, a Smart
// Control panel on 9991). It keeps the device's known state and never changes it because
// of its own commands: a command succeeds on the device's "ACK", and the change shows when
// the device sends the changed state. A command has no reply time-out: it waits until its
// reply or the end of the connection. Lives on the main thread.
//
// A device supplies its client contract, snapshot, event and error types, its close text
// and its connect wait; it adds only its commands, each sent through send().
template <typename Client, typename Snapshot, typename Event, typename ClientError>
class BlockProtocolConnection : public Client {
public:
    using Device = typename decltype(Snapshot::device)::value_type;

    QCoro::Task<SwitcherConnectionState> connectionState() override { co_return copyOf(m_link.state()); }

    EventStream<Event>& updates() override { return m_updates; }

    QCoro::Task<Device> connect(QString host, quint16 port, StopToken stop = {}) override
    {
        co_await m_link.connect(std::move(host), port, std::move(stop));
        // The link returns right after it saw the device, with nothing in between.
        co_return copyOf(*m_snapshot.get().device);
    }

    QCoro::Task<void> disconnect() override { co_await m_link.disconnect(); }

    QCoro::Task<Snapshot> currentSnapshot() override { co_return copyOf(m_snapshot.get()); }

protected:
    BlockProtocolConnection(QString closeText, std::chrono::milliseconds deviceWait)
        : m_link(
              {
                  .closeText = std::move(closeText),
                  .deviceWait = deviceWait,
                  .commandsWhileConnecting = false,
                  .connectionFailed =
                      [](const Message& reason) {
                          return std::make_exception_ptr(ClientError::connectionFailed(reason));
                      },
                  .notConnected = [] { return std::make_exception_ptr(ClientError::notConnected()); },
              },
              {
                  .announceState =
                      [this](const SwitcherConnectionState& state) {
                          m_updates.yield(Event::connectionStateChanged(state));
                      },
                  .receiveText = [this](const QString& text) { return receiveText(text); },
                  .dropUnfinished = [this] { m_reader.clear(); },
                  .deviceKnown = [this] { return m_snapshot.get().device.has_value(); },
                  .resetKnownState =
                      [this](bool takeBack) {
                          const bool announced = m_snapshot.announcedSinceReset();
                          m_snapshot.reset();
                          if (takeBack && announced)
                              announceSnapshot();
                      },
              })
    {
    }

    // Sends one command block; awaiting the result waits for its "ACK" (returns), its "NAK"
    // (commandRejected), the end of the connection (notConnected) or a channel error (that
    // error). Throws notConnected at once unless connected.
    ReplyQueue::Awaiter<void> send(const QString& command) { return m_link.send(command); }

private:
    // All state blocks of one received text are merged at once, so one text gives at most
    // one snapshot announcement; the replies in it resume their commands afterwards.
    UnfinishedText receiveText(const QString& text)
    {
        BlockRead read = m_reader.read(text);
        if (!read.stateBlocks.empty()) {
            m_snapshot.apply(std::move(read.stateBlocks));
            announceSnapshot();
        }
        for (const bool acknowledged : read.acknowledgements) {
            if (acknowledged)
                m_link.answerOldest();
            else
                m_link.failOldest(std::make_exception_ptr(ClientError::commandRejected()));
        }
        return m_reader.unfinished();
    }

    void announceSnapshot()
    {
        auto [snapshot, sinceLast] = m_snapshot.announce();
        m_updates.yield(Event::snapshotChanged(std::move(snapshot), sinceLast));
    }

    DeviceLink<void> m_link;
    EventStream<Event> m_updates;
    SharedSnapshot<Snapshot, std::vector<VideohubBlock>> m_snapshot;
    BlockReader m_reader;
};

} // namespace velvorn
