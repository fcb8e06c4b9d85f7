/*
 * Turns bridge structs into model structs for reads, and model numbers into bridge integers for
 * writes. Incoming indices and durations pass through signedFromBridge; outgoing indices, rates
 * and pauses pass through nonNegative or unsigned32, which throw the refusal text their caller
 * prepared. Larger conversions are built from smaller ones, so one refused number fails the whole
 * struct. The functions keep no state between calls and can be called in any order.
 */
#include "ATEM/ATEMValueConversion.h"

#include "Switcher/SwitcherClientError.h"

#include <limits>

namespace velvorn {

namespace {

// Kept unsigned to match the value signedFromBridge tests: 9223372036854775807 passes and
// 9223372036854775808 is refused.
constexpr std::uint64_t maxSigned = std::uint64_t(std::numeric_limits<std::int64_t>::max());
// Kept as a signed 64-bit number so that unsigned32 can compare before it narrows.
constexpr std::int64_t maxUnsigned32 = std::int64_t(std::numeric_limits<std::uint32_t>::max());

// Index plus one as people count, also for the largest index.
QString countedFromOne(std::int64_t index)
{
    // The sum is done unsigned because adding one to the largest signed index would overflow.
    // Index 0 gives "1", the largest gives "9223372036854775808", and -1 gives "0".
    return index >= 0 ? QString::number(std::uint64_t(index) + 1) : QString::number(index + 1);
}

// Needs no upper check, since each non-negative signed 64-bit value fits the unsigned type. The
// refusal text is built by the caller even when the value is accepted.
std::uint64_t nonNegative(std::int64_t value, const Message& refusal)
{
    if (value < 0)
        throw SwitcherClientError::operationFailed(refusal);
    return std::uint64_t(value);
}

// Both ends are tested before the cast, which would otherwise turn 4294967296 into 0 and -1 into
// 4294967295.
std::uint32_t unsigned32(std::int64_t value, const Message& refusal)
{
    if (value < 0 || value > maxUnsigned32)
        throw SwitcherClientError::operationFailed(refusal);
    return std::uint32_t(value);
}

// Size, position and crop are copied unscaled, and toBoxSpec copies them back the same way, so a
// box that is read and written again keeps its numbers.
SuperSourceBox toSuperSourceBox(const ATEMBridgeSuperSourceBox& box)
{
    SuperSourceBox result;
    result.index = signedFromBridge(box.index);
    result.isEnabled = box.enabled;
    result.sourceName = std::nullopt;
    result.size = box.size;
    result.x = box.positionX;
    result.y = box.positionY;
    result.isCropped = box.cropped;
    result.cropLeft = box.cropLeft;
    result.cropRight = box.cropRight;
    result.cropTop = box.cropTop;
    result.cropBottom = box.cropBottom;
    return result;
}

// Refuses negative indices only; one past the last box goes on to the bridge.
std::uint64_t boxIndexToBridge(std::int64_t index)
{
    return nonNegative(index, Message(QStringLiteral("Die SuperSource-Box %@ gibt es nicht."), {countedFromOne(index)}));
}

} // namespace

std::int64_t signedFromBridge(std::uint64_t value)
{
    if (value > maxSigned)
        throw SwitcherClientError::operationFailed(
            Message(QStringLiteral("Der Switcher hat eine ungültige Zahl gemeldet (%@)."), {QString::number(value)}));
    return std::int64_t(value);
}

// A port type code the model does not know becomes unknown, so one unfamiliar input does not fail
// the read.
SwitcherInput toSwitcherInput(const ATEMBridgeInput& input)
{
    return {
        .id = input.inputId,
        .longName = input.longName,
        .shortName = input.shortName,
        .portType = switcherPortTypeFromRawValue(input.portType).value_or(SwitcherPortType::unknown),
        .isSignalPresent = true, // the bridge reports no signal state
    };
}

TallyState toTallyState(const ATEMBridgeInput& input)
{
    return {.inputId = input.inputId, .isProgram = input.isProgramTallied, .isPreview = input.isPreviewTallied};
}

SwitcherAuxOutput toSwitcherAuxOutput(const ATEMBridgeAuxOutput& aux)
{
    return {.id = aux.inputId, .longName = aux.longName, .shortName = aux.shortName, .sourceId = aux.sourceInputId};
}

// An invalid macro still yields a descriptor; isValid is passed along for the caller to judge.
MacroDescriptor toMacroDescriptor(const ATEMBridgeMacro& macro)
{
    return {
        .index = signedFromBridge(macro.index),
        .name = macro.name,
        .description = macro.macroDescription,
        .isValid = macro.isValid,
        .isUnsupported = macro.hasUnsupportedOps,
    };
}

MacroPlaybackState toMacroPlaybackState(const ATEMBridgeMacroRunStatus& status)
{
    // While nothing runs, runningIndex keeps its default and the reported number is not converted,
    // so even an out-of-range one cannot throw.
    MacroPlaybackState result;
    // A running index reported while nothing runs means nothing.
    if (status.isRunning)
        result.runningIndex = signedFromBridge(status.runningIndex);
    // Both flags are copied whether or not a macro is running.
    result.isWaitingForUser = status.isWaitingForUser;
    result.isLooping = status.isLooping;
    return result;
}

MultiviewWindow toMultiviewWindow(const ATEMBridgeMultiviewWindow& window)
{
    // Codes other than 1 and 2 show no marker.
    const MultiviewSafeAreaType safeAreaType = window.safeAreaType == 1 ? MultiviewSafeAreaType::aspect16x9
        : window.safeAreaType == 2                                      ? MultiviewSafeAreaType::aspect9x16
                                                                        : MultiviewSafeAreaType::off;
    // The marker's visibility and its type are independent: safeAreaEnabled false with code 1
    // gives showsSafeArea false and aspect16x9. This is the state that
    // setMultiviewWindowSafeAreaType leaves behind when it switches the marker off.
    return {
        .index = signedFromBridge(window.index),
        .assignedInputId = window.inputId,
        .showsSafeArea = window.safeAreaEnabled,
        .showsAudioMeter = window.vuMeterEnabled,
        .labelVisible = window.labelVisible,
        .borderVisible = window.borderVisible,
        .safeAreaType = safeAreaType,
        .supportsAudioMeter = window.supportsVuMeter,
        .supportsSafeArea = window.supportsSafeArea,
        .supportsLabel = window.supportsLabelOverlay,
        .isProgramOrPreview = false, // the bridge does not say which windows show program or preview
    };
}

MultiviewLayout toMultiviewLayout(std::int64_t multiviewIndex, const ATEMBridgeMultiviewInfo& info,
                                  std::vector<MultiviewWindow> windows)
{
    // The supported types arrive as a bit mask, unlike the single code of a window: 0 gives only
    // off, 2 gives off and 9x16, and 3 gives all three. Off needs no bit and comes first.
    std::vector<MultiviewSafeAreaType> safeAreaTypes{MultiviewSafeAreaType::off};
    if (info.supportedSafeAreaTypes & 1u)
        safeAreaTypes.push_back(MultiviewSafeAreaType::aspect16x9);
    if (info.supportedSafeAreaTypes & 2u)
        safeAreaTypes.push_back(MultiviewSafeAreaType::aspect9x16);

    // The window list decides; the info's window count is not used.
    return {
        .multiviewIndex = multiviewIndex,
        .windows = std::move(windows),
        .style = MultiviewLayoutStyle(info.layout),
        .canChangeStyle = info.canChangeLayout,
        .supportsQuadrantStyle = info.supportsQuadrantLayout,
        .supportsAudioMeters = info.supportsVuMeters,
        .canToggleSafeArea = info.canToggleSafeArea,
        .canChangeOverlayProperties = info.canChangeOverlayProperties,
        .supportsProgramPreviewSwap = info.supportsProgramPreviewSwap,
        .programPreviewSwapped = info.programPreviewSwapped,
        .canAdjustAudioMeterOpacity = info.canAdjustVuMeterOpacity,
        .audioMeterOpacity = info.vuMeterOpacity,
        .supportedSafeAreaTypes = std::move(safeAreaTypes),
        .borderColor = {info.borderRed, info.borderGreen, info.borderBlue, info.borderAlpha},
    };
}

// The error code is tested first, so "streaming" with "none" is active, but with another code it
// is an error.
MediaTransportState streamingMediaState(const QString& state, const QString& errorCode)
{
    if (errorCode != u"none")
        return MediaTransportState::error;
    if (state == u"connecting")
        return MediaTransportState::connecting;
    if (state == u"streaming")
        return MediaTransportState::active;
    if (state == u"stopping")
        return MediaTransportState::stopping;
    // Texts not matched above also end up as idle instead of failing the read.
    return MediaTransportState::idle;
}

// There is no connecting stage for a recording; that text would fall through to idle.
MediaTransportState recordingMediaState(const QString& state, const QString& errorCode)
{
    if (errorCode != u"none")
        return MediaTransportState::error;
    if (state == u"recording")
        return MediaTransportState::active;
    if (state == u"stopping")
        return MediaTransportState::stopping;
    return MediaTransportState::idle;
}

// The low rates are dropped, and setStreamingSettings writes one rate to both. Low 3000000 and
// high 6000000 read as 6000000, and writing that back raises the low rate to 6000000 too.
StreamingSettings toStreamingSettings(const ATEMBridgeStreamSettings& settings)
{
    // The switcher keeps a low and a high rate; the high one is what it streams at.
    return {
        .serviceName = settings.serviceName,
        .url = settings.url,
        .streamKey = settings.streamKey,
        .videoBitrateBitsPerSecond = std::int64_t(settings.highVideoBitrate),
        .audioBitrateBitsPerSecond = std::int64_t(settings.highAudioBitrate),
    };
}

StreamingStatus toStreamingStatus(const ATEMBridgeStreamStatus& status)
{
    return {
        .state = streamingMediaState(status.state, status.errorCode),
        .durationSeconds = signedFromBridge(status.durationSeconds),
        .droppedFrames = 0, // not reported by the switcher
        .currentBitrateBitsPerSecond = std::int64_t(status.encodingBitrate),
    };
}

RecordingSettings toRecordingSettings(const std::optional<QString>& filename)
{
    return {.filenamePrefix = filename.value_or(QString()), .targetDiskNames = {}};
}

// The remaining minutes stay absent because 0 would claim that no recording time is left.
RecordingStatus toRecordingStatus(const ATEMBridgeRecordStatus& status)
{
    return {
        .state = recordingMediaState(status.state, status.errorCode),
        .durationSeconds = signedFromBridge(status.durationSeconds),
        .remainingRecordMinutes = std::nullopt,
    };
}

MediaPoolInfo toMediaPoolInfo(const ATEMBridgeMediaPoolInfo& pool)
{
    MediaPoolInfo result;
    result.frameWidth = signedFromBridge(pool.frameWidth);
    result.frameHeight = signedFromBridge(pool.frameHeight);
    result.stillSlots.reserve(pool.stills.size());
    // Each slot keeps the index the bridge gave it, so callers should go by index and not by list
    // position. Invalid stills are kept with their flag.
    for (const ATEMBridgeStill& still : pool.stills)
        result.stillSlots.push_back({.index = signedFromBridge(still.index), .isValid = still.isValid, .name = still.name});
    return result;
}

// One box index beyond the signed range fails the whole state; no partial list is returned.
SuperSourceState toSuperSourceState(const ATEMBridgeSuperSourceInfo& info)
{
    SuperSourceState result;
    result.index = signedFromBridge(info.index);
    result.inputId = info.inputId;
    result.fillInputId = info.fillInputId;
    result.cutInputId = info.cutInputId;
    result.artIsForeground = info.artIsForeground;
    result.artPreMultiplied = info.artPreMultiplied;
    result.boxes.reserve(info.boxes.size());
    for (const ATEMBridgeSuperSourceBox& box : info.boxes)
        result.boxes.push_back(toSuperSourceBox(box));
    return result;
}

// Used by fetchMultiviewLayout and multiviewIndexToBridge alike, so an unknown and a negative
// index read the same; index 0 is named as multiview 1.
Message missingMultiviewText(std::int64_t multiviewIndex)
{
    return Message(QStringLiteral("Dieser Switcher hat kein Multiview %@."), {countedFromOne(multiviewIndex)});
}

// Checks the 32-bit range only, not whether the slot exists; 4294967296 is refused and named as
// macro 4294967297.
std::uint32_t macroIndexToBridge(std::int64_t macroIndex)
{
    return unsigned32(macroIndex,
                      Message(QStringLiteral("Das Makro %@ gibt es an diesem Mischer nicht."), {countedFromOne(macroIndex)}));
}

// Catches negative indices only; a multiview the switcher lacks is not noticed here, while
// fetchMultiviewLayout does look it up.
std::uint64_t multiviewIndexToBridge(std::int64_t multiviewIndex)
{
    return nonNegative(multiviewIndex, missingMultiviewText(multiviewIndex));
}

// The result is 64 bits wide but holds at most 4294967295. Without the narrower check, 4294967296
// cut to 32 bits would address window 0.
std::uint64_t windowIndexToBridge(std::int64_t windowIndex)
{
    // The switcher numbers windows with 32 bits; a larger index would address another window.
    return unsigned32(windowIndex,
                      Message(QStringLiteral("Dieses Multiview hat kein Fenster %@."), {countedFromOne(windowIndex)}));
}

std::uint64_t superSourceIndexToBridge(std::int64_t superSourceIndex)
{
    return nonNegative(superSourceIndex, Message(QStringLiteral("Diesen SuperSource gibt es an diesem Mischer nicht.")));
}

std::uint64_t mediaPlayerToBridge(std::int64_t mediaPlayer)
{
    return nonNegative(mediaPlayer, Message(QStringLiteral("Diesen Media Player gibt es an diesem Mischer nicht.")));
}

std::uint32_t stillIndexToBridge(std::int64_t stillIndex)
{
    return unsigned32(stillIndex, Message(QStringLiteral("Den Bildspeicher %@ gibt es im Media Pool nicht."),
                                      {countedFromOne(stillIndex)}));
}

// A rate of 0 is accepted. The text shows the number as given, without countedFromOne, because it
// is an amount and not an index.
std::uint32_t bitrateToBridge(std::int64_t bitsPerSecond)
{
    return unsigned32(bitsPerSecond,
                      Message(QStringLiteral("Die Bitrate %@ Bit/s liegt außerhalb von 0 bis 4294967295 Bit/s."), {QString::number(bitsPerSecond)}));
}

std::uint32_t pauseFramesToBridge(std::int64_t pauseFrames)
{
    // Must come before unsigned32, which would refuse negative counts: -3 gives 0, while
    // 5000000000 throws.
    if (pauseFrames <= 0)
        return 0;
    return unsigned32(pauseFrames, Message(QStringLiteral("Eine Pause von %@ Bildern ist zu lang."), {QString::number(pauseFrames)}));
}

// The source is passed separately because the caller resolves it; the box itself contributes its
// index, switch, size, position and crop.
ATEMBridgeSuperSourceBoxSpec toBoxSpec(const SuperSourceBox& box, std::optional<std::int64_t> inputId)
{
    ATEMBridgeSuperSourceBoxSpec spec;
    spec.index = boxIndexToBridge(box.index);
    spec.enabled = box.isEnabled;
    spec.inputId = inputId; // absent: the box keeps its source
    spec.size = box.size;
    spec.positionX = box.x;
    spec.positionY = box.y;
    spec.cropped = box.isCropped;
    spec.cropLeft = box.cropLeft;
    spec.cropRight = box.cropRight;
    spec.cropTop = box.cropTop;
    spec.cropBottom = box.cropBottom;
    return spec;
}

// Here the source comes from the change itself, so no separate argument is needed; the index is
// checked as in the other overload.
ATEMBridgeSuperSourceBoxSpec toBoxSpec(const SuperSourceRecordingStep::BoxChange& change)
{
    ATEMBridgeSuperSourceBoxSpec spec;
    spec.index = boxIndexToBridge(change.index);
    spec.enabled = change.isEnabled;
    spec.inputId = change.inputId;
    spec.size = change.size;
    spec.positionX = change.x;
    spec.positionY = change.y;
    spec.cropped = change.isCropped;
    spec.cropLeft = change.cropLeft;
    spec.cropRight = change.cropRight;
    spec.cropTop = change.cropTop;
    spec.cropBottom = change.cropBottom;
    return spec;
}

// The boxes keep the order of the changes. A refused box index or pause throws, so a step is
// converted completely or not at all.
ATEMBridgeSuperSourceStep toBridgeStep(const SuperSourceRecordingStep& step)
{
    ATEMBridgeSuperSourceStep result;
    result.boxes.reserve(step.changes.size());
    for (const auto& change : step.changes)
        result.boxes.push_back(toBoxSpec(change));
    result.fillInputId = step.fillInputId;
    result.pauseFrames = pauseFramesToBridge(step.pauseFrames);
    return result;
}

} // namespace velvorn
