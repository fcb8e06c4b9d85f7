#pragma once

#include "ATEMBridgeValues.h"
#include "MediaPool/MediaPoolInfo.h"
#include "Models/MacroDescriptor.h"
#include "Models/MacroPlaybackState.h"
#include "Models/MediaTransportState.h"
#include "Models/MultiviewLayout.h"
#include "Models/RecordingSettings.h"
#include "Models/RecordingStatus.h"
#include "Models/StreamingSettings.h"
#include "Models/StreamingStatus.h"
#include "Models/SwitcherAuxOutput.h"
#include "Models/SwitcherInput.h"
#include "Models/TallyState.h"
#include "SuperSource/SuperSourceModels.h"
#include "Switcher/SwitcherClientError.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace velvorn {

// The conversions between the bridge's values and the switcher model, in both
// directions. Numbers the other side cannot represent are refused with
// SwitcherClientError::operationFailed rather than wrapped or cut off.

// ---- From the bridge.

// Every list keeps the bridge's order; no list counts as an empty one.
template <typename From, typename Convert>
auto convertedList(const std::optional<std::vector<From>>& list, Convert convert)
{
    std::vector<decltype(convert(std::declval<const From&>()))> result;
    if (list) {
        result.reserve(list->size());
        for (const From& item : *list)
            result.push_back(convert(item));
    }
    return result;
}

// The one value object a read must bring; without it the read fails with `missing`.
template <typename T>
T requiredValue(std::optional<T> value, const QString& missing)
{
    if (!value)
        throw SwitcherClientError::operationFailed(missing);
    return std::move(*value);
}

// An unsigned number of the bridge as a signed one; above the signed range it is refused.
std::int64_t signedFromBridge(std::uint64_t value);

SwitcherInput toSwitcherInput(const ATEMBridgeInput& input);
TallyState toTallyState(const ATEMBridgeInput& input);
SwitcherAuxOutput toSwitcherAuxOutput(const ATEMBridgeAuxOutput& aux);
MacroDescriptor toMacroDescriptor(const ATEMBridgeMacro& macro);
MacroPlaybackState toMacroPlaybackState(const ATEMBridgeMacroRunStatus& status);

MultiviewWindow toMultiviewWindow(const ATEMBridgeMultiviewWindow& window);
MultiviewLayout toMultiviewLayout(std::int64_t multiviewIndex, const ATEMBridgeMultiviewInfo& info,
                                  std::vector<MultiviewWindow> windows);

// An error code other than "none" wins over every state; texts compare exactly.
MediaTransportState streamingMediaState(const QString& state, const QString& errorCode);
MediaTransportState recordingMediaState(const QString& state, const QString& errorCode);

StreamingSettings toStreamingSettings(const ATEMBridgeStreamSettings& settings);
StreamingStatus toStreamingStatus(const ATEMBridgeStreamStatus& status);
RecordingSettings toRecordingSettings(const std::optional<QString>& filename);
RecordingStatus toRecordingStatus(const ATEMBridgeRecordStatus& status);

MediaPoolInfo toMediaPoolInfo(const ATEMBridgeMediaPoolInfo& pool);
// Boxes carry no source name: the switcher reports sources by number only.
SuperSourceState toSuperSourceState(const ATEMBridgeSuperSourceInfo& info);

// ---- To the bridge. Each refuses, with its own text, a value the bridge cannot take.

// Macro slots are numbered with 32 bits.
std::uint32_t macroIndexToBridge(std::int64_t macroIndex);
std::uint64_t multiviewIndexToBridge(std::int64_t multiviewIndex);
std::uint64_t windowIndexToBridge(std::int64_t windowIndex);
std::uint64_t superSourceIndexToBridge(std::int64_t superSourceIndex);
std::uint64_t mediaPlayerToBridge(std::int64_t mediaPlayer);
std::uint32_t stillIndexToBridge(std::int64_t stillIndex);
std::uint32_t bitrateToBridge(std::int64_t bitsPerSecond);
// Negative counts record no pause.
std::uint32_t pauseFramesToBridge(std::int64_t pauseFrames);

// "Dieser Switcher hat kein Multiview <index + 1>."
Message missingMultiviewText(std::int64_t multiviewIndex);

// Every field of the box, and the source only when one was resolved.
ATEMBridgeSuperSourceBoxSpec toBoxSpec(const SuperSourceBox& box, std::optional<std::int64_t> inputId);
// Exactly the fields the change gives.
ATEMBridgeSuperSourceBoxSpec toBoxSpec(const SuperSourceRecordingStep::BoxChange& change);
ATEMBridgeSuperSourceStep toBridgeStep(const SuperSourceRecordingStep& step);

} // namespace velvorn
