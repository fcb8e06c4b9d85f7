/*
 * Simulates a router in memory, with the same events a reader would get from a real one. Commands
 * check their arguments first, then suspend for the configured delay, then change the one shared
 * snapshot and announce it whole. Because other commands can run during the delay, a position
 * found before it is not used after it. Connecting announces the states in order and the snapshot
 * last.
 */
#include "Videohub/MockVideohubClient.h"

#include "Concurrency/CancellationError.h"
#include "Concurrency/CopyOf.h"

#include <algorithm>

namespace velvorn {

// Seconds become whole nanoseconds, with any fraction of a nanosecond cut off: 0.25 gives
// 250,000,000.
MockVideohubClient::MockVideohubClient(int portCount, double simulatedLatencySeconds)
    : m_latencyNanoseconds(std::uint64_t(simulatedLatencySeconds * 1e9))
{
    VideohubDevice device;
    device.modelName = QStringLiteral("Smart Videohub 20x20 (Demo)");
    device.inputCount = portCount;
    device.outputCount = portCount;
    // The device is set here and not cleared later, also not by disconnect(), which lets connect()
    // dereference it without a check.
    m_snapshot.device = device;
    // Indexes count from 0 but the names from 1, so index 0 reads "Input 1". Each output starts on
    // the input of the same number, unlocked. The lists are built in ascending order, and with a
    // count of 0 they stay empty.
    for (int i = 0; i < portCount; ++i) {
        m_snapshot.inputLabels.push_back({i, QStringLiteral("Input %1").arg(i + 1)});
        m_snapshot.outputLabels.push_back({i, QStringLiteral("Output %1").arg(i + 1)});
        m_snapshot.routes.push_back({i, i});
        m_snapshot.locks.push_back({i, VideohubLockState::unlocked});
    }
}

QCoro::Task<SwitcherConnectionState> MockVideohubClient::connectionState()
{
    co_return copyOf(m_state);
}

EventStream<VideohubClientEvent>& MockVideohubClient::updates()
{
    return m_updates;
}

QCoro::Task<VideohubDevice> MockVideohubClient::connect(QString, quint16, StopToken stop)
{
    setState(SwitcherConnectionState::connecting());
    co_await delay(stop);
    setState(SwitcherConnectionState::connected());
    announceSnapshot();
    co_return copyOf(*m_snapshot.device);
}

QCoro::Task<void> MockVideohubClient::disconnect()
{
    setState(SwitcherConnectionState::disconnected());
    co_return;
}

QCoro::Task<VideohubSnapshot> MockVideohubClient::currentSnapshot()
{
    co_return copyOf(m_snapshot);
}

QCoro::Task<void> MockVideohubClient::setInputLabel(std::int64_t index, QString label)
{
    return setLabel(LabelSide::input, index, std::move(label));
}

QCoro::Task<void> MockVideohubClient::setOutputLabel(std::int64_t index, QString label)
{
    return setLabel(LabelSide::output, index, std::move(label));
}

// The connection, the label and the port are checked in this order before the delay, so a refused
// command fails at once and announces nothing.
QCoro::Task<void> MockVideohubClient::setLabel(LabelSide side, std::int64_t index, QString label)
{
    requireConnected();
    auto validation = VideohubLabelValidator::validate(label);
    if (auto* error = std::get_if<VideohubLabelValidationError>(&validation))
        throw VideohubClientError::invalidLabel(*error);
    const QString trimmed = std::get<QString>(validation);

    const auto labels = [this, side]() -> ChunkedList<VideohubPortLabel>& {
        return side == LabelSide::input ? m_snapshot.inputLabels : m_snapshot.outputLabels;
    };
    // Searches afresh on each call, through `labels`, which also picks the list anew. An iterator
    // kept across the delay could be left dangling by a change made meanwhile.
    const auto find = [&labels, index] {
        return std::find_if(labels().begin(), labels().end(),
                            [index](const VideohubPortLabel& l) { return l.index == index; });
    };
    if (find() == labels().end())
        throw VideohubClientError::unknownPort(index);
    co_await delay({});
    // Labels are never removed, so the port is still there after the delay.
    find()->label = trimmed;
    announceSnapshot();
}

QCoro::Task<void> MockVideohubClient::setRoute(std::int64_t output, std::int64_t toInput)
{
    requireConnected();
    const auto find = [this, output] {
        return std::find_if(m_snapshot.routes.begin(), m_snapshot.routes.end(),
                            [output](const VideohubRoute& r) { return r.output == output; });
    };
    if (find() == m_snapshot.routes.end())
        throw VideohubClientError::unknownPort(output);
    co_await delay({});
    // A second search, for the same reason as in setLabel(): the suspension lies between the check
    // and this write.
    find()->input = toInput;
    announceSnapshot();
}

QCoro::Task<void> MockVideohubClient::setLock(std::int64_t output, VideohubLockState state)
{
    requireConnected();
    co_await delay({});
    // The qualified name is needed, since the member setLock hides the free function that changes
    // a lock table.
    velvorn::setLock(m_snapshot.locks, output, state);
    announceSnapshot();
}

QCoro::Task<void> MockVideohubClient::delay(StopToken stop)
{
    const auto alive = m_lifetime.token();
    // Whole milliseconds, rounded up, so the delay is never shorter than asked.
    const std::uint64_t perMillisecond = 1'000'000;
    // The remainder adds one millisecond: 1,500,000 ns gives 1 + 1 = 2 ms, while 2,000,000 ns
    // stays at 2 ms.
    const std::chrono::milliseconds duration(std::int64_t(m_latencyNanoseconds / perMillisecond
                                                          + (m_latencyNanoseconds % perMillisecond != 0)));
    if (!co_await alive(sleepFor(duration, stop)))
        throw CancellationError();
}

void MockVideohubClient::requireConnected() const
{
    if (!m_state.isConnected())
        throw VideohubClientError::notConnected();
}

// There is no comparison with the former state, so disconnecting twice is announced twice. The
// state is stored before the event goes out, so a reader that then asks for it gets the new one.
void MockVideohubClient::setState(SwitcherConnectionState state)
{
    m_state = std::move(state);
    m_updates.yield(VideohubClientEvent::connectionStateChanged(m_state));
}

void MockVideohubClient::announceSnapshot()
{
    m_updates.yield(VideohubClientEvent::snapshotChanged(m_snapshot));
}

} // namespace velvorn
