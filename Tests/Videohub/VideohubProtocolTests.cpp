#include "Videohub/VideohubCommandEncoder.h"
#include "Videohub/VideohubProtocol.h"

#include <gtest/gtest.h>

using namespace velvorn;

namespace {

struct ExtractCase {
    const char* name;
    QString text;
    std::vector<VideohubBlock> blocks;
    QString remainder;
};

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

TEST(VideohubCommandEncoder, WritesOneBlockPerCommand)
{
    struct Case {
        QString produced;
        QString expected;
    };
    const Case cases[] = {
        {VideohubCommandEncoder::setRoute(0, 11), "VIDEO OUTPUT ROUTING:\n0 11\n\n"},
        {VideohubCommandEncoder::setRoute(-2, 3), "VIDEO OUTPUT ROUTING:\n-2 3\n\n"},
        {VideohubCommandEncoder::setLock(4, VideohubLockState::ownedByUs), "VIDEO OUTPUT LOCKS:\n4 O\n\n"},
        {VideohubCommandEncoder::setLock(1, VideohubLockState::unlocked), "VIDEO OUTPUT LOCKS:\n1 U\n\n"},
        {VideohubCommandEncoder::setLock(1, VideohubLockState::lockedByOther), "VIDEO OUTPUT LOCKS:\n1 L\n\n"},
        {VideohubCommandEncoder::setLock(1, VideohubLockState::other), "VIDEO OUTPUT LOCKS:\n1 ?\n\n"},
        {VideohubCommandEncoder::setInputLabel(2, "Kamera\nLinks"), "INPUT LABELS:\n2 Kamera Links\n\n"},
        {VideohubCommandEncoder::setOutputLabel(0, QString::fromUtf8("S\u00fcd")), QString::fromUtf8("OUTPUT LABELS:\n0 S\u00fcd\n\n")},
        // Every line break becomes one space: the label can never start another block.
        {VideohubCommandEncoder::setOutputLabel(3, "a\r\nb\rc\n\nVIDEO OUTPUT ROUTING:\n0 1"),
         "OUTPUT LABELS:\n3 a b c  VIDEO OUTPUT ROUTING: 0 1\n\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.produced, c.expected);
}

TEST(VideohubCommandEncoder, InjectedLabelStaysOneLabelWhenReadBack)
{
    const QString command = VideohubCommandEncoder::setInputLabel(1, "x\n\nVIDEO OUTPUT ROUTING:\n0 5\n");
    const VideohubExtraction read = VideohubProtocolParser::extractBlocks(command);
    ASSERT_EQ(read.blocks.size(), 1u);
    EXPECT_EQ(read.blocks[0].header, "INPUT LABELS");
    EXPECT_EQ(read.blocks[0].lines.size(), 1u);
}

TEST(VideohubLabelValidator, TrimsCountsCharactersAndNamesTheFault)
{
    const QString combining = QStringLiteral("e\u0301"); // one character, two code units
    struct Case {
        QString label;
        std::variant<QString, VideohubLabelValidationError> expected;
        QString message;
    };
    const Case cases[] = {
        {"  Kamera 1 \n", QString("Kamera 1"), {}},
        {QString(32, u'x'), QString(32, u'x'), {}},
        {combining.repeated(32), combining.repeated(32), {}},
        {"\u00a0\tK\r\n", QString("K"), {}},
        {QString(33, u'x'), VideohubLabelValidationError::tooLong(32, 33),
         "Der Name ist zu lang (33 von maximal 32 Zeichen)."},
        {QString(40, u'y'), VideohubLabelValidationError::tooLong(32, 40),
         "Der Name ist zu lang (40 von maximal 32 Zeichen)."},
        {"   ", VideohubLabelValidationError::empty(), "Der Name darf nicht leer sein."},
        {"\n\r\t", VideohubLabelValidationError::empty(), "Der Name darf nicht leer sein."},
    };
    for (const Case& c : cases) {
        const auto result = VideohubLabelValidator::validate(c.label);
        EXPECT_EQ(result, c.expected) << c.label.toStdString();
        if (const auto* error = std::get_if<VideohubLabelValidationError>(&result)) {
            EXPECT_EQ(error->message(), c.message);
        }
    }
}

} // namespace
