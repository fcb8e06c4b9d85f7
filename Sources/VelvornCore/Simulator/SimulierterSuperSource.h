#pragma once

#include "SuperSource/SuperSourceModels.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace velvorn {

// A SuperSource as the simulated switchers start it: no art sources, art behind the boxes
// and pre-multiplied, and four enabled boxes of size 0.5, one per quarter of the frame
// (top left, top right, bottom left, bottom right), uncropped. Box j shows the source
// named `boxQuellen[j]`, or none where the list is shorter.
SuperSourceState simulierterSuperSource(std::int64_t index, std::int64_t inputId, const std::vector<QString>& boxQuellen);

} // namespace velvorn
