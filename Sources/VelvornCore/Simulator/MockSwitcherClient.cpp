/*
 * Plays a switcher from memory: a scenario supplies the inputs, macros and one multiview, and
 * later calls read or change those copies. Calls that touch inputs, macros, the multiview,
 * streaming or recording fail until connect() has finished. A changing method usually checks the
 * connection and its arguments, waits for the simulated latency and then writes, so a refused call
 * changes nothing. Changes of connection, macro playback, streaming status and recording status
 * are stored first and then sent through m_updates, so a listener that reads back sees the new
 * value.
 */
#include "Simulator/MockSwitcherClient.h"

#include "Concurrency/SimulatedLatency.h"
#include "Simulator/SimulierterSuperSource.h"
#include "Simulator/SwitcherArgumentChecks.h"
#include "Switcher/SwitcherClientError.h"
#include "Switcher/SwitcherLabelValidator.h"

#include <algorithm>

namespace velvorn {

namespace {

// Every start of a recording reports this same value; nothing here counts it down.
constexpr std::int64_t demoRemainingRecordMinutes = 180;

} // namespace

MockSwitcherClient::MockSwitcherClient(MockSwitcherScenario scenario, double simulatedLatencySeconds)
    : m_inputs(scenario.inputs())
    , m_macros(scenario.macros())
    , m_multiview(scenario.multiviewLayout())
    , m_latency(velvorn::simulatedLatencyNanoseconds(simulatedLatencySeconds))
{
    // One aux output per aux source the scenario lists; the demonstration has none.
    for (const SwitcherInput& input : m_inputs) {
        // The source stays in m_inputs too, so one number stands in both lists. Each output begins
        // with source 0.
        if (input.portType == SwitcherPortType::auxOutput)
            m_auxOutputs.push_back({input.id, input.longName, input.shortName, 0});
    }
}

// Members are returned as explicit copies: co_return moves from a member.

QCoro::Task<SwitcherConnectionState> MockSwitcherClient::connectionState()
{
    co_return SwitcherConnectionState(m_state);
}

// The address argument is ignored, and no connection check applies here. Observers see two events,
// connecting before the wait and connected after it.
QCoro::Task<QString> MockSwitcherClient::connect(QString)
{
    // Taken before the first suspension, while the client certainly exists; the code after the
    // wait uses members again, so each waiting method guards its wait this way.
    const auto alive = m_lifetime.token();
    setState(SwitcherConnectionState::connecting());
    co_await alive(simulatedDelay(m_latency));
    setState(SwitcherConnectionState::connected());
    co_return QString(produktName);
}

// Takes effect without a wait and sends its event even when the client was already disconnected.
// Names, routings and settings are kept for the next connection.
QCoro::Task<void> MockSwitcherClient::disconnect()
{
    setState(SwitcherConnectionState::disconnected());
    co_return;
}

QCoro::Task<std::vector<SwitcherInput>> MockSwitcherClient::fetchInputs()
{
    requireConnected();
    co_return std::vector<SwitcherInput>(m_inputs);
}

// Not a coroutine itself: it hands on the task of setInputName(), whose by-value parameter keeps
// the text alive during the wait.
QCoro::Task<void> MockSwitcherClient::setInputLongName(std::int64_t inputId, QString name)
{
    return setInputName(inputId, std::move(name), true);
}

QCoro::Task<void> MockSwitcherClient::setInputShortName(std::int64_t inputId, QString name)
{
    return setInputName(inputId, std::move(name), false);
}

QCoro::Task<void> MockSwitcherClient::setInputName(std::int64_t inputId, QString name, bool longName)
{
    const auto alive = m_lifetime.token();
    requireConnected();
    // The text the validator accepted is stored, not the raw argument. Long and short names differ
    // only in the first check; control characters are refused for both.
    const QString accepted = acceptedLabelOrThrow(SwitcherLabelValidator::refusingControlCharacters(
        longName ? SwitcherLabelValidator::validateLongName(name) : SwitcherLabelValidator::validateShortName(name)));
    // An unknown input is reported before the wait. A position is kept rather than a reference; it
    // stays right because no method here adds, removes or reorders inputs after construction.
    const std::size_t position = inputPosition(inputId);
    co_await alive(simulatedDelay(m_latency));
    SwitcherInput& input = m_inputs[position];
    (longName ? input.longName : input.shortName) = accepted;
    // Sent after the name is stored, so that a listener calling fetchInputs() gets the new one.
    m_updates.yield(SwitcherClientEvent::inputsChanged());
}

QCoro::Task<std::vector<SwitcherAuxOutput>> MockSwitcherClient::fetchAuxOutputs()
{
    requireConnected();
    co_return std::vector<SwitcherAuxOutput>(m_auxOutputs);
}

QCoro::Task<void> MockSwitcherClient::setAuxSource(std::int64_t auxId, std::int64_t to)
{
    const auto alive = m_lifetime.token();
    requireConnected();
    const auto aux = std::find_if(m_auxOutputs.begin(), m_auxOutputs.end(),
                                  [&](const SwitcherAuxOutput& output) { return output.id == auxId; });
    if (aux == m_auxOutputs.end())
        throw SwitcherClientError::unknownInput(auxId);
    // Called only for its exception: an unknown source must be refused before the routing is
    // touched.
    inputPosition(to);
    // The routing is stored at once; the wait only holds the caller.
    aux->sourceId = to;
    co_await alive(simulatedDelay(m_latency));
}

// Returns how many inputs really changed. Input 3 becomes "Input 3" and "IN3"; an immediate second
// call finds both names in place and returns 0.
QCoro::Task<std::int64_t> MockSwitcherClient::resetInputNames()
{
    const auto alive = m_lifetime.token();
    requireConnected();
    co_await alive(simulatedDelay(m_latency));
    std::int64_t count = 0;
    for (SwitcherInput& input : m_inputs) {
        const QString longName = QStringLiteral("Input ") + QString::number(input.id);
        const QString shortName = QStringLiteral("IN") + QString::number(input.id);
        // Both names must match to skip the input; if just one differs, both are written and the
        // input counts once.
        if (input.longName == longName && input.shortName == shortName)
            continue;
        input.longName = longName;
        input.shortName = shortName;
        ++count;
    }
    co_return count;
}

QCoro::Task<std::vector<MacroDescriptor>> MockSwitcherClient::fetchMacros()
{
    requireConnected();
    co_return std::vector<MacroDescriptor>(m_macros);
}

QCoro::Task<MacroPlaybackState> MockSwitcherClient::macroPlaybackState()
{
    requireConnected();
    co_return MacroPlaybackState(m_playback);
}

QCoro::Task<void> MockSwitcherClient::runMacro(std::int64_t index)
{
    const auto alive = m_lifetime.token();
    requireConnected();
    // A macro that is listed but not valid is refused like an unknown one. The number is compared
    // with macro.index, not with the position in the list.
    if (std::none_of(m_macros.begin(), m_macros.end(),
                     [&](const MacroDescriptor& macro) { return macro.index == index && macro.isValid; }))
        throw SwitcherClientError::unknownMacro(index);
    co_await alive(simulatedDelay(m_latency));
    // The new value is built completely before it is assigned, so isLooping is still read from the
    // old state and survives the start. A macro already running is simply replaced.
    m_playback = {.runningIndex = index, .isWaitingForUser = false, .isLooping = m_playback.isLooping};
    m_updates.yield(SwitcherClientEvent::macroPlaybackChanged(m_playback));
}

QCoro::Task<void> MockSwitcherClient::stopMacro()
{
    requireConnected();
    // Keeps the looping setting as runMacro() does, and sends the event even when no macro was
    // running.
    m_playback = {.runningIndex = std::nullopt, .isWaitingForUser = false, .isLooping = m_playback.isLooping};
    m_updates.yield(SwitcherClientEvent::macroPlaybackChanged(m_playback));
    co_return;
}

// The client has one multiview; the multiview number is not looked at.

QCoro::Task<std::vector<MultiviewLayout>> MockSwitcherClient::fetchMultiviews()
{
    requireConnected();
    co_return std::vector<MultiviewLayout>{m_multiview};
}

QCoro::Task<MultiviewLayout> MockSwitcherClient::fetchMultiviewLayout(std::int64_t)
{
    requireConnected();
    co_return MultiviewLayout(m_multiview);
}

QCoro::Task<void> MockSwitcherClient::setMultiviewWindowSource(std::int64_t, std::int64_t windowIndex,
                                                               std::int64_t inputId)
{
    const auto alive = m_lifetime.token();
    requireConnected();
    // The checks run in a fixed order: unknown window, then program or preview window, then
    // unknown input. With several mistakes at once the caller sees the first.
    const std::size_t position = windowPosition(windowIndex);
    if (m_multiview.windows[position].isProgramOrPreview)
        throw SwitcherClientError::operationFailed(
            QStringLiteral("Programm-/Vorschau-Fenster können nicht umbelegt werden."));
    inputPosition(inputId);
    co_await alive(simulatedDelay(m_latency));
    m_multiview.windows[position].assignedInputId = inputId;
}

QCoro::Task<void> MockSwitcherClient::setMultiviewWindowOverlays(std::int64_t, std::int64_t windowIndex,
                                                                 bool showSafeArea, bool showAudioMeter,
                                                                 bool showLabel)
{
    const auto alive = m_lifetime.token();
    requireConnected();
    // The position is found before the wait and used after it; this holds because no method here
    // changes the list of windows.
    const std::size_t position = windowPosition(windowIndex);
    co_await alive(simulatedDelay(m_latency));
    MultiviewWindow& window = m_multiview.windows[position];
    window.showsSafeArea = showSafeArea;
    window.showsAudioMeter = showAudioMeter;
    window.labelVisible = showLabel;
}

QCoro::Task<void> MockSwitcherClient::setMultiviewStyle(std::int64_t, MultiviewLayoutStyle style)
{
    const auto alive = m_lifetime.token();
    requireConnected();
    co_await alive(simulatedDelay(m_latency));
    m_multiview.style = style;
}

QCoro::Task<void> MockSwitcherClient::setMultiviewProgramPreviewSwapped(std::int64_t, bool swapped)
{
    const auto alive = m_lifetime.token();
    requireConnected();
    co_await alive(simulatedDelay(m_latency));
    m_multiview.programPreviewSwapped = swapped;
}

QCoro::Task<void> MockSwitcherClient::setMultiviewWindowBorder(std::int64_t, std::int64_t windowIndex, bool visible)
{
    const auto alive = m_lifetime.token();
    requireConnected();
    const std::size_t position = windowPosition(windowIndex);
    co_await alive(simulatedDelay(m_latency));
    m_multiview.windows[position].borderVisible = visible;
}

QCoro::Task<void> MockSwitcherClient::setMultiviewWindowSafeAreaType(std::int64_t, std::int64_t windowIndex,
                                                                     MultiviewSafeAreaType type)
{
    const auto alive = m_lifetime.token();
    requireConnected();
    const std::size_t position = windowPosition(windowIndex);
    co_await alive(simulatedDelay(m_latency));
    MultiviewWindow& window = m_multiview.windows[position];
    window.safeAreaType = type;
    // Keeps the visible flag in step with the type: off hides the safe area, any other type shows
    // it.
    window.showsSafeArea = type != MultiviewSafeAreaType::off;
}

QCoro::Task<void> MockSwitcherClient::setMultiviewBorderColor(std::int64_t, MultiviewBorderColor color)
{
    const auto alive = m_lifetime.token();
    requireConnected();
    // Checked ahead of the wait, so a refused colour leaves the stored one as it was.
    SwitcherArgumentChecks::requireFinite(color);
    co_await alive(simulatedDelay(m_latency));
    m_multiview.borderColor = color;
}

QCoro::Task<void> MockSwitcherClient::setMultiviewAudioMeterOpacity(std::int64_t, double opacity)
{
    const auto alive = m_lifetime.token();
    requireConnected();
    SwitcherArgumentChecks::requireFinite(opacity);
    co_await alive(simulatedDelay(m_latency));
    m_multiview.audioMeterOpacity = opacity;
}

// Builds the same pool on each call: 20 slots, of which 0 and 1 hold "Bild 1" and "Bild 2" and the
// rest are empty.
QCoro::Task<MediaPoolInfo> MockSwitcherClient::fetchMediaPool()
{
    requireConnected();
    MediaPoolInfo pool{.frameWidth = 1920, .frameHeight = 1080, .stillSlots = {}};
    for (std::int64_t index = 0; index < 20; ++index) {
        const bool valid = index < 2;
        pool.stillSlots.push_back(
            {.index = index, .isValid = valid, .name = valid ? QStringLiteral("Bild %1").arg(index + 1) : QString()});
    }
    co_return pool;
}

// Checks the image and waits, but keeps nothing; fetchMediaPool() gives the same two pictures
// afterwards.
QCoro::Task<void> MockSwitcherClient::uploadStill(std::int64_t, QString, StillImage image)
{
    const auto alive = m_lifetime.token();
    requireConnected();
    SwitcherArgumentChecks::requireStillByteCount(image);
    co_await alive(simulatedDelay(m_latency));
}

// Only the connection is checked. Slot and player numbers are accepted as they come, and nothing
// is stored.
QCoro::Task<void> MockSwitcherClient::setMediaPlayer(std::int64_t, std::int64_t)
{
    requireConnected();
    co_return;
}

// Builds one SuperSource anew for each call; the SuperSource methods below store nothing that
// could show up here.
QCoro::Task<std::vector<SuperSourceState>> MockSwitcherClient::fetchSuperSources()
{
    co_return std::vector<SuperSourceState>{simulierterSuperSource(0, 6000, {})};
}

QCoro::Task<void> MockSwitcherClient::setSuperSourceArt(std::int64_t, std::int64_t, std::int64_t, bool, bool)
{
    requireConnected();
    co_return;
}

QCoro::Task<void> MockSwitcherClient::applySuperSourceLayout(std::int64_t, std::vector<SuperSourceBox>, bool,
                                                             std::map<std::int64_t, std::int64_t>,
                                                             std::optional<std::int64_t>)
{
    co_return;
}

// Adds no entry to m_macros, so fetchMacros() returns the same list afterwards.
QCoro::Task<void> MockSwitcherClient::recordSuperSourceMacro(std::int64_t, QString, QString, std::int64_t,
                                                             std::vector<SuperSourceRecordingStep>)
{
    co_return;
}

QCoro::Task<std::vector<TallyState>> MockSwitcherClient::fetchTallyStates()
{
    requireConnected();
    const auto& windows = m_multiview.windows;
    // The first window marked as program or preview counts as program, so the order of windows
    // matters. If it shows input 3, only input 3 is on program.
    const auto program = std::find_if(windows.begin(), windows.end(),
                                      [](const MultiviewWindow& window) { return window.isProgramOrPreview; });
    std::vector<TallyState> tally;
    for (const SwitcherInput& input : m_inputs)
        tally.push_back({.inputId = input.id,
                         .isProgram = program != windows.end() && program->assignedInputId == input.id,
                         .isPreview = false});
    co_return tally;
}

QCoro::Task<StreamingSettings> MockSwitcherClient::fetchStreamingSettings()
{
    requireConnected();
    co_return StreamingSettings(m_streamingSettings);
}

QCoro::Task<void> MockSwitcherClient::setStreamingSettings(StreamingSettings settings)
{
    const auto alive = m_lifetime.token();
    requireConnected();
    co_await alive(simulatedDelay(m_latency));
    m_streamingSettings = std::move(settings);
}

QCoro::Task<StreamingStatus> MockSwitcherClient::fetchStreamingStatus()
{
    requireConnected();
    co_return StreamingStatus(m_streamingStatus);
}

QCoro::Task<void> MockSwitcherClient::startStreaming()
{
    const auto alive = m_lifetime.token();
    requireConnected();
    co_await alive(simulatedDelay(m_latency));
    // The bit rate is read after the wait, so settings stored in the meantime count. Later changes
    // to the settings leave the reported rate alone until the next start, which also sets duration
    // and dropped frames back to 0.
    m_streamingStatus = {.state = MediaTransportState::active,
                         .durationSeconds = 0,
                         .droppedFrames = 0,
                         .currentBitrateBitsPerSecond = m_streamingSettings.videoBitrateBitsPerSecond};
    m_updates.yield(SwitcherClientEvent::streamingStatusChanged(m_streamingStatus));
}

QCoro::Task<void> MockSwitcherClient::stopStreaming()
{
    const auto alive = m_lifetime.token();
    requireConnected();
    co_await alive(simulatedDelay(m_latency));
    // Resets the whole status, bit rate and counters included; the streaming settings stay.
    m_streamingStatus = StreamingStatus::startingValue();
    m_updates.yield(SwitcherClientEvent::streamingStatusChanged(m_streamingStatus));
}

QCoro::Task<RecordingSettings> MockSwitcherClient::fetchRecordingSettings()
{
    requireConnected();
    co_return RecordingSettings(m_recordingSettings);
}

QCoro::Task<void> MockSwitcherClient::setRecordingSettings(RecordingSettings settings)
{
    const auto alive = m_lifetime.token();
    requireConnected();
    co_await alive(simulatedDelay(m_latency));
    m_recordingSettings = std::move(settings);
}

QCoro::Task<RecordingStatus> MockSwitcherClient::fetchRecordingStatus()
{
    requireConnected();
    co_return RecordingStatus(m_recordingStatus);
}

QCoro::Task<void> MockSwitcherClient::startRecording()
{
    const auto alive = m_lifetime.token();
    requireConnected();
    co_await alive(simulatedDelay(m_latency));
    // Starting while already recording begins again at duration 0. The recording settings are not
    // consulted.
    m_recordingStatus = {.state = MediaTransportState::active,
                         .durationSeconds = 0,
                         .remainingRecordMinutes = demoRemainingRecordMinutes};
    m_updates.yield(SwitcherClientEvent::recordingStatusChanged(m_recordingStatus));
}

QCoro::Task<void> MockSwitcherClient::stopRecording()
{
    const auto alive = m_lifetime.token();
    requireConnected();
    co_await alive(simulatedDelay(m_latency));
    m_recordingStatus = RecordingStatus::startingValue();
    m_updates.yield(SwitcherClientEvent::recordingStatusChanged(m_recordingStatus));
}

// Callers run this before they look at arguments, so a disconnected client reports notConnected
// even for an unknown input or window.
void MockSwitcherClient::requireConnected() const
{
    if (!m_state.isConnected())
        throw SwitcherClientError::notConnected();
}

void MockSwitcherClient::setState(SwitcherConnectionState state)
{
    // Stored before the event goes out, so a listener asking for connectionState() gets the state
    // it was told about.
    m_state = std::move(state);
    m_updates.yield(SwitcherClientEvent::connectionStateChanged(m_state));
}

// Turns an input number into a position in m_inputs, and doubles as a plain existence check for
// callers that ignore the result.
std::size_t MockSwitcherClient::inputPosition(std::int64_t inputId) const
{
    const auto found = std::find_if(m_inputs.begin(), m_inputs.end(),
                                    [&](const SwitcherInput& input) { return input.id == inputId; });
    if (found == m_inputs.end())
        throw SwitcherClientError::unknownInput(inputId);
    return std::size_t(found - m_inputs.begin());
}

// Searches by the window's own index field instead of using the number as a subscript, so a wrong
// or negative number ends in an error rather than an access outside the list.
std::size_t MockSwitcherClient::windowPosition(std::int64_t windowIndex) const
{
    const auto& windows = m_multiview.windows;
    const auto found = std::find_if(windows.begin(), windows.end(),
                                    [&](const MultiviewWindow& window) { return window.index == windowIndex; });
    if (found == windows.end())
        throw SwitcherClientError::operationFailed(
            Message(QStringLiteral("Unbekanntes Multiview-Fenster (%@)."), {QString::number(windowIndex)}));
    return std::size_t(found - windows.begin());
}

} // namespace velvorn
