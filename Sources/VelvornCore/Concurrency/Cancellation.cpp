/*
 * Sleeps in short slices, checking the token before the clock, so a stop wins even when the time
 * is up.
 */
#include "Concurrency/Cancellation.h"

#include <QCoroTimer>

#include <algorithm>

namespace velvorn {

QCoro::Task<bool> sleepFor(std::chrono::milliseconds duration, StopToken token,
                           std::chrono::milliseconds step)
{
    const auto deadline = std::chrono::steady_clock::now() + duration;
    for (;;) {
        if (token.stop_requested())
            co_return false;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            co_return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        // The 1 ms floor keeps a remainder rounded down to 0 from looping without a real wait.
        co_await QCoro::sleepFor(std::max(std::min(left, step), std::chrono::milliseconds(1)));
    }
}

} // namespace velvorn
