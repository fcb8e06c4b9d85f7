#pragma once

#include <QCoroTask>

#include <cstdint>

namespace velvorn {

// The artificial delay of the demonstration clients, in whole nanoseconds: the seconds
// truncated towards zero. Values outside the documented range are held instead of being
// converted with undefined behaviour: no delay for NaN or anything up to 0, the longest
// delay a duration can hold above it.
std::uint64_t simulatedLatencyNanoseconds(double seconds);

// Waits that long on the event loop, rounded up to whole milliseconds; at once for 0.
// Nothing cancels the wait itself: an owner that may go away awaits it through its
// lifetime guard.
QCoro::Task<> simulatedDelay(std::uint64_t nanoseconds);

} // namespace velvorn
