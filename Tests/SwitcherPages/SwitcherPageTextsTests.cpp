/*
 * Checks the texts and choices shown for switcher inputs, aux outputs and macros. Each test hands
 * literal data and a Localization to free functions and compares the returned text, list or flag.
 * The fixture's Localization starts in German, so expected strings are German unless a test
 * switches the language or builds a Localization of its own. Two themes run through the cases:
 * when a missing name is replaced by a numbered fallback, and which playback flag wins when
 * several are set.
 */
#include "ATEM/Pages/SwitcherPageTexts.h"
#include "Preferences/MemoryPreferencesStore.h"
#include "Sprache/Localization.h"

#include <gtest/gtest.h>

using namespace velvorn;
using namespace velvorn::SwitcherPageTexts;

namespace {

class SwitcherPageTextsTest : public ::testing::Test {
protected:
    Localization texts{std::make_shared<MemoryPreferencesStore>(), {QStringLiteral("de")}};

    // Input 2 has empty names, 8001 and 8002 are aux outputs, and 10010 is an ME output. Numbers 7
    // and 3010 must stay out of this list, because the fallback cases below depend on them being
    // unknown.
    const std::vector<SwitcherInput> inputs{
        {0, QStringLiteral("Black"), QStringLiteral("BLK"), SwitcherPortType::black, true},
        {1, QStringLiteral("Kamera 1"), QStringLiteral("CAM1"), SwitcherPortType::external, true},
        {2, QString(), QString(), SwitcherPortType::external, false},
        {8001, QStringLiteral("Aux 1"), QStringLiteral("AUX1"), SwitcherPortType::auxOutput, true},
        {8002, QStringLiteral("Aux 2"), QStringLiteral("AUX2"), SwitcherPortType::auxOutput, true},
        {10010, QStringLiteral("Program"), QStringLiteral("PGM"), SwitcherPortType::meOutput, true},
    };
};

} // namespace

TEST_F(SwitcherPageTextsTest, AuxSourcesLeaveOutAuxOutputsAndAlwaysOfferTheCurrentSource)
{
    // Input 2 is listed although its name is empty: the number and dash remain and no fallback
    // name is put in. The ME output stays, so only the aux outputs are dropped.
    const std::vector<AuxSourceChoice> selectable{
        {0, QStringLiteral("0 — Black")},
        {1, QStringLiteral("1 — Kamera 1")},
        {2, QStringLiteral("2 — ")},
        {10010, QStringLiteral("10010 — Program")},
    };
    // Output 8001 is fed by source 1, which is already among the choices, so nothing is appended.
    EXPECT_EQ(auxSourceChoices(inputs, {8001, {}, {}, 1}, texts), selectable);

    // Fed by another aux output, or by a source the switcher does not list: one more item.
    for (const std::int64_t source : {std::int64_t(8002), std::int64_t(3010)}) {
        auto expected = selectable;
        // The extra item goes last and carries the generic label without the number and dash.
        // Source 8002 becomes "Eingang 8002" even though the input list names it "Aux 2".
        expected.push_back({source, QStringLiteral("Eingang ") + QString::number(source)});
        EXPECT_EQ(auxSourceChoices(inputs, {8001, {}, {}, source}, texts), expected);
    }
}

TEST_F(SwitcherPageTextsTest, NamesFallBackWhereTheSwitcherHasNone)
{
    EXPECT_EQ(auxOutputName({8001, QStringLiteral("Beamer"), {}, 0}, texts), QStringLiteral("Beamer"));
    EXPECT_EQ(auxOutputName({8003, QString(), {}, 0}, texts), QStringLiteral("Ausgang 8003"));

    EXPECT_EQ(tallyInputName(inputs, 1, texts), QStringLiteral("Kamera 1"));
    EXPECT_EQ(tallyInputName(inputs, 2, texts), QString()); // an empty name stays empty
    // The fallback is for a number that is not in the list at all, unlike input 2 above, which is
    // listed with an empty name.
    EXPECT_EQ(tallyInputName(inputs, 7, texts), QStringLiteral("Eingang 7"));
    // Separate instances leave the fixture's Localization in German for the macro titles further
    // down.
    const Localization english{std::make_shared<MemoryPreferencesStore>(), {QStringLiteral("en")}};
    const Localization french{std::make_shared<MemoryPreferencesStore>(), {QStringLiteral("fr")}};
    EXPECT_EQ(tallyInputName(inputs, 7, english), QStringLiteral("Input 7"));
    EXPECT_EQ(tallyInputName(inputs, 7, french), QStringLiteral("Entrée 7"));

    EXPECT_EQ(macroTitle({0, QStringLiteral("Intro"), {}, true, false}, texts), QStringLiteral("0: Intro"));
    EXPECT_EQ(macroTitle({4, QString(), {}, true, false}, texts), QStringLiteral("4: Ohne Namen"));
    // Only an empty name counts as missing. Two spaces are kept as they are, so the title ends in
    // three: one from the separator and two from the name.
    EXPECT_EQ(macroTitle({5, QStringLiteral("  "), {}, true, false}, texts), QStringLiteral("5:   "));
}

TEST_F(SwitcherPageTextsTest, MacroPlaybackTexts)
{
    struct Case {
        MacroPlaybackState playback;
        QString text;
    };
    // Without a macro number both flags are ignored, and waiting for the operator wins over the
    // loop suffix. Macro 0 is a real slot, so a running macro has to be told by whether a number
    // is present, not by its being non-zero.
    const Case cases[] = {
        {{std::nullopt, false, false}, QStringLiteral("Kein Macro aktiv")},
        {{std::nullopt, true, true}, QStringLiteral("Kein Macro aktiv")},
        {{0, false, false}, QStringLiteral("Macro 0 läuft")},
        {{3, false, true}, QStringLiteral("Macro 3 läuft (Loop)")},
        {{3, true, true}, QStringLiteral("Macro 3 wartet auf Bedienereingabe")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(macroPlaybackText(c.playback, texts), c.text);
    }

    // The loop suffix is looked up on its own and appended to the looked-up format.
    texts.setLanguage(AppLanguage::en);
    EXPECT_EQ(macroPlaybackText({3, false, true}, texts),
              texts.text(QStringLiteral("Macro %@ läuft")).replace(QStringLiteral("%@"), QStringLiteral("3"))
                  + texts.text(QStringLiteral(" (Loop)")));
    // If the lookup merely returned its German key, the comparison above would still hold; this
    // line catches that.
    EXPECT_NE(macroPlaybackText({3, false, true}, texts), QStringLiteral("Macro 3 läuft (Loop)"));
}

TEST_F(SwitcherPageTextsTest, WhichMacrosCanBePlayed)
{
    const MacroPlaybackState slot3Running{3, false, false};
    // Macros 1 and 2 differ only in number, name and last flag, and neither is the running one. So
    // the refusal of macro 2 rests on that flag, while macro 1 may start although macro 3 is
    // running.
    const MacroDescriptor valid{1, QStringLiteral("A"), {}, true, false};
    const MacroDescriptor running{3, QStringLiteral("B"), {}, true, false};
    const MacroDescriptor unsupported{2, QStringLiteral("C"), {}, true, true};
    const MacroDescriptor invalid{4, QStringLiteral("D"), {}, false, false};
    EXPECT_TRUE(macroCanRun(valid, slot3Running));
    EXPECT_FALSE(macroCanRun(running, slot3Running));
    EXPECT_TRUE(macroIsRunning(running, slot3Running));
    EXPECT_FALSE(macroCanRun(unsupported, slot3Running));
    // With an empty playback state, nothing but the descriptor's own validity flag can cause the
    // refusal.
    EXPECT_FALSE(macroCanRun(invalid, {}));
    EXPECT_FALSE(macroIsRunning(valid, {}));
}
