/*
 * Builds the starting layout of one simulated multiview from an index and a list of source ids.
 * The list alone decides how many windows there are, and an empty one gives a layout without
 * windows.
 */
#include "Simulator/SimulierterMultiview.h"

namespace velvorn {

MultiviewLayout simulierterMultiview(std::int64_t multiviewIndex, const std::vector<std::int64_t>& fensterQuellen)
{
    MultiviewLayout layout{
        .multiviewIndex = multiviewIndex,
        .windows = {},
        .style = MultiviewLayoutStyle::programTop,
        .canChangeStyle = true,
        .supportsQuadrantStyle = true,
        .supportsAudioMeters = true,
        .canToggleSafeArea = true,
        .canChangeOverlayProperties = true,
        .supportsProgramPreviewSwap = false,
        .programPreviewSwapped = false,
        .canAdjustAudioMeterOpacity = false,
        .audioMeterOpacity = 1.0,
        .supportedSafeAreaTypes = {MultiviewSafeAreaType::aspect16x9, MultiviewSafeAreaType::aspect9x16},
        .borderColor = {.red = 1.0, .green = 1.0, .blue = 1.0, .alpha = 1.0},
    };
    // The position in the list becomes the window index, so the order of the sources matters. For
    // the sources {10010, 10011, 1}, windows 0 and 1 are marked as program or preview and window 2
    // shows source 1 as an ordinary window.
    for (std::size_t k = 0; k < fensterQuellen.size(); ++k) {
        layout.windows.push_back({
            .index = std::int64_t(k),
            .assignedInputId = fensterQuellen[k],
            .showsSafeArea = false,
            .showsAudioMeter = false,
            .labelVisible = true,
            .borderVisible = false,
            .safeAreaType = MultiviewSafeAreaType::aspect16x9,
            .supportsAudioMeter = true,
            .supportsSafeArea = true,
            .supportsLabel = true,
            .isProgramOrPreview = k < 2,
        });
    }
    return layout;
}

} // namespace velvorn
