/*
 * Pins down the text that router commands consist of and the rules a label must meet, using plain
 * strings and no connection. The encoder tests compare whole commands, and one of them feeds a
 * command back through the parser to see how it is read. The validator tests cover two entry
 * points: validate trims and measures a label, while sendable also turns line breaks into spaces
 * and refuses other control characters. Most tests walk a local table of cases, so a new rule
 * usually means a new row.
 */
#include "BlockProtocol/VideohubProtocolParser.h"
#include "Videohub/VideohubCommandEncoder.h"
#include "Videohub/VideohubProtocol.h"

#include <gtest/gtest.h>

using namespace velvorn;

namespace {

TEST(VideohubCommandEncoder, WritesOneBlockPerCommand)
{
    struct Case {
        QString produced;
        QString expected;
    };
    // Each expected text is a header line, one entry line and an empty line that ends the block.
    // Numbers pass through unchecked, even -2. In the last row "\r\n" counts as one break and
    // gives one space, while "\n\n" gives two.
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
    // Must be an ASSERT: it stops the test before blocks[0] is read from an empty list.
    ASSERT_EQ(read.blocks.size(), 1u);
    EXPECT_EQ(read.blocks[0].header, "INPUT LABELS");
    EXPECT_EQ(read.blocks[0].lines.size(), 1u);
}

TEST(VideohubLabelValidator, TrimsCountsCharactersAndNamesTheFault)
{
    // Repeated 32 times this is 64 code units yet still fits the limit of 32, so a length check on
    // size() would fail that row.
    const QString combining = QStringLiteral("e\u0301"); // one character, two code units
    struct Case {
        QString label;
        std::variant<QString, VideohubLabelValidationError> expected;
        QString message;
    };
    // Trimming comes before counting, and it also removes tabs and no-break spaces at the ends.
    // The limit is inclusive: 32 passes, 33 fails. tooLong takes the maximum first, then the
    // actual length.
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
        // get_if gives null when the result holds a label, so the empty message in the valid rows
        // is never compared.
        if (const auto* error = std::get_if<VideohubLabelValidationError>(&result)) {
            EXPECT_EQ(error->message(), c.message);
        }
    }
}

TEST(VideohubLabelValidator, SendableIsTheTextARouterReportsBackAndRefusesOtherControlCharacters)
{
    const auto refused = VideohubLabelValidationError::controlCharacter();
    struct Case {
        QString label;
        std::variant<QString, VideohubLabelValidationError> expected;
    };
    // Breaks at the ends are trimmed and inner ones become spaces, so "\n\n" ends up empty, not
    // refused. The NUL is appended as a QChar because a plain C string would end there.
    const Case cases[] = {
        {"  Kamera 1 \n", QString("Kamera 1")},
        {"Kamera\nLinks", QString("Kamera Links")},
        {"a\r\nb\rc\n\nd", QString("a b c  d")},
        {"\n\n", VideohubLabelValidationError::empty()},
        {QString(33, u'x'), VideohubLabelValidationError::tooLong(32, 33)},
        {"Kamera\t1", refused},
        {QStringLiteral("Kamera") + QChar(0) + u'1', refused},
        {"\x1b[31mKamera", refused},
        {"Kamera\x7f", refused},
        {"Kamera\v1", refused},
        {QStringLiteral("Kamera\u00851"), refused},
        {QStringLiteral("Kamera\u20281"), refused},
        {QStringLiteral("Kamera\u20291"), refused},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VideohubLabelValidator::sendable(c.label), c.expected) << c.label.toStdString();
    EXPECT_EQ(refused.message(), "Der Name darf keine Zeilenumbrüche oder Steuerzeichen enthalten.");
}

} // namespace
