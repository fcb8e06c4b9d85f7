#pragma once

#include <chrono>
#include <functional>

namespace velvorn::bench {

// Runs the event loop for `duration`, idle while nothing happens.
void spinFor(std::chrono::milliseconds duration);

// Runs the event loop until `condition` holds, looking every few milliseconds; false when
// `limit` passed first.
bool spinUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit);

} // namespace velvorn::bench
