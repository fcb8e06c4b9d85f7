/*
 * Pins the German messages and the kinds that HyperDeck failure codes turn into, and the rules by
 * which text becomes a clip file name. The larger groups are tables, where each row gives an input
 * and the exact result. The name tests build on each other: compose cleans both of its parts by
 * the rules that the clean table shows.
 */
#include "HyperDeck/HyperDeckClientError.h"
#include "HyperDeck/HyperDeckFileName.h"
#include "HyperDeck/HyperDeckProtocol.h"
#include "Text/Graphemes.h"

#include <gtest/gtest.h>

namespace velvorn {
namespace {

using Kind = HyperDeckClientError::Kind;

TEST(HyperDeckClientError, MapsFailureCodesWithTheirMessages)
{
    struct Case {
        std::int64_t code;
        Kind kind;
        QString message;
    };
    // Each row is fed the same device text. Codes with a kind of their own ignore it, while 100
    // and 199 fall back to commandRejected, which quotes both the code and the text.
    const std::vector<Case> cases{
        {104, Kind::diskFull, "Der Datenträger ist voll (104)."},
        {105, Kind::noDisk, "Kein Datenträger im Einschub (105)."},
        {106, Kind::diskError, "Der Datenträger meldet einen Fehler (106)."},
        {107, Kind::timelineEmpty, "Die Zeitleiste ist leer (107)."},
        {111, Kind::remoteDisabled,
         "Die Fernsteuerung ist am Gerät gesperrt (111). Am HyperDeck „Remote“ einschalten oder hier freigeben."},
        {112, Kind::clipNotFound, "Diesen Clip gibt es nicht (112)."},
        {150, Kind::invalidState, "In diesem Zustand nimmt das Gerät den Befehl nicht an (150)."},
        {160, Kind::invalidFormat, "Dieses Format kennt das Gerät nicht (160)."},
        {161, Kind::invalidToken, "Die Bestätigung zum Formatieren gilt nicht mehr (161). Den Vorgang neu beginnen."},
        {162, Kind::formatNotPrepared, "Vor dem Formatieren fehlt der erste Schritt (162)."},
        {100, Kind::commandRejected, "Der HyperDeck hat den Befehl abgelehnt (100 syntax error)."},
        {199, Kind::commandRejected, "Der HyperDeck hat den Befehl abgelehnt (199 syntax error)."},
    };
    for (const Case& c : cases) {
        const auto error = HyperDeckClientError::from({c.code, "syntax error", {}});
        EXPECT_EQ(error.kind(), c.kind) << c.code;
        EXPECT_EQ(error.message(), c.message) << c.code;
        EXPECT_EQ(error.errorDescription(), c.message);
    }
    // The device's text plays no part once the code has its own kind, so this equals the error
    // made without any text.
    EXPECT_EQ(HyperDeckClientError::from({111, "anything", {}}), HyperDeckClientError::remoteDisabled());
}

TEST(HyperDeckClientError, RejectionAndOtherTexts)
{
    EXPECT_EQ(HyperDeckClientError::commandRejected(120, "busy").message(),
              "Der HyperDeck hat den Befehl abgelehnt (120 busy).");
    // An empty text still leaves the blank after the code.
    EXPECT_EQ(HyperDeckClientError::commandRejected(120, "").message(), "Der HyperDeck hat den Befehl abgelehnt (120 ).");
    // The device's text is taken literally, even when it looks like a placeholder.
    EXPECT_EQ(HyperDeckClientError::commandRejected(120, "%1 %2").message(),
              "Der HyperDeck hat den Befehl abgelehnt (120 %1 %2).");
    EXPECT_EQ(HyperDeckClientError::connectionFailed("Zeitüberschreitung beim Verbindungsaufbau.").message(),
              "Verbindung fehlgeschlagen: Zeitüberschreitung beim Verbindungsaufbau.");
    EXPECT_EQ(HyperDeckClientError::notConnected().message(), "Nicht mit dem HyperDeck verbunden.");
    // Errors of the same kind differ when their code or text differs.
    EXPECT_NE(HyperDeckClientError::commandRejected(120, "a"), HyperDeckClientError::commandRejected(121, "a"));
    EXPECT_NE(HyperDeckClientError::connectionFailed("a"), HyperDeckClientError::connectionFailed("b"));
}

TEST(HyperDeckFileName, Clean)
{
    const QString combining = QString("e\u0301").repeated(100); // 100 characters of two code points each
    struct Case {
        const char* name;
        QString input;
        QString expected;
    };
    // Each forbidden character becomes its own dash, while a run of blanks or breaks becomes one
    // space and vanishes at the ends. The limit is 90 characters as a reader sees them, so an "e"
    // with its combining accent counts once. Trimming comes before the cut: 89 letters and " bcd"
    // keep the space as the 90th character.
    const std::vector<Case> cases{
        {"forbidden only", "/\\:*?\"<>|", "---------"},
        {"blanks and breaks only", " \t\n\r\u2028\u3000", ""},
        {"colon between blanks", "Probe : Tag", "Probe - Tag"},
        {"runs collapse", "  Konzert\t\t2024\n\nSaal  ", "Konzert 2024 Saal"},
        {"two forbidden in a row", "a//b", "a--b"},
        {"200 letters", QString(200, 'x'), QString(90, 'x')},
        {"combining marks count once", combining, QString("e\u0301").repeated(90)},
        {"cut after a space keeps it", QString(89, 'a') + " bcd", QString(89, 'a') + " "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HyperDeckFileName::clean(c.input), c.expected) << c.name;
}

TEST(HyperDeckFileName, Compose)
{
    // The underscore appears only when both parts still have text after cleaning; "  " and "A/B"
    // give just "A-B".
    EXPECT_EQ(HyperDeckFileName::compose("Gala 2024", "CAM1"), "Gala 2024_CAM1");
    EXPECT_EQ(HyperDeckFileName::compose("  ", "A/B"), "A-B");
    EXPECT_EQ(HyperDeckFileName::compose("Gala", " \n"), "Gala");
    EXPECT_EQ(HyperDeckFileName::compose("", ""), "");
    const QString composed = HyperDeckFileName::compose(QString(120, 'o'), "L");
    EXPECT_EQ(composed, QString(90, 'o') + "_L");
    // The limit holds for each part and not for the whole name: 90 + 1 + 90 = 181.
    EXPECT_EQ(graphemeCount(HyperDeckFileName::compose(QString(120, 'o'), QString(120, 'l'))), 181);
}

} // namespace
} // namespace velvorn
