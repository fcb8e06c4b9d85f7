/*
 * Plays a recorder by editing one snapshot in memory and sending the whole of it to subscribers
 * after a change. A command that drives the transport or a disk passes the connection check and
 * the remote check, is logged as an encoded line, is then tested against the clips or slots, and
 * only then changes the snapshot. A command stopped by the first two checks therefore leaves no
 * log entry, while one stopped by a missing clip or disk does. Formatting takes two calls,
 * prepareFormat and then confirmFormat, linked by the pending token.
 */
#include "HyperDeck/MockHyperDeckClient.h"

#include "Concurrency/CopyOf.h"
#include "Concurrency/SimulatedLatency.h"
#include "HyperDeck/HyperDeckCommandEncoder.h"

#include <algorithm>

namespace velvorn {

namespace {

HyperDeckSnapshot seededSnapshot(const QString& name, bool remoteEnabled)
{
    HyperDeckSnapshot snapshot;
    snapshot.device = HyperDeckDevice{QStringLiteral("1.11"), QStringLiteral("HyperDeck Studio Mini"),
                                      QStringLiteral("7C2E0D0A9999"), QStringLiteral("8.2"), name, 2};

    // One mounted slot and one empty one let both the success and the noDisk paths be reached.
    HyperDeckSlot first = HyperDeckSlot::withId(1);
    first.status = QStringLiteral("mounted");
    first.volumeName = QStringLiteral("Aufnahme01");
    first.videoFormat = QStringLiteral("1080p25");
    first.recordingTime = 4200;
    first.remainingSize = 512'000'000'000;
    first.totalSize = 1'000'000'000'000;
    HyperDeckSlot second = HyperDeckSlot::withId(2);
    second.status = QStringLiteral("empty");
    snapshot.slotList = {first, second};

    snapshot.transport.status = QStringLiteral("stopped");
    snapshot.transport.slotId = 1;
    snapshot.transport.clipId = 1;
    snapshot.transport.displayTimecode = QStringLiteral("00:00:00:00");
    snapshot.transport.timecode = QStringLiteral("00:00:00:00");
    snapshot.transport.videoFormat = QStringLiteral("1080p25");

    // Each clip starts where the one before it ends: 00:00:10:00 plus a length of 00:12:30:00
    // gives 00:12:40:00 for clip 3. Keep this when changing an entry.
    snapshot.clips = {
        {1, QStringLiteral("Probe 1.mov"), QStringLiteral("00:00:00:00"), QStringLiteral("00:00:10:00")},
        {2, QStringLiteral("Konzert Satz 2.mov"), QStringLiteral("00:00:10:00"), QStringLiteral("00:12:30:00")},
        {3, QStringLiteral("Abspann.mov"), QStringLiteral("00:12:40:00"), QStringLiteral("00:00:45:00")},
    };
    snapshot.remoteEnabled = remoteEnabled;
    return snapshot;
}

} // namespace

MockHyperDeckClient::MockHyperDeckClient(const QString& name, bool remoteEnabled, double simulatedLatencySeconds)
    : m_snapshot(seededSnapshot(name, remoteEnabled))
    , m_latency(simulatedLatencyNanoseconds(simulatedLatencySeconds))
{
}

QCoro::Task<SwitcherConnectionState> MockHyperDeckClient::connectionState()
{
    co_return copyOf(m_state);
}

// Host and port are ignored. Subscribers see connecting, then after the latency connected, then a
// snapshot.
QCoro::Task<HyperDeckDevice> MockHyperDeckClient::connect(QString, quint16)
{
    setState(SwitcherConnectionState::connecting());
    co_await wait();
    setState(SwitcherConnectionState::connected());
    publishSnapshot();
    co_return m_snapshot.device.value_or(HyperDeckDevice{});
}

// Only the state changes; edits to the snapshot, the command log and a pending format token are
// still there after the next connect().
QCoro::Task<void> MockHyperDeckClient::disconnect()
{
    setState(SwitcherConnectionState::disconnected());
    co_return;
}

QCoro::Task<HyperDeckSnapshot> MockHyperDeckClient::currentSnapshot()
{
    co_return copyOf(m_snapshot);
}

// Nothing is reread: the current snapshot goes out again after the latency.
QCoro::Task<void> MockHyperDeckClient::refresh()
{
    requireConnected();
    co_await wait();
    publishSnapshot();
}

// Needs a connection but not remote control, otherwise a recorder with remote switched off could
// never have it switched on again.
QCoro::Task<void> MockHyperDeckClient::setRemoteEnabled(bool enabled)
{
    requireConnected();
    m_commands << HyperDeckCommandEncoder::setRemote(enabled);
    m_snapshot.remoteEnabled = enabled;
    publishSnapshot();
    co_return;
}

QCoro::Task<void> MockHyperDeckClient::play(std::optional<std::int64_t> clipId, std::optional<bool> loop,
                                            std::optional<bool> singleClip)
{
    requireConnected();
    requireRemote();
    m_commands << HyperDeckCommandEncoder::play(clipId, loop, singleClip);
    // Tested before the transport is touched, so an unknown clip, such as 4 with the seeded clips
    // 1 to 3, leaves it as it was. Without a clip id the search is skipped.
    if (clipId && std::none_of(m_snapshot.clips.begin(), m_snapshot.clips.end(),
                               [&](const HyperDeckClip& clip) { return clip.id == *clipId; }))
        throw HyperDeckClientError::clipNotFound();
    HyperDeckTransport& transport = m_snapshot.transport;
    // An omitted option keeps its present value: play(2, nullopt, true) sets clip 2 and singleClip
    // and leaves loop alone.
    if (clipId)
        transport.clipId = clipId;
    if (loop)
        transport.loop = *loop;
    if (singleClip)
        transport.singleClip = *singleClip;
    transport.status = QStringLiteral("play");
    transport.speed = 100;
    publishSnapshot();
    co_return;
}

QCoro::Task<void> MockHyperDeckClient::stop()
{
    requireConnected();
    requireRemote();
    m_commands << HyperDeckCommandEncoder::stop();
    m_snapshot.transport.status = QStringLiteral("stopped");
    m_snapshot.transport.speed = 0;
    publishSnapshot();
    co_return;
}

QCoro::Task<void> MockHyperDeckClient::gotoClip(std::int64_t clipId)
{
    requireConnected();
    requireRemote();
    m_commands << HyperDeckCommandEncoder::gotoClip(clipId);
    const auto clip = std::find_if(m_snapshot.clips.begin(), m_snapshot.clips.end(),
                                   [&](const HyperDeckClip& c) { return c.id == clipId; });
    if (clip == m_snapshot.clips.end())
        throw HyperDeckClientError::clipNotFound();
    HyperDeckTransport& transport = m_snapshot.transport;
    transport.clipId = clipId;
    // For the seeded clip 2 this shows 00:00:10:00.
    transport.displayTimecode = clip->startTimecode;
    transport.status = QStringLiteral("stopped");
    transport.speed = 0;
    publishSnapshot();
    co_return;
}

// The name goes only into the logged line; no clip is added to the snapshot.
QCoro::Task<void> MockHyperDeckClient::record(std::optional<QString> name)
{
    requireConnected();
    requireRemote();
    m_commands << HyperDeckCommandEncoder::record(name);
    const auto active = m_snapshot.activeSlot();
    if (!active || !active->isMounted())
        throw HyperDeckClientError::noDisk();
    m_snapshot.transport.status = QStringLiteral("record");
    publishSnapshot();
    co_return;
}

QCoro::Task<void> MockHyperDeckClient::selectSlot(std::int64_t slotId)
{
    requireConnected();
    requireRemote();
    m_commands << HyperDeckCommandEncoder::selectSlot(slotId);
    // An unknown slot and one without a mounted disk give the same error, and the selected slot
    // stays.
    const HyperDeckSlot* target = slot(slotId);
    if (!target || !target->isMounted())
        throw HyperDeckClientError::noDisk();
    m_snapshot.transport.slotId = slotId;
    publishSnapshot();
    co_return;
}

// Logs the command only; there is no state for it, so no snapshot is sent.
QCoro::Task<void> MockHyperDeckClient::identify(bool enabled)
{
    requireConnected();
    m_commands << HyperDeckCommandEncoder::identify(enabled);
    co_return;
}

// Changes nothing in the snapshot. File system and volume name appear only in the logged line, and
// preparing again simply sets the same token anew.
QCoro::Task<QString> MockHyperDeckClient::prepareFormat(std::int64_t slotId, HyperDeckFileSystem fileSystem,
                                                        QString volumeName)
{
    requireConnected();
    requireRemote();
    m_commands << HyperDeckCommandEncoder::prepareFormat(slotId, fileSystem, volumeName);
    const HyperDeckSlot* target = slot(slotId);
    if (!target || !target->isMounted())
        throw HyperDeckClientError::noDisk();
    m_pendingFormatToken = formatToken;
    co_return QString(formatToken);
}

QCoro::Task<void> MockHyperDeckClient::confirmFormat(QString token)
{
    requireConnected();
    requireRemote();
    m_commands << HyperDeckCommandEncoder::confirmFormat(token);
    // Even the right token is refused when nothing was prepared.
    if (!m_pendingFormatToken)
        throw HyperDeckClientError::formatNotPrepared();
    // A wrong token leaves the pending one in place, so the confirmation can be tried again.
    if (token != *m_pendingFormatToken)
        throw HyperDeckClientError::invalidToken();
    // Each preparation is good for one confirmation.
    m_pendingFormatToken.reset();
    m_snapshot.clips.clear();
    m_snapshot.diskContents.clear();
    if (m_snapshot.transport.slotId) {
        if (HyperDeckSlot* active = slot(*m_snapshot.transport.slotId))
            active->remainingSize = active->totalSize;
    }
    publishSnapshot();
    co_return;
}

void MockHyperDeckClient::setState(SwitcherConnectionState state)
{
    // Stored before the event goes out, so a receiver that asks connectionState() gets the same
    // answer; the event reads m_state because the parameter has been moved from.
    m_state = std::move(state);
    m_updates.yield(HyperDeckClientEvent::connectionStateChanged(m_state));
}

void MockHyperDeckClient::publishSnapshot()
{
    m_updates.yield(HyperDeckClientEvent::snapshotChanged(m_snapshot));
}

// Connecting does not count as connected, so a command sent while connect() is still waiting
// throws.
void MockHyperDeckClient::requireConnected() const
{
    if (m_state.kind != SwitcherConnectionState::Kind::connected)
        throw HyperDeckClientError::notConnected();
}

void MockHyperDeckClient::requireRemote() const
{
    if (!m_snapshot.remoteEnabled)
        throw HyperDeckClientError::remoteDisabled();
}

QCoro::Task<void> MockHyperDeckClient::wait()
{
    // Taken before suspending, while the client still exists; if it is gone afterwards, the
    // exception leaves connect() or refresh() before they use a member again.
    const auto alive = m_lifetime.token();
    // Nobody cancels the wait itself; the owner's end does.
    co_await alive(simulatedDelay(m_latency));
}

// The pointer leads into the snapshot's own list, so writing through it edits the snapshot; it is
// null for an unknown id.
HyperDeckSlot* MockHyperDeckClient::slot(std::int64_t id)
{
    for (HyperDeckSlot& candidate : m_snapshot.slotList) {
        if (candidate.id == id)
            return &candidate;
    }
    return nullptr;
}

} // namespace velvorn
