/*
 * Turns the commands of one recorder into coroutines that run on its client through the inherited
 * perform. Plain commands share one path, command, which clears the error text first and drops the
 * result. Disconnecting and formatting call perform directly because their next step depends on
 * the outcome. Formatting takes two calls: prepareFormat obtains a token from the client and keeps
 * it in m_formatierung, and confirmFormat sends that token back.
 */
#include "HyperDeck/HyperDeckSession.h"

#include "HyperDeck/HyperDeckFileName.h"
#include "Text/Whitespace.h"

namespace velvorn {

HyperDeckSession::HyperDeckSession(QUuid id, QString host, QString customName, QString discoveredName,
                                   QString shortLabel, std::optional<HyperDeckModell> simuliertesModell,
                                   std::optional<HyperDeckSnapshot> gespeicherterStand,
                                   const Localization& localization, HyperDeckSimulatorWiring simulators,
                                   std::unique_ptr<HyperDeckClient> client, QObject* parent)
    : ClientSession(id, std::move(host), std::move(customName), std::move(discoveredName),
                    std::move(simuliertesModell), std::move(gespeicherterStand), localization,
                    std::move(simulators), std::move(client), parent)
    , m_shortLabel(std::move(shortLabel))
{
}

void HyperDeckSession::setShortLabel(QString label)
{
    publishAndReport(m_shortLabel, std::move(label));
}

// An empty optional means that no format is waiting for confirmation. prepareFormat, confirmFormat
// and disconnect all change the pending format through here.
void HyperDeckSession::setFormatierung(std::optional<Formatierung> formatierung)
{
    publish(m_formatierung, std::move(formatierung));
}

// The label that goes into file names. A short label of " A1 " gives "A1"; one of blanks only
// falls back to the trimmed custom name, and the result is empty when that is blank too.
QString HyperDeckSession::dateiKuerzel() const
{
    const QString label = trimmingWhitespaceAndNewlines(m_shortLabel);
    return label.isEmpty() ? trimmingWhitespaceAndNewlines(customName()) : label;
}

// Only an empty entry falls back to the disk's present name. Nothing is trimmed, so a single space
// counts as a typed name.
QString HyperDeckSession::formatVolumeName(const QString& typedName, const HyperDeckSlot& slot)
{
    return typedName.isEmpty() ? slot.volumeName : typedName;
}

// Defined in this source file, so the template can be instantiated only here. The result of
// perform is discarded: callers such as play cannot tell from the awaited task whether the command
// worked.
template <typename Call>
QCoro::Task<void> HyperDeckSession::command(Call call)
{
    co_await perform(std::move(call), ErrorText::clearFirst);
}

QCoro::Task<void> HyperDeckSession::disconnect()
{
    dropRunningConnect();
    // If the client's disconnect fails, the connection state and a pending format stay as they
    // were. The error text is kept rather than cleared beforehand.
    if (!co_await perform([](HyperDeckClient& client) { return client.disconnect(); }, ErrorText::keep))
        co_return;
    setState(SwitcherConnectionState::disconnected());
    setFormatierung(std::nullopt);
}

QCoro::Task<void> HyperDeckSession::refresh()
{
    co_await command([](HyperDeckClient& client) { return client.refresh(); });
}

QCoro::Task<void> HyperDeckSession::setRemoteEnabled(bool enabled)
{
    co_await command([enabled](HyperDeckClient& client) { return client.setRemoteEnabled(enabled); });
}

QCoro::Task<void> HyperDeckSession::play()
{
    co_await command([](HyperDeckClient& client) { return client.play(); });
}

QCoro::Task<void> HyperDeckSession::play(std::int64_t clipId)
{
    co_await command([clipId](HyperDeckClient& client) { return client.play(clipId); });
}

QCoro::Task<void> HyperDeckSession::stop()
{
    co_await command([](HyperDeckClient& client) { return client.stop(); });
}

QCoro::Task<void> HyperDeckSession::gotoClip(std::int64_t clipId)
{
    co_await command([clipId](HyperDeckClient& client) { return client.gotoClip(clipId); });
}

QCoro::Task<void> HyperDeckSession::record(std::optional<QString> name)
{
    co_await command([name](HyperDeckClient& client) { return client.record(name); });
}

QCoro::Task<void> HyperDeckSession::recordForOccasion(QString occasion)
{
    // The name joins the occasion with the label from dateiKuerzel. An empty result is passed on
    // as no name at all, so the client never receives an empty string from here.
    const QString name = HyperDeckFileName::compose(occasion, dateiKuerzel());
    co_await record(name.isEmpty() ? std::nullopt : std::optional<QString>(name));
}

QCoro::Task<void> HyperDeckSession::selectSlot(std::int64_t slotId)
{
    co_await command([slotId](HyperDeckClient& client) { return client.selectSlot(slotId); });
}

QCoro::Task<void> HyperDeckSession::identify(bool enabled)
{
    co_await command([enabled](HyperDeckClient& client) { return client.identify(enabled); });
}

QCoro::Task<void> HyperDeckSession::prepareFormat(std::int64_t slotId, HyperDeckFileSystem fileSystem,
                                                  QString volumeName)
{
    // The session may be destroyed while the call is suspended. The token is taken before the
    // first suspension so that it can be asked afterwards, before any member is touched.
    const auto alive = lifetimeToken();
    const std::optional<QString> token = co_await perform(
        [slotId, fileSystem, volumeName](HyperDeckClient& client) {
            return client.prepareFormat(slotId, fileSystem, volumeName);
        },
        ErrorText::clearFirst);
    if (!alive.alive())
        co_return;
    // A failed request also clears a format left from an earlier request, so an old token cannot
    // be confirmed after a newer attempt went wrong.
    if (token)
        setFormatierung(Formatierung{slotId, *token, fileSystem, std::move(volumeName)});
    else
        setFormatierung(std::nullopt);
}

QCoro::Task<void> HyperDeckSession::confirmFormat()
{
    // Without a prepared format there is no token to send, so the call ends without reaching the
    // client.
    if (!m_formatierung)
        co_return;
    const auto alive = lifetimeToken();
    // A copy, since m_formatierung may be changed or cleared while the confirmation is under way.
    const QString token = m_formatierung->token;
    const bool confirmed = co_await perform(
        [token](HyperDeckClient& client) { return client.confirmFormat(token); }, ErrorText::clearFirst);
    if (!alive.alive())
        co_return;
    // The pending format is dropped whether or not the recorder accepted the token. Another try
    // therefore has to start with prepareFormat.
    setFormatierung(std::nullopt);
    if (!confirmed)
        co_return;
    // The client's refresh, not the session's: the error text stays clear unless this
    // read fails.
    const bool refreshed =
        co_await perform([](HyperDeckClient& client) { return client.refresh(); }, ErrorText::keep);
    if (!refreshed && alive.alive())
        setFormatierung(std::nullopt);
}

QCoro::Task<void> HyperDeckSession::usbCPlatteSetzen(bool angeschlossen)
{
    co_await changeSimulator(
        [angeschlossen](HyperDeckSimulatorControl& simulator) { return simulator.usbCPlatteSetzen(angeschlossen); },
        [] {});
}

} // namespace velvorn
