/*
 * Runs one device connection at a time: connect() opens a TCP channel, then waits until the hooks
 * report the device as known or the deadline passes. Each connect and disconnect raises a
 * generation number, by which overtaken connects and late channel callbacks recognise that they no
 * longer count. Received text goes to the hooks, and finished replies are resumed last. An ended
 * channel leaves an end reason, which blocks sending and further callbacks until release() clears
 * it.
 */
#include "Net/DeviceLinkBase.h"

#include "Concurrency/CancellationError.h"

#include <QTimer>

#include <algorithm>

namespace velvorn {

using Kind = SwitcherConnectionState::Kind;

QString DeviceLinkBase::timeoutText()
{
    return QStringLiteral("Zeitüberschreitung beim Verbindungsaufbau.");
}

QString DeviceLinkBase::invalidDataText()
{
    return QStringLiteral("Ungültige Daten vom Gerät.");
}

DeviceLinkBase::DeviceLinkBase(Profile profile, Hooks hooks)
    : m_profile(std::move(profile))
    , m_hooks(std::move(hooks))
{
}

DeviceLinkBase::~DeviceLinkBase()
{
    m_replies.failAll(m_profile.notConnected());
    m_replies.postCompleted();
    wakeConnectWait();
}

QCoro::Task<DeviceLinkBase::ConnectId> DeviceLinkBase::connect(QString host, quint16 port, StopToken stop)
{
    const auto alive = m_lifetime.token();
    const ConnectId generation = beginGeneration();
    // True when the previous connect never reached connected, or failed afterwards; must be read
    // before the flag is cleared below.
    release(!m_connectStood);
    m_connectStood = false;
    setState(SwitcherConnectionState::connecting());

    std::unique_ptr<TcpChannel> channel;
    // Kept until the generation check below, so that an overtaken connect does not put its failure
    // into its successor's state.
    Message openFailure;
    try {
        channel = co_await alive(TcpChannel::open(host, port, handlersFor(generation)));
    } catch (const ChannelError& error) {
        openFailure = error.messageValue();
    }
    if (generation != m_generation)
        throw CancellationError(); // overtaken while opening: the channel closes with this frame
    if (!channel)
        failConnect(openFailure);
    m_channel = std::move(channel);
    co_await waitForDevice(generation, std::move(stop));
    co_return generation;
}

QCoro::Task<void> DeviceLinkBase::waitForDevice(ConnectId generation, StopToken stop)
{
    const auto alive = m_lifetime.token();
    // Counted from the opened channel, so the time spent opening it is not included.
    const auto deadline = std::chrono::steady_clock::now() + m_profile.deviceWait;
    for (;;) {
        if (stop.stop_requested())
            throw CancellationError();
        // A channel that ended can never answer: fail now instead of reporting it connected.
        if (m_channelEndReason)
            failConnect(*m_channelEndReason);
        // Tested before the deadline, so a device that became known during the last wait still
        // connects.
        if (m_hooks.deviceKnown()) {
            m_connectStood = true;
            setState(SwitcherConnectionState::connected());
            co_return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            failConnect(Message(timeoutText()));

        // Rounded up: 0.4 ms left becomes 1 ms, where rounding down would give 0 and spin until
        // the deadline.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        Waiter<void> wake;
        m_wake = wake;
        // handleText() does not wake this wait, so the device is looked for again after kWaitStep
        // at the latest. Timer, stop request and wakeConnectWait() resume the same waiter,
        // whichever comes first.
        QTimer::singleShot(std::min(left, kWaitStep), [wake]() mutable { wake.resume(); });
        std::stop_callback onStop(stop, [wake]() mutable { wake.resume(); });
        co_await alive(wake);
        // When overtaken, m_wake is left alone, as it may already belong to the newer connect.
        if (generation != m_generation)
            throw CancellationError();
        m_wake.reset();
    }
}

// Takes the id that connect() returned. An older id is cancelled; a channel that has ended since
// turns the connect into a failure, although connected was already announced.
void DeviceLinkBase::confirmConnected(ConnectId connect)
{
    if (connect != m_generation)
        throw CancellationError();
    if (m_channelEndReason)
        failConnect(*m_channelEndReason);
}

QCoro::Task<void> DeviceLinkBase::disconnect()
{
    beginGeneration();
    release(!m_connectStood);
    setState(SwitcherConnectionState::disconnected());
    co_return;
}

void DeviceLinkBase::release(bool takeBack)
{
    // Posted rather than resumed on the spot, because callers go on using the link after this
    // returns.
    m_replies.failAll(m_profile.notConnected());
    m_replies.postCompleted();
    m_channel.reset();
    m_channelEndReason.reset();
    m_hooks.dropUnfinished();
    m_hooks.resetKnownState(takeBack);
}

void DeviceLinkBase::ensureCanSend() const
{
    const bool open = m_state.kind == Kind::connected
        || (m_profile.commandsWhileConnecting && m_state.kind == Kind::connecting);
    // An ended channel stays in m_channel until release(), so the pointer alone does not show that
    // it can be written to.
    if (!open || !m_channel || m_channelEndReason)
        std::rethrow_exception(m_profile.notConnected());
}

// Needs a channel: ensureCanSend() must have passed just before.
void DeviceLinkBase::write(const QString& text)
{
    m_channel->write(text.toUtf8());
}

DeviceLinkBase::ConnectId DeviceLinkBase::beginGeneration()
{
    // Raised before the wake, so that the woken connect finds itself overtaken.
    ++m_generation;
    wakeConnectWait();
    return m_generation;
}

TcpChannel::Handlers DeviceLinkBase::handlersFor(ConnectId generation)
{
    // The channel may still be opening in a connect that outlives this link.
    const auto alive = m_lifetime.token();
    return {
        .text =
            [this, alive, generation](const QString& text) {
                if (alive.alive())
                    handleText(generation, text);
            },
        .error =
            [this, alive, generation](const ChannelError& error) {
                if (alive.alive())
                    handleError(generation, error);
            },
        .closed =
            [this, alive, generation] {
                if (alive.alive())
                    handleClose(generation);
            },
    };
}

void DeviceLinkBase::handleText(ConnectId generation, const QString& text)
{
    if (generation != m_generation || m_channelEndReason)
        return;
    const UnfinishedText unfinished = m_hooks.receiveText(text);
    // A limit itself is still allowed: with a limit of 100, 100 passes and 101 ends the channel.
    if (unfinished.line > m_profile.unfinishedLineLimit || unfinished.message > m_profile.unfinishedMessageLimit) {
        const Message invalid(invalidDataText());
        endChannel(invalid, std::make_exception_ptr(ChannelError(invalid)));
        // Null while connect() has not yet stored the channel, or after a release.
        if (m_channel)
            m_channel->abort();
    }
    m_replies.resumeCompleted(); // last: a resumed command may even destroy this link
}

void DeviceLinkBase::handleError(ConnectId generation, const ChannelError& error)
{
    if (generation != m_generation || m_channelEndReason)
        return;
    // The channel closes itself after an error; its close finds the channel ended.
    endChannel(error.messageValue(), std::make_exception_ptr(error));
    m_replies.resumeCompleted();
}

void DeviceLinkBase::handleClose(ConnectId generation)
{
    if (generation != m_generation || m_channelEndReason)
        return;
    m_channelEndReason = Message(m_profile.closeText);
    m_hooks.dropUnfinished();
    // failConnect() keeps the generation, so a late close can arrive in state failed, which must
    // stand.
    if (m_state.kind == Kind::connecting || m_state.kind == Kind::connected) {
        setState(SwitcherConnectionState::connectionLost(m_profile.closeText));
        m_replies.failAll(m_profile.notConnected());
    }
    wakeConnectWait();
    m_replies.resumeCompleted();
}

// Leaves the failed replies unresumed; callers do that as their last step.
void DeviceLinkBase::endChannel(const Message& reason, const std::exception_ptr& waitersError)
{
    m_channelEndReason = reason;
    m_hooks.dropUnfinished();
    setState(SwitcherConnectionState::connectionLost(reason.german()));
    m_replies.failAll(waitersError);
    wakeConnectWait();
}

// Always throws, so callers need no return after it.
void DeviceLinkBase::failConnect(const Message& reason)
{
    const Message why = reason; // release() empties what `reason` may refer to
    m_connectStood = false; // also one that looked connected before its own steps failed
    release(true);
    setState(SwitcherConnectionState::failed(why.german()));
    std::rethrow_exception(m_profile.connectionFailed(why));
}

void DeviceLinkBase::setState(SwitcherConnectionState state)
{
    // Stored before it is announced, so a hook that asks the link sees the new state.
    m_state = std::move(state);
    m_hooks.announceState(m_state);
}

void DeviceLinkBase::wakeConnectWait()
{
    if (m_wake)
        m_wake->resume();
}

} // namespace velvorn
