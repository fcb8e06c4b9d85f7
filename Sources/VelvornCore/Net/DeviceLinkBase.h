#pragma once

#include "Concurrency/Cancellation.h"
#include "Concurrency/LifetimeGuard.h"
#include "Concurrency/Waiter.h"
#include "Models/SwitcherConnectionState.h"
#include "Net/ChannelError.h"
#include "Net/ReplyQueue.h"
#include "Net/TcpChannel.h"
#include "Net/UnfinishedText.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace velvorn {

// The channel side that every TCP device connection (router, panel, recorder) shares:
// the connection state, one TcpChannel per connect, the connect with its wait for the
// device, the commands waiting for their reply, and what the end of a channel, a channel
// error and a disconnect do to the state and to those commands. The owning connection
// supplies what differs through a Profile (texts, wait, error types) and Hooks (its
// reader, its device check). DeviceLink<Reply> adds the typed commands on top. Lives on
// the main thread.
//
// Every channel carries the generation of the connect that opened it. A disconnect or a
// new connect starts a new generation: whatever an earlier channel still reports is
// dropped, so a channel the connection closed itself never reports a loss, and old text
// never reaches a new connection.
//
// A connect, a failed connect and a disconnect empty the known state, while a listener
// keeps what was announced last. What a connection that stood announced stays on show
// after it ended, until new state arrives or a connect succeeds. An attempt that did not
// connect (it failed, was cancelled or overtaken, or was disconnected while it waited)
// takes back exactly what it announced itself: the empty state, announced once before the
// state that follows, when it announced state of its own; nothing when it announced
// nothing, so what was on show before it stays.
//
// Commands answered by one received text resume once the reader is done with that text,
// directly from the channel's report; commands ended any other way (a disconnect, a new
// connect, the link's end) resume through the event loop.
//
// The link calls no hook while it is being built or destroyed, so where the owner
// declares it among its members does not matter.
class DeviceLinkBase {
public:
    // Received text that a reader holds unfinished is bounded: a peer that exceeds either
    // bound (UTF-16 units) has sent something no device sends, while a long but real
    // reply still fits.
    static constexpr qsizetype kUnfinishedLineLimit = qsizetype(64) << 10;
    static constexpr qsizetype kUnfinishedMessageLimit = qsizetype(64) << 20;
    static constexpr std::chrono::milliseconds kWaitStep{50};

    static QString timeoutText();     // "Zeitüberschreitung beim Verbindungsaufbau."
    static QString invalidDataText(); // "Ungültige Daten vom Gerät."

    struct Profile {
        // The state's reason when the device closes the connection.
        QString closeText;
        // How long connect() waits for `deviceKnown` after the channel opened.
        std::chrono::milliseconds deviceWait{5'000};
        // Whether commands may be sent while a connect is still under way.
        bool commandsWhileConnecting = false;
        // The connection's own errors: thrown by connect() and given to waiting commands.
        std::function<std::exception_ptr(const Message& reason)> connectionFailed;
        std::function<std::exception_ptr()> notConnected;
        // Bounds on what the reader holds unfinished; beyond either the connection is lost
        // with invalidDataText().
        qsizetype unfinishedLineLimit = kUnfinishedLineLimit;
        qsizetype unfinishedMessageLimit = kUnfinishedMessageLimit;
    };

    struct Hooks {
        // Announce the new state (yield connectionStateChanged).
        std::function<void(const SwitcherConnectionState& state)> announceState;
        // Read newly received text, which continues what came before: merge what it
        // completes and answer the waiting commands through the link. Returns what the
        // reader now holds unfinished.
        std::function<UnfinishedText(const QString& text)> receiveText;
        // Drop what the reader holds unfinished: the channel it came from has ended.
        std::function<void()> dropUnfinished;
        // Whether the device has described itself (ends the connect wait).
        std::function<bool()> deviceKnown;
        // Back to the empty known state. With `takeBack` (an attempt that did not connect
        // ends), also announce the empty state when state was announced since the last
        // emptying: that attempt's own, which must not stay on show.
        std::function<void(bool takeBack)> resetKnownState;
    };

    // One connect; a later step of the same connect hands it back to confirmConnected().
    using ConnectId = std::uint64_t;

    DeviceLinkBase(const DeviceLinkBase&) = delete;
    DeviceLinkBase& operator=(const DeviceLinkBase&) = delete;

    const SwitcherConnectionState& state() const { return m_state; }

    // Releases what an earlier connect left (taking back what it announced unless that
    // connection stood), announces `connecting`, opens the channel and waits in steps of
    // kWaitStep until `deviceKnown`; then announces `connected`. Failures take back what
    // this attempt announced, then announce `failed(reason)` and throw
    // `connectionFailed(reason)`: the channel cannot be opened (the platform's
    // description), the wait runs out (timeoutText()), or the channel ends during the wait
    // (the reason of that end). Throws CancellationError when `stop` is triggered (state
    // stays `connecting`, the channel stays) or when a disconnect or newer connect overtook
    // this one (nothing touched).
    QCoro::Task<ConnectId> connect(QString host, quint16 port, StopToken stop = {});

    // For a connect that goes on after connect() with steps of its own (queries): throws
    // CancellationError when a disconnect or newer connect overtook it, and fails it like
    // connect() does when its channel has ended meanwhile.
    void confirmConnected(ConnectId connect);

    // Fails the waiting commands with notConnected, closes the channel, empties the known
    // state (taking back what the attempt announced unless the connection stood), then
    // announces `disconnected`.
    QCoro::Task<void> disconnect();

    // Throws notConnected unless commands may be sent now.
    void ensureCanSend() const;

protected:
    DeviceLinkBase(Profile profile, Hooks hooks);
    ~DeviceLinkBase();

    ReplyQueue& replies() { return m_replies; }
    void write(const QString& text);

private:
    QCoro::Task<void> waitForDevice(ConnectId generation, StopToken stop);
    // Everything of disconnect() but the state: waiters, channel, reader, known state
    // (taken back when `takeBack`).
    void release(bool takeBack);
    ConnectId beginGeneration();
    TcpChannel::Handlers handlersFor(ConnectId generation);
    void handleText(ConnectId generation, const QString& text);
    void handleError(ConnectId generation, const ChannelError& error);
    void handleClose(ConnectId generation);
    void endChannel(const Message& reason, const std::exception_ptr& waitersError);
    // A failed connect: releases, announces `failed(reason)` and throws connectionFailed.
    [[noreturn]] void failConnect(const Message& reason);
    void setState(SwitcherConnectionState state);
    void wakeConnectWait();

    Profile m_profile;
    Hooks m_hooks;
    SwitcherConnectionState m_state;
    std::unique_ptr<TcpChannel> m_channel;
    ReplyQueue m_replies;
    ConnectId m_generation = 0;
    // Whether the latest connect reached `connected`: then what it announced stays on show
    // after its end.
    bool m_connectStood = false;
    // Set once the current channel has ended (closed, failed, or refused for bad data).
    std::optional<Message> m_channelEndReason;
    // The current step of a connect wait, woken early when the channel ends or a newer
    // generation begins.
    std::optional<Waiter<void>> m_wake;
    LifetimeGuard m_lifetime; // last: expires first
};

} // namespace velvorn
