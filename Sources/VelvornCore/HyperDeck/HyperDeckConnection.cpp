#include "HyperDeck/HyperDeckConnection.h"

#include "Concurrency/CopyOf.h"
#include "HyperDeck/HyperDeckCommandEncoder.h"
#include "Text/Whitespace.h"

#include <algorithm>

namespace velvorn {

namespace {

DeviceLink::Profile recorderProfile()
{
    DeviceLink::Profile profile;
    profile.closeText = QStringLiteral("Der HyperDeck hat die Verbindung geschlossen.");
    profile.deviceWait = std::chrono::seconds(5);
    // A recorder takes commands while a connect is still under way.
    profile.commandsWhileConnecting = true;
    profile.connectionFailed = [](const QString& reason) {
        return std::make_exception_ptr(HyperDeckClientError::connectionFailed(reason));
    };
    profile.notConnected = [] { return std::make_exception_ptr(HyperDeckClientError::notConnected()); };
    return profile;
}

const QStringList& notificationKeys()
{
    static const QStringList keys{QStringLiteral("transport"), QStringLiteral("slot"), QStringLiteral("remote"),
                                  QStringLiteral("configuration")};
    return keys;
}

} // namespace

HyperDeckConnection::HyperDeckConnection()
    : m_link(recorderProfile(),
             DeviceLink::Hooks{
                 .announceState =
                     [this](const SwitcherConnectionState& state) {
                         m_updates.yield(HyperDeckClientEvent::connectionStateChanged(state));
                     },
                 .consumeText = [this](QString& buffer, qsizetype) { consumeText(buffer); },
                 .deviceKnown = [this] { return m_snapshot.device.has_value(); },
                 .resetKnownState = [this] { m_snapshot = HyperDeckSnapshot(); },
                 .failAllPending = [this](std::exception_ptr error) { m_pending.failAll(std::move(error)); },
             })
{
}

HyperDeckConnection::~HyperDeckConnection() = default;

QCoro::Task<SwitcherConnectionState> HyperDeckConnection::connectionState()
{
    co_return copyOf(m_link.state());
}

QCoro::Task<HyperDeckSnapshot> HyperDeckConnection::currentSnapshot()
{
    co_return copyOf(m_snapshot);
}

QCoro::Task<HyperDeckDevice> HyperDeckConnection::connect(QString host, quint16 port)
{
    const std::weak_ptr<int> alive = m_lifetime;
    co_await m_link.connect(std::move(host), port);

    for (const QString& key : notificationKeys())
        co_await sendIgnoringFailure(HyperDeckCommandEncoder::notify(key, true));
    try {
        co_await refresh();
    } catch (const Error&) {
        if (alive.expired())
            throw;
    }
    co_return m_snapshot.device.value_or(HyperDeckDevice());
}

QCoro::Task<> HyperDeckConnection::disconnect()
{
    co_await m_link.disconnect();
}

QCoro::Task<> HyperDeckConnection::refresh()
{
    co_await send(HyperDeckCommandEncoder::deviceInfo());
    co_await send(HyperDeckCommandEncoder::remoteInfo());
    co_await send(HyperDeckCommandEncoder::transportInfo());
    co_await send(HyperDeckCommandEncoder::clipsGet());

    // The slot count comes from the device; a bad one must neither flood the recorder
    // nor hold up the connect.
    const std::int64_t reported = m_snapshot.device ? m_snapshot.device->slotCount : 1;
    const std::int64_t slotCount = std::clamp<std::int64_t>(reported, 1, kMaxRefreshedSlots);
    for (std::int64_t slotId = 1; slotId <= slotCount; ++slotId)
        co_await sendIgnoringFailure(HyperDeckCommandEncoder::slotInfo(slotId));
}

QCoro::Task<> HyperDeckConnection::setRemoteEnabled(bool enabled)
{
    co_await send(HyperDeckCommandEncoder::setRemote(enabled));
    co_await sendIgnoringFailure(HyperDeckCommandEncoder::remoteInfo());
}

QCoro::Task<> HyperDeckConnection::play(std::optional<std::int64_t> clipId, std::optional<bool> loop,
                                        std::optional<bool> singleClip)
{
    co_await send(HyperDeckCommandEncoder::play(clipId, loop, singleClip));
}

QCoro::Task<> HyperDeckConnection::stop()
{
    co_await send(HyperDeckCommandEncoder::stop());
}

QCoro::Task<> HyperDeckConnection::gotoClip(std::int64_t clipId)
{
    co_await send(HyperDeckCommandEncoder::gotoClip(clipId));
}

QCoro::Task<> HyperDeckConnection::record(std::optional<QString> name)
{
    co_await send(HyperDeckCommandEncoder::record(name));
}

QCoro::Task<> HyperDeckConnection::selectSlot(std::int64_t slotId)
{
    co_await send(HyperDeckCommandEncoder::selectSlot(slotId));
    co_await sendIgnoringFailure(HyperDeckCommandEncoder::slotInfo(slotId));
}

QCoro::Task<> HyperDeckConnection::identify(bool enabled)
{
    co_await send(HyperDeckCommandEncoder::identify(enabled));
}

QCoro::Task<QString> HyperDeckConnection::prepareFormat(std::int64_t slotId, HyperDeckFileSystem fileSystem,
                                                        QString volumeName)
{
    const HyperDeckResponse reply =
        co_await send(HyperDeckCommandEncoder::prepareFormat(slotId, fileSystem, volumeName));
    QString token = reply.text;
    for (const QString& line : reply.lines) {
        const QString trimmed = trimmingWhitespace(line);
        if (!trimmed.isEmpty()) {
            token = trimmed;
            break;
        }
    }
    if (token.isEmpty())
        throw HyperDeckClientError::formatNotPrepared();
    co_return token;
}

QCoro::Task<> HyperDeckConnection::confirmFormat(QString token)
{
    co_await send(HyperDeckCommandEncoder::confirmFormat(token));
    try {
        co_await refresh();
    } catch (const Error&) {
        // The formatting itself succeeded; the new state also arrives by notification.
    }
}

QCoro::Task<HyperDeckResponse> HyperDeckConnection::send(QString line)
{
    const std::weak_ptr<int> alive = m_lifetime;
    Waiter<HyperDeckResponse> reply = m_link.send(m_pending, line);
    HyperDeckResponse response = co_await reply;
    // Callers go on with the connection after a reply; it may have gone meanwhile.
    if (alive.expired())
        throw HyperDeckClientError::notConnected();
    if (response.isFailure())
        throw HyperDeckClientError::from(response);
    co_return response;
}

QCoro::Task<> HyperDeckConnection::sendIgnoringFailure(QString line)
{
    const std::weak_ptr<int> alive = m_lifetime;
    try {
        co_await send(std::move(line));
    } catch (const Error&) {
        // Only a connection that still exists may go on with its next line.
        if (alive.expired())
            throw;
    }
}

void HyperDeckConnection::consumeText(QString& buffer)
{
    auto extraction = HyperDeckProtocolParser::extractResponses(buffer);
    buffer = std::move(extraction.remainder);

    bool changed = false;
    for (HyperDeckResponse& response : extraction.responses) {
        HyperDeckSnapshot merged = m_snapshot.applying(response);
        changed = changed || !(merged == m_snapshot);
        m_snapshot = std::move(merged);
        // Notifications never answer a command; a reply nobody waits for is dropped
        // after its content has been merged.
        if (!response.isAsynchronous())
            m_pending.resumeOldest(std::move(response));
    }
    if (changed)
        m_updates.yield(HyperDeckClientEvent::snapshotChanged(m_snapshot));
}

} // namespace velvorn
