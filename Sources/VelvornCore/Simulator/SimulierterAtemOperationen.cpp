// The switcher contract on the simulated switcher's state. Every member checks the
// connection first (connect, disconnect and the two reads without waiting excepted), then
// its own conditions; a failed check changes nothing, yields nothing and calls nothing.
#include "Simulator/SimulierterAtem.h"

#include "Simulator/AtemModelle.h"
#include "Simulator/SwitcherArgumentChecks.h"
#include "Switcher/SwitcherClientError.h"
#include "Switcher/SwitcherLabelValidator.h"
#include "Text/CanonicalText.h"

#include <algorithm>

namespace velvorn {

namespace {

// Answers reads with copies of the in-memory state and carries out writes in a fixed order: find
// the position, check the arguments, edit through inhalt(), then give one change notice. The
// notice has to come last because it passes on the whole state as it then stands. No operation
// awaits anything, so each runs from its first check to its notice in one stretch. What the
// simulator lacks, such as macros, tally or a running stream, is answered with an empty or
// starting value, accepted without effect, or refused through failWith with a German text for the
// user.
[[noreturn]] void failWith(const char* text)
{
    throw SwitcherClientError::operationFailed(QString::fromUtf8(text));
}

// Finds the catalogue row by model name and builds its equipment anew, so the result holds the
// original names whatever has been renamed in the simulator. Gives nullopt when no row has that
// name.
std::optional<AtemAusstattung> katalogAusstattung(const QString& modellName)
{
    const auto& alle = AtemModelle::alle();
    const auto row = std::find_if(alle.begin(), alle.end(),
                                  [&](const AtemModell& modell) { return canonicallyEqual(modell.name, modellName); });
    if (row == alle.end())
        return std::nullopt;
    return AtemModelle::ausstattung(*row);
}

} // namespace

// Results are returned as explicit copies: co_return moves from a member.

QCoro::Task<std::vector<SwitcherInput>> SimulierterAtem::fetchInputs()
{
    requireConnected();
    co_return std::vector<SwitcherInput>(m_kern.stand().ausstattung.inputs);
}

// Not a coroutine itself: it returns the task of setInputName, where the connection check, the
// validation and the change take place. The short-name setter works the same way.
QCoro::Task<void> SimulierterAtem::setInputLongName(std::int64_t inputId, QString name)
{
    return setInputName(inputId, std::move(name), true);
}

QCoro::Task<void> SimulierterAtem::setInputShortName(std::int64_t inputId, QString name)
{
    return setInputName(inputId, std::move(name), false);
}

QCoro::Task<void> SimulierterAtem::setInputName(std::int64_t inputId, QString name, bool longName)
{
    requireConnected();
    // A simulator's names may later be copied into files and real devices, so a line
    // break or control character inside is refused as well.
    const QString accepted = acceptedLabelOrThrow(SwitcherLabelValidator::refusingControlCharacters(
        longName ? SwitcherLabelValidator::validateLongName(name) : SwitcherLabelValidator::validateShortName(name)));
    // Stores the text the validator accepted, not the one passed in. A refused name has thrown
    // before this line, so with a bad name and an unknown number the error is about the name.
    namenSetzen(inputId, accepted, longName);
    eingaengeGeaendert();
    co_return;
}

QCoro::Task<std::vector<SwitcherAuxOutput>> SimulierterAtem::fetchAuxOutputs()
{
    requireConnected();
    co_return std::vector<SwitcherAuxOutput>(m_kern.stand().ausstattung.auxOutputs);
}

QCoro::Task<void> SimulierterAtem::setAuxSource(std::int64_t auxId, std::int64_t to)
{
    requireConnected();
    // Writable access is taken early, but nothing is written until both the aux output and the new
    // source have passed their checks.
    auto& auxOutputs = m_kern.inhalt().ausstattung.auxOutputs;
    const auto aux = std::find_if(auxOutputs.begin(), auxOutputs.end(),
                                  [&](const SwitcherAuxOutput& output) { return output.id == auxId; });
    if (aux == auxOutputs.end())
        throw SwitcherClientError::unknownInput(auxId);
    // Black (0) can always be routed, listed or not.
    if (to != 0 && !hatEingang(to))
        throw SwitcherClientError::unknownInput(to);
    aux->sourceId = to;
    eingaengeGeaendert();
    co_return;
}

// Sets the inputs' names back to those of the catalogue and returns how many inputs changed. An
// input counts once, even if both its long and its short name differed.
QCoro::Task<std::int64_t> SimulierterAtem::resetInputNames()
{
    requireConnected();
    // Without a catalogue row (an equipment taken from a device) there are no names to go back to.
    const std::optional<AtemAusstattung> vorlage = katalogAusstattung(m_kern.stand().ausstattung.modellName);
    // 0 is also the answer when every name was already the original one, so a caller cannot tell
    // the two cases apart.
    if (!vorlage)
        co_return 0;
    std::int64_t count = 0;
    for (SwitcherInput& input : m_kern.inhalt().ausstattung.inputs) {
        const auto& templates = vorlage->inputs;
        const auto original = std::find_if(templates.begin(), templates.end(),
                                           [&](const SwitcherInput& candidate) { return candidate.id == input.id; });
        // An input the catalogue row does not have keeps its names and is not counted.
        if (original == templates.end())
            continue;
        // Skipping inputs that already match keeps the count to real changes. With three of eight
        // inputs renamed the first call returns 3, and a second one returns 0.
        if (canonicallyEqual(input.longName, original->longName) && canonicallyEqual(input.shortName, original->shortName))
            continue;
        input.longName = original->longName;
        input.shortName = original->shortName;
        ++count;
    }
    // One notice covers all the inputs that were reset; with nothing changed there is neither an
    // event nor a callback.
    if (count > 0)
        eingaengeGeaendert();
    co_return count;
}

QCoro::Task<std::vector<MacroDescriptor>> SimulierterAtem::fetchMacros()
{
    requireConnected();
    co_return std::vector<MacroDescriptor>{};
}

QCoro::Task<MacroPlaybackState> SimulierterAtem::macroPlaybackState()
{
    requireConnected();
    co_return MacroPlaybackState::idle();
}

QCoro::Task<void> SimulierterAtem::runMacro(std::int64_t)
{
    requireConnected();
    failWith("Ein Simulator hat keine Macros — er kann keine aufzeichnen und keine abspielen.");
    // Never reached, yet needed: its presence makes the function a coroutine, so the error travels
    // in the returned task and appears when that is awaited, instead of leaving the call directly.
    co_return;
}

// Succeeds without doing anything, since no macro can be running; stopping is therefore no error,
// while running one is.
QCoro::Task<void> SimulierterAtem::stopMacro()
{
    requireConnected();
    co_return;
}

QCoro::Task<std::vector<MultiviewLayout>> SimulierterAtem::fetchMultiviews()
{
    requireConnected();
    co_return std::vector<MultiviewLayout>(m_kern.stand().multiviews);
}

QCoro::Task<MultiviewLayout> SimulierterAtem::fetchMultiviewLayout(std::int64_t multiviewIndex)
{
    requireConnected();
    // The argument is the multiview's number, not a position; multiviewFinden translates it and
    // throws if there is none. The explicit copy keeps the stored layout intact.
    co_return MultiviewLayout(m_kern.stand().multiviews[multiviewFinden(multiviewIndex)]);
}

QCoro::Task<void> SimulierterAtem::setMultiviewWindowSource(std::int64_t multiviewIndex, std::int64_t windowIndex,
                                                            std::int64_t inputId)
{
    requireConnected();
    const Stelle stelle = stelleFinden(multiviewIndex, windowIndex);
    MultiviewWindow& window = m_kern.inhalt().multiviews[stelle.multiview].windows[stelle.fenster];
    // Decided by the window's own flag, not by its number. It is tested before the input, so a
    // program or preview window is refused even when the input is valid.
    if (window.isProgramOrPreview)
        failWith("Programm und Vorschau legt der Mischer selbst fest.");
    // Unlike aux routing, 0 has no exception here: it is accepted only if the equipment lists an
    // input 0.
    if (!hatEingang(inputId))
        throw SwitcherClientError::unknownInput(inputId);
    window.assignedInputId = inputId;
    multiviewGeaendert(multiviewIndex);
    co_return;
}

// Writes the three settings together, so a caller that wants to change one has to pass the present
// values of the other two. Program and preview windows are accepted as well, unlike when a source
// is set.
QCoro::Task<void> SimulierterAtem::setMultiviewWindowOverlays(std::int64_t multiviewIndex, std::int64_t windowIndex,
                                                              bool showSafeArea, bool showAudioMeter, bool showLabel)
{
    requireConnected();
    const Stelle stelle = stelleFinden(multiviewIndex, windowIndex);
    MultiviewWindow& window = m_kern.inhalt().multiviews[stelle.multiview].windows[stelle.fenster];
    window.showsSafeArea = showSafeArea;
    window.showsAudioMeter = showAudioMeter;
    window.labelVisible = showLabel;
    multiviewGeaendert(multiviewIndex);
    co_return;
}

// The layout's capability flags are never consulted: every multiview setter works.

QCoro::Task<void> SimulierterAtem::setMultiviewStyle(std::int64_t multiviewIndex, MultiviewLayoutStyle style)
{
    requireConnected();
    // An unknown number throws inside multiviewFinden, before the assignment, so the notice below
    // is given only for a style that was really stored.
    m_kern.inhalt().multiviews[multiviewFinden(multiviewIndex)].style = style;
    multiviewGeaendert(multiviewIndex);
    co_return;
}

QCoro::Task<void> SimulierterAtem::setMultiviewProgramPreviewSwapped(std::int64_t multiviewIndex, bool swapped)
{
    requireConnected();
    // Only the flag is stored; the windows keep their order and their assigned inputs.
    m_kern.inhalt().multiviews[multiviewFinden(multiviewIndex)].programPreviewSwapped = swapped;
    multiviewGeaendert(multiviewIndex);
    co_return;
}

QCoro::Task<void> SimulierterAtem::setMultiviewWindowBorder(std::int64_t multiviewIndex, std::int64_t windowIndex,
                                                            bool visible)
{
    requireConnected();
    const Stelle stelle = stelleFinden(multiviewIndex, windowIndex);
    m_kern.inhalt().multiviews[stelle.multiview].windows[stelle.fenster].borderVisible = visible;
    multiviewGeaendert(multiviewIndex);
    co_return;
}

QCoro::Task<void> SimulierterAtem::setMultiviewWindowSafeAreaType(std::int64_t multiviewIndex,
                                                                  std::int64_t windowIndex, MultiviewSafeAreaType type)
{
    requireConnected();
    const Stelle stelle = stelleFinden(multiviewIndex, windowIndex);
    // Only the marker changes; whether it shows stays the window's own setting.
    m_kern.inhalt().multiviews[stelle.multiview].windows[stelle.fenster].safeAreaType = type;
    multiviewGeaendert(multiviewIndex);
    co_return;
}

QCoro::Task<void> SimulierterAtem::setMultiviewBorderColor(std::int64_t multiviewIndex, MultiviewBorderColor color)
{
    requireConnected();
    const std::size_t multiview = multiviewFinden(multiviewIndex);
    // Runs after the lookup, so an unknown multiview is reported before an unusable colour. A
    // colour that passes is stored as given, without being limited to a range as the opacity is.
    SwitcherArgumentChecks::requireFinite(color);
    m_kern.inhalt().multiviews[multiview].borderColor = color;
    multiviewGeaendert(multiviewIndex);
    co_return;
}

QCoro::Task<void> SimulierterAtem::setMultiviewAudioMeterOpacity(std::int64_t multiviewIndex, double opacity)
{
    requireConnected();
    const std::size_t multiview = multiviewFinden(multiviewIndex);
    // Checked before the clamp, which would let NaN through.
    SwitcherArgumentChecks::requireFinite(opacity);
    // Finite values outside the range are limited, not refused: 1.7 is stored as 1.0 and -0.2 as
    // 0.0.
    m_kern.inhalt().multiviews[multiview].audioMeterOpacity = std::clamp(opacity, 0.0, 1.0);
    multiviewGeaendert(multiviewIndex);
    co_return;
}

QCoro::Task<MediaPoolInfo> SimulierterAtem::fetchMediaPool()
{
    requireConnected();
    co_return m_kern.stand().ausstattung.mediaPoolInfo();
}

// Only the picture itself is examined; the slot and the name play no part. As the state does not
// change, no event is yielded and the callback is not called.
QCoro::Task<void> SimulierterAtem::uploadStill(std::int64_t, QString, StillImage image)
{
    requireConnected();
    // A well-formed picture is accepted and not kept: the simulated media pool stays empty.
    SwitcherArgumentChecks::requireStillByteCount(image);
    co_return;
}

QCoro::Task<void> SimulierterAtem::setMediaPlayer(std::int64_t mediaPlayer, std::int64_t)
{
    requireConnected();
    // Numbers start at 0: with two media players, 0 and 1 are accepted, while 2 and -1 are
    // refused.
    if (mediaPlayer < 0 || mediaPlayer >= m_kern.stand().ausstattung.mediaPlayerCount)
        failWith("Diesen Media Player gibt es an diesem Mischer nicht.");
    // The chosen still is not recorded anywhere, so the call ends without a notice.
    co_return;
}

QCoro::Task<std::vector<SuperSourceState>> SimulierterAtem::fetchSuperSources()
{
    requireConnected();
    co_return std::vector<SuperSourceState>(m_kern.stand().superSources);
}

// Replaces all four art settings at once, so a caller has to pass the present values for those
// that should stay. The boxes are not touched.
QCoro::Task<void> SimulierterAtem::setSuperSourceArt(std::int64_t superSourceIndex, std::int64_t fillInputId,
                                                     std::int64_t cutInputId, bool foreground, bool preMultiplied)
{
    requireConnected();
    SuperSourceState& state = m_kern.inhalt().superSources[superSourceFinden(superSourceIndex)];
    state.fillInputId = fillInputId;
    state.cutInputId = cutInputId;
    state.artIsForeground = foreground;
    state.artPreMultiplied = preMultiplied;
    eingaengeGeaendert();
    co_return;
}

QCoro::Task<void> SimulierterAtem::applySuperSourceLayout(std::int64_t superSourceIndex,
                                                          std::vector<SuperSourceBox> boxes, bool,
                                                          std::map<std::int64_t, std::int64_t>,
                                                          std::optional<std::int64_t> fillInputId)
{
    requireConnected();
    // The lookup and the check of the boxes both come before the first write, so a layout that is
    // refused leaves the old boxes and the old fill source in place.
    const std::size_t position = superSourceFinden(superSourceIndex);
    SwitcherArgumentChecks::requireFinite(boxes);
    // The boxes keep their own source names; no source numbers are assigned.
    SuperSourceState& state = m_kern.inhalt().superSources[position];
    // Replaces the whole list and does not merge it: passing two boxes leaves two, however many
    // there were before.
    state.boxes = std::move(boxes);
    // Without a value the present fill source stays. A 0 is a value like any other and is stored.
    if (fillInputId)
        state.fillInputId = *fillInputId;
    eingaengeGeaendert();
    co_return;
}

// Fails whatever the arguments are, so no recording steps are examined or run. With a missing
// connection that error comes first.
QCoro::Task<void> SimulierterAtem::recordSuperSourceMacro(std::int64_t, QString, QString, std::int64_t,
                                                          std::vector<SuperSourceRecordingStep>)
{
    requireConnected();
    failWith("Ein Simulator kann keine Macros aufzeichnen — das geht nur am echten Mischer.");
    co_return;
}

// An empty list means that no tally is known here, not that something went wrong.
QCoro::Task<std::vector<TallyState>> SimulierterAtem::fetchTallyStates()
{
    requireConnected();
    co_return std::vector<TallyState>{};
}

QCoro::Task<StreamingSettings> SimulierterAtem::fetchStreamingSettings()
{
    requireConnected();
    co_return StreamingSettings(m_kern.stand().streaming);
}

// Replaces the settings as a whole and stores them as passed, without a check of their content. To
// change one field, a caller has to fetch the settings, edit them and pass all of them back.
QCoro::Task<void> SimulierterAtem::setStreamingSettings(StreamingSettings settings)
{
    requireConnected();
    m_kern.inhalt().streaming = std::move(settings);
    einstellungenGeaendert();
    co_return;
}

QCoro::Task<StreamingStatus> SimulierterAtem::fetchStreamingStatus()
{
    requireConnected();
    // Does not depend on the stored settings: since startStreaming always fails, the status never
    // leaves its starting value.
    co_return StreamingStatus::startingValue();
}

QCoro::Task<void> SimulierterAtem::startStreaming()
{
    requireConnected();
    failWith("Ein Simulator kann nicht streamen.");
    co_return;
}

// Succeeds although starting fails, so a caller may stop without first asking for the status. The
// recording pair below behaves the same way.
QCoro::Task<void> SimulierterAtem::stopStreaming()
{
    requireConnected();
    co_return;
}

QCoro::Task<RecordingSettings> SimulierterAtem::fetchRecordingSettings()
{
    requireConnected();
    co_return RecordingSettings(m_kern.stand().recording);
}

QCoro::Task<void> SimulierterAtem::setRecordingSettings(RecordingSettings settings)
{
    requireConnected();
    m_kern.inhalt().recording = std::move(settings);
    // Yields no event, so anyone who follows only the events does not see this change; it goes out
    // through the callback alone.
    einstellungenGeaendert();
    co_return;
}

QCoro::Task<RecordingStatus> SimulierterAtem::fetchRecordingStatus()
{
    requireConnected();
    // The starting value is the lasting answer, because no recording can ever begin here.
    co_return RecordingStatus::startingValue();
}

QCoro::Task<void> SimulierterAtem::startRecording()
{
    requireConnected();
    failWith("Ein Simulator kann nicht aufnehmen.");
    co_return;
}

QCoro::Task<void> SimulierterAtem::stopRecording()
{
    requireConnected();
    co_return;
}

} // namespace velvorn
