/*
 * Pins the fixed words around project sections and reports: the stored keys and German texts of
 * the switcher and router sections, and report sentences in German, English and French. Each
 * section table is walked with one index shared with the program's own section list, so the order
 * is tested along with the texts. The report test builds messages that carry no language and lets
 * three separate Localization objects render them, which checks numbering and quotation marks in
 * each language.
 */
#include "Project/ATEMProjectSection.h"
#include "Preferences/MemoryPreferencesStore.h"
#include "Project/ProjectReportTexts.h"
#include "Sprache/Localization.h"
#include "Project/VideohubProjectSection.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

using namespace velvorn;

TEST(ProjectSections, CasesKeepTheirOrderAndTexts)
{
    const struct {
        ATEMProjectSection section;
        const char* raw;
        QString name;
        QString explanation;
    } switcher[] = {
        {ATEMProjectSection::labels, "labels", "Beschriftungen", "Long- und Short-Name jedes Eingangs"},
        {ATEMProjectSection::multiview, "multiview", "Multiview",
         "Ansicht, Fensterbelegung und Einblendungen beider Multiviews"},
        {ATEMProjectSection::streaming, "streaming", "Streaming-Einstellungen",
         "Dienst, Adresse und Bitraten (ohne Stream-Schlüssel)"},
        {ATEMProjectSection::recording, "recording", "Aufnahme-Einstellungen", "Dateiname und Zielmedien"},
    };
    // This has to be fatal, because the loop below uses one index for both lists and would read
    // past the end of a shorter section list.
    ASSERT_EQ(allATEMProjectSections().size(), std::size(switcher));
    for (std::size_t i = 0; i < std::size(switcher); ++i) {
        const auto& c = switcher[i];
        EXPECT_EQ(allATEMProjectSections()[i], c.section) << c.raw;
        EXPECT_EQ(rawValue(c.section), QString::fromLatin1(c.raw));
        // The way back from text to section. A result without a value also differs from the
        // section, so a key that isn't recognised fails here too.
        EXPECT_EQ(atemProjectSectionFromRawValue(QString::fromLatin1(c.raw)), c.section);
        EXPECT_EQ(displayName(c.section), c.name);
        EXPECT_EQ(explanation(c.section), c.explanation);
    }

    // "labels" is a key in both families, so the text alone doesn't tell which device it belongs
    // to; each family has its own function to read it back.
    const struct {
        VideohubProjectSection section;
        const char* raw;
        QString name;
        QString explanation;
    } router[] = {
        {VideohubProjectSection::labels, "labels", "Beschriftungen", "Namen aller Ein- und Ausgänge"},
        {VideohubProjectSection::routing, "routing", "Routing", "Welcher Eingang auf welchem Ausgang liegt"},
        {VideohubProjectSection::locks, "locks", "Sperren", "Gesperrte Ausgänge"},
    };
    ASSERT_EQ(allVideohubProjectSections().size(), std::size(router));
    for (std::size_t i = 0; i < std::size(router); ++i) {
        const auto& c = router[i];
        EXPECT_EQ(allVideohubProjectSections()[i], c.section) << c.raw;
        EXPECT_EQ(rawValue(c.section), QString::fromLatin1(c.raw));
        EXPECT_EQ(videohubProjectSectionFromRawValue(QString::fromLatin1(c.raw)), c.section);
        EXPECT_EQ(displayName(c.section), c.name);
        EXPECT_EQ(explanation(c.section), c.explanation);
    }
}

TEST(ProjectSections, RawValuesMatchExactly)
{
    // Near misses that must give no section: another case, a leading space, a letter too few or
    // too many, and the empty string.
    for (const char* text : {"Labels", " labels", "label", "", "multiviews"})
        EXPECT_FALSE(atemProjectSectionFromRawValue(QString::fromLatin1(text))) << text;
    for (const char* text : {"Routing", "locks ", "lock"})
        EXPECT_FALSE(videohubProjectSectionFromRawValue(QString::fromLatin1(text))) << text;
}

TEST(ProjectReportTexts, NumbersArePortIndexPlusOneEvenAtTheLimitInEveryLanguage)
{
    // One more than 9223372036854775807 doesn't fit a signed 64-bit integer, so the
    // 9223372036854775808 expected below can't come from a plain signed sum.
    constexpr auto largest = std::numeric_limits<std::int64_t>::max();
    const auto localizationIn = [](const char* language) {
        return std::make_unique<Localization>(std::make_shared<MemoryPreferencesStore>(),
                                              QStringList{QString::fromLatin1(language)});
    };
    const auto de = localizationIn("de");
    const auto en = localizationIn("en");
    const auto fr = localizationIn("fr");
    namespace Lines = ProjectReportTexts;
    EXPECT_EQ(de->render(Lines::multiviewWindow(0, 9)), QStringLiteral("Multiview 1, Fenster 10"));
    EXPECT_EQ(de->render(Lines::routerOutputRouted(2, 6)), QStringLiteral("Ausgang 3 ← Eingang 7"));
    EXPECT_EQ(de->render(Lines::routerOutput(largest)), QStringLiteral("Ausgang 9223372036854775808"));
    // Switcher inputs keep their own ids.
    EXPECT_EQ(de->render(Lines::switcherInputMissing(1000)), QStringLiteral("Eingang 1000 gibt es an diesem Switcher nicht"));
    // The quotation marks belong to each language's sentence; the name passed in has none.
    EXPECT_EQ(de->render(Lines::switcherInputRenamed(1, QStringLiteral("Input 1"))), QStringLiteral("Eingang 1: „Input 1“"));

    EXPECT_EQ(en->render(Lines::multiviewWindow(0, 9)), QStringLiteral("Multiview 1, window 10"));
    EXPECT_EQ(en->render(Lines::switcherInputRenamed(1, QStringLiteral("Input 1"))), QStringLiteral("Input 1: “Input 1”"));
    EXPECT_EQ(en->render(Lines::multiviewStyleChanged(1)), QStringLiteral("Multiview 2: layout"));
    EXPECT_EQ(en->render(Lines::section(ATEMProjectSection::streaming)), QStringLiteral("Streaming settings"));
    // The lock's state is a word of its own, looked up as well.
    EXPECT_EQ(en->render(Lines::lockChanged(0, VideohubLockState::unlocked)), QStringLiteral("Output 1: lock released"));

    // The French quotation marks enclose no-break spaces (U+00A0), written as escapes because they
    // look like ordinary spaces in the source.
    EXPECT_EQ(fr->render(Lines::switcherInputRenamed(1, QStringLiteral("Input 1"))),
              QStringLiteral("Entrée 1 : «\u00A0Input 1\u00A0»"));
    EXPECT_EQ(fr->render(Lines::multiviewMissing(1)), QStringLiteral("La multi view 2 n’existe pas sur ce mélangeur"));
    // A failure joins two messages: the subject is translated, while the verbatim reason "Refus"
    // passes through unchanged.
    EXPECT_EQ(fr->render(Lines::failure(Lines::switcherInput(5), Message::verbatim(QStringLiteral("Refus")))),
              QStringLiteral("Entrée 5 : Refus"));
}
