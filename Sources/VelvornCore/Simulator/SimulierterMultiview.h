#pragma once

#include "Models/MultiviewLayout.h"

#include <cstdint>
#include <vector>

namespace velvorn {

// A multiview as the simulated switchers offer it: program on top, every overlay and
// style can be changed, no program/preview swap and no opacity control, 16:9 and 9:16
// safe-area markers, an opaque white border. One window per element of `fensterQuellen`
// (its shown source); windows 0 and 1 are program and preview. Every window shows its
// label and nothing else, with the 16:9 marker chosen.
MultiviewLayout simulierterMultiview(std::int64_t multiviewIndex, const std::vector<std::int64_t>& fensterQuellen);

} // namespace velvorn
