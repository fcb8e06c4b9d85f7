/*
 * Checks how router protocol text is taken apart, using two tables of inputs and expected results.
 * Cutting a receive buffer yields the complete blocks, each a header with its content lines, plus
 * the remainder that still waits for its end. Splitting an indexed line then handles one such
 * content line and yields a number and a value, or nothing.
 */
#include "BlockProtocol/VideohubProtocolParser.h"

#include <gtest/gtest.h>

using namespace velvorn;

namespace {

struct ExtractCase {
    const char* name;
    QString text;
    std::vector<VideohubBlock> blocks;
    QString remainder;
};

// GoogleTest finds this overload by argument-dependent lookup and prints a failing case by its
// name instead of dumping the bytes of the struct.
void PrintTo(const ExtractCase& c, std::ostream* os)
{
    *os << c.name;
}

class ExtractBlocks : public testing::TestWithParam<ExtractCase> {};

TEST_P(ExtractBlocks, CutsCompleteBlocksAndKeepsTheRest)
{
    const ExtractCase& c = GetParam();
    const VideohubExtraction result = VideohubProtocolParser::extractBlocks(c.text);
    EXPECT_EQ(result.blocks, c.blocks);
    EXPECT_EQ(result.remainder, c.remainder);
}

const QString cafe = QStringLiteral("Caf\u00e9");

// The text is cut at each pair of line feeds. Three in a row leave the third at the start of the
// next piece, so "\nB:\ny" has an empty header and is dropped, while C after it is kept. A header
// is trimmed before its colon goes: "INPUT LABELS :" keeps the inner space, and ":" is not blank
// when tested, so it stays as an empty header. Case names become test names and must be unique,
// with letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Table, ExtractBlocks,
    testing::Values(
        ExtractCase{"replyThenStateBlockThenRest", "ACK\n\nVIDEO OUTPUT ROUTING:\n3 5\n\nINPUT LAB",
                    {{"ACK", {}}, {"VIDEO OUTPUT ROUTING", {"3 5"}}}, "INPUT LAB"},
        ExtractCase{"empty", "", {}, ""},
        ExtractCase{"noBlockEnd", "INPUT LABELS:\n0 Cam\n", {}, "INPUT LABELS:\n0 Cam\n"},
        ExtractCase{"emptyPieceAtStart", "\n\nA:\nx\n\n", {{"A", {"x"}}}, ""},
        ExtractCase{"threeLineFeedsDropTheNextBlock", "A:\nx\n\n\nB:\ny\n\nC:\n\n", {{"A", {"x"}}, {"C", {}}}, ""},
        ExtractCase{"blankLineDoesNotEndABlock", "A:\nx\n  \nB:\ny\n\n", {{"A", {"x", "B:", "y"}}}, ""},
        ExtractCase{"headerTrimmedAndOneColonRemoved", "  ACK:  \n\nINPUT LABELS :\n\nX::\n\n",
                    {{"ACK", {}}, {"INPUT LABELS ", {}}, {"X:", {}}}, ""},
        ExtractCase{"colonOnlyHeaderIsEmptyButKept", ":\nv\n\n", {{"", {"v"}}}, ""},
        ExtractCase{"blankHeaderDropsTheWholePiece", " \t\nINPUT LABELS:\n0 x\n\nB:\n\n", {{"B", {}}}, ""},
        ExtractCase{"contentLinesKeepTheirSpaces", "INPUT LABELS:\n0  Cam 1 \n\n", {{"INPUT LABELS", {"0  Cam 1 "}}}, ""},
        // CR is not whitespace: "ACK\r" is no acknowledgement.
        ExtractCase{"carriageReturnIsKept", "ACK\r\n\n", {}, "ACK\r\n\n"},
        ExtractCase{"crLfLinesNeverEndABlock", "VIDEOHUB DEVICE:\r\nVideo inputs: 4\r\n\r\n", {},
                    "VIDEOHUB DEVICE:\r\nVideo inputs: 4\r\n\r\n"},
        ExtractCase{"crLfInsideALine", "A:\nx\r\ny\n\n", {{"A", {"x\r\ny"}}}, ""},
        ExtractCase{"nonAsciiText", "INPUT LABELS:\n1 " + cafe + "\n\n", {{"INPUT LABELS", {"1 " + cafe}}}, ""}),
    [](const testing::TestParamInfo<ExtractCase>& info) { return info.param.name; });

TEST(SplitIndexedLine, ReadsIndexAndUntrimmedValue)
{
    struct Case {
        QString line;
        std::optional<VideohubIndexedLine> expected;
    };
    // Only the first space separates, and only that one is removed: "0  Cam 1 " gives 0 and " Cam
    // 1 ". A number alone is valid and has an empty value. 9223372036854775807 is the largest
    // signed 64-bit index; one more gives no result instead of wrapping round.
    const Case cases[] = {
        {"12 Camera 1", VideohubIndexedLine{12, "Camera 1"}},
        {"7", VideohubIndexedLine{7, ""}},
        {"-1 x", VideohubIndexedLine{-1, "x"}},
        {"+3 y", VideohubIndexedLine{3, "y"}},
        {"0  Cam 1 ", VideohubIndexedLine{0, " Cam 1 "}},
        {"5 ", VideohubIndexedLine{5, ""}},
        {"9223372036854775807 max", VideohubIndexedLine{9223372036854775807, "max"}},
        {" 4 a", std::nullopt},
        {"x 4", std::nullopt},
        {"1.5 a", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"3\tx", std::nullopt}, // a tab is no separator
        {"99999999999999999999 a", std::nullopt},
        {"9223372036854775808", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VideohubProtocolParser::splitIndexedLine(c.line), c.expected) << c.line.toStdString();
}

} // namespace
