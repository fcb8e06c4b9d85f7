/*
 * Checks the shipped translation table, row by row and through the two lookup maps built for
 * English and French. Most tests copy the table into rows of QString and compare each translation
 * with its German key or with the rules of its language. The key order is held against a list read
 * from a separate file, so adding, removing or moving a row means changing that list too.
 */
#include "Sprache/Translations.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <map>

using namespace velvorn;

namespace {

struct Row {
    QString german;
    QString english;
    QString french;
};

// Builds a fresh copy on each call, in table order; the test of the expected keys relies on that
// order.
std::vector<Row> shippedRows()
{
    std::vector<Row> rows;
    for (const TranslationRow& row : Translations::table())
        rows.push_back({Translations::toQString(row.german), Translations::toQString(row.english), Translations::toQString(row.french)});
    return rows;
}

// Gives an empty list when the file can't be opened, and also when its content is not a JSON
// array, because array() of such a document is empty. Callers must check for that.
QStringList expectedKeys()
{
    QFile file(QStringLiteral(VELVORN_EXPECTED_KEYS_FILE));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList keys;
    for (const QJsonValue& key : QJsonDocument::fromJson(file.readAll()).array())
        keys.append(key.toString());
    return keys;
}

// Counts each placeholder by its exact spelling: "%1$@:%2$@" gives one "%1$@" and one "%2$@".
// Comparing two such maps lets a translation reorder numbered placeholders, but not drop, double
// or renumber them. "%%" is counted as well; any other "%" is passed over.
std::map<std::string, int> placeholders(const QString& text)
{
    static const QRegularExpression placeholder(QStringLiteral(R"(%(?:\d\$)?@|%%)"));
    std::map<std::string, int> counts;
    for (const auto& match : placeholder.globalMatch(text))
        ++counts[match.captured().toStdString()];
    return counts;
}

int countOf(const QString& text, QChar mark)
{
    return int(text.count(mark));
}

// Both tables, each with the name of its language for the failure messages.
struct Translated {
    const char* language;
    // A pointer to member, so that one loop can run the same checks on either column of a row.
    QString Row::*column;
};
constexpr Translated bothLanguages[] = {{"English", &Row::english}, {"French", &Row::french}};

} // namespace

TEST(TranslationTable, HoldsExactlyTheExpectedKeysInOrderOnceEachAndInNfc)
{
    const QStringList expected = expectedKeys();
    // Stops here so that an unreadable list is reported as such and not as a wrong number of rows.
    ASSERT_FALSE(expected.isEmpty()) << "the key list of the tests could not be read";

    const auto rows = shippedRows();
    // Has to be an ASSERT: the loop uses the row index for the expected list too and would run
    // past its end if that were shorter.
    ASSERT_EQ(rows.size(), std::size_t(expected.size()));
    QSet<QString> seen;
    for (size_t index = 0; index < rows.size(); ++index) {
        const QString& key = rows[index].german;
        EXPECT_EQ(key, expected[qsizetype(index)]) << "row " << index;
        EXPECT_FALSE(seen.contains(key)) << "repeated key: " << key.toStdString();
        seen.insert(key);
        // "ü" can be one code point or "u" with a combining mark. QString compares code units, so
        // a key stored in the second form would not be found by a text written in the first.
        EXPECT_EQ(key, key.normalized(QString::NormalizationForm_C)) << key.toStdString();
    }
}

TEST(TranslationTable, BothMapsHoldEveryKeyOnce)
{
    const auto& english = Translations::english();
    const auto& french = Translations::french();
    // A map keeps one value per key, so a repeated German key would leave it smaller than the
    // table.
    const auto rows = qsizetype(shippedRows().size());
    EXPECT_EQ(english.size(), rows);
    EXPECT_EQ(french.size(), rows);
    for (const Row& row : shippedRows()) {
        EXPECT_EQ(english.value(row.german), row.english) << row.german.toStdString();
        EXPECT_EQ(french.value(row.german), row.french) << row.german.toStdString();
    }
    // value() returns an empty string for an absent key, just as for an empty translation;
    // comparing the key sets tells the two apart.
    EXPECT_EQ(QSet<QString>(english.keyBegin(), english.keyEnd()), QSet<QString>(french.keyBegin(), french.keyEnd()));
}

// A translation that loses or doubles a placeholder shows the wrong argument, or none.
TEST(TranslationTable, EveryTranslationKeepsThePlaceholdersSpacesAndSignsOfItsKey)
{
    // Each sign must occur as often as in the key. Three full stops in place of "…" therefore
    // count as a missing sign.
    const QString signs = QStringLiteral("…→←·›×⌘");
    for (const Row& row : shippedRows()) {
        for (const Translated& translated : bothLanguages) {
            const QString& text = row.*translated.column;
            const std::string where = std::string(translated.language) + ": " + row.german.toStdString();
            EXPECT_FALSE(text.isEmpty()) << where;
            EXPECT_EQ(placeholders(text), placeholders(row.german)) << where;
            // Compares both ways: a space at the edge may be neither lost nor added.
            EXPECT_EQ(text.startsWith(u' '), row.german.startsWith(u' ')) << where;
            EXPECT_EQ(text.endsWith(u' '), row.german.endsWith(u' ')) << where;
            for (const QChar sign : signs)
                EXPECT_EQ(countOf(text, sign), countOf(row.german, sign)) << where;
            // Em and en dashes are added up, so a translation may use the other kind as long as
            // the total stays the same.
            EXPECT_EQ(countOf(text, u'—') + countOf(text, u'–'), countOf(row.german, u'—') + countOf(row.german, u'–'))
                << where;
            // Names must survive translation in this exact spelling. Once is enough; how often
            // they occur is not compared.
            for (const char* name : {"Velvorn", "ATEM", "Videohub", "HyperDeck", "Smart Control", "SuperSource"}) {
                if (row.german.contains(QLatin1String(name))) {
                    EXPECT_TRUE(text.contains(QLatin1String(name))) << where;
                }
            }
        }
    }
}

TEST(TranslationTable, TranslationsFollowTheTypographyOfTheirLanguage)
{
    // Straight quotes and the low German opening quote are banned in both languages. That includes
    // the straight apostrophe, so "don't" has to be written with the curly one.
    static const QRegularExpression straightQuote(QStringLiteral("[\"'„]"));
    // Inside guillemets a no-break space, so no line ends right after « or starts with ».
    static const QRegularExpression guillemetWithoutSpace(QStringLiteral("«(?!\u00A0)|(?<!\u00A0)»"));
    // A colon ending a phrase, a question mark or a semicolon needs a space in front in
    // French; "%1$@:%2$@" and "1:1" are addresses and ratios, not phrases.
    static const QRegularExpression frenchPunctuationWithoutSpace(QStringLiteral("(?<! )(?::(?= |$)|[?;])"));
    for (const Row& row : shippedRows()) {
        EXPECT_FALSE(row.english.contains(straightQuote)) << row.english.toStdString();
        EXPECT_EQ(countOf(row.english, u'“'), countOf(row.english, u'”')) << row.english.toStdString();
        EXPECT_FALSE(row.english.contains(u'«')) << row.english.toStdString();

        EXPECT_FALSE(row.french.contains(straightQuote)) << row.french.toStdString();
        EXPECT_FALSE(row.french.contains(u'“') || row.french.contains(u'”')) << row.french.toStdString();
        EXPECT_EQ(countOf(row.french, u'«'), countOf(row.french, u'»')) << row.french.toStdString();
        EXPECT_FALSE(row.french.contains(guillemetWithoutSpace)) << row.french.toStdString();
        // "Port:" fails because the colon ends the text with no space before it, while "1:1"
        // passes because a digit follows. A question mark or semicolon is checked wherever it
        // stands.
        EXPECT_FALSE(row.french.contains(frenchPunctuationWithoutSpace)) << row.french.toStdString();
    }
}

// A term of the pages reads the same in every row that uses it; a row that keeps an older
// word ("code" for the short tag, "encore" for a remaining time) stands out here.
TEST(TranslationTable, TermsReadTheSameInEveryRow)
{
    // "Einschübe" needs its own entry because the umlaut keeps it from containing "Einschub".
    // German terms match by case; translations do not, so "Short tag" at the start of a sentence
    // is accepted, and "slots" passes as containing "slot".
    const struct {
        const char* german;
        const char* english;
        const char* french;
    } terms[] = {
        {"Kürzel", "short tag", "abréviation"},
        {"Anlass", "event", "événement"},
        {"Einschub", "slot", "logement"},
        {"Einschübe", "slot", "logement"},
        {"Sperre", "lock", "verrouillage"},
        {"noch %", "left", "restantes"}, // a remaining time
    };
    for (const auto& term : terms) {
        int rows = 0;
        for (const Row& row : shippedRows()) {
            if (!row.german.contains(QString::fromUtf8(term.german)))
                continue;
            ++rows;
            EXPECT_TRUE(row.english.contains(QString::fromUtf8(term.english), Qt::CaseInsensitive))
                << term.german << ": " << row.english.toStdString();
            EXPECT_TRUE(row.french.contains(QString::fromUtf8(term.french), Qt::CaseInsensitive))
                << term.german << ": " << row.french.toStdString();
        }
        // Without this, a term that no longer occurs in any key would pass unnoticed, and with a
        // single row there would be nothing to keep consistent.
        EXPECT_GT(rows, 1) << term.german;
    }
}

TEST(TranslationTable, KeysDifferingOnlyInCaseHaveTheirOwnRows)
{
    struct Case {
        QString german;
        QString english;
        QString french;
    };
    // Translations can't be derived by changing case: "Art" is "Kind", but "ART" is "TYPE" and not
    // "KIND". Lookups must therefore tell keys apart by case.
    const Case cases[] = {
        {QStringLiteral("Frei"), QStringLiteral("Free"), QStringLiteral("Libre")},
        {QStringLiteral("frei"), QStringLiteral("free"), QStringLiteral("libre")},
        {QStringLiteral("Art"), QStringLiteral("Kind"), QStringLiteral("Nature")},
        {QStringLiteral("ART"), QStringLiteral("TYPE"), QStringLiteral("TYPE")},
        {QStringLiteral("Nicht verbunden"), QStringLiteral("Not connected"), QStringLiteral("Non connecté")},
        {QStringLiteral("nicht verbunden"), QStringLiteral("not connected"), QStringLiteral("non connecté")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Translations::english().value(c.german), c.english) << c.german.toStdString();
        EXPECT_EQ(Translations::french().value(c.german), c.french) << c.german.toStdString();
    }
}
