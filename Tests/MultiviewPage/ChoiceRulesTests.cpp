/*
 * Pins the rules behind the multiview page's controls without a session or a widget: style bits,
 * all-on states, overlay flags, border colours, safe-area choices and source names. Most tests
 * take a layout or window from multiviewWith or plainWindow, change the fields a rule reads and
 * compare the result. Those helpers start with the capabilities on and the overlays off, so a test
 * states only what departs from that.
 */
#include "ATEM/Multiview/MultiviewOverlay.h"
#include "ATEM/Multiview/MultiviewStyleChoice.h"
#include "ATEM/Multiview/MultiviewWindowChoices.h"
#include "MultiviewTestKit.h"
#include "Preferences/MemoryPreferencesStore.h"
#include "Sprache/Localization.h"

#include <gtest/gtest.h>

namespace velvorn::test {
namespace {

TEST(StyleChoice, AQuadrantClickFlipsThatQuadrantOfTheLowFourBits)
{
    // The quadrants use bit 1 for top left, 2 for top right, 4 for bottom left and 8 for bottom
    // right, and a click flips its bit. Style 3 clicked at the top right gives 3 ^ 2 = 1; style 10
    // at the bottom left gives 10 ^ 4 = 14.
    struct Case {
        std::uint32_t style;
        bool topRow;
        bool leftColumn;
        std::uint32_t sent;
    };
    // Style 28 is 16 + 12. Bits above the low four are dropped, which leaves 12, and the top-left
    // click then gives 13, just as it does for style 12.
    const Case cases[] = {
        {0, true, true, 1},     {15, false, false, 7}, {12, true, true, 13},
        {28, true, true, 13},   {3, true, false, 1},   {10, false, true, 14},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quadrantClick(MultiviewLayoutStyle(c.style), c.topRow, c.leftColumn).rawValue(), c.sent)
            << "style " << c.style << " top " << c.topRow << " left " << c.leftColumn;
    }
}

TEST(StyleChoice, TheMenuChecksOnlyANamedCurrentStyle)
{
    // A named style sets the bits of the side opposite the large one: 5 is 1 + 4, the left column,
    // for large on the right. Style 15 sets all four bits for equal sizes.
    const auto named = namedStyleMenu(MultiviewLayoutStyle(5));
    EXPECT_EQ(named.label, QStringLiteral("Groß rechts"));
    const std::vector<NamedStyleEntry> expected{
        {MultiviewLayoutStyle(12), QStringLiteral("Groß oben"), false},
        {MultiviewLayoutStyle(3), QStringLiteral("Groß unten"), false},
        {MultiviewLayoutStyle(10), QStringLiteral("Groß links"), false},
        {MultiviewLayoutStyle(5), QStringLiteral("Groß rechts"), true},
        {MultiviewLayoutStyle(15), QStringLiteral("Alle gleich groß"), false},
    };
    EXPECT_EQ(named.entries, expected);

    // Style 6 is 2 + 4, two diagonal quadrants. None of the five named styles has that value, so
    // the label falls back to the custom title and no entry is checked.
    const auto custom = namedStyleMenu(MultiviewLayoutStyle(6));
    EXPECT_EQ(custom.label, QStringLiteral("Eigene Aufteilung"));
    for (const auto& entry : custom.entries)
        EXPECT_FALSE(entry.checked) << entry.title.toStdString();
    EXPECT_TRUE(quadrantGridToolTip(MultiviewLayoutStyle(13)).startsWith(QStringLiteral("Eigene Aufteilung — ")));
}

TEST(OverlayRules, AllOnCountsOnlyTheWindowsThatOfferTheOverlay)
{
    auto layout = multiviewWith(0, 3);
    // With no window offering the meter, none is left that could be off, so the answer is true and
    // the title offers to switch off.
    for (auto& window : layout.windows)
        window.supportsAudioMeter = false;
    EXPECT_TRUE(overlayAllOn(layout, MultiviewOverlay::audioMeter)) << "no window counted reads as all on";
    EXPECT_EQ(allOnOffTitle(true), QStringLiteral("Alle aus"));

    // Windows 1 and 2 still have their labels off, so one visible label isn't enough.
    layout.windows[0].labelVisible = true;
    EXPECT_FALSE(overlayAllOn(layout, MultiviewOverlay::label));
    EXPECT_EQ(allOnOffTitle(false), QStringLiteral("Alle ein"));
    // Window 1 stops counting although its label is still off. Windows 0 and 2 are on, so the
    // answer turns true.
    layout.windows[1].supportsLabel = false;
    layout.windows[2].labelVisible = true;
    EXPECT_TRUE(overlayAllOn(layout, MultiviewOverlay::label));

    layout.windows[1].showsSafeArea = true;
    EXPECT_FALSE(overlayAllOn(layout, MultiviewOverlay::safeArea));
    layout.windows[1].borderVisible = true;
    EXPECT_FALSE(bordersAllOn(layout));
    // Borders follow the same rule as overlays: no windows reads as all on.
    EXPECT_TRUE(bordersAllOn(multiviewWith(0, 0)));
}

TEST(OverlayRules, EachOverlayHasItsOwnSwitchOnTheMultiview)
{
    auto layout = multiviewWith(0, 1);
    // Clearing this flag disables the safe-area switch alone; the meter and label switches stay
    // enabled.
    layout.canToggleSafeArea = false;
    EXPECT_TRUE(overlayAllEnabled(layout, MultiviewOverlay::audioMeter));
    EXPECT_TRUE(overlayAllEnabled(layout, MultiviewOverlay::label));
    EXPECT_FALSE(overlayAllEnabled(layout, MultiviewOverlay::safeArea));
    layout.canChangeOverlayProperties = false;
    layout.supportsAudioMeters = false;
    EXPECT_FALSE(overlayAllEnabled(layout, MultiviewOverlay::label));
    EXPECT_FALSE(overlayAllEnabled(layout, MultiviewOverlay::audioMeter));
}

TEST(OverlayRules, TheTwoUntouchedFlagsRepeatTheWindow)
{
    auto window = plainWindow(3);
    window.showsSafeArea = true; // label off, audio meter off
    // The flags stand in the order safe area, audio meter, label. Switching the label on turns
    // {true, false, false} into {true, false, true}; the safe area is repeated from the window
    // because a command carries all three, and leaving it out would switch it off.
    EXPECT_EQ(overlayFlags(window, MultiviewOverlay::label, true), (OverlayFlags{true, false, true}));
    EXPECT_EQ(overlayFlags(window, MultiviewOverlay::audioMeter, true), (OverlayFlags{true, true, false}));
    EXPECT_EQ(overlayFlags(window, MultiviewOverlay::safeArea, false), (OverlayFlags{false, false, false}));
}

TEST(OverlayRules, AChosenColourKeepsTheStoredOpacity)
{
    const MultiviewBorderColor stored{0.2, 0.4, 0.6, 0.75};
    // Red, green and blue come from the picked colour, but its own alpha of 0.5 gives way to the
    // stored 0.75.
    const auto sent = chosenBorderColor(QColor::fromRgbF(1, 0, 0, 0.5), stored);
    EXPECT_EQ(sent, (MultiviewBorderColor{1, 0, 0, 0.75}));
    // An invalid QColor becomes white, still with the stored opacity.
    EXPECT_EQ(chosenBorderColor(QColor(), stored), (MultiviewBorderColor{1, 1, 1, 0.75}));
    // A hue of 1/3 is green. A colour held as HSV must be converted before its RGB parts are read,
    // and the rounding on the way calls for a tolerance.
    const auto fromHsv = chosenBorderColor(QColor::fromHsvF(1.0f / 3, 1, 1), stored);
    EXPECT_NEAR(fromHsv.green, 1.0, 1e-4);
    EXPECT_NEAR(fromHsv.red, 0.0, 1e-4);
    // The colour is shown fully opaque although the stored opacity is 0.75.
    EXPECT_EQ(shownBorderColor(stored).alpha(), 255);
}

TEST(WindowChoices, SafeAreaMenuAlwaysBeginsWithOff)
{
    using T = MultiviewSafeAreaType;
    auto layout = multiviewWith(0, 1);
    layout.supportedSafeAreaTypes = {T::off, T::aspect16x9};
    EXPECT_EQ(safeAreaChoices(layout), (std::vector<T>{T::off, T::aspect16x9}));
    // This list lacks off, so off is put in front; in the case above it was already there and
    // isn't added twice.
    layout.supportedSafeAreaTypes = {T::aspect16x9, T::aspect9x16};
    EXPECT_EQ(safeAreaChoices(layout), (std::vector<T>{T::off, T::aspect16x9, T::aspect9x16}));
    // An empty list offers only off, while having no layout at all offers off and both formats.
    // The two cases must stay apart.
    layout.supportedSafeAreaTypes = {};
    EXPECT_EQ(safeAreaChoices(layout), (std::vector<T>{T::off}));
    EXPECT_EQ(safeAreaChoices(std::nullopt), (std::vector<T>{T::off, T::aspect16x9, T::aspect9x16}));
}

TEST(WindowChoices, TheShownMarkerIsOffWhileTheMarkerIsOff)
{
    // The marker looks on only when its flag is set and its type isn't off. With the flag clear,
    // the window keeps its type but off is shown.
    auto window = plainWindow(0);
    window.safeAreaType = MultiviewSafeAreaType::aspect16x9;
    EXPECT_EQ(shownSafeArea(window), MultiviewSafeAreaType::off);
    EXPECT_FALSE(safeAreaLooksOn(window));
    window.showsSafeArea = true;
    EXPECT_EQ(shownSafeArea(window), MultiviewSafeAreaType::aspect16x9);
    EXPECT_TRUE(safeAreaLooksOn(window));
    window.safeAreaType = MultiviewSafeAreaType::off;
    EXPECT_FALSE(safeAreaLooksOn(window));
}

TEST(WindowChoices, SourceNamesFallBackToTheInputNumber)
{
    // Input 2 is listed with empty names and input 7 isn't listed, which are two different cases
    // for the name lookup.
    const std::vector<SwitcherInput> inputs{{1, QStringLiteral("Kamera 1"), QStringLiteral("CAM1")},
                                            {2, QString(), QString()}};
    const struct {
        const char* language;
        QString fallback7;
        QString fallback2;
    } languages[] = {{"de", QStringLiteral("Eingang 7"), QStringLiteral("Eingang 2")},
                     {"en", QStringLiteral("Input 7"), QStringLiteral("Input 2")},
                     {"fr", QStringLiteral("Entrée 7"), QStringLiteral("Entrée 2")}};
    for (const auto& each : languages) {
        const Localization texts(std::make_shared<MemoryPreferencesStore>(), {QString::fromLatin1(each.language)});
        EXPECT_EQ(windowSourceName(inputs, 1, texts), QStringLiteral("Kamera 1"));
        EXPECT_EQ(windowSourceName(inputs, 2, texts), QString()) << "an empty name is shown as it is";
        EXPECT_EQ(windowSourceName(inputs, 7, texts), each.fallback7);
        // The menu title replaces the empty name of input 2 with the numbered fallback, whereas
        // windowSourceName above keeps it empty.
        EXPECT_EQ(sourceMenuTitle(inputs[1], texts), each.fallback2);
        EXPECT_EQ(sourceMenuTitle(inputs[0], texts), QStringLiteral("Kamera 1"));
    }
}

} // namespace
} // namespace velvorn::test
