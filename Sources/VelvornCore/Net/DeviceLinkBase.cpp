#include "Net/DeviceLink.h"

#include "Concurrency/CancellationError.h"

#include <QTimer>

#include <algorithm>

namespace velvorn {

using Kind = SwitcherConnectionState::Kind;

QString DeviceLink::timeoutText()
{
    return QStringLiteral("Zeitüberschreitung beim Verbindungsaufbau.");
}

QString DeviceLink::invalidDataText()
{
    return QStringLiteral("Ungültige Daten vom Gerät.");
}

DeviceLink::DeviceLink(Profile profile, Hooks hooks)
    : m_profile(std::move(profile))
    , m_hooks(std::move(hooks))
{
}

DeviceLink::~DeviceLink()
{
    m_lifetime.reset();
    m_hooks.failAllPending(m_profile.notConnected());
    wakeConnectWait();
    // Destroying the channel ends its thread without waiting for it.
}

QCoro::Task<void> DeviceLink::connect(QString host, quint16 port, StopToken stop)
{
    const std::weak_ptr<int> alive = m_lifetime;
    ++m_connectsStarted;
    const std::uint64_t generation = beginGeneration();
    co_await release();
    if (alive.expired() || generation != m_generation)
        throw CancellationError();

    setState(SwitcherConnectionState::connecting());

    std::unique_ptr<TcpChannel> channel;
    QString openFailure;
    try {
        channel = co_await TcpChannel::open(host, port, handlersFor(generation));
    } catch (const ChannelError& error) {
        openFailure = error.message();
    }
    if (alive.expired())
        throw CancellationError();
    if (generation != m_generation) {
        // Overtaken while opening: this channel is nobody's.
        if (channel)
            co_await channel->close();
        throw CancellationError();
    }
    if (!channel) {
        setState(SwitcherConnectionState::failed(openFailure));
        throwConnectionFailed(openFailure);
    }
    m_channel = std::move(channel);
    co_await waitForDevice(generation, stop);
}

QCoro::Task<void> DeviceLink::waitForDevice(std::uint64_t generation, StopToken stop)
{
    const std::weak_ptr<int> alive = m_lifetime;
    const auto deadline = std::chrono::steady_clock::now() + m_profile.deviceWait;
    for (;;) {
        if (stop.stop_requested())
            throw CancellationError();
        // A channel that ended can never answer: fail now instead of reporting it connected.
        if (m_channelEndReason) {
            const QString reason = *m_channelEndReason;
            co_await release();
            if (alive.expired() || generation != m_generation)
                throw CancellationError();
            setState(SwitcherConnectionState::failed(reason));
            throwConnectionFailed(reason);
        }
        if (m_hooks.deviceKnown()) {
            setState(SwitcherConnectionState::connected());
            co_return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            co_await release();
            if (alive.expired() || generation != m_generation)
                throw CancellationError();
            setState(SwitcherConnectionState::failed(timeoutText()));
            throwConnectionFailed(timeoutText());
        }

        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        Waiter<void> wake;
        m_wake = wake;
        QTimer::singleShot(std::min(left, kWaitStep), [wake]() mutable { wake.resume(); });
        std::stop_callback onStop(stop, [wake]() mutable { wake.resume(); });
        co_await wake;
        if (alive.expired() || generation != m_generation)
            throw CancellationError();
        m_wake.reset();
    }
}

QCoro::Task<void> DeviceLink::disconnect()
{
    const std::weak_ptr<int> alive = m_lifetime;
    const std::uint64_t connects = m_connectsStarted;
    beginGeneration();
    co_await release();
    // A connect that started meanwhile owns the state now.
    if (alive.expired() || connects != m_connectsStarted)
        co_return;
    setState(SwitcherConnectionState::disconnected());
}

QCoro::Task<void> DeviceLink::release()
{
    m_hooks.failAllPending(m_profile.notConnected());
    std::unique_ptr<TcpChannel> channel = std::move(m_channel);
    m_receiveBuffer.clear();
    m_channelEndReason.reset();
    m_hooks.resetKnownState();
    // Nothing of this link is touched after the close: it may be gone by then.
    if (channel)
        co_await channel->close();
}

void DeviceLink::ensureCanSend() const
{
    const bool open = m_state.kind == Kind::connected
        || (m_profile.commandsWhileConnecting && m_state.kind == Kind::connecting);
    if (!open || !m_channel || m_channelEndReason)
        std::rethrow_exception(m_profile.notConnected());
}

std::uint64_t DeviceLink::beginGeneration()
{
    ++m_generation;
    wakeConnectWait();
    return m_generation;
}

TcpChannel::Handlers DeviceLink::handlersFor(std::uint64_t generation)
{
    const std::weak_ptr<int> alive = m_lifetime;
    TcpChannel::Handlers handlers;
    handlers.text = [this, alive, generation](const QString& text) {
        if (!alive.expired())
            handleText(generation, text);
    };
    handlers.error = [this, alive, generation](const ChannelError& error) {
        if (!alive.expired())
            handleError(generation, error);
    };
    handlers.closed = [this, alive, generation] {
        if (!alive.expired())
            handleClose(generation);
    };
    return handlers;
}

void DeviceLink::handleText(std::uint64_t generation, const QString& text)
{
    if (generation != m_generation || m_channelEndReason)
        return;
    const qsizetype unchanged = m_receiveBuffer.size();
    m_receiveBuffer += text;
    m_hooks.consumeText(m_receiveBuffer, unchanged);
    if (m_receiveBuffer.size() > kUnparsedTextLimit) {
        endChannel(invalidDataText(), std::make_exception_ptr(ChannelError(invalidDataText())));
        if (m_channel)
            m_channel->abort();
    }
}

void DeviceLink::handleError(std::uint64_t generation, const ChannelError& error)
{
    if (generation != m_generation || m_channelEndReason)
        return;
    // The channel closes itself after an error; its close finds the channel ended.
    endChannel(error.message(), std::make_exception_ptr(error));
}

void DeviceLink::handleClose(std::uint64_t generation)
{
    if (generation != m_generation || m_channelEndReason)
        return;
    m_channelEndReason = m_profile.closeText;
    m_receiveBuffer.clear();
    if (m_state.kind == Kind::connecting || m_state.kind == Kind::connected) {
        setState(SwitcherConnectionState::connectionLost(m_profile.closeText));
        m_hooks.failAllPending(m_profile.notConnected());
    }
    wakeConnectWait();
}

void DeviceLink::endChannel(const QString& reason, std::exception_ptr waitersError)
{
    m_channelEndReason = reason;
    m_receiveBuffer.clear();
    setState(SwitcherConnectionState::connectionLost(reason));
    m_hooks.failAllPending(std::move(waitersError));
    wakeConnectWait();
}

void DeviceLink::setState(SwitcherConnectionState state)
{
    m_state = std::move(state);
    m_hooks.announceState(m_state);
}

void DeviceLink::wakeConnectWait()
{
    if (m_wake)
        m_wake->resume();
}

void DeviceLink::throwConnectionFailed(const QString& reason) const
{
    std::rethrow_exception(m_profile.connectionFailed(reason));
}

} // namespace velvorn
