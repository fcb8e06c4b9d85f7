/*
 * Checks the helpers that turn a preset and its planned sources into menu entries, button titles
 * and notes, and that edit a source assignment. The functions are called directly with hand-made
 * values and their results compared whole, so no switcher or widget is involved. The tests share
 * one German Localization for wording and keep no other state between them.
 */
#include "Preferences/MemoryPreferencesStore.h"
#include "Sprache/Localization.h"
#include "SuperSource/PresetActions.h"
#include "Support/MessageText.h"

#include <gtest/gtest.h>

namespace velvorn {
namespace {

using PresetActions::SourceEntry;

Localization german{std::make_shared<MemoryPreferencesStore>(), QStringList{QStringLiteral("de")}};

SwitcherInput input(std::int64_t id, QString longName)
{
    SwitcherInput i;
    i.id = id;
    i.longName = std::move(longName);
    return i;
}

TEST(PresetActions, SourceEntriesOfferEveryInputAndKeepAnUnknownId)
{
    const std::vector<SwitcherInput> inputs{input(1, "Kamera 1"), input(2, "Bühne")};
    // Id 5 is not among the inputs, so it gets an entry named by its number right after
    // "unverändert"; the known inputs follow in their given order.
    EXPECT_EQ(PresetActions::sourceEntries(5, inputs, german),
              (std::vector<SourceEntry>{{std::nullopt, "unverändert"},
                                        {5, "Eingang 5"},
                                        {1, "1 — Kamera 1"},
                                        {2, "2 — Bühne"}}));
    // Input 2 is already offered and adds nothing: "unverändert" plus two inputs make 3.
    EXPECT_EQ(PresetActions::sourceEntries(2, inputs, german).size(), 3u);
    EXPECT_EQ(PresetActions::sourceEntries(std::nullopt, {}, german),
              (std::vector<SourceEntry>{{std::nullopt, "unverändert"}}));
}

TEST(PresetActions, DescriptionsAndRecordTitles)
{
    SuperSourceBox on;
    on.isEnabled = true;
    PresetLayout still{QStringLiteral("s"), {on, on, on, on}, std::nullopt};
    const auto macro = [](std::int64_t frames) { return SuperSourceMacro{QStringLiteral("m"), {SuperSourceStep{{}, frames}}}; };
    // The longest move, 60, stands between 20 and 45, so taking the first, the last or the sum
    // would fail.
    PresetLayout moving{QStringLiteral("m"), {on, on, on}, std::vector<SuperSourceMacro>{macro(20), macro(60), macro(45)}};
    // An empty list of macros differs from none: its description still counts 0 moves.
    PresetLayout emptyMoves{QStringLiteral("e"), {on}, std::vector<SuperSourceMacro>{}};

    EXPECT_EQ(PresetActions::beschreibung(still, false, german), "4 Fenster");
    EXPECT_EQ(PresetActions::beschreibung(moving, true, german), "3 Fenster · 3 Bewegungen · längste 60 Frames");
    EXPECT_EQ(PresetActions::beschreibung(moving, false, german), "3 Fenster");
    EXPECT_EQ(PresetActions::beschreibung(emptyMoves, true, german), "1 Fenster · 0 Bewegungen · längste 0 Frames");

    EXPECT_EQ(PresetActions::anlegenTitel(std::nullopt, true, german), "Als Macro anlegen");
    EXPECT_EQ(PresetActions::anlegenTitel(still, false, german), "Als Macro anlegen");
    EXPECT_EQ(PresetActions::anlegenTitel(moving, true, german), "Als 3 Macros anlegen");
    EXPECT_EQ(PresetActions::anlegenTitel(emptyMoves, true, german), "Als Macro anlegen") << "one macro, in the singular";
}

TEST(PresetActions, ChoicesReplaceOnlyTheirOwnPart)
{
    PresetSourceAssignment suggestion;
    suggestion.boxes = {{0, 1}, {1, 2}};
    const auto picked = PresetActions::withBox(suggestion, 0, 2);
    EXPECT_EQ(picked.boxes, (std::map<std::int64_t, std::int64_t>{{0, 2}, {1, 2}}));
    EXPECT_FALSE(picked.background.has_value());
    // Choosing nothing removes the box's entry instead of storing an empty one.
    EXPECT_EQ(PresetActions::withBox(picked, 1, std::nullopt).boxes, (std::map<std::int64_t, std::int64_t>{{0, 2}}));
    const auto background = PresetActions::withBackground(picked, 3010);
    EXPECT_EQ(background.background, 3010);
    EXPECT_EQ(background.boxes, picked.boxes);
}

TEST(PresetActions, OnlyATakenLayoutIsReported)
{
    EXPECT_EQ(test::germanOf(PresetActions::applyNote(true, false)), "Layout liegt am Mischer.");
    EXPECT_EQ(test::germanOf(PresetActions::applyNote(true, true)), "Grundstellung des Layouts liegt am Mischer.");
    // Without a layout taken there is no note, not even an empty text.
    EXPECT_EQ(PresetActions::applyNote(false, false), std::nullopt);
}

} // namespace
} // namespace velvorn
