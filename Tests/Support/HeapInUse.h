#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <limits>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator counts what is held (its header is not installed with GCC 12).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace velvorn::test {

// The bytes the program holds on the heap now (the sanitizer's allocator replaces malloc).
inline std::size_t heapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// What each of `steps` calls of `step` keeps on the heap. What stays of every step shows in
// every run of steps; a busy machine's passing growth (queued work of simulators, say) does
// not. So the smallest of up to three runs counts, and a run below `limit` ends the search.
// A fatal failure in a step ends it too.
template <typename Step>
double heapKeptPerStep(int steps, double limit, Step step)
{
    double perStep = std::numeric_limits<double>::infinity();
    for (int run = 0; run < 3 && perStep >= limit; ++run) {
        const std::size_t before = heapInUse();
        for (int i = 0; i < steps; ++i) {
            step();
            if (testing::Test::HasFatalFailure())
                return perStep;
        }
        const std::size_t after = heapInUse();
        const double grown = (double(after) - double(before)) / steps;
        std::printf("heap in use: %zu -> %zu bytes, %.0f bytes per step\n", before, after, grown);
        perStep = std::min(perStep, grown);
    }
    return perStep;
}

} // namespace velvorn::test
