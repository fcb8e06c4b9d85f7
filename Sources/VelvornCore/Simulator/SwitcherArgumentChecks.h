#pragma once

#include "MediaPool/StillImage.h"
#include "Models/MultiviewBorderColor.h"
#include "SuperSource/SuperSourceModels.h"

#include <vector>

namespace velvorn {

// Argument checks the simulated switchers share. Each throws SwitcherClientError
// operationFailed with a German text and changes nothing.
namespace SwitcherArgumentChecks {

// NaN and ±inf are refused: a clamp lets NaN through, and a state holding one could no
// longer be stored, so every later change would be lost.
void requireFinite(double value);
void requireFinite(const MultiviewBorderColor& color);
void requireFinite(const std::vector<SuperSourceBox>& boxes);

// The picture holds exactly width × height × 4 bytes. Negative sides, or a product that
// does not fit 64 bits, are refused as invalid sizes.
void requireStillByteCount(const StillImage& image);

} // namespace SwitcherArgumentChecks

} // namespace velvorn
