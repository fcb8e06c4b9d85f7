/*
 * Runs a recorder session on top of a DeviceLink, which carries the lines and hands each received
 * text to receiveText. Commands go out through send, which waits for the reply and turns a failure
 * reply into an exception. Incoming text is split into responses, merged into the shared snapshot
 * and announced, and only then are waiting commands answered. Code that resumes after a send
 * therefore reads a snapshot that already holds the reply. When the link resets, the unfinished
 * text and the known state are cleared through the callbacks given to it in the constructor.
 */
#include "HyperDeck/HyperDeckConnection.h"

#include "Concurrency/CancellationError.h"
#include "Concurrency/CopyOf.h"
#include "HyperDeck/HyperDeckCommandEncoder.h"
#include "Text/Whitespace.h"

#include <algorithm>
#include <limits>

namespace velvorn {

namespace {

const QStringList& notificationKeys()
{
    static const QStringList keys{QStringLiteral("transport"), QStringLiteral("slot"), QStringLiteral("remote"),
                                  QStringLiteral("configuration")};
    return keys;
}

} // namespace

// The callbacks capture this and use members declared after m_link, so they may run only once
// construction is complete.
HyperDeckConnection::HyperDeckConnection()
    : m_link(
          {
              .closeText = QStringLiteral("Der HyperDeck hat die Verbindung geschlossen."),
              .deviceWait = std::chrono::seconds(5),
              // A recorder takes commands while a connect is still under way.
              .commandsWhileConnecting = true,
              .connectionFailed =
                  [](const Message& reason) {
                      return std::make_exception_ptr(HyperDeckClientError::connectionFailed(reason));
                  },
              .notConnected = [] { return std::make_exception_ptr(HyperDeckClientError::notConnected()); },
          },
          {
              .announceState =
                  [this](const SwitcherConnectionState& state) {
                      m_updates.yield(HyperDeckClientEvent::connectionStateChanged(state));
                  },
              .receiveText = [this](const QString& text) { return receiveText(text); },
              .dropUnfinished = [this] { dropUnfinished(); },
              .deviceKnown = [this] { return m_snapshot.get().device.has_value(); },
              .resetKnownState =
                  [this](bool takeBack) {
                      // Asked before reset(), because the answer concerns the time since the
                      // previous reset.
                      const bool announced = m_snapshot.announcedSinceReset();
                      m_snapshot.reset();
                      // Listeners need the emptied snapshot only if they were given a filled one
                      // before; otherwise there is nothing to take back.
                      if (takeBack && announced)
                          announceSnapshot();
                  },
          })
{
}

QCoro::Task<SwitcherConnectionState> HyperDeckConnection::connectionState()
{
    co_return copyOf(m_link.state());
}

QCoro::Task<HyperDeckSnapshot> HyperDeckConnection::currentSnapshot()
{
    co_return copyOf(m_snapshot.get());
}

QCoro::Task<HyperDeckDevice> HyperDeckConnection::connect(QString host, quint16 port)
{
    const auto attempt = co_await m_link.connect(std::move(host), port);
    for (const QString& key : notificationKeys())
        co_await sendIgnoringFailure(HyperDeckCommandEncoder::notify(key, true));
    // sendIgnoringFailure hides ordinary errors, so a connection lost during the subscriptions
    // comes to light here, before the queries start.
    m_link.confirmConnected(attempt);
    try {
        co_await refresh();
    } catch (const CancellationError&) {
        // Cancellation must leave connect; it may not be swallowed with the refused queries below.
        throw;
    } catch (const Error&) {
        // A refused query leaves its part of the snapshot as it was.
    }
    // The error swallowed above may have been a lost connection and not a refusal, so the attempt
    // is confirmed once more before success is reported.
    m_link.confirmConnected(attempt);
    // Without any device data in the snapshot the caller gets a default device, not an error.
    co_return m_snapshot.get().device.value_or(HyperDeckDevice());
}

QCoro::Task<void> HyperDeckConnection::disconnect()
{
    co_await m_link.disconnect();
}

QCoro::Task<void> HyperDeckConnection::refresh()
{
    // The device is asked first because its reply supplies the slot count used below. The first
    // four queries throw on failure, so a refused one also skips those after it, the slot queries
    // included.
    co_await send(HyperDeckCommandEncoder::deviceInfo());
    co_await send(HyperDeckCommandEncoder::remoteInfo());
    co_await send(HyperDeckCommandEncoder::transportInfo());
    co_await send(HyperDeckCommandEncoder::clipsGet());

    // The slot count comes from the device; a bad one must neither flood the recorder
    // nor hold up the connect.
    const auto& device = m_snapshot.get().device;
    // The count is copied out before the loop, as each wait below lets new messages change the
    // snapshot that device refers to. With no device known, one slot is assumed.
    const std::int64_t reported = device ? device->slotCount : 1;
    // A reported 0 becomes 1, 2 stays 2, and 500 becomes 16.
    const std::int64_t slotCount = std::clamp<std::int64_t>(reported, 1, kMaxRefreshedSlots);
    for (std::int64_t slotId = 1; slotId <= slotCount; ++slotId)
        co_await sendIgnoringFailure(HyperDeckCommandEncoder::slotInfo(slotId));
}

QCoro::Task<void> HyperDeckConnection::setRemoteEnabled(bool enabled)
{
    co_await send(HyperDeckCommandEncoder::setRemote(enabled));
    // The switch itself has succeeded by now, so a failure to read the state back is not reported
    // as a failed switch.
    co_await sendIgnoringFailure(HyperDeckCommandEncoder::remoteInfo());
}

QCoro::Task<void> HyperDeckConnection::play(std::optional<std::int64_t> clipId, std::optional<bool> loop,
                                            std::optional<bool> singleClip)
{
    co_await send(HyperDeckCommandEncoder::play(clipId, loop, singleClip));
}

QCoro::Task<void> HyperDeckConnection::stop()
{
    co_await send(HyperDeckCommandEncoder::stop());
}

QCoro::Task<void> HyperDeckConnection::gotoClip(std::int64_t clipId)
{
    co_await send(HyperDeckCommandEncoder::gotoClip(clipId));
}

QCoro::Task<void> HyperDeckConnection::record(std::optional<QString> name)
{
    co_await send(HyperDeckCommandEncoder::record(name));
}

QCoro::Task<void> HyperDeckConnection::selectSlot(std::int64_t slotId)
{
    co_await send(HyperDeckCommandEncoder::selectSlot(slotId));
    // Fetches the details of the slot just chosen; the selection stands even if this query is
    // refused.
    co_await sendIgnoringFailure(HyperDeckCommandEncoder::slotInfo(slotId));
}

QCoro::Task<void> HyperDeckConnection::identify(bool enabled)
{
    co_await send(HyperDeckCommandEncoder::identify(enabled));
}

QCoro::Task<QString> HyperDeckConnection::prepareFormat(std::int64_t slotId, HyperDeckFileSystem fileSystem,
                                                        QString volumeName)
{
    const HyperDeckResponse reply =
        co_await send(HyperDeckCommandEncoder::prepareFormat(slotId, fileSystem, volumeName));
    // The status text is only the fallback. The first line of the reply that is not blank replaces
    // it, trimmed: the lines "" and " 7F2A " give "7F2A".
    QString token = reply.text;
    for (const QStringView line : reply.lines) {
        const QStringView trimmed = trimmingWhitespaceView(line);
        if (!trimmed.isEmpty()) {
            token = trimmed.toString();
            break;
        }
    }
    if (token.isEmpty())
        throw HyperDeckClientError::formatNotPrepared();
    co_return token;
}

QCoro::Task<void> HyperDeckConnection::confirmFormat(QString token)
{
    // A refused confirmation is thrown to the caller; only the refresh after it may fail quietly.
    co_await send(HyperDeckCommandEncoder::confirmFormat(token));
    try {
        co_await refresh();
    } catch (const CancellationError&) {
        throw;
    } catch (const Error&) {
        // The formatting itself succeeded; the new state also arrives by notification.
    }
}

QCoro::Task<HyperDeckResponse> HyperDeckConnection::send(QString line)
{
    // Taken before the wait, since this object may be gone by the time the reply arrives. The
    // wrapped wait then keeps the coroutine from going on with a destroyed connection.
    const auto alive = m_lifetime.token();
    HyperDeckResponse response = co_await alive(m_link.send(line));
    if (response.isFailure())
        throw HyperDeckClientError::from(response);
    co_return response;
}

QCoro::Task<void> HyperDeckConnection::sendIgnoringFailure(QString line)
{
    try {
        co_await send(std::move(line));
    } catch (const CancellationError&) {
        throw;
    } catch (const Error&) {
        // Refused, or the connection ended: the caller finds out on its own.
    }
}

UnfinishedText HyperDeckConnection::receiveText(const QString& text)
{
    std::vector<HyperDeckResponse> responses = readResponses(text);
    if (!responses.empty()) {
        // Plain replies leave the snapshot alone, so that nothing is merged for them.
        const bool merges = std::any_of(responses.begin(), responses.end(), [](const HyperDeckResponse& response) {
            return HyperDeckSnapshot::mergesCode(response.code);
        });
        // All responses of one text are merged in a single call, so several changes in it lead to
        // one announcement.
        const bool changed = merges && m_snapshot.apply(responses);
        if (changed)
            announceSnapshot();
        // Answering comes after the merge because it lets waiting commands go on, and refresh, for
        // one, reads the device from the snapshot right after its queries. Each response is moved
        // out here, so the list is not to be read afterwards.
        for (HyperDeckResponse& response : responses) {
            // Notifications never answer a command; a reply nobody waits for is dropped
            // after its content has been merged.
            if (!response.isAsynchronous())
                m_link.answerOldest(std::move(response));
        }
    }
    // A reader past its own limits takes no more text; the link ends the channel.
    if (m_reader.isRunaway())
        return {m_unfinishedLine, std::numeric_limits<qsizetype>::max()};
    return {m_unfinishedLine, m_reader.unfinishedLength()};
}

std::vector<HyperDeckResponse> HyperDeckConnection::readResponses(const QString& text)
{
    // Either character ends a line, so the later of the two counts.
    const qsizetype lastBreak = std::max(text.lastIndexOf(u'\n'), text.lastIndexOf(u'\r'));
    // Without a break the whole text extends the open line: 4 units held plus "abc" make 7. With
    // one, only the rest counts: "ok\r\nab" has 6 units and its last break at 3, which leaves 2.
    m_unfinishedLine = lastBreak < 0 ? m_unfinishedLine + text.size() : text.size() - lastBreak - 1;
    // Checked after the count above, so that the line length stays right even when the reader
    // takes no more text.
    if (m_reader.isRunaway())
        return {};
    return m_reader.feed(text);
}

void HyperDeckConnection::announceSnapshot()
{
    auto [snapshot, sinceLast] = m_snapshot.announce();
    m_updates.yield(HyperDeckClientEvent::snapshotChanged(std::move(snapshot), sinceLast));
}

void HyperDeckConnection::dropUnfinished()
{
    // Both are cleared together, or the start of a new connection's text would be joined to the
    // remains of the old one.
    m_reader.reset();
    m_unfinishedLine = 0;
}

} // namespace velvorn
