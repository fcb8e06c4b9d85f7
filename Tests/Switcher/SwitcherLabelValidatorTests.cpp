/*
 * Checks the rules for switcher labels: outer white space is trimmed, the rest is counted in
 * characters as a reader sees them, and the limits are 20 for a long name and 4 for a short one. A
 * validation gives either the trimmed text or a refusal, which outcomeOf turns into one comparable
 * value. Three further steps build on that result: a short name suggested from a long one, the
 * exception clients throw for a refusal, and the stricter check against control characters. That
 * last check takes an existing result, so trimming comes before it.
 */
#include "Switcher/SwitcherClientError.h"
#include "Switcher/SwitcherLabelValidator.h"

#include <gtest/gtest.h>

using namespace velvorn;
using Validation = SwitcherLabelValidationError;

namespace {

// The accepted text, or the refusal, as one comparable value.
struct Outcome {
    // One of the two fields is set and the other empty, so comparing both shows a wrong refusal as
    // well as a wrong text.
    std::optional<QString> accepted;
    std::optional<Validation> refused;
};

Outcome outcomeOf(const SwitcherLabelValidationResult& result)
{
    // get_if gives null when the result holds the other alternative, so an accepted text falls
    // through to the line below.
    if (const auto* error = std::get_if<Validation>(&result))
        return {std::nullopt, *error};
    return {std::get<QString>(result), std::nullopt};
}

// Repeats whole pieces, and the count is in pieces, not code units: four flags make 16 UTF-16
// units but 4 visible characters. Zero times gives an empty string.
QString repeated(const QString& piece, int times)
{
    QString text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

} // namespace

TEST(SwitcherLabelValidator, TrimsCountsGraphemesAndAppliesTheLimits)
{
    // These samples are one visible character each but several UTF-16 units: 4 for the thumb, 4
    // for the flag and 8 for the family (three emoji of 2 units and two joiners). Counting units,
    // or even code points, would refuse names that fit.
    const QString thumbsUp = QStringLiteral("\U0001F44D\U0001F3FD"); // emoji with a skin-tone modifier
    const QString flag = QStringLiteral("\U0001F1E9\U0001F1EA");     // a flag: two regional indicators
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"); // joined sequence
    // Five code units but four visible characters, since the diaeresis joins the a. It just fits
    // the short limit, and it has to come back in the same decomposed form.
    const QString kaeseDecomposed = QStringLiteral("Ka\u0308se");

    // Picks the validator for a row: longName allows 20 characters, shortName 4.
    enum Limit { longName, shortName };
    // Lengths are taken after trimming: " a b " becomes "a b" and counts 3, while "CAMA 1" counts
    // 6 and is refused as tooLong(4, 6). "A", CR LF, "B" and "C" make 4, because CR LF is one
    // character. Two stray marks at the start form one character, so with the letter after them, a
    // and b they also reach exactly 4. Ten pairs of an emoji and a flag make 20, which just fits a
    // long name.
    const struct {
        const char* what;
        Limit limit;
        QString input;
        std::optional<QString> accepted;
        std::optional<Validation> refused;
    } cases[] = {
        {"outer spaces go, the inner one stays", longName, QStringLiteral("  Kamera Links  "),
         QStringLiteral("Kamera Links"), std::nullopt},
        {"inner runs of spaces stay", longName, QStringLiteral("\tA  B\n"), QStringLiteral("A  B"), std::nullopt},
        {"blanks, tabs and line breaks only", longName, QStringLiteral(" \t\r\n \u2028"), std::nullopt, Validation::empty()},
        {"blanks only, short limit", shortName, QStringLiteral("      \t "), std::nullopt, Validation::empty()},
        {"empty", shortName, QString(), std::nullopt, Validation::empty()},
        {"no-break spaces only", shortName, QStringLiteral("\u00A0\u00A0"), std::nullopt, Validation::empty()},
        {"ideographic space and NEL only", longName, QStringLiteral("\u3000\u0085"), std::nullopt, Validation::empty()},
        {"no-break space at the end", shortName, QStringLiteral("CAM1\u00A0"), QStringLiteral("CAM1"), std::nullopt},
        {"four letters", shortName, QStringLiteral("CAMA"), QStringLiteral("CAMA"), std::nullopt},
        {"four letters, a space and a digit", shortName, QStringLiteral("CAMA 1"), std::nullopt,
         Validation::tooLong(4, 6)},
        {"exactly 20", longName, repeated(QStringLiteral("x"), 20), repeated(QStringLiteral("x"), 20), std::nullopt},
        {"21", longName, repeated(QStringLiteral("x"), 21), std::nullopt, Validation::tooLong(20, 21)},
        {"Käse with a combining diaeresis", shortName, kaeseDecomposed, kaeseDecomposed, std::nullopt},
        {"five skin-toned emoji", shortName, repeated(thumbsUp, 5), std::nullopt, Validation::tooLong(4, 5)},
        {"four flags", shortName, repeated(flag, 4), repeated(flag, 4), std::nullopt},
        {"joined family sequences", shortName, repeated(family, 4), repeated(family, 4), std::nullopt},
        {"CR LF inside counts once", shortName, QStringLiteral("A\r\nBC"), QStringLiteral("A\r\nBC"), std::nullopt},
        {"inner spaces count", shortName, QStringLiteral(" a b "), QStringLiteral("a b"), std::nullopt},
        {"20 emoji long name", longName, repeated(thumbsUp, 20), repeated(thumbsUp, 20), std::nullopt},
        {"a flag after an emoji is one character", shortName, QStringLiteral("\U0001F467") + flag + QStringLiteral("ab"),
         QStringLiteral("\U0001F467") + flag + QStringLiteral("ab"), std::nullopt},
        {"ten emoji-and-flag pairs", longName, repeated(QStringLiteral("\U0001F467") + flag, 10),
         repeated(QStringLiteral("\U0001F467") + flag, 10), std::nullopt},
        {"stray marks before a letter", shortName, QStringLiteral("\u0301\u0301\u0915ab"),
         QStringLiteral("\u0301\u0301\u0915ab"), std::nullopt},
    };
    for (const auto& c : cases) {
        const Outcome outcome = outcomeOf(c.limit == longName ? SwitcherLabelValidator::validateLongName(c.input)
                                                              : SwitcherLabelValidator::validateShortName(c.input));
        // Both halves are compared, so a refused name must leave no accepted text behind; the
        // row's description names the case in a failure.
        EXPECT_EQ(outcome.accepted, c.accepted) << c.what;
        EXPECT_EQ(outcome.refused, c.refused) << c.what;
    }
}

TEST(SwitcherLabelValidator, Messages)
{
    // std::get throws if the name was accepted after all, so the test fails instead of comparing a
    // message that is not there.
    const auto refusal = [](const SwitcherLabelValidationResult& result) { return std::get<Validation>(result); };
    EXPECT_EQ(refusal(SwitcherLabelValidator::validateShortName(QStringLiteral("CAMA 1"))).message(),
              QStringLiteral("Der Name ist zu lang (6 von maximal 4 Zeichen)."));
    EXPECT_EQ(refusal(SwitcherLabelValidator::validateLongName(QStringLiteral("   "))).message(),
              QStringLiteral("Der Name darf nicht leer sein."));
    // The payload holds the limit first; the message names the actual length first.
    EXPECT_EQ(Validation::tooLong(20, 21).message(), QStringLiteral("Der Name ist zu lang (21 von maximal 20 Zeichen)."));
    // The numbers go into the message as they are, with their sign; the next case shows that a
    // million gets no thousands separators.
    EXPECT_EQ(Validation::tooLong(-3, -12345).message(),
              QStringLiteral("Der Name ist zu lang (-12345 von maximal -3 Zeichen)."));
    EXPECT_EQ(Validation::tooLong(4, 1000000).message(),
              QStringLiteral("Der Name ist zu lang (1000000 von maximal 4 Zeichen)."));
    // The two numbers are not interchangeable: limit 4 with length 5 is another refusal than limit
    // 5 with length 4.
    EXPECT_NE(Validation::tooLong(4, 5), Validation::tooLong(5, 4));
    EXPECT_NE(Validation::tooLong(4, 5), Validation::empty());
    EXPECT_EQ(std::string(Validation::empty().what()), std::string("Der Name darf nicht leer sein."));
}

TEST(SwitcherLabelValidator, SuggestsShortNames)
{
    // A suggestion is the trimmed name cut after four visible characters: "  Kamera 1 " gives
    // "Kame". Shorter names come back whole, and a name of blanks gives an empty string, not a
    // refusal. The cut falls between characters: two flags followed by "xyzw" give both flags and
    // "xy", and the decomposed ä counts as one.
    const struct {
        QString longName;
        QString suggestion;
    } cases[] = {
        {QStringLiteral("  Kamera 1 "), QStringLiteral("Kame")},
        {QStringLiteral("ABC"), QStringLiteral("ABC")},
        {QStringLiteral("ABCD"), QStringLiteral("ABCD")},
        {QStringLiteral("\t\n"), QString()},
        {QStringLiteral("Ka\u0308sebrot"), QStringLiteral("Ka\u0308se")},
        {QStringLiteral("\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7xyzw"), QStringLiteral("\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7xy")},
        // The cut keeps the flag after an emoji whole.
        {QStringLiteral("ab\U0001F467\U0001F1E9\U0001F1EAx"), QStringLiteral("ab\U0001F467\U0001F1E9\U0001F1EA")},
        {QStringLiteral("ab\U0001F467\U0001F1E9\U0001F1EA"), QStringLiteral("ab\U0001F467\U0001F1E9\U0001F1EA")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SwitcherLabelValidator::suggestShortName(c.longName), c.suggestion) << c.longName.toStdString();
}

TEST(SwitcherLabelValidator, ClientsTurnARefusalIntoInvalidLabel)
{
    // An accepted result gives the trimmed text, so a client sends "Bühne" without the blanks
    // around it.
    EXPECT_EQ(acceptedLabelOrThrow(SwitcherLabelValidator::validateLongName(QStringLiteral(" Bühne "))),
              QStringLiteral("Bühne"));
    try {
        acceptedLabelOrThrow(SwitcherLabelValidator::validateShortName(QStringLiteral("Bühne 2")));
        FAIL() << "a refused name was accepted";
    } catch (const SwitcherClientError& error) {
        // "Bühne 2" has 7 characters with the space, against a limit of 4. The refusal travels
        // inside the client error, and its message is passed through without a prefix.
        EXPECT_EQ(error, SwitcherClientError::invalidLabel(Validation::tooLong(4, 7)));
        EXPECT_EQ(error.message(), QStringLiteral("Der Name ist zu lang (7 von maximal 4 Zeichen)."));
    }
}

TEST(SwitcherLabelValidator, SimulatorsRefuseControlCharactersInsideAName)
{
    // The inner call trims and checks the length, the outer one then looks for control characters
    // in what is left. In this order a line break at either end is gone before the strict check
    // and does not refuse the name.
    const auto strict = [](const QString& name) {
        return outcomeOf(SwitcherLabelValidator::refusingControlCharacters(SwitcherLabelValidator::validateLongName(name)));
    };
    // "A\r\nBC" is accepted by the plain validator and refused here, so this rule comes on top of
    // the usual ones. The line and paragraph separators count as control characters too, the
    // no-break and ideographic spaces do not. The NUL is joined in as a QChar, because \0 directly
    // before the 1 would be read as the octal escape \01.
    const struct {
        const char* what;
        QString input;
        std::optional<QString> accepted;
        std::optional<Validation> refused;
    } cases[] = {
        {"line breaks at both ends are trimmed first", QStringLiteral("\nBühne\r\n"), QStringLiteral("Bühne"), std::nullopt},
        {"no-break and ideographic spaces are no control characters", QStringLiteral("A\u00A0B\u3000C"),
         QStringLiteral("A\u00A0B\u3000C"), std::nullopt},
        {"line feed", QStringLiteral("Cam\n1"), std::nullopt, Validation::controlCharacter()},
        {"CR LF", QStringLiteral("A\r\nBC"), std::nullopt, Validation::controlCharacter()},
        {"tab", QStringLiteral("Cam\t1"), std::nullopt, Validation::controlCharacter()},
        {"NUL", QStringLiteral("Cam") + QChar(0) + QStringLiteral("1"), std::nullopt, Validation::controlCharacter()},
        {"unit separator", QStringLiteral("Cam\u001F1"), std::nullopt, Validation::controlCharacter()},
        {"DEL", QStringLiteral("Cam\u007F1"), std::nullopt, Validation::controlCharacter()},
        {"NEL", QStringLiteral("Cam\u00851"), std::nullopt, Validation::controlCharacter()},
        {"line separator", QStringLiteral("Cam\u20281"), std::nullopt, Validation::controlCharacter()},
        {"paragraph separator", QStringLiteral("Cam\u20291"), std::nullopt, Validation::controlCharacter()},
        {"an earlier refusal is passed on", QStringLiteral("  "), std::nullopt, Validation::empty()},
    };
    for (const auto& c : cases) {
        const Outcome outcome = strict(c.input);
        EXPECT_EQ(outcome.accepted, c.accepted) << c.what;
        EXPECT_EQ(outcome.refused, c.refused) << c.what;
    }
    // The message speaks of line breaks as well, since they are refused by the same rule.
    EXPECT_EQ(Validation::controlCharacter().message(),
              QStringLiteral("Der Name enthält einen Zeilenumbruch oder ein Steuerzeichen."));
    EXPECT_NE(Validation::controlCharacter(), Validation::empty());
}
