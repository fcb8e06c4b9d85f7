#pragma once

#include <QByteArray>

#include <cstdint>

namespace velvorn {

// A picture as raw pixels for a still slot: 4 bytes per pixel (alpha, red, green, blue),
// rows from top to bottom without padding. Whether colours are premultiplied is up to
// whoever builds it; the bytes reach the switcher as they are.
struct StillImage {
    std::int64_t width = 0;
    std::int64_t height = 0;
    QByteArray argb; // implicitly shared; a change to one copy never shows in another

    // The largest frame of any switcher (8K). Nothing larger is ever drawn as a still.
    static constexpr std::int64_t largestWidth = 7680;
    static constexpr std::int64_t largestHeight = 4320;

    // width × height × 4, or -1 when the size is negative or the product does not fit,
    // so that no byte string matches it.
    std::int64_t expectedByteCount() const;
    // The byte string holds exactly expectedByteCount() bytes.
    bool isWellFormed() const;

    friend bool operator==(const StillImage&, const StillImage&) = default;
};

} // namespace velvorn
