#pragma once

#include <QString>

#include <cstdint>

namespace velvorn {

// The number a user reads for a 0-based index: index + 1 in decimal, without grouping.
// The largest index still gets its successor instead of overflowing.
QString oneBasedNumber(std::int64_t index);

} // namespace velvorn
