#pragma once

#include "Concurrency/Cancellation.h"
#include "Concurrency/Waiter.h"
#include "Net/ChannelError.h"
#include "Net/ReplyWaiters.h"
#include "Net/TcpChannel.h"
#include "Models/SwitcherConnectionState.h"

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
// the connection state, one TcpChannel per connect, the received text not yet parsed,
// the connect with its wait for the device, and what the end of a channel, a channel
// error and a disconnect do to the state and to the waiting commands. The owning
// connection supplies what differs through a Profile (texts, wait, error types) and
// Hooks (its parser, its device check, its waiters). Lives on the main thread.
//
// Every channel carries the generation of the connect that opened it. A disconnect or a
// new connect starts a new generation: whatever an earlier channel still reports is
// dropped, so a channel the connection closed itself never reports a loss, and old text
// never reaches a new connection.
//
// Declare the link after the members its hooks use: its destructor still fails the
// waiting commands through `failAllPending`.
class DeviceLink {
public:
    // Received text not yet cut into messages is bounded; a peer that exceeds this
    // (counted in UTF-16 units) has sent something no device sends.
    static constexpr qsizetype kUnparsedTextLimit = qsizetype(1) << 20;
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
        // The connection's own errors: thrown by connect() and given to waiters.
        std::function<std::exception_ptr(const QString& reason)> connectionFailed;
        std::function<std::exception_ptr()> notConnected;
    };

    struct Hooks {
        // Announce the new state (yield connectionStateChanged).
        std::function<void(const SwitcherConnectionState& state)> announceState;
        // Take the complete messages out of `buffer`, leaving the unfinished rest in it.
        // The first `unchangedPrefix` units were there at the previous call already and
        // held no complete message.
        std::function<void(QString& buffer, qsizetype unchangedPrefix)> consumeText;
        // Whether the device has described itself (ends the connect wait).
        std::function<bool()> deviceKnown;
        // Back to the empty known state, without an announcement.
        std::function<void()> resetKnownState;
        // Fail every waiting command with the error.
        std::function<void(std::exception_ptr error)> failAllPending;
    };

    DeviceLink(Profile profile, Hooks hooks);
    ~DeviceLink();

    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

    const SwitcherConnectionState& state() const { return m_state; }

    // Releases what an earlier connect left, announces `connecting`, opens the channel and
    // waits in steps of kWaitStep until `deviceKnown`; then announces `connected`.
    // Failures announce `failed(reason)` and throw `connectionFailed(reason)`: the channel
    // cannot be opened (the platform's description), the wait runs out (timeoutText()),
    // or the channel ends during the wait (the reason of that end). Throws
    // CancellationError when `stop` is triggered (state stays `connecting`, the channel
    // stays) or when a disconnect or newer connect overtook this one (nothing touched).
    QCoro::Task<void> connect(QString host, quint16 port, StopToken stop = {});

    // Fails the waiting commands with notConnected, closes the channel and waits for its
    // thread to end, empties the buffer and known state, then announces `disconnected`.
    QCoro::Task<void> disconnect();

    // Throws notConnected unless commands may be sent now.
    void ensureCanSend() const;

    // Checks, appends a waiter for the reply and writes the text, in one step.
    template <typename Reply>
    Waiter<Reply> send(ReplyWaiters<Reply>& pending, const QString& text)
    {
        ensureCanSend();
        Waiter<Reply> waiter = pending.enqueue();
        m_channel->write(text.toUtf8());
        return waiter;
    }

private:
    QCoro::Task<void> waitForDevice(std::uint64_t generation, StopToken stop);
    // Everything of disconnect() but the state: waiters, channel, buffer, known state.
    QCoro::Task<void> release();
    std::uint64_t beginGeneration();
    TcpChannel::Handlers handlersFor(std::uint64_t generation);
    void handleText(std::uint64_t generation, const QString& text);
    void handleError(std::uint64_t generation, const ChannelError& error);
    void handleClose(std::uint64_t generation);
    void endChannel(const QString& reason, std::exception_ptr waitersError);
    void setState(SwitcherConnectionState state);
    void wakeConnectWait();
    [[noreturn]] void throwConnectionFailed(const QString& reason) const;

    Profile m_profile;
    Hooks m_hooks;
    SwitcherConnectionState m_state;
    std::unique_ptr<TcpChannel> m_channel;
    QString m_receiveBuffer;
    std::uint64_t m_generation = 0;
    std::uint64_t m_connectsStarted = 0;
    // Set once the current channel has ended (closed, failed, or refused for bad data).
    std::optional<QString> m_channelEndReason;
    // The current step of a connect wait, woken early when the channel ends or a newer
    // generation begins.
    std::optional<Waiter<void>> m_wake;
    // Expires with the link; coroutines and channel handlers check it before touching it.
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};

} // namespace velvorn
