/*
 * Works out a still's byte count from its size and checks the pixel data against it.
 */
#include "MediaPool/StillImage.h"

namespace velvorn {

std::int64_t StillImage::expectedByteCount() const
{
    std::int64_t pixels = 0;
    std::int64_t bytes = 0;
    // Evaluated left to right, so bytes is computed only from a product that fit: 1920 × 1080
    // gives 2073600 pixels, then 8294400 bytes.
    if (width < 0 || height < 0 || __builtin_mul_overflow(width, height, &pixels)
        || __builtin_mul_overflow(pixels, std::int64_t(4), &bytes))
        return -1;
    return bytes;
}

bool StillImage::isWellFormed() const
{
    const std::int64_t expected = expectedByteCount();
    return expected >= 0 && std::int64_t(argb.size()) == expected;
}

} // namespace velvorn
