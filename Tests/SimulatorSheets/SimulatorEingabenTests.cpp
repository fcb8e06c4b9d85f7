// What the creation sheets make of typed counts and names, and the texts they show.
#include "Credentials/MemoryCredentialStore.h"
#include "Preferences/PreferencesStore.h"
#include "Simulator/AtemModelle.h"
#include "Simulator/HyperDeckModelle.h"
#include "Simulator/PanelModelle.h"
#include "Simulator/SimulatorEingaben.h"
#include "Simulator/VideohubModelle.h"
#include "Sprache/Localization.h"

#include "AppState/AppStateFixture.h"

#include <gtest/gtest.h>

using namespace velvorn;
using namespace velvorn::SimulatorEingaben;

// zahl strips spaces and tabs at both ends, then takes the rest only if it is wholly a signed run
// of the digits 0 to 9 that fits 64 bits. Anything else counts as 1. Zero and negative numbers
// come back as typed, so a caller that needs a usable size has to clamp the result itself.
TEST(SimulatorEingaben, ATypedCountIsADecimalIntegerOrElseOne)
{
    // The two ends of the 64-bit range still parse, and one step past the upper end falls back to
    // 1 instead of sticking at the maximum: 9223372036854775807 stays, 9223372036854775808 gives
    // 1.
    const std::vector<std::pair<QString, std::int64_t>> cases{
        {QStringLiteral(" 48\t"), 48},
        {QStringLiteral("\u2003\u00a048 "), 48}, // spaces of every width
        {QStringLiteral("+48"), 48},
        {QStringLiteral("0048"), 48},
        {QStringLiteral("-3"), -3},
        {QStringLiteral("0"), 0},
        {QStringLiteral("9223372036854775807"), 9223372036854775807LL},
        {QStringLiteral("-9223372036854775808"), std::numeric_limits<std::int64_t>::min()},
        {QStringLiteral("9223372036854775808"), 1},
        {QStringLiteral("99999999999999999999"), 1},
        {QString(), 1},
        {QStringLiteral("   "), 1},
        {QStringLiteral("+"), 1},
        {QStringLiteral("12.5"), 1},
        {QStringLiteral("1e3"), 1},
        {QStringLiteral("abc"), 1},
        {QStringLiteral("4 8"), 1},
        {QStringLiteral("++4"), 1},
        {QStringLiteral("٤٨"), 1}, // digits, but not 0 to 9
        {QStringLiteral("４８"), 1},
        {QStringLiteral("48\n"), 1}, // line breaks are not trimmed
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(zahl(text), expected) << text.toStdString();
}

// The same two texts go through both free entries, because the limits differ: a router side runs
// from 1 to 288, a panel side from 1 to 16. Each side is clamped separately, and the name is built
// from the clamped counts.
TEST(SimulatorEingaben, TypedSizesAreClampedToTheirKindsLimits)
{
    const VideohubModell katalog = VideohubModelle::voreinstellung();
    EXPECT_EQ(videohubModell(false, katalog, QStringLiteral("7"), QStringLiteral("7")), katalog)
        << "the typed texts count only while the free entry is on";

    // One pair of typed texts with the router and the panel expected from it. Router names join
    // the sides with the letter x, panel names with the sign ×.
    struct Fall {
        QString erste, zweite;
        QString router;
        std::int64_t eingaenge, ausgaenge;
        QString panel;
        std::int64_t quer, hoch;
    };
    // In the third row 300 becomes 288 for the router and 16 for the panel, while 17 passes for
    // the router and is cut to 16 for the panel. The last two rows reach 1 by different ways: "0"
    // and "-3" are numbers raised to the lower limit, "" and "abc" are no numbers.
    const std::vector<Fall> cases{
        {"20", "20", "Videohub 20x20", 20, 20, "Smart Control 16×16", 16, 16},
        {"8", "6", "Videohub 8x6", 8, 6, "Smart Control 8×6", 8, 6},
        {"300", "17", "Videohub 288x17", 288, 17, "Smart Control 16×16", 16, 16},
        {"0", "-3", "Videohub 1x1", 1, 1, "Smart Control 1×1", 1, 1},
        {"", "abc", "Videohub 1x1", 1, 1, "Smart Control 1×1", 1, 1},
    };
    for (const Fall& fall : cases) {
        const VideohubModell router = videohubModell(true, katalog, fall.erste, fall.zweite);
        EXPECT_EQ(router.name, fall.router);
        EXPECT_EQ(router.inputCount, fall.eingaenge);
        EXPECT_EQ(router.outputCount, fall.ausgaenge);
        const PanelModell panel = panelModell(true, PanelModelle::voreinstellung(), fall.erste, fall.zweite);
        EXPECT_EQ(panel.name, fall.panel);
        EXPECT_EQ(panel.tastenQuer, fall.quer);
        EXPECT_EQ(panel.tastenHoch, fall.hoch);
    }
}

// Unlike zahl, which rejects "48\n", getrimmt also removes line breaks at the ends. White space
// inside a name stays, as in "FOH Regie".
TEST(SimulatorEingaben, NamesLoseWhiteSpaceAndLineBreaksAroundThem)
{
    EXPECT_EQ(getrimmt(QStringLiteral("  FOH \n")), "FOH");
    EXPECT_EQ(getrimmt(QStringLiteral("\tFOH Regie\r\n")), "FOH Regie");
    // Qt treats a null and an empty QString as equal, so this holds for either result.
    EXPECT_EQ(getrimmt(QStringLiteral("   ")), QString());
}

TEST(SimulatorEingaben, SummariesAreTranslatedThenFilledWithUntranslatedNamesAndPlainNumbers)
{
    Localization deutsch{std::make_shared<test::CountingStore>(), {QStringLiteral("de")}};
    Localization englisch{std::make_shared<test::CountingStore>(), {QStringLiteral("en")}};

    EXPECT_EQ(videohubZusammenfassung(VideohubModelle::freieEingabe(20, 20), deutsch),
              "Angelegt wird: Videohub 20x20 mit 20 Eingängen und 20 Ausgängen.");
    EXPECT_EQ(panelZusammenfassung(PanelModelle::freieEingabe(8, 6), deutsch),
              "Angelegt wird: Smart Control 8×6 mit 48 Tasten (8×6).");
    // The menu entry carries the size twice, once within the name with x and once after the dot
    // with ×.
    EXPECT_EQ(videohubEintrag(VideohubModelle::freieEingabe(288, 1), deutsch), "Videohub 288x1 · 288×1");

    // A switcher's counts each take their singular or plural.
    AtemAusstattung ausstattung = AtemModelle::ausstattung(AtemModelle::alle().front());
    // Name, aux and multiview counts are overwritten so that the expected sentences don't depend
    // on which model heads the list. The input count stays the model's own and is read from
    // externeEingaenge, the same figure the sentence has to show.
    ausstattung.modellName = QStringLiteral("ATEM X");
    ausstattung.auxOutputs.resize(24);
    ausstattung.multiviewCount = 4;
    const QString eingaenge = QString::number(ausstattung.externeEingaenge().size());
    Localization franzoesisch{std::make_shared<test::CountingStore>(), {QStringLiteral("fr")}};
    EXPECT_EQ(atemZusammenfassung(ausstattung, deutsch),
              "Angelegt wird: ATEM X mit " + eingaenge + " Eingängen, 24 Aux und 4 Multiview.");
    EXPECT_EQ(atemZusammenfassung(ausstattung, englisch),
              "To be created: ATEM X with " + eingaenge + " inputs, 24 aux and 4 multiviews.");
    EXPECT_EQ(atemZusammenfassung(ausstattung, franzoesisch),
              "Sera créé : ATEM X avec " + eingaenge + " entrées, 24 aux et 4 multi views.");
    // Only the multiview count drops to 1. Aux stays at 24, so the ending shows that the singular
    // is chosen for this count by itself.
    ausstattung.multiviewCount = 1;
    EXPECT_TRUE(atemZusammenfassung(ausstattung, englisch).endsWith(QStringLiteral("24 aux and 1 multiview.")));

    // The slots shown are the sum of the two numbers: 2 + 2 gives 4 for the first deck, 2 + 0
    // gives 2 for the second. The USB-C part appears only where the flag is true.
    HyperDeckModell mitUsb{QStringLiteral("Deck"), 2, 2, true, QStringLiteral("2160p60")};
    HyperDeckModell ohneUsb{QStringLiteral("Deck"), 2, 0, false, QStringLiteral("2160p60")};
    EXPECT_EQ(hyperDeckZusammenfassung(mitUsb, deutsch), "4 Einschübe · 2160p60 · mit USB-C");
    EXPECT_EQ(hyperDeckZusammenfassung(ohneUsb, deutsch), "2 Einschübe · 2160p60");
    // The English wording is not pinned down: the line must start with the count, hold the format
    // and differ from the German one.
    const QString englischeZeile = hyperDeckZusammenfassung(mitUsb, englisch);
    EXPECT_TRUE(englischeZeile.startsWith("4 ") && englischeZeile.contains("2160p60"));
    EXPECT_NE(englischeZeile, hyperDeckZusammenfassung(mitUsb, deutsch));
}
