/*
 * Checks the multiview layout model: its four-bit style value, safe-area types, display names,
 * equality and JSON form. Layout tests start from one valid layout built by the helpers and change
 * a field or a key, so a failure points at that change. Reading keeps the low four bits of a style
 * that fits 32 unsigned bits, but refuses wrong types, missing keys and unknown safe-area types
 * with JsonReadError. Writing refuses numbers that are not finite with JsonWriteError.
 */
#include "Models/JsonRoundTrip.h"

#include "Models/MultiviewLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace velvorn;
using velvorn::test::jsonObject;
using velvorn::test::throughJsonText;

namespace {

// Fields vary with the index so that no two windows are equal, which the reordering check needs.
// Index 0 gives input 1000 with a safe area, 1 gives 1001 without one, and 2 gives 1002, neither
// program nor preview.
MultiviewWindow window(std::int64_t index)
{
    return {.index = index, .assignedInputId = 1000 + index, .showsSafeArea = index % 2 == 0,
            .showsAudioMeter = true, .labelVisible = true, .borderVisible = true,
            .safeAreaType = MultiviewSafeAreaType::aspect16x9, .supportsAudioMeter = true,
            .supportsSafeArea = true, .supportsLabel = true, .isProgramOrPreview = index < 2};
}

// Each call builds a fresh layout, so a test can alter its own and compare it with an untouched
// one. The supported types stand against their raw order to show that writing does not sort them,
// and 0.7 and 0.1 have no exact binary form, so the round trip needs enough digits.
MultiviewLayout layout()
{
    return {.multiviewIndex = 0, .windows = {window(0), window(1), window(2)},
            .style = MultiviewLayoutStyle::programTop, .canChangeStyle = true, .supportsQuadrantStyle = true,
            .supportsAudioMeters = true, .canToggleSafeArea = true, .canChangeOverlayProperties = true,
            .supportsProgramPreviewSwap = true, .programPreviewSwapped = false, .canAdjustAudioMeterOpacity = true,
            .audioMeterOpacity = 0.7,
            .supportedSafeAreaTypes = {MultiviewSafeAreaType::aspect9x16, MultiviewSafeAreaType::off},
            .borderColor = {.red = 1, .green = 0.25, .blue = 0.1, .alpha = 1}};
}

} // namespace

TEST(MultiviewLayoutStyle, KeepsLowBitsAndNamesTheNamedStyles)
{
    // 28 is 16 + 12, and dropping the 16 leaves 12; 31 leaves 15 in the same way.
    EXPECT_EQ(MultiviewLayoutStyle(28).rawValue(), 12u);
    EXPECT_EQ(MultiviewLayoutStyle(28), MultiviewLayoutStyle::programTop);
    EXPECT_EQ(MultiviewLayoutStyle(31), MultiviewLayoutStyle::quadrant);
    EXPECT_EQ(MultiviewLayoutStyle(0xFFFFFFF3u).rawValue(), 3u);

    // A set bit makes one quadrant small, which puts four windows where one stood. The count is
    // therefore 4 plus 3 for each set bit: 12 has two bits set and gives 10, 7 has three and gives
    // 13.
    const struct {
        std::uint32_t raw;
        const char* name;
        int windows;
    } table[] = {
        {0, "Eigene Aufteilung", 4},   {1, "Eigene Aufteilung", 7},   {3, "Groß unten", 10},
        {5, "Groß rechts", 10},        {7, "Eigene Aufteilung", 13},  {10, "Groß links", 10},
        {12, "Groß oben", 10},         {13, "Eigene Aufteilung", 13}, {14, "Eigene Aufteilung", 13},
        {15, "Alle gleich groß", 16},
    };
    for (const auto& row : table) {
        const MultiviewLayoutStyle style(row.raw);
        EXPECT_EQ(style.displayName(), QString::fromUtf8(row.name)) << row.raw;
        EXPECT_EQ(style.visibleWindowCount(), row.windows) << row.raw;
        EXPECT_EQ(style.id(), row.raw);
    }

    const auto& named = MultiviewLayoutStyle::named();
    // Stops the test before the indexing below could run past a shorter list. The order checked is
    // the list's own, not ascending by raw value.
    ASSERT_EQ(named.size(), 5u);
    EXPECT_EQ(named[0].rawValue(), 12u);
    EXPECT_EQ(named[1].rawValue(), 3u);
    EXPECT_EQ(named[2].rawValue(), 10u);
    EXPECT_EQ(named[3].rawValue(), 5u);
    EXPECT_EQ(named[4].rawValue(), 15u);
}

TEST(MultiviewLayoutStyle, QuadrantRules)
{
    // The arguments are top row, then left column. The value 12 is 4 + 8, the bits of the two
    // bottom quadrants.
    const MultiviewLayoutStyle top = MultiviewLayoutStyle::programTop;
    EXPECT_TRUE(top.isSmall(false, true));  // bottom left
    EXPECT_TRUE(top.isSmall(false, false)); // bottom right
    EXPECT_FALSE(top.isSmall(true, true));  // top left
    EXPECT_FALSE(top.isSmall(true, false)); // top right
    for (const bool topRow : {true, false})
        for (const bool leftColumn : {true, false})
            EXPECT_FALSE(MultiviewLayoutStyle(0).isSmall(topRow, leftColumn));

    // Top left is bit 1, so toggling turns 12 into 13 and toggling again brings back 12. The
    // result is a new value.
    const MultiviewLayoutStyle toggled = top.togglingQuadrant(true, true);
    EXPECT_EQ(toggled.rawValue(), 13u);
    EXPECT_EQ(toggled.displayName(), QStringLiteral("Eigene Aufteilung"));
    EXPECT_EQ(top, MultiviewLayoutStyle::programTop); // the original stays as it was
    EXPECT_EQ(toggled.togglingQuadrant(true, true), MultiviewLayoutStyle::programTop);

    // Each quadrant has its own bit.
    EXPECT_EQ(MultiviewLayoutStyle(0).togglingQuadrant(true, false).rawValue(), 2u);
    EXPECT_EQ(MultiviewLayoutStyle(0).togglingQuadrant(false, true).rawValue(), 4u);
    EXPECT_EQ(MultiviewLayoutStyle(0).togglingQuadrant(false, false).rawValue(), 8u);
}

TEST(MultiviewSafeAreaType, RawValuesAndNames)
{
    ASSERT_EQ(allMultiviewSafeAreaTypes().size(), 3u);
    EXPECT_EQ(multiviewSafeAreaTypeFromRawValue(0), MultiviewSafeAreaType::off);
    EXPECT_EQ(multiviewSafeAreaTypeFromRawValue(1), MultiviewSafeAreaType::aspect16x9);
    EXPECT_EQ(multiviewSafeAreaTypeFromRawValue(2), MultiviewSafeAreaType::aspect9x16);
    // An unknown raw value yields no type at all, unlike a style, whose extra bits are dropped.
    // The layout reader refuses such a value.
    EXPECT_FALSE(multiviewSafeAreaTypeFromRawValue(3).has_value());
    EXPECT_EQ(displayName(MultiviewSafeAreaType::off), QStringLiteral("Aus"));
    EXPECT_EQ(displayName(MultiviewSafeAreaType::aspect16x9), QStringLiteral("16:9"));
    EXPECT_EQ(displayName(MultiviewSafeAreaType::aspect9x16), QStringLiteral("9:16"));
}

TEST(MultiviewLayout, DisplayNameCountsFromOne)
{
    MultiviewLayout l = layout();
    EXPECT_EQ(l.displayName(), QStringLiteral("Multiview 1"));
    l.multiviewIndex = 9;
    EXPECT_EQ(l.displayName(), QStringLiteral("Multiview 10"));
    // Adding 1 to this index does not fit a signed 64-bit integer, so the displayed number has to
    // be worked out without signed overflow.
    l.multiviewIndex = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(l.displayName(), QStringLiteral("Multiview 9223372036854775808"));
}

TEST(MultiviewLayout, EqualityComparesWindowsInOrder)
{
    EXPECT_EQ(layout(), layout());

    MultiviewLayout changed = layout();
    changed.windows[2].borderVisible = false;
    EXPECT_NE(changed, layout());

    MultiviewLayout reordered = layout();
    std::swap(reordered.windows[0], reordered.windows[1]);
    EXPECT_NE(reordered, layout());

    MultiviewLayout color = layout();
    // Colour components compare without a tolerance: 0.9999 is not 1.
    color.borderColor.alpha = 0.9999;
    EXPECT_NE(color, layout());
}

TEST(MultiviewLayout, JsonRoundTripAndForm)
{
    const MultiviewLayout original = layout();
    EXPECT_EQ(throughJsonText(original), original);

    const QJsonObject written = original.toJson();
    // Styles and safe-area types are written as raw numbers, not as names, and the list keeps its
    // given order: 9:16 is 2, off is 0.
    EXPECT_EQ(written.value(QStringLiteral("style")), QJsonValue(12));
    EXPECT_EQ(written.value(QStringLiteral("supportedSafeAreaTypes")).toArray(), (QJsonArray{2, 0}));
    EXPECT_EQ(written.value(QStringLiteral("windows")).toArray().at(0).toObject().value(QStringLiteral("safeAreaType")),
              QJsonValue(1));
    // One key for each field the helper sets, so a key added to or dropped from the written form
    // shows up here.
    EXPECT_EQ(written.size(), 14);
}

TEST(MultiviewLayout, StyleReadsKeepTheLowBits)
{
    QJsonObject object = layout().toJson();
    for (const auto& [raw, expected] : {std::pair{28, 12u}, std::pair{31, 15u}, std::pair{16, 0u}}) {
        object.insert(QStringLiteral("style"), raw);
        EXPECT_EQ(MultiviewLayout::fromJson(object).style.rawValue(), expected) << raw;
    }
    // This is 2^32 - 1, the largest style accepted, with all four low bits set. It is given as a
    // double because it does not fit an int.
    object.insert(QStringLiteral("style"), 4294967295.0);
    EXPECT_EQ(MultiviewLayout::fromJson(object).style, MultiviewLayoutStyle::quadrant);
}

TEST(MultiviewLayout, UnreadableDocumentsAreRefused)
{
    // Each case changes one key of a valid layout; any one of them makes it unreadable.
    const auto withWindowKey = [](const char* key, QJsonValue value) {
        QJsonObject object = layout().toJson();
        // Qt's JSON arrays and objects are values, so the window taken out here is a copy. The
        // changed window must go back into the array and the array into the object, or the
        // document would stay valid.
        QJsonArray windows = object.value(QStringLiteral("windows")).toArray();
        QJsonObject second = windows.at(1).toObject();
        if (value.isUndefined())
            second.remove(QString::fromUtf8(key));
        else
            second.insert(QString::fromUtf8(key), value);
        windows.replace(1, second);
        object.insert(QStringLiteral("windows"), windows);
        return object;
    };
    const auto withKey = [](const char* key, QJsonValue value) {
        QJsonObject object = layout().toJson();
        if (value.isUndefined())
            object.remove(QString::fromUtf8(key));
        else
            object.insert(QString::fromUtf8(key), value);
        return object;
    };
    // Undefined tells the helpers to remove the key, whereas null stays in the document as a
    // value, so the two are separate cases.
    const QJsonValue missing(QJsonValue::Undefined);
    // Window cases alter the second window, so checking just the first would not be enough. The
    // value 4294967296 is 2^32, one above the largest style accepted.
    const struct {
        const char* what;
        QJsonObject object;
    } cases[] = {
        {"safe-area type 3 in a window", withWindowKey("safeAreaType", 3)},
        {"safe-area type -1 in a window", withWindowKey("safeAreaType", -1)},
        {"window without labelVisible", withWindowKey("labelVisible", missing)},
        {"fractional window index", withWindowKey("index", 1.5)},
        {"null for a required window flag", withWindowKey("borderVisible", QJsonValue::Null)},
        {"negative style", withKey("style", -1)},
        {"style above 32 bits", withKey("style", 4294967296.0)},
        {"style as text", withKey("style", QStringLiteral("12"))},
        {"no borderColor", withKey("borderColor", missing)},
        {"border colour component as text", withKey("borderColor", QJsonObject{{"red", "1"}, {"green", 0},
                                                                                {"blue", 0}, {"alpha", 1}})},
        {"border colour without alpha", withKey("borderColor", QJsonObject{{"red", 1}, {"green", 0}, {"blue", 0}})},
        {"unknown supported safe-area type", withKey("supportedSafeAreaTypes", QJsonArray{0, 7})},
        {"opacity as text", withKey("audioMeterOpacity", QStringLiteral("0.5"))},
        {"windows not a list", withKey("windows", QJsonObject{})},
        {"no programPreviewSwapped", withKey("programPreviewSwapped", missing)},
    };
    for (const auto& c : cases)
        EXPECT_THROW(MultiviewLayout::fromJson(c.object), JsonReadError) << c.what;

    // Unknown keys are ignored.
    EXPECT_EQ(MultiviewLayout::fromJson(withKey("comment", QStringLiteral("x"))), layout());
}

TEST(MultiviewLayout, NonFiniteNumbersAreNotWritten)
{
    // JSON has no number for NaN or infinity, so the failure must come at writing. The second case
    // shows that the check reaches into the nested border colour.
    MultiviewLayout opacity = layout();
    opacity.audioMeterOpacity = std::nan("");
    EXPECT_THROW(opacity.toJson(), JsonWriteError);

    MultiviewLayout color = layout();
    color.borderColor.green = std::numeric_limits<double>::infinity();
    EXPECT_THROW(color.toJson(), JsonWriteError);
}
