#pragma once

#include "MediaPool/MediaPoolSlot.h"

#include <cstdint>
#include <vector>

namespace velvorn {

// A switcher's media pool: the pixel size of a still and its still slots.
struct MediaPoolInfo {
    std::int64_t frameWidth = 0;
    std::int64_t frameHeight = 0;
    // The still slots in the switcher's order, index 0 first; may be empty. Not called
    // "slots": that word is a Qt keyword macro.
    std::vector<MediaPoolSlot> stillSlots;

    friend bool operator==(const MediaPoolInfo&, const MediaPoolInfo&) = default;
};

} // namespace velvorn
