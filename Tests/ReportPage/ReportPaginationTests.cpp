/*
 * Checks how paginateReport splits report tables over pages, using exact row numbers and vertical
 * positions. Small builders make tables whose rows carry their own index, so a page can be read
 * back as a list of numbers. Item heights are summed from the content top to get each position.
 * The expected numbers depend on the page geometry and item heights, so changing either means
 * working them out again.
 */
#include "Report/ReportPagination.h"

#include <gtest/gtest.h>

namespace velvorn::test {
namespace {

using Kind = ReportPageItem::Kind;

// A subtitle decides the title's height, 36 with one and 22 without, and so how many rows fit on a
// page.
ReportTable tableWithRows(int rows, std::optional<QString> subtitle = QStringLiteral("Sub"),
                          std::optional<QString> note = std::nullopt)
{
    ReportTable table;
    table.title = QStringLiteral("T");
    table.subtitle = std::move(subtitle);
    table.note = std::move(note);
    table.columns = {{QStringLiteral("A"), 1, ReportAlignment::left}};
    // The only cell holds the row's index, which rowsOn turns back into a number.
    for (int k = 0; k < rows; ++k)
        table.rows.push_back({QString::number(k)});
    return table;
}

// Where each item of a page starts and ends, top to bottom.
struct Placed {
    // Points into the page given to placed(), so that page must outlive the result; a temporary
    // one would leave it dangling.
    const ReportPageItem* item;
    double top;
    double bottom;
};

std::vector<Placed> placed(const ReportPage& page)
{
    std::vector<Placed> result;
    double y = ReportPageGeometry::contentTop;
    for (const ReportPageItem& item : page) {
        result.push_back({&item, y, y + item.height()});
        y += item.height();
    }
    return result;
}

// The row texts of a page, as numbers.
std::vector<int> rowsOn(const ReportPage& page)
{
    std::vector<int> rows;
    for (const ReportPageItem& item : page)
        if (item.kind == Kind::row)
            rows.push_back(item.cells.at(0).toInt());
    return rows;
}

// Both ends are included: range(0, 24) has 25 values. A last below first gives an empty list.
std::vector<int> range(int first, int last)
{
    std::vector<int> values;
    for (int v = first; v <= last; ++v)
        values.push_back(v);
    return values;
}

TEST(ReportPagination, EmptyReportIsOneEmptyPage)
{
    const auto pages = paginateReport(Report{});
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].empty());
}

TEST(ReportPagination, LongTableContinuesUnderItsTitleAndHeader)
{
    const auto pages = paginateReport(Report{{}, {tableWithRows(60)}});
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(rowsOn(pages[0]), range(0, 24));
    EXPECT_EQ(rowsOn(pages[1]), range(25, 50));
    EXPECT_EQ(rowsOn(pages[2]), range(51, 59));

    const auto first = placed(pages[0]);
    EXPECT_EQ(first[0].top, 70);
    EXPECT_EQ(first[0].bottom, 106);
    EXPECT_EQ(first[1].item->kind, Kind::columnHeader);
    EXPECT_EQ(first[1].bottom, 126);
    // 25 rows of 16 from 126 end at 526; a 26th would end at 542, past the content bottom of 529.
    EXPECT_EQ(first.back().bottom, 526);

    const auto second = placed(pages[1]);
    EXPECT_EQ(second[0].item->kind, Kind::tableTitle);
    EXPECT_TRUE(second[0].item->continued);
    // Without the subtitle the repeated title is 22 high, so rows start at 70 + 22 + 20 = 112 and
    // 26 of them fit, ending at 528.
    EXPECT_FALSE(second[0].item->subtitle);
    EXPECT_EQ(second[1].item->kind, Kind::columnHeader);
    EXPECT_EQ(second[2].item->cells[0], QStringLiteral("25"));
    EXPECT_EQ(second[2].top, 112);
    EXPECT_EQ(second[2].bottom, 128);
    // Stripes count over the whole table: row 25 is odd, row 26 even.
    EXPECT_FALSE(second[2].item->striped);
    EXPECT_TRUE(second[3].item->striped);
    for (const auto& page : pages)
        for (const auto& p : placed(page))
            EXPECT_LE(p.bottom, ReportPageGeometry::contentBottom);
}

TEST(ReportPagination, WithoutSubtitleOneMoreRowFitsAndEmptySubtitleCountsAsPresent)
{
    EXPECT_EQ(rowsOn(paginateReport(Report{{}, {tableWithRows(60, std::nullopt)}})[0]), range(0, 25));
    // The optional holds a value, though an empty string, so the title keeps its 36 and row 25
    // moves to the next page.
    const auto pages = paginateReport(Report{{}, {tableWithRows(60, QString())}});
    EXPECT_EQ(rowsOn(pages[0]), range(0, 24));
    EXPECT_EQ(pages[0][0].height(), 36);
}

TEST(ReportPagination, TableThatCannotStartBelowThePreviousOneOpensANewPage)
{
    // 21 rows end at 126 + 336 = 462; gap to 478; 36 + 20 + 16 more would pass 529.
    const auto pages = paginateReport(Report{{}, {tableWithRows(21), tableWithRows(2)}});
    ASSERT_EQ(pages.size(), 2u);
    // The gap itself still fitted, so it stays behind as the last item of the first page.
    EXPECT_EQ(pages[0].back().kind, Kind::gap);
    EXPECT_EQ(pages[1][0].kind, Kind::tableTitle);
    // The table moved as a whole, so its title is a first one, not a repeat.
    EXPECT_FALSE(pages[1][0].continued);
    EXPECT_EQ(rowsOn(pages[1]), range(0, 1));
}

TEST(ReportPagination, GapThatNoLongerFitsOpensTheNextPage)
{
    // 25 rows end at 526, below 513: the gap opens page 2 and the title starts at 86.
    const auto pages = paginateReport(Report{{}, {tableWithRows(25), tableWithRows(1)}});
    ASSERT_EQ(pages.size(), 2u);
    // 513 is 529 less the gap's 16; from 526 the gap would end at 542.
    const auto second = placed(pages[1]);
    EXPECT_EQ(second[0].item->kind, Kind::gap);
    EXPECT_EQ(second[1].item->kind, Kind::tableTitle);
    EXPECT_EQ(second[1].top, 86);
}

TEST(ReportPagination, NotesStandAloneOrAfterTheRows)
{
    // With no rows, a note takes the place of the column header; without a note the header stays.
    const auto noteOnly = paginateReport(Report{{}, {tableWithRows(0, std::nullopt, QStringLiteral("N"))}});
    ASSERT_EQ(noteOnly[0].size(), 2u);
    EXPECT_EQ(noteOnly[0][1].kind, Kind::note);

    const auto bare = paginateReport(Report{{}, {tableWithRows(0, std::nullopt)}});
    ASSERT_EQ(bare[0].size(), 2u);
    EXPECT_EQ(bare[0][1].kind, Kind::columnHeader);

    // 25 rows end at 526: the note opens the next page alone, at 70 to 86.
    const auto after = paginateReport(Report{{}, {tableWithRows(25, QStringLiteral("S"), QStringLiteral("N"))}});
    ASSERT_EQ(after.size(), 2u);
    // Neither title nor column header is repeated above a note that moves on alone.
    ASSERT_EQ(after[1].size(), 1u);
    EXPECT_EQ(after[1][0].kind, Kind::note);
    EXPECT_EQ(after[1][0].text, QStringLiteral("N"));
}

} // namespace
} // namespace velvorn::test
