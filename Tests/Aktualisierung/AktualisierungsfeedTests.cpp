/*
 * Checks how a signed feed is verified and read, and how versions are compared. Key pairs made on
 * the spot sign the documents, so a test can spoil the feed, the signature or the key and leave
 * the other two intact. The refusals are compared by message, which shows which step turned the
 * document down: the key, the signature or the content.
 */
#include "FeedSignatur.h"

#include "Aktualisierung/AktualisierungsFehler.h"
#include "Aktualisierung/Aktualisierungsfeed.h"

#include <gtest/gtest.h>

using namespace velvorn;
using namespace velvorn::test;

namespace {

// The extra member "mehr" has to be ignored, so that a feed may carry more than is read here.
const QByteArray gueltig = R"({"fassung": "1.4.2", "downloadSeite": "https://velvorn.example/download", "mehr": 1})";

// Turns the exception into its text so that refusals fit in a table. If nothing is thrown, the
// marker returned matches no expected message, and the comparison fails.
QString fehlerVon(const QByteArray& feed, const QByteArray& signatur, const QString& schluessel)
{
    try {
        Aktualisierungsfeed::gepruefterFeed(feed, signatur, schluessel);
    } catch (const AktualisierungsFehler& fehler) {
        return fehler.message();
    }
    return QStringLiteral("(kein Fehler)");
}

TEST(Aktualisierungsfeed, ReadsASignedFeed)
{
    const FeedSignatur maker;
    const auto feed = Aktualisierungsfeed::gepruefterFeed(gueltig, maker.signatur(gueltig), maker.oeffentlicherSchluessel());
    EXPECT_EQ(feed.fassung, QStringLiteral("1.4.2"));
    EXPECT_EQ(feed.downloadSeite, QUrl(QStringLiteral("https://velvorn.example/download")));
}

TEST(Aktualisierungsfeed, RefusesWhatTheMakersKeyDidNotSign)
{
    const FeedSignatur maker;
    const FeedSignatur fremder;
    QByteArray veraendert = gueltig;
    // One digit changes and the document stays readable JSON, so only the signature can give it
    // away.
    veraendert.replace("1.4.2", "9.4.2");
    QByteArray signatur = maker.signatur(gueltig);
    const QString falsch = QStringLiteral("Die Signatur der Aktualisierungsliste stimmt nicht.");
    struct Case {
        const char* what;
        QByteArray feed;
        QByteArray signatur;
        QString expected;
    };
    // The damaged signatures come from a valid one. "!!" replaces two characters with ones outside
    // the Base64 alphabet and keeps the length; 40 characters of Base64 are 30 bytes, where a
    // signature has 64.
    const Case cases[] = {
        {"changed after signing", veraendert, maker.signatur(gueltig), falsch},
        {"signed by another key", gueltig, fremder.signatur(gueltig), falsch},
        {"no signature", gueltig, QByteArray(), falsch},
        {"signature not Base64", gueltig, QByteArray("!!").append(signatur.mid(2)), falsch},
        {"signature cut short", gueltig, signatur.left(40), falsch},
        // Unreadable documents are refused only after their signature held.
        {"unsigned rubbish", QByteArray("{"), QByteArray(), falsch},
        {"signed rubbish", QByteArray("{"), maker.signatur("{"), QStringLiteral("Die Aktualisierungsliste ist unlesbar.")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fehlerVon(c.feed, c.signatur, maker.oeffentlicherSchluessel()), c.expected) << c.what;
}

TEST(Aktualisierungsfeed, RefusesAKeyThatIsNotOne)
{
    const FeedSignatur maker;
    const QString kein = QStringLiteral("Für die Aktualisierungen ist kein gültiger Schlüssel eingerichtet.");
    // The signature is valid each time, so the key alone is at fault. The shortened key decodes to
    // 30 bytes instead of 32, and "AAAA" to three.
    for (const QString& schluessel : {QString(), maker.oeffentlicherSchluessel().left(40), QStringLiteral("AAAA")})
        EXPECT_EQ(fehlerVon(gueltig, maker.signatur(gueltig), schluessel), kein) << schluessel.toStdString();
}

TEST(Aktualisierungsfeed, RefusesSignedFeedsWithoutAVersionOrAnHttpsPage)
{
    const FeedSignatur maker;
    const QByteArray feeds[] = {
        R"({"fassung": "1.4.2", "downloadSeite": "http://velvorn.example/download"})",
        R"({"fassung": "1.4.2", "downloadSeite": "file:///etc/passwd"})",
        R"({"fassung": "1.4.2", "downloadSeite": "https://"})",
        R"({"fassung": "1.4.2"})",
        R"({"fassung": "1.4 beta", "downloadSeite": "https://velvorn.example/download"})",
        R"({"fassung": "1.4.2\n", "downloadSeite": "https://velvorn.example/download"})",
        R"({"fassung": 2, "downloadSeite": "https://velvorn.example/download"})",
        R"({"downloadSeite": "https://velvorn.example/download"})",
        R"(["1.4.2"])",
    };
    // Each feed is signed correctly, so the refusal must come from the content. Only the start of
    // the message is compared, which leaves room for a detail after it.
    for (const QByteArray& feed : feeds) {
        EXPECT_TRUE(fehlerVon(feed, maker.signatur(feed), maker.oeffentlicherSchluessel())
                        .startsWith(QStringLiteral("Die Aktualisierungsliste ist unlesbar")))
            << feed.constData();
    }
}

TEST(Aktualisierungsfeed, ComparesVersionsPartByPart)
{
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        {"1.10", "1.9", 1}, {"1.9", "1.10", -1}, {"1.0", "1", 0}, {"2", "1.99.99", 1}, {"0.1", "0.1.0.0", 0},
        {"0.1.1", "0.1", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vergleicheFassungen(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.expected) << c.a << " vs " << c.b;
    // Empty parts, letters, spaces and line breaks are all refused. The line break at the end
    // matters because "$" in a regular expression also matches just before one.
    for (const char* bad : {"", "1.", ".1", "1..2", "v1", "1.2-beta", "1 .2", "1.2.0\n", "\n1.2.0", "1.2\n.0"})
        EXPECT_FALSE(istFassung(QString::fromLatin1(bad))) << bad;
    EXPECT_TRUE(istFassung(QStringLiteral("10.0.13")));
}

} // namespace
