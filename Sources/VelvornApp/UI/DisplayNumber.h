#pragma once

#include <QString>

#include <cstdint>

namespace velvorn {

// The number a page shows for a 0-based port or button: `index` + 1 in decimal. Safe for
// every index a device can report, the largest one included.
QString displayNumber(std::int64_t index);

} // namespace velvorn
