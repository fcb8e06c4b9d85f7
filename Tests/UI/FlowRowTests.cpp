#include "UI/FlowRow.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace velvorn;

namespace {

std::vector<std::vector<int>> rowIndices(const std::vector<FlowRow::Zeile>& zeilen)
{
    std::vector<std::vector<int>> result;
    for (const auto& zeile : zeilen)
        result.push_back(zeile.indizes);
    return result;
}

// A widget with a fixed ideal size, as the layout sees its items.
class Block final : public QWidget {
public:
    Block(QSize size, QWidget* parent)
        : QWidget(parent)
        , m_size(size)
    {
    }
    QSize sizeHint() const override { return m_size; }

private:
    QSize m_size;
};

} // namespace

TEST(FlowRowBreaking, AnExactFitStaysOnTheRow)
{
    const std::vector<QSize> three(3, QSize(50, 20));

    const auto oneRow = FlowRow::aufteilen(three, 170, 10);
    EXPECT_EQ(rowIndices(oneRow), (std::vector<std::vector<int>> {{0, 1, 2}}));
    EXPECT_EQ(oneRow[0].breite, 170);
    EXPECT_EQ(FlowRow::sizeThatFits(three, 170, 10, 4), QSize(170, 20));

    const auto twoRows = FlowRow::aufteilen(three, 169, 10);
    EXPECT_EQ(rowIndices(twoRows), (std::vector<std::vector<int>> {{0, 1}, {2}}));
    EXPECT_EQ(FlowRow::sizeThatFits(three, 169, 10, 4), QSize(110, 44));

    // Unbounded: everything on one row, and the row's width is reported.
    EXPECT_EQ(FlowRow::sizeThatFits(three, std::nullopt, 10, 4), QSize(170, 20));
}

TEST(FlowRowBreaking, RowsAreAsTallAsTheirTallestItemAndGapsAddUp)
{
    const std::vector<QSize> items {{60, 20}, {30, 12}, {80, 30}};
    const auto zeilen = FlowRow::aufteilen(items, 100, 0);
    ASSERT_EQ(rowIndices(zeilen), (std::vector<std::vector<int>> {{0, 1}, {2}}));
    EXPECT_EQ(zeilen[0].hoehe, 20);
    EXPECT_EQ(zeilen[1].hoehe, 30);
    EXPECT_EQ(FlowRow::sizeThatFits(items, 100, 0, 4).height(), 54);
}

TEST(FlowRowBreaking, EdgeCases)
{
    EXPECT_TRUE(FlowRow::aufteilen({}, 100, 10).empty());
    EXPECT_EQ(FlowRow::sizeThatFits({}, 100, 10, 4), QSize(0, 0));
    EXPECT_EQ(FlowRow::sizeThatFits({}, std::nullopt, 10, 4), QSize(0, 0));

    // Too wide for any row: alone on its row at full width; the reported width is the offer.
    const std::vector<QSize> wide {{30, 10}, {300, 10}, {30, 10}};
    EXPECT_EQ(rowIndices(FlowRow::aufteilen(wide, 100, 5)), (std::vector<std::vector<int>> {{0}, {1}, {2}}));
    EXPECT_EQ(FlowRow::sizeThatFits(wide, 100, 5, 0), QSize(100, 30));

    // Huge items must not overflow the width arithmetic into a false fit.
    const int huge = std::numeric_limits<int>::max() - 10;
    EXPECT_EQ(FlowRow::aufteilen({{huge, 1}, {huge, 1}}, std::numeric_limits<int>::max(), 10).size(), 2u);
}

TEST(FlowRowLayout, PlacesItemsRowByRowAtTheirIdealSize)
{
    QWidget host;
    auto* flow = new FlowRow(10, 4, &host);
    std::vector<Block*> blocks;
    for (const QSize size : {QSize(50, 20), QSize(50, 30), QSize(50, 20)}) {
        blocks.push_back(new Block(size, &host));
        flow->addWidget(blocks.back());
    }
    EXPECT_TRUE(flow->hasHeightForWidth());
    EXPECT_EQ(flow->sizeHint(), QSize(170, 30));
    EXPECT_EQ(flow->heightForWidth(169), 30 + 4 + 20);

    flow->setGeometry(QRect(5, 7, 169, 100));
    EXPECT_EQ(blocks[0]->geometry(), QRect(5, 7, 50, 20));
    EXPECT_EQ(blocks[1]->geometry(), QRect(65, 7, 50, 30));
    // The second row starts below the first row's tallest item and the line gap.
    EXPECT_EQ(blocks[2]->geometry(), QRect(5, 41, 50, 20));
}

// A divider shows between two items of one row; where the row breaks next to it, at the
// row's end or start, it takes no room and shows nothing.
TEST(FlowRowLayout, ADividerShowsOnlyBetweenTwoItemsOfARow)
{
    QWidget host;
    auto* flow = new FlowRow(10, 4, &host);
    auto* left = new Block(QSize(50, 20), &host);
    auto* right = new Block(QSize(50, 20), &host);
    flow->addWidget(left);
    QWidget* divider = flow->addDivider(16, Qt::gray);
    flow->addWidget(right);

    flow->setGeometry(QRect(0, 0, 200, 100));
    EXPECT_EQ(divider->geometry(), QRect(60, 0, 1, 16));
    EXPECT_EQ(right->geometry(), QRect(71, 0, 50, 20));

    // The divider fits after the first item, the second goes to the next row.
    flow->setGeometry(QRect(0, 0, 80, 100));
    EXPECT_TRUE(divider->geometry().isEmpty());
    EXPECT_EQ(right->geometry(), QRect(0, 24, 50, 20));

    // Too narrow for both: the divider starts a row of its own.
    flow->setGeometry(QRect(0, 0, 55, 100));
    EXPECT_TRUE(divider->geometry().isEmpty());
}
