/*
 * Turns a delay in seconds into clamped nanoseconds and waits such a delay on the event loop.
 */
#include "Concurrency/SimulatedLatency.h"

#include "Concurrency/Cancellation.h"

#include <chrono>
#include <limits>

namespace velvorn {

std::uint64_t simulatedLatencyNanoseconds(double seconds)
{
    const double nanoseconds = seconds * 1'000'000'000.0;
    if (!(nanoseconds > 0))
        return 0;
    // As a double this literal rounds up to 2^63, so the >= also stops the first value an int64
    // cannot hold.
    constexpr double longest = 9223372036854775807.0;
    return nanoseconds >= longest ? std::uint64_t(std::numeric_limits<std::int64_t>::max())
                                  : std::uint64_t(nanoseconds);
}

QCoro::Task<> simulatedDelay(std::uint64_t nanoseconds)
{
    if (nanoseconds == 0)
        co_return;
    co_await sleepFor(std::chrono::ceil<std::chrono::milliseconds>(std::chrono::nanoseconds(nanoseconds)), StopToken{});
}

} // namespace velvorn
