/*
 * Turns what the user does with a recorder entry into calls on its HyperDeckClient. Plain commands
 * hand one callable to `run` and return its task; disconnecting and formatting await `attempt`
 * instead, because what they do next depends on the result. Formatting takes two calls that share
 * `m_formatierung`: `prepareFormat` fills it with the recorder's token, and `confirmFormat` sends
 * that token and empties it. A refused or failed preparation and a successful disconnect empty it
 * as well.
 */
#include "HyperDeck/HyperDeckSession.h"

#include "HyperDeck/HyperDeckCommandEncoder.h"
#include "HyperDeck/HyperDeckFileName.h"
#include "Text/Whitespace.h"

namespace velvorn {

HyperDeckSession::HyperDeckSession(QUuid id, QString host, QString customName, QString discoveredName,
                                   QString shortLabel, std::optional<HyperDeckModell> simuliertesModell,
                                   std::optional<HyperDeckSnapshot> gespeicherterStand,
                                   const Localization& localization, HyperDeckSimulatorWiring simulators,
                                   quint16 devicePort, QObject* parent)
    : ClientSession(id, std::move(host), std::move(customName), std::move(discoveredName),
                    std::move(simuliertesModell), std::move(gespeicherterStand), localization,
                    std::move(simulators), devicePort, parent)
    , m_shortLabel(std::move(shortLabel))
{
}

void HyperDeckSession::setShortLabel(QString label)
{
    publishAndReport(m_shortLabel, std::move(label));
}

void HyperDeckSession::setFormatierung(std::optional<Formatierung> formatierung)
{
    // The changes to the formatting in this class all pass through here, so none skips `publish`.
    publish(m_formatierung, std::move(formatierung));
}

QString HyperDeckSession::dateiKuerzel() const
{
    // Trimmed before the test, so a label of spaces alone counts as empty: "  " with the custom
    // name " Deck A " gives "Deck A".
    const QString label = trimmingWhitespaceAndNewlines(m_shortLabel);
    return label.isEmpty() ? trimmingWhitespaceAndNewlines(customName()) : label;
}

QString HyperDeckSession::formatVolumeName(const QString& typedName, const HyperDeckSlot& slot)
{
    return typedName.isEmpty() ? slot.volumeName : typedName;
}

QCoro::Task<void> HyperDeckSession::disconnect()
{
    dropRunningConnect();
    auto call = [](HyperDeckClient& client) { return client.disconnect(); };
    // If the client's disconnect fails, the entry is not shown as disconnected and a prepared
    // formatting stays.
    if (!co_await attempt(std::move(call), ErrorText::keep))
        co_return;
    setState(SwitcherConnectionState::disconnected());
    setFormatierung(std::nullopt);
}

QCoro::Task<void> HyperDeckSession::refresh()
{
    return run([](HyperDeckClient& client) { return client.refresh(); }, ErrorText::clearFirst);
}

QCoro::Task<void> HyperDeckSession::setRemoteEnabled(bool enabled)
{
    return run([enabled](HyperDeckClient& client) { return client.setRemoteEnabled(enabled); },
               ErrorText::clearFirst);
}

QCoro::Task<void> HyperDeckSession::play()
{
    return run([](HyperDeckClient& client) { return client.play(); }, ErrorText::clearFirst);
}

QCoro::Task<void> HyperDeckSession::play(std::int64_t clipId)
{
    return run([clipId](HyperDeckClient& client) { return client.play(clipId); }, ErrorText::clearFirst);
}

QCoro::Task<void> HyperDeckSession::stop()
{
    return run([](HyperDeckClient& client) { return client.stop(); }, ErrorText::clearFirst);
}

QCoro::Task<void> HyperDeckSession::gotoClip(std::int64_t clipId)
{
    return run([clipId](HyperDeckClient& client) { return client.gotoClip(clipId); }, ErrorText::clearFirst);
}

QCoro::Task<void> HyperDeckSession::record(std::optional<QString> name)
{
    // `name` is copied into the callable, as this function's own parameter ends when the task is
    // returned.
    return run([name](HyperDeckClient& client) { return client.record(name); }, ErrorText::clearFirst);
}

QCoro::Task<void> HyperDeckSession::recordForOccasion(const QString& occasion)
{
    // `occasion` is a reference, but it is used up here, before a task is returned; `record` gets
    // a string of its own.
    const QString name = HyperDeckFileName::compose(occasion, dateiKuerzel());
    return record(name.isEmpty() ? std::nullopt : std::optional<QString>(name));
}

QCoro::Task<void> HyperDeckSession::selectSlot(std::int64_t slotId)
{
    return run([slotId](HyperDeckClient& client) { return client.selectSlot(slotId); }, ErrorText::clearFirst);
}

QCoro::Task<void> HyperDeckSession::identify(bool enabled)
{
    return run([enabled](HyperDeckClient& client) { return client.identify(enabled); }, ErrorText::clearFirst);
}

QCoro::Task<void> HyperDeckSession::prepareFormat(std::int64_t slotId, HyperDeckFileSystem fileSystem,
                                                  QString volumeName)
{
    // A name that could end or extend the command line is refused here, before any client
    // sees it, so that a simulated recorder answers like a real one.
    if (!HyperDeckCommandEncoder::isSafeValue(trimmingWhitespace(volumeName))) {
        setErrorMessage(HyperDeckClientError::unsafeText().messageValue());
        // An earlier formatting goes too, so that `confirmFormat` cannot send its token after a
        // newer request was refused.
        setFormatierung(std::nullopt);
        co_return;
    }
    // Taken before the await: the session may be destroyed while the recorder answers, and its
    // members must not be touched after that.
    const auto alive = lifetimeToken();
    // The volume name is copied, not moved, since it is needed again below for the kept
    // formatting.
    auto call = [slotId, fileSystem, volumeName](HyperDeckClient& client) {
        return client.prepareFormat(slotId, fileSystem, volumeName);
    };
    const std::optional<QString> token = co_await attempt(std::move(call), ErrorText::clearFirst);
    if (!alive.alive())
        co_return;
    if (token)
        setFormatierung(Formatierung{slotId, *token, fileSystem, std::move(volumeName)});
    else
        setFormatierung(std::nullopt);
}

QCoro::Task<void> HyperDeckSession::confirmFormat()
{
    // Checked before the token is read from it below; an empty optional must not be dereferenced.
    if (!m_formatierung)
        co_return;
    const auto alive = lifetimeToken();
    auto confirm = [token = m_formatierung->token](HyperDeckClient& client) { return client.confirmFormat(token); };
    const bool confirmed = co_await attempt(std::move(confirm), ErrorText::clearFirst);
    if (!alive.alive())
        co_return;
    // Dropped before the outcome is looked at, so a failed confirmation needs a new
    // `prepareFormat` and the same token is not sent again from here.
    setFormatierung(std::nullopt);
    if (!confirmed)
        co_return;
    // The client's refresh, not the session's: the error text stays clear unless this
    // read fails.
    auto refresh = [](HyperDeckClient& client) { return client.refresh(); };
    const bool refreshed = co_await attempt(std::move(refresh), ErrorText::keep);
    // A formatting set again while the read was under way is dropped if that read failed. The life
    // of the session is asked first, as it may have ended meanwhile.
    if (!refreshed && alive.alive())
        setFormatierung(std::nullopt);
}

QCoro::Task<void> HyperDeckSession::usbCPlatteSetzen(bool angeschlossen)
{
    // Goes through `changeSimulator` rather than `run`, as the disk belongs to the simulator's
    // control and is not a client command.
    return changeSimulator(
        [angeschlossen](HyperDeckSimulatorControl& simulator) { simulator.usbCPlatteSetzen(angeschlossen); },
        [] {});
}

} // namespace velvorn
