/*
 * Plays back a scripted switcher and logs what is asked of it. Most asynchronous members pass
 * through recordOperation, which logs the call, throws a scripted failure, checks the connection
 * and then waits if the member is held; only after that do reads look at the script. connect skips
 * the connection check, while disconnect and connectionState skip failures and holds as well.
 * Changes leave by two ways: events through m_updates and the whole state through the installed
 * observer.
 */
#include "FakeSwitcherClient.h"

#include <algorithm>
#include <utility>

// Reads return std::as_const(member): QCoro's promise moves from a non-const lvalue given
// to co_return, which would empty the script.

namespace velvorn::test {

void FakeSwitcherClient::setConnectionState(SwitcherConnectionState state)
{
    // Stored before the event goes out, so a listener that asks for the state gets the new one.
    // The event is built from m_state because the parameter has been moved from.
    m_state = std::move(state);
    m_updates.yield(SwitcherClientEvent::connectionStateChanged(m_state));
}

// Builds a fresh copy from the script on each call. Macros, media pool, tally and the streaming
// and recording status are not part of it.
AtemSimulatorControl::Stand FakeSwitcherClient::stand() const
{
    Stand stand;
    stand.ausstattung.modellName = script.productName;
    stand.ausstattung.inputs = script.inputs;
    stand.ausstattung.auxOutputs = script.auxOutputs;
    stand.multiviews = script.multiviews;
    stand.superSources = script.superSources;
    stand.streaming = script.streamingSettings;
    stand.recording = script.recordingSettings;
    return stand;
}

// Mirror image of stand(): a field added to one belongs in the other, or a state that is read and
// put back loses it. Script fields outside the state, such as the macros, keep their values.
void FakeSwitcherClient::setStand(const Stand& stand)
{
    script.productName = stand.ausstattung.modellName;
    script.inputs = stand.ausstattung.inputs;
    script.auxOutputs = stand.ausstattung.auxOutputs;
    script.multiviews = stand.multiviews;
    script.superSources = stand.superSources;
    script.streamingSettings = stand.streaming;
    script.recordingSettings = stand.recording;
}

// Logged without the state as an argument, so a test checks the content through the script or
// stand(). The observer is not called here; only the events announce the change.
void FakeSwitcherClient::uebernehmen(Stand stand)
{
    m_calls.push_back({QStringLiteral("uebernehmen"), {}});
    // The script has to be replaced before the announcement, since the announcement loops over the
    // new multiviews.
    setStand(stand);
    announceInputsAndMultiviews();
}

// There is room for one observer: a second call replaces the first, and an empty one silences
// simulateChange().
void FakeSwitcherClient::beobachten(Observer observer)
{
    m_calls.push_back({QStringLiteral("beobachten"), {}});
    m_observer = std::move(observer);
}

// Replaces product name, inputs and aux outputs, and keeps multiviews, SuperSources and settings.
// Unlike uebernehmen(), it also hands the complete new state to the observer, after the events.
// Only the model name is logged as an argument.
void FakeSwitcherClient::ausstattungWechseln(const AtemAusstattung& ausstattung)
{
    m_calls.push_back({QStringLiteral("ausstattungWechseln"), {ausstattung.modellName}});
    script.productName = ausstattung.modellName;
    script.inputs = ausstattung.inputs;
    script.auxOutputs = ausstattung.auxOutputs;
    announceInputsAndMultiviews();
    simulateChange();
}

void FakeSwitcherClient::simulateChange()
{
    if (m_observer)
        m_observer(stand());
}

// Each event carries the layout's own multiviewIndex, not its position in the list. Two layouts
// with the indexes 0 and 1 give three events: inputsChanged, then multiviewChanged for 0 and for
// 1. With no multiviews only inputsChanged goes out.
void FakeSwitcherClient::announceInputsAndMultiviews()
{
    yieldEvent(SwitcherClientEvent::inputsChanged());
    for (const auto& layout : script.multiviews)
        yieldEvent(SwitcherClientEvent::multiviewChanged(layout.multiviewIndex));
}

// Returns copies in call order, so the result stays valid after clearCalls() or further calls.
std::vector<FakeSwitcherClient::Call> FakeSwitcherClient::callsTo(const QString& member) const
{
    std::vector<Call> result;
    std::copy_if(m_calls.begin(), m_calls.end(), std::back_inserter(result),
                 [&](const Call& call) { return call.member == member; });
    return result;
}

// The call is logged before a failure is thrown, so failed attempts appear in calls() too. The
// failure stays in place and is thrown again on each later call until clearFailures().
void FakeSwitcherClient::record(const QString& member, std::vector<Argument> arguments)
{
    m_calls.push_back({member, std::move(arguments)});
    if (const auto failure = m_failures.find(member); failure != m_failures.end())
        std::rethrow_exception(failure->second);
}

// A scripted failure comes before the connection check: a disconnected fake with a failure set for
// runMacro throws that failure, not notConnected. The connection is checked once, before the wait,
// so a call that is already held still succeeds if the state changes to disconnected meanwhile.
// The view in `member` must outlive the wait, which the literals passed by the callers do.
QCoro::Task<void> FakeSwitcherClient::recordOperation(QStringView member, std::vector<Argument> arguments)
{
    record(member.toString(), std::move(arguments));
    if (!m_state.isConnected())
        throw SwitcherClientError::notConnected();
    co_await passHold(member);
}

FakeSwitcherClient::~FakeSwitcherClient()
{
    // Waiting calls resume later, through the event loop, and then see that the fake is gone.
    for (auto& [member, waiters] : m_waiting) {
        // This error only wakes the waiting call. Its lifetime token has expired by the time it
        // resumes, so it ends with CancellationError instead.
        for (auto& waiter : waiters)
            waiter.fail(SwitcherClientError::notConnected());
    }
}

// Returns at once for a member that is not held. Otherwise the call queues behind earlier calls of
// the same member; calls of other members are not affected.
QCoro::Task<void> FakeSwitcherClient::passHold(QStringView member)
{
    if (!m_held.contains(member.toString()))
        co_return;
    Waiter<> waiter;
    // The queue gets a copy of the waiter awaited below; releasing or failing that copy is what
    // wakes this call.
    m_waiting[member.toString()].push_back(waiter);
    // Taken before the wait, because m_lifetime can't be read once the fake is gone. The check on
    // waking keeps callers from going on to read the script of a destroyed object.
    const auto alive = m_lifetime.token();
    co_await alive(waiter);
}

// Removes the waiter before anyone resumes it, so no waiter is handed out twice. The emptied queue
// stays in the map, which is why an empty queue is checked as well as a missing one.
std::optional<Waiter<>> FakeSwitcherClient::takeOldest(const QString& member)
{
    auto waiting = m_waiting.find(member);
    if (waiting == m_waiting.end() || waiting->second.empty())
        return std::nullopt;
    Waiter<> oldest = waiting->second.front();
    waiting->second.pop_front();
    return oldest;
}

// Calls go on in the order they came: with runMacro(1) and runMacro(2) waiting, the first release
// lets 1 go on and 2 keeps waiting. The member stays held, so a new call queues again.
bool FakeSwitcherClient::releaseOldest(const QString& member)
{
    auto waiter = takeOldest(member);
    return waiter && waiter->resume();
}

std::size_t FakeSwitcherClient::waitingCalls(const QString& member) const
{
    const auto waiting = m_waiting.find(member);
    return waiting == m_waiting.end() ? 0 : waiting->second.size();
}

// Answers in any connection state, and logs directly instead of through record(), so failures and
// holds set for it have no effect.
QCoro::Task<SwitcherConnectionState> FakeSwitcherClient::connectionState()
{
    m_calls.push_back({QStringLiteral("connectionState"), {}});
    co_return std::as_const(m_state);
}

// The state stays as it was while the call is held; no intermediate state is announced. A failure
// is looked up when the call starts, so one scripted during the wait comes too late and
// failOldest() is the way to end it. The host is only logged.
QCoro::Task<QString> FakeSwitcherClient::connect(QString host)
{
    try {
        record(QStringLiteral("connect"), {host});
        co_await passHold(u"connect");
    } catch (const CancellationError&) {
        // Caught apart from other errors because the handler below calls setConnectionState(),
        // which would touch members that no longer exist.
        throw; // the fake is gone
    } catch (const Error& error) {
        // Announced before the error reaches the caller, so state() already reads failed when the
        // caller handles it.
        setConnectionState(SwitcherConnectionState::failed(error.message()));
        throw;
    }
    setConnectionState(SwitcherConnectionState::connected());
    co_return std::as_const(script.productName);
}

QCoro::Task<void> FakeSwitcherClient::disconnect()
{
    // Never fails, whatever was scripted.
    m_calls.push_back({QStringLiteral("disconnect"), {}});
    // Announced even if the fake was disconnected already.
    setConnectionState(SwitcherConnectionState::disconnected());
    co_return;
}

// Pattern of the reads: the script is read after the wait, so a test can hold the call, change
// script.inputs and release it to have the new list returned.
QCoro::Task<std::vector<SwitcherInput>> FakeSwitcherClient::fetchInputs()
{
    co_await recordSwitcherOperation(u"fetchInputs");
    co_return std::as_const(script.inputs);
}

QCoro::Task<void> FakeSwitcherClient::setInputLongName(std::int64_t inputId, QString name)
{
    co_await recordSwitcherOperation(u"setInputLongName", inputId, name);
    co_return;
}

QCoro::Task<void> FakeSwitcherClient::setInputShortName(std::int64_t inputId, QString name)
{
    co_await recordSwitcherOperation(u"setInputShortName", inputId, name);
    co_return;
}

QCoro::Task<std::vector<SwitcherAuxOutput>> FakeSwitcherClient::fetchAuxOutputs()
{
    co_await recordSwitcherOperation(u"fetchAuxOutputs");
    co_return std::as_const(script.auxOutputs);
}

QCoro::Task<void> FakeSwitcherClient::setAuxSource(std::int64_t auxId, std::int64_t to)
{
    co_await recordSwitcherOperation(u"setAuxSource", auxId, to);
    co_return;
}

// The count comes from the script, 0 unless set, and is not worked out from the inputs.
QCoro::Task<std::int64_t> FakeSwitcherClient::resetInputNames()
{
    co_await recordSwitcherOperation(u"resetInputNames");
    co_return std::as_const(script.resetInputCount);
}

QCoro::Task<std::vector<MacroDescriptor>> FakeSwitcherClient::fetchMacros()
{
    co_await recordSwitcherOperation(u"fetchMacros");
    co_return std::as_const(script.macros);
}

QCoro::Task<MacroPlaybackState> FakeSwitcherClient::macroPlaybackState()
{
    co_await recordSwitcherOperation(u"macroPlaybackState");
    co_return std::as_const(script.macroPlayback);
}

// Leaves script.macroPlayback alone; a test that wants the macro to look running sets that itself.
QCoro::Task<void> FakeSwitcherClient::runMacro(std::int64_t index)
{
    co_await recordSwitcherOperation(u"runMacro", index);
    co_return;
}

QCoro::Task<void> FakeSwitcherClient::stopMacro()
{
    co_await recordSwitcherOperation(u"stopMacro");
    co_return;
}

QCoro::Task<std::vector<MultiviewLayout>> FakeSwitcherClient::fetchMultiviews()
{
    co_await recordSwitcherOperation(u"fetchMultiviews");
    co_return std::as_const(script.multiviews);
}

// An unknown index fails with operationFailed, even when the script has no multiviews at all. The
// search runs after the wait and without another suspension before the result is copied, so the
// iterator can't go stale.
QCoro::Task<MultiviewLayout> FakeSwitcherClient::fetchMultiviewLayout(std::int64_t multiviewIndex)
{
    co_await recordSwitcherOperation(u"fetchMultiviewLayout", multiviewIndex);
    const auto& layouts = std::as_const(script.multiviews);
    const auto found = std::find_if(layouts.begin(), layouts.end(),
                                    [&](const MultiviewLayout& layout) { return layout.multiviewIndex == multiviewIndex; });
    if (found == layouts.end())
        throw SwitcherClientError::operationFailed(QStringLiteral("Kein Multiview %1.").arg(multiviewIndex));
    co_return *found;
}

QCoro::Task<void> FakeSwitcherClient::setMultiviewWindowSource(std::int64_t multiviewIndex, std::int64_t windowIndex,
                                                               std::int64_t inputId)
{
    co_await recordSwitcherOperation(u"setMultiviewWindowSource", multiviewIndex, windowIndex, inputId);
    co_return;
}

QCoro::Task<void> FakeSwitcherClient::setMultiviewWindowOverlays(std::int64_t multiviewIndex, std::int64_t windowIndex,
                                                                 bool showSafeArea, bool showAudioMeter, bool showLabel)
{
    co_await recordSwitcherOperation(u"setMultiviewWindowOverlays", multiviewIndex, windowIndex, showSafeArea, showAudioMeter, showLabel);
    co_return;
}

// The style is logged under its own type in the Argument variant, so it never compares equal to a
// plain number.
QCoro::Task<void> FakeSwitcherClient::setMultiviewStyle(std::int64_t multiviewIndex, MultiviewLayoutStyle style)
{
    co_await recordSwitcherOperation(u"setMultiviewStyle", multiviewIndex, style);
    co_return;
}

QCoro::Task<void> FakeSwitcherClient::setMultiviewProgramPreviewSwapped(std::int64_t multiviewIndex, bool swapped)
{
    co_await recordSwitcherOperation(u"setMultiviewProgramPreviewSwapped", multiviewIndex, swapped);
    co_return;
}

QCoro::Task<void> FakeSwitcherClient::setMultiviewWindowBorder(std::int64_t multiviewIndex, std::int64_t windowIndex,
                                                               bool visible)
{
    co_await recordSwitcherOperation(u"setMultiviewWindowBorder", multiviewIndex, windowIndex, visible);
    co_return;
}

QCoro::Task<void> FakeSwitcherClient::setMultiviewWindowSafeAreaType(std::int64_t multiviewIndex,
                                                                     std::int64_t windowIndex,
                                                                     MultiviewSafeAreaType type)
{
    co_await recordSwitcherOperation(u"setMultiviewWindowSafeAreaType", multiviewIndex, windowIndex, type);
    co_return;
}

QCoro::Task<void> FakeSwitcherClient::setMultiviewBorderColor(std::int64_t multiviewIndex, MultiviewBorderColor color)
{
    co_await recordSwitcherOperation(u"setMultiviewBorderColor", multiviewIndex, color);
    co_return;
}

QCoro::Task<void> FakeSwitcherClient::setMultiviewAudioMeterOpacity(std::int64_t multiviewIndex, double opacity)
{
    co_await recordSwitcherOperation(u"setMultiviewAudioMeterOpacity", multiviewIndex, opacity);
    co_return;
}

QCoro::Task<MediaPoolInfo> FakeSwitcherClient::fetchMediaPool()
{
    co_await recordSwitcherOperation(u"fetchMediaPool");
    co_return std::as_const(script.mediaPool);
}

QCoro::Task<void> FakeSwitcherClient::uploadStill(std::int64_t index, QString name, StillImage image)
{
    co_await recordSwitcherOperation(u"uploadStill", index, name, image);
    co_return;
}

QCoro::Task<void> FakeSwitcherClient::setMediaPlayer(std::int64_t mediaPlayer, std::int64_t toStillAt)
{
    co_await recordSwitcherOperation(u"setMediaPlayer", mediaPlayer, toStillAt);
    co_return;
}

QCoro::Task<std::vector<SuperSourceState>> FakeSwitcherClient::fetchSuperSources()
{
    co_await recordSwitcherOperation(u"fetchSuperSources");
    co_return std::as_const(script.superSources);
}

QCoro::Task<void> FakeSwitcherClient::setSuperSourceArt(std::int64_t superSourceIndex, std::int64_t fillInputId,
                                                        std::int64_t cutInputId, bool foreground, bool preMultiplied)
{
    co_await recordSwitcherOperation(u"setSuperSourceArt", superSourceIndex, fillInputId, cutInputId, foreground, preMultiplied);
    co_return;
}

// Five arguments are logged in parameter order. An absent fillInputId still takes the last place,
// as an empty optional, so positions stay the same.
QCoro::Task<void> FakeSwitcherClient::applySuperSourceLayout(std::int64_t superSourceIndex,
                                                             std::vector<SuperSourceBox> boxes, bool setSources,
                                                             std::map<std::int64_t, std::int64_t> sourceIds,
                                                             std::optional<std::int64_t> fillInputId)
{
    co_await recordSwitcherOperation(u"applySuperSourceLayout", superSourceIndex, boxes, setSources, sourceIds, fillInputId);
    co_return;
}

QCoro::Task<void> FakeSwitcherClient::recordSuperSourceMacro(std::int64_t macroIndex, QString name,
                                                             QString description, std::int64_t superSourceIndex,
                                                             std::vector<SuperSourceRecordingStep> steps)
{
    co_await recordSwitcherOperation(u"recordSuperSourceMacro", macroIndex, name, description, superSourceIndex, steps);
    co_return;
}

QCoro::Task<std::vector<TallyState>> FakeSwitcherClient::fetchTallyStates()
{
    co_await recordSwitcherOperation(u"fetchTallyStates");
    co_return std::as_const(script.tally);
}

QCoro::Task<StreamingSettings> FakeSwitcherClient::fetchStreamingSettings()
{
    co_await recordSwitcherOperation(u"fetchStreamingSettings");
    co_return std::as_const(script.streamingSettings);
}

QCoro::Task<void> FakeSwitcherClient::setStreamingSettings(StreamingSettings settings)
{
    co_await recordSwitcherOperation(u"setStreamingSettings", settings);
    co_return;
}

QCoro::Task<StreamingStatus> FakeSwitcherClient::fetchStreamingStatus()
{
    co_await recordSwitcherOperation(u"fetchStreamingStatus");
    co_return std::as_const(script.streamingStatus);
}

// Does not touch script.streamingStatus, so fetchStreamingStatus() keeps answering what the test
// put there.
QCoro::Task<void> FakeSwitcherClient::startStreaming()
{
    co_await recordSwitcherOperation(u"startStreaming");
    co_return;
}

QCoro::Task<void> FakeSwitcherClient::stopStreaming()
{
    co_await recordSwitcherOperation(u"stopStreaming");
    co_return;
}

QCoro::Task<RecordingSettings> FakeSwitcherClient::fetchRecordingSettings()
{
    co_await recordSwitcherOperation(u"fetchRecordingSettings");
    co_return std::as_const(script.recordingSettings);
}

QCoro::Task<void> FakeSwitcherClient::setRecordingSettings(RecordingSettings settings)
{
    co_await recordSwitcherOperation(u"setRecordingSettings", settings);
    co_return;
}

QCoro::Task<RecordingStatus> FakeSwitcherClient::fetchRecordingStatus()
{
    co_await recordSwitcherOperation(u"fetchRecordingStatus");
    co_return std::as_const(script.recordingStatus);
}

QCoro::Task<void> FakeSwitcherClient::startRecording()
{
    co_await recordSwitcherOperation(u"startRecording");
    co_return;
}

QCoro::Task<void> FakeSwitcherClient::stopRecording()
{
    co_await recordSwitcherOperation(u"stopRecording");
    co_return;
}

// Prints the number of arguments rather than their values: a logged setAuxSource call reads
// "setAuxSource with 2 argument(s)".
void PrintTo(const FakeSwitcherClient::Call& call, std::ostream* out)
{
    *out << call.member.toStdString() << " with " << call.arguments.size() << " argument(s)";
}

} // namespace velvorn::test
