/*
 * Turns the window list of a multiview into grid cells. Sixteen windows are handled quarter by
 * quarter, with the style deciding between one large cell and four small ones; other counts fill
 * rows of four. The cells come out in filling order, which windowsInReadingOrder sorts for a
 * layout that does not follow the picture.
 */
#include "ATEM/Multiview/MultiviewPlacement.h"

#include <algorithm>
#include <utility>

namespace velvorn {

namespace {

constexpr std::size_t quarterArrangementCount = 16;

std::optional<MultiviewWindow> windowNumbered(const MultiviewLayout& layout, std::int64_t index)
{
    const auto found = std::find_if(layout.windows.begin(), layout.windows.end(),
                                    [&](const MultiviewWindow& window) { return window.index == index; });
    if (found == layout.windows.end())
        return std::nullopt;
    return *found;
}

void placeQuarter(const MultiviewLayout& layout, bool topRow, bool leftColumn, std::vector<MultiviewCell>& cells)
{
    const auto indices = quarterIndices(topRow, leftColumn);
    const int firstRow = topRow ? 0 : 2;
    const int firstColumn = leftColumn ? 0 : 2;
    // A large quarter uses only its first number: at the bottom right that is window 10, and 11,
    // 14 and 15 get no cell.
    if (!layout.style.isSmall(topRow, leftColumn)) {
        cells.push_back({firstRow, firstColumn, 2, windowNumbered(layout, indices[0]), true});
        return;
    }
    // i / 2 is the row and i % 2 the column within the quarter, the same order in which
    // quarterIndices lists the numbers.
    for (int i = 0; i < 4; ++i)
        cells.push_back({firstRow + i / 2, firstColumn + i % 2, 1, windowNumbered(layout, indices[std::size_t(i)]), false});
}

} // namespace

std::array<std::int64_t, 4> quarterIndices(bool topRow, bool leftColumn)
{
    const std::int64_t row = topRow ? 0 : 2;
    const std::int64_t column = leftColumn ? 0 : 2;
    // Four numbers make a row, so the bottom left quarter (row 2, column 0) gives 8, 9, 12 and 13.
    return {row * 4 + column, row * 4 + column + 1, (row + 1) * 4 + column, (row + 1) * 4 + column + 1};
}

MultiviewPlacement placeMultiviewWindows(const MultiviewLayout& layout)
{
    MultiviewPlacement placement;
    if (layout.windows.size() == quarterArrangementCount) {
        placement.quarters = true;
        placement.rows = 4;
        for (const bool topRow : {true, false}) {
            for (const bool leftColumn : {true, false})
                placeQuarter(layout, topRow, leftColumn, placement.cells);
        }
        return placement;
    }
    const int count = int(layout.windows.size());
    // Rounds up, so 10 windows take 3 rows and none take 0.
    placement.rows = (count + placement.columns - 1) / placement.columns;
    for (int i = 0; i < count; ++i)
        placement.cells.push_back({i / placement.columns, i % placement.columns, 1, layout.windows[std::size_t(i)], false});
    return placement;
}

std::vector<MultiviewCell> windowsInReadingOrder(const MultiviewPlacement& placement)
{
    std::vector<MultiviewCell> cells;
    for (const MultiviewCell& cell : placement.cells) {
        if (cell.window)
            cells.push_back(cell);
    }
    // Needed because quarters are filled one after the other: cell (1, 0) of the top left quarter
    // is stored before cell (0, 2) of the top right one.
    std::stable_sort(cells.begin(), cells.end(), [](const MultiviewCell& a, const MultiviewCell& b) {
        return std::pair {a.row, a.column} < std::pair {b.row, b.column};
    });
    return cells;
}

int compactColumns(int width, int gap, int minimumWidth)
{
    // n cards need n widths and n - 1 gaps, hence the extra gap on both sides: 500 wide with gap 8
    // and minimum 120 gives 508 / 128 = 3.
    const int fitting = (width + gap) / std::max(1, minimumWidth + gap);
    return std::clamp(fitting, 1, 4);
}

} // namespace velvorn
