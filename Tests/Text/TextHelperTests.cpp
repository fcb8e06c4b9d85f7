#include "Text/CanonicalText.h"
#include "Text/FormatString.h"
#include "Text/Graphemes.h"
#include "Text/StrictInteger.h"
#include "Text/Whitespace.h"

#include <gtest/gtest.h>

using namespace velvorn;

namespace {

const QString eAcuteDecomposed = QStringLiteral("e\u0301");
const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"); // man ZWJ woman ZWJ girl
const QString flag = QStringLiteral("\U0001F1E9\U0001F1EA");                          // regional indicators D E
const QString girl = QStringLiteral("\U0001F467");

} // namespace

TEST(Graphemes, CountsUserPerceivedCharacters)
{
    const struct {
        QString text;
        int count;
    } cases[] = {
        {QString(), 0},
        {QStringLiteral("Cam 1"), 5},
        {QStringLiteral("Caf") + eAcuteDecomposed, 4},
        {family, 1},
        {flag + flag, 2},
        {QStringLiteral("\r\n"), 1},
        {QStringLiteral("\n\r"), 2},
        {QStringLiteral("a\r\nb\r\r\n"), 5},
        {QStringLiteral("a\u00A0b"), 3},
        // A flag after an emoji is one character of its own.
        {girl + flag, 2},
        {QStringLiteral("ab") + girl + flag + QStringLiteral("x"), 5},
        // Regional indicators pair up from the left; a lone one stands alone.
        {flag + QStringLiteral("\U0001F1EB"), 2},
        // Marks with nothing to sit on form one character; the letter after them starts the next.
        {QStringLiteral("\u0301\u0301\u0915"), 2},
        {QStringLiteral("\u0915\u094D\u0937"), 1}, // KA VIRAMA SSA: an Indic conjunct
        {QStringLiteral("\U0001F469\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466"), 1},
        {QStringLiteral("\U0001F468\U0001F3FD\u200D\U0001F469\U0001F3FD\u200D\U0001F467\U0001F3FD"), 1},
        {QStringLiteral("\U0001F44D\U0001F3FD"), 1}, // thumbs up with skin tone
        {QStringLiteral("\U0001F3F3\uFE0F\u200D\U0001F308"), 1}, // rainbow flag
        {QStringLiteral("x\u200D\U0001F467"), 2},             // a joiner binds emoji only
        // Hangul from jamo: L V T, L L V V, and L V L V (two syllables).
        {QStringLiteral("\u1100\u1161\u11A8"), 1},
        {QStringLiteral("\u1100\u1100\u1161\u1161"), 1},
        {QStringLiteral("\u1100\u1161\u1100\u1161"), 2},
        {QStringLiteral("\uAC00\u11A8"), 1}, // precomposed LV syllable + T
        {QStringLiteral("\u0600\u0661"), 1},  // a prepended sign joins what follows
        {QStringLiteral("e\u0301\u0327\u0302x"), 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(graphemeCount(c.text), c.count) << c.text.toStdString();
}

TEST(Graphemes, TruncationNeverSplitsACluster)
{
    EXPECT_EQ(truncatedToGraphemes(QStringLiteral("Caf") + eAcuteDecomposed + QStringLiteral("s"), 4),
              QStringLiteral("Caf") + eAcuteDecomposed);
    EXPECT_EQ(truncatedToGraphemes(family + QStringLiteral("x"), 1), family);
    EXPECT_EQ(truncatedToGraphemes(QStringLiteral("abc"), 10), QStringLiteral("abc"));
    EXPECT_EQ(truncatedToGraphemes(QStringLiteral("abc"), 0), QString());
    EXPECT_EQ(truncatedToGraphemes(QStringLiteral("a\r\nb"), 2), QStringLiteral("a\r\n"));
    EXPECT_EQ(truncatedToGraphemes(QStringLiteral("\u1100\u1161\u11A8\u1100\u1161"), 1), QStringLiteral("\u1100\u1161\u11A8"));
}

// A cut lands only between clusters: never inside a flag, after an emoji or another flag.
TEST(Graphemes, CutsNeverSplitAFlag)
{
    const QString text = QStringLiteral("ab") + girl + flag + flag + QStringLiteral("\U0001F1EB") + QStringLiteral("x");
    const QStringList expected = {QStringLiteral("a"), QStringLiteral("b"), girl, flag, flag, QStringLiteral("\U0001F1EB"),
                                  QStringLiteral("x")};
    QStringList clusters;
    for (const QStringView cluster : graphemeClusters(text))
        clusters << cluster.toString();
    EXPECT_EQ(clusters, expected);
    QString prefix;
    for (int count = 0; count <= expected.size() + 1; ++count) {
        EXPECT_EQ(truncatedToGraphemes(text, count), prefix) << count;
        if (count < expected.size())
            prefix += expected[count];
    }
}

TEST(Whitespace, TwoTrimmingSets)
{
    const struct {
        QString text;
        QString whitespaceOnly;
        QString withNewlines;
    } cases[] = {
        {QStringLiteral(" \tName\u00A0"), QStringLiteral("Name"), QStringLiteral("Name")},
        {QStringLiteral("ACK\r"), QStringLiteral("ACK\r"), QStringLiteral("ACK")},
        {QStringLiteral("\r\nName\n"), QStringLiteral("\r\nName\n"), QStringLiteral("Name")},
        {QStringLiteral("\u2028x\u2029\u0085"), QStringLiteral("\u2028x\u2029\u0085"), QStringLiteral("x")},
        {QStringLiteral("\u3000a b\u2003"), QStringLiteral("a b"), QStringLiteral("a b")},
        {QStringLiteral("\u00A0\u00A0"), QString(), QString()},
        {QStringLiteral("\u200Bx"), QStringLiteral("\u200Bx"), QStringLiteral("\u200Bx")}, // zero width space is Cf
        // Below U+0080 only space and tab are whitespace; other controls stay.
        {QStringLiteral("\u000B\u000Cx\u001F "), QStringLiteral("\u000B\u000Cx\u001F"), QStringLiteral("x\u001F")},
        {QStringLiteral("\u0001\u007F"), QStringLiteral("\u0001\u007F"), QStringLiteral("\u0001\u007F")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trimmingWhitespace(c.text), c.whitespaceOnly) << c.text.toStdString();
        EXPECT_EQ(trimmingWhitespaceAndNewlines(c.text), c.withNewlines) << c.text.toStdString();
    }
}

TEST(CanonicalText, ComposedAndDecomposedFormsAreEqual)
{
    EXPECT_TRUE(canonicallyEqual(QStringLiteral("Caf\u00E9"), QStringLiteral("Caf") + eAcuteDecomposed));
    EXPECT_FALSE(canonicallyEqual(QStringLiteral("Cafe"), QStringLiteral("Caf\u00E9")));
    EXPECT_FALSE(canonicallyEqual(QStringLiteral("a"), QStringLiteral("A")));
    // Compatibility forms are not canonical equivalents.
    EXPECT_FALSE(canonicallyEqual(QStringLiteral("\uFB01"), QStringLiteral("fi")));
}

TEST(StrictInteger, AcceptsOnlySignAndDigits)
{
    const struct {
        const char* text;
        std::optional<std::int64_t> value;
    } cases[] = {
        {"0", 0},
        {"+3", 3},
        {"-12", -12},
        {"007", 7},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"9223372036854775799", 9223372036854775799},
        {"-0009223372036854775800", -9223372036854775800},
        {"922337203685477580", 922337203685477580},
        {"92233720368547758070", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"1.0", std::nullopt},
        {"0x10", std::nullopt},
        {"1e3", std::nullopt},
        {"--1", std::nullopt},
        {"\xd9\xa3", std::nullopt}, // ARABIC-INDIC DIGIT THREE
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseStrictInteger(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(FormatString, FillsSequentialAndPositionalPlaceholdersInOnePass)
{
    const struct {
        QString format;
        QStringList arguments;
        QString expected;
    } cases[] = {
        {QStringLiteral("Platz %@ — %@"), {QStringLiteral("1"), QStringLiteral("Cam")}, QStringLiteral("Platz 1 — Cam")},
        {QStringLiteral("%2$@ vor %1$@"), {QStringLiteral("A"), QStringLiteral("B")}, QStringLiteral("B vor A")},
        {QStringLiteral("%1$@ und %1$@"), {QStringLiteral("x")}, QStringLiteral("x und x")},
        {QStringLiteral("100%% von %@"), {QStringLiteral("4")}, QStringLiteral("100% von 4")},
        // An argument is never read again as a format.
        {QStringLiteral("%1$@ / %2$@"), {QStringLiteral("%2$@"), QStringLiteral("B")}, QStringLiteral("%2$@ / B")},
        {QStringLiteral("%@ %@"), {QStringLiteral("%@"), QStringLiteral("z")}, QStringLiteral("%@ z")},
        // Missing arguments and unknown sequences stay visible.
        {QStringLiteral("%@ und %@"), {QStringLiteral("a")}, QStringLiteral("a und %@")},
        {QStringLiteral("%3$@"), {QStringLiteral("a")}, QStringLiteral("%3$@")},
        {QStringLiteral("50% %d"), {}, QStringLiteral("50% %d")},
        {QStringLiteral("Ende %"), {}, QStringLiteral("Ende %")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatted(c.format, c.arguments), c.expected) << c.format.toStdString();
}
