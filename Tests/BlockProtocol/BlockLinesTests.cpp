/*
 * Checks a list of lines that is kept as one text plus spans into it. The tests build such lists
 * from spans, from separate lines and through the protocol parser, then read them back as plain
 * strings. They cover clamped spans, taking a single line out of the list, and equality by line
 * and canonical text.
 */
#include "BlockProtocol/BlockLines.h"
#include "BlockProtocol/VideohubProtocolParser.h"

#include <gtest/gtest.h>

using namespace velvorn;

namespace {

std::vector<QString> texts(const BlockLines& lines)
{
    return lines.toVector();
}

TEST(BlockLines, ReadsTheLinesWhereTheSpansLie)
{
    // A span is a start and a length: {4, 4} is "1 bb", and the line feeds at 8 and 9 belong to no
    // span.
    const BlockLines lines(QStringLiteral("0 a\n1 bb\n\n2 c"), {{0, 3}, {4, 4}, {10, 3}});
    EXPECT_EQ(texts(lines), (std::vector<QString>{"0 a", "1 bb", "2 c"}));
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines.back(), u"2 c");
    EXPECT_EQ(*(lines.begin() + 1), u"1 bb");

    // A span reaching past the text is cut to it, never read beyond.
    const BlockLines cut(QStringLiteral("0 a"), {{2, 40}, {9, 1}, {-3, 2}});
    // The text has 3 characters: a start at 9 still yields a line, an empty one, and a start at -3
    // moves to 0 with its length of 2 kept.
    EXPECT_EQ(texts(cut), (std::vector<QString>{"a", "", "0 "}));
}

TEST(BlockLines, TakesTheOnlyLineWithoutItsFront)
{
    struct Case {
        const char* name;
        BlockLines lines;
        qsizetype skip;
        QString expected;
    };
    const Case cases[] = {
        {"whole text", BlockLines({QStringLiteral("12 Kamera 1")}), 3, "Kamera 1"},
        {"line inside a longer text", BlockLines(QStringLiteral("  12 Kamera 1\r"), {{2, 11}}), 3, "Kamera 1"},
        {"skip beyond the line", BlockLines({QStringLiteral("12")}), 9, ""},
        {"two lines give nothing", BlockLines({QStringLiteral("1 a"), QStringLiteral("2 b")}), 2, ""},
        {"no line", BlockLines(), 0, ""},
    };
    // Each case is copied because takeOnlyLine empties the list, even when two lines make it
    // return nothing.
    for (Case c : cases) {
        EXPECT_EQ(c.lines.takeOnlyLine(c.skip), c.expected) << c.name;
        EXPECT_TRUE(c.lines.empty()) << c.name;
    }

    // A copy that shares the text keeps its line.
    BlockLines taken({QStringLiteral("7 Regie")});
    const BlockLines kept = taken;
    EXPECT_EQ(taken.takeOnlyLine(2), u"Regie");
    EXPECT_EQ(texts(kept), std::vector<QString>{"7 Regie"});
}

TEST(BlockLines, ComparesLineByLineCanonically)
{
    // The first spelling has 5 characters, the second 6, so comparing lengths or code units would
    // call them different.
    const BlockLines composed({QString::fromUtf8("0 S\u00fcd"), QStringLiteral("1 b")});
    const BlockLines decomposed({QString::fromUtf8("0 Su\u0308d"), QStringLiteral("1 b")});
    EXPECT_EQ(composed, decomposed);
    // The same characters cut into other lines are other lines.
    EXPECT_NE(BlockLines({QStringLiteral("0 a1 b")}), BlockLines({QStringLiteral("0 a"), QStringLiteral("1 b")}));
    EXPECT_NE(BlockLines({QStringLiteral("0 a")}), BlockLines({QStringLiteral("0 a"), QStringLiteral("")}));
}

TEST(BlockLines, AParsedBlockHoldsItsNonBlankLinesInOneText)
{
    // The CR LF does not end its line but stays in it; the line feed after it does.
    const auto block = VideohubProtocolParser::parseBlock(u"INPUT LABELS:\n \n0 a\r\n\n\t\n1 b\n \t");
    ASSERT_TRUE(block);
    EXPECT_EQ(texts(block->lines), (std::vector<QString>{"0 a\r\n", "1 b"}));
    const auto single = VideohubProtocolParser::parseBlock(u"OUTPUT LABELS:\n\n4 Monitor\n ");
    ASSERT_TRUE(single);
    BlockLines lines = single->lines;
    EXPECT_EQ(lines.takeOnlyLine(2), u"Monitor");
}

} // namespace
