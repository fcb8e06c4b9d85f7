#pragma once

#include "Models/MultiviewLayout.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace velvorn {

// One cell of the multiview picture, in units of a grid of four columns.
struct MultiviewCell {
    int row = 0;
    int column = 0;
    int span = 1; // 2 for a large window that fills a whole quarter
    std::optional<MultiviewWindow> window; // none: the cell stays empty
    bool isLarge = false;

    friend bool operator==(const MultiviewCell&, const MultiviewCell&) = default;
};

// Where the windows of one multiview go.
struct MultiviewPlacement {
    // True for the quarter arrangement of a 16-window multiview, false for the plain grid.
    bool quarters = false;
    int rows = 0;
    int columns = 4;
    std::vector<MultiviewCell> cells;
};

// The four window numbers of a quarter of a 16-window multiview: its top row left and
// right, then its bottom row left and right.
std::array<std::int64_t, 4> quarterIndices(bool topRow, bool leftColumn);

// Exactly 16 windows: four quarters, each one large window (its first index) or four small
// ones as the style's bit for that quarter says; a number missing from the windows leaves
// its cell empty. Any other count: every window in list order, four to a row.
MultiviewPlacement placeMultiviewWindows(const MultiviewLayout& layout);

// The cells that hold a window, in the picture's reading order: row by row, left to right
// (a large window by its top left corner).
std::vector<MultiviewCell> windowsInReadingOrder(const MultiviewPlacement& placement);

// How many columns of cards at least `minimumWidth` wide fit side by side into `width`
// with `gap` between them: at most the picture's four, at least one.
int compactColumns(int width, int gap, int minimumWidth);

} // namespace velvorn
