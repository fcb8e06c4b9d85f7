/*
 * Builds the starting state of a simulated SuperSource: a fixed table of four box centres is
 * walked once, and the caller's source names are matched to the boxes by position.
 */
#include "Simulator/SimulierterSuperSource.h"

namespace velvorn {

SuperSourceState simulierterSuperSource(std::int64_t index, std::int64_t inputId, const std::vector<QString>& boxQuellen)
{
    // Centres in the 32 × 18 frame around 0, y upwards.
    struct Ort {
        double x;
        double y;
    };
    // A box of size 0.5 measures 16 × 9, so centres at ±8 and ±4.5 tile the frame without gap or
    // overlap: box 0 covers x from -16 to 0 and y from 0 to 9.
    static constexpr Ort orte[] = {{-8.0, 4.5}, {8.0, 4.5}, {-8.0, -4.5}, {8.0, -4.5}};
    SuperSourceState state{.index = index,
                           .inputId = inputId,
                           .fillInputId = 0,
                           .cutInputId = 0,
                           .artIsForeground = false,
                           .artPreMultiplied = true,
                           .boxes = {}};
    // The table sets the number of boxes: two names leave boxes 2 and 3 without a source, and a
    // fifth name is ignored.
    for (std::size_t j = 0; j < std::size(orte); ++j) {
        state.boxes.push_back({
            .index = std::int64_t(j),
            .isEnabled = true,
            .sourceName = j < boxQuellen.size() ? std::optional<QString>(boxQuellen[j]) : std::nullopt,
            .size = 0.5,
            .x = orte[j].x,
            .y = orte[j].y,
            .isCropped = false,
            .cropLeft = 0,
            .cropRight = 0,
            .cropTop = 0,
            .cropBottom = 0,
        });
    }
    return state;
}

} // namespace velvorn
