/*
 * Checks how a list of multiview windows and a layout style become cells on a grid. The table
 * cases build a layout from bare indices, place it and flatten the cells into comparable tuples,
 * so both position and order of the cells count. The remaining tests pin the limits around sixteen
 * windows, the index pattern of a quarter, the column count for a given width and the reading
 * order. The last two build their input by hand instead of using the table's helpers.
 */
#include "ATEM/Multiview/MultiviewPlacement.h"
#include "MultiviewTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velvorn::test {
namespace {

// A cell as (row, column, span, window index or -1 for empty, large).
struct Spot {
    int row;
    int column;
    int span;
    std::int64_t window;
    bool isLarge;
    friend bool operator==(const Spot&, const Spot&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Spot.
// Without it a failed comparison would print the cells as raw bytes.
void PrintTo(const Spot& spot, std::ostream* out)
{
    *out << "(" << spot.row << "," << spot.column << " span " << spot.span << " window " << spot.window
         << (spot.isLarge ? " large" : "") << ")";
}

std::vector<Spot> spots(const MultiviewPlacement& placement)
{
    // Keeps the order of the placement, so the right cells in the wrong order still fail the
    // comparison.
    std::vector<Spot> result;
    for (const auto& cell : placement.cells)
        result.push_back({cell.row, cell.column, cell.span, cell.window ? cell.window->index : -1, cell.isLarge});
    return result;
}

MultiviewLayout windowsNumbered(const std::vector<std::int64_t>& indices, std::uint32_t style)
{
    MultiviewLayout layout;
    for (const auto index : indices)
        layout.windows.push_back(plainWindow(index));
    layout.style = MultiviewLayoutStyle(style);
    return layout;
}

// Both ends are included: numbers(0, 15) gives sixteen values, and a start above the end gives
// none.
std::vector<std::int64_t> numbers(std::int64_t from, std::int64_t to)
{
    std::vector<std::int64_t> result;
    for (auto i = from; i <= to; ++i)
        result.push_back(i);
    return result;
}

struct PlacementCase {
    // Becomes part of the GoogleTest name, so it must be unique and made of letters, digits or
    // underscores.
    std::string name;
    std::vector<std::int64_t> indices;
    // In the quarter cases each set bit splits one quarter into four small cells: 1 top left, 2
    // top right, 4 bottom left, 8 bottom right. So 5 = 1 + 4 splits the left half and leaves the
    // right half large.
    std::uint32_t style;
    bool quarters;
    int rows;
    // Listed quarter by quarter (top left, top right, bottom left, bottom right) and row by row
    // inside a split quarter. A large cell carries the first index of its quarter, so with style 0
    // just 0, 2, 8 and 10 appear.
    std::vector<Spot> expected;
};

class PlacementTable : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTable, PutsEveryWindowWhereTheMultiviewShowsIt)
{
    const auto& c = GetParam();
    const auto placement = placeMultiviewWindows(windowsNumbered(c.indices, c.style));
    EXPECT_EQ(placement.quarters, c.quarters);
    EXPECT_EQ(placement.rows, c.rows);
    // Stays 4 even for an empty list, where the rows drop to 0.
    EXPECT_EQ(placement.columns, 4);
    EXPECT_EQ(spots(placement), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Multiview, PlacementTable,
    ::testing::Values(
        PlacementCase{"Style0FourLarge", numbers(0, 15), 0, true, 4,
                      {{0, 0, 2, 0, true}, {0, 2, 2, 2, true}, {2, 0, 2, 8, true}, {2, 2, 2, 10, true}}},
        PlacementCase{"Style12LargeOnTop", numbers(0, 15), 12, true, 4,
                      {{0, 0, 2, 0, true},
                       {0, 2, 2, 2, true},
                       {2, 0, 1, 8, false},
                       {2, 1, 1, 9, false},
                       {3, 0, 1, 12, false},
                       {3, 1, 1, 13, false},
                       {2, 2, 1, 10, false},
                       {2, 3, 1, 11, false},
                       {3, 2, 1, 14, false},
                       {3, 3, 1, 15, false}}},
        PlacementCase{"Style5LargeRight", numbers(0, 15), 5, true, 4,
                      {{0, 0, 1, 0, false},
                       {0, 1, 1, 1, false},
                       {1, 0, 1, 4, false},
                       {1, 1, 1, 5, false},
                       {0, 2, 2, 2, true},
                       {2, 0, 1, 8, false},
                       {2, 1, 1, 9, false},
                       {3, 0, 1, 12, false},
                       {3, 1, 1, 13, false},
                       {2, 2, 2, 10, true}}},
        // Sixteen windows, but 5 is missing and 16 has no place: an empty cell, 16 unseen.
        PlacementCase{"Style15WithWindow5Missing",
                      [] {
                          // The inclusive range gives seventeen windows; taking one out brings the
                          // count to the sixteen that select the quarters.
                          auto list = numbers(0, 16);
                          list.erase(list.begin() + 5);
                          return list;
                      }(),
                      15, true, 4,
                      {{0, 0, 1, 0, false},  {0, 1, 1, 1, false},  {1, 0, 1, 4, false},  {1, 1, 1, -1, false},
                       {0, 2, 1, 2, false},  {0, 3, 1, 3, false},  {1, 2, 1, 6, false},  {1, 3, 1, 7, false},
                       {2, 0, 1, 8, false},  {2, 1, 1, 9, false},  {3, 0, 1, 12, false}, {3, 1, 1, 13, false},
                       {2, 2, 1, 10, false}, {2, 3, 1, 11, false}, {3, 2, 1, 14, false}, {3, 3, 1, 15, false}}},
        // A large quarter whose first window is missing stays empty.
        PlacementCase{"LargeQuarterWithoutItsWindow",
                      numbers(1, 16), 14, true, 4,
                      {{0, 0, 2, -1, true},
                       {0, 2, 1, 2, false},
                       {0, 3, 1, 3, false},
                       {1, 2, 1, 6, false},
                       {1, 3, 1, 7, false},
                       {2, 0, 1, 8, false},
                       {2, 1, 1, 9, false},
                       {3, 0, 1, 12, false},
                       {3, 1, 1, 13, false},
                       {2, 2, 1, 10, false},
                       {2, 3, 1, 11, false},
                       {3, 2, 1, 14, false},
                       {3, 3, 1, 15, false}}},
        // Any other count: the grid in list order, whatever the style.
        PlacementCase{"TenWindowsRowsOfFourFourTwo", {9, 1, 2, 3, 4, 5, 6, 7, 8, 0}, 0, false, 3,
                      {{0, 0, 1, 9, false}, {0, 1, 1, 1, false}, {0, 2, 1, 2, false}, {0, 3, 1, 3, false},
                       {1, 0, 1, 4, false}, {1, 1, 1, 5, false}, {1, 2, 1, 6, false}, {1, 3, 1, 7, false},
                       {2, 0, 1, 8, false}, {2, 1, 1, 0, false}}},
        PlacementCase{"NoWindows", {}, 15, false, 0, {}}),
    [](const auto& info) { return info.param.name; });

TEST(Placement, FifteenAndSeventeenWindowsUseTheGrid)
{
    for (const int count : {15, 17}) {
        const auto placement = placeMultiviewWindows(windowsNumbered(numbers(0, count - 1), 0));
        EXPECT_FALSE(placement.quarters) << count;
        EXPECT_EQ(placement.cells.size(), std::size_t(count));
        // Integer division gives the row of the last window: 14 / 4 = 3 for fifteen windows, 16 /
        // 4 = 4 for seventeen, which need a fifth row.
        EXPECT_EQ(placement.cells.back().row, (count - 1) / 4);
    }
}

TEST(Placement, QuarterIndicesFollowTheRowsOfTheQuarter)
{
    // The arguments choose top and left. Indices count along rows of four, so a quarter's second
    // row starts 4 higher than its first.
    EXPECT_EQ(quarterIndices(true, true), (std::array<std::int64_t, 4>{0, 1, 4, 5}));
    EXPECT_EQ(quarterIndices(true, false), (std::array<std::int64_t, 4>{2, 3, 6, 7}));
    EXPECT_EQ(quarterIndices(false, true), (std::array<std::int64_t, 4>{8, 9, 12, 13}));
    EXPECT_EQ(quarterIndices(false, false), (std::array<std::int64_t, 4>{10, 11, 14, 15}));
}

} // namespace
} // namespace velvorn::test

namespace velvorn {
namespace {

TEST(Placement, CompactColumnsFitTheWidthBetweenOneAndFour)
{
    struct Case {
        int width;
        int expected;
    };
    // Two columns of 120 with a gap of 6 need 246, so 245 falls back to one; three need 3 * 120 +
    // 2 * 6 = 372. Width 2000 would hold fifteen but is capped at four, and width 0 still gives
    // one.
    for (const Case c : {Case {100, 1}, Case {246, 2}, Case {245, 1}, Case {372, 3}, Case {700, 4}, Case {2000, 4},
                         Case {0, 1}}) {
        EXPECT_EQ(compactColumns(c.width, 6, 120), c.expected) << c.width;
    }
}

TEST(Placement, ReadingOrderGoesRowByRowAndSkipsEmptyCells)
{
    MultiviewPlacement placement;
    const auto window = [](std::int64_t index) {
        MultiviewWindow w;
        w.index = index;
        return std::optional<MultiviewWindow> {w};
    };
    // Shuffled on purpose, with window 9 of the third row listed second. The loop below reads the
    // window of a cell unchecked, which relies on the empty cell at (2, 0) being left out.
    placement.cells = {{0, 0, 2, window(0), true}, {2, 1, 1, window(9), false}, {0, 2, 1, window(2), false},
                       {2, 0, 1, std::nullopt, false}, {1, 2, 1, window(6), false}, {0, 3, 1, window(3), false}};
    std::vector<std::int64_t> order;
    for (const MultiviewCell& cell : windowsInReadingOrder(placement))
        order.push_back(cell.window->index);
    EXPECT_EQ(order, (std::vector<std::int64_t> {0, 2, 3, 6, 9}));
}

} // namespace
} // namespace velvorn
