/*
 * Runs multiview reads and writes against a fake switcher device and compares both directions. One
 * test calls toMultiviewLayout directly. The fixture tests connect a client to a
 * FakeSwitcherModel, run its tasks to the end, and then look at the returned layouts or at the
 * device writes and client events recorded meanwhile. takeWrites and takeEvents hand over what has
 * gathered since they were last called, so a table row sees just its own writes.
 */
#include "ATEM/ATEMValueConversion.h"
#include "ClientTestSupport.h"

#include <functional>

namespace velvorn::test {
namespace {

using SA = MultiviewSafeAreaType;

TEST(MultiviewConversion, SupportedSafeAreaTypesAlwaysStartWithOff)
{
    // Bit 0 of the mask adds 16:9 and bit 1 adds 9:16, in that order behind off, so mask 3 gives
    // all three entries. 0xfc has neither of these bits set and yields off alone: higher bits are
    // ignored.
    const std::vector<std::pair<std::uint32_t, std::vector<SA>>> cases{
        {0, {SA::off}},
        {1, {SA::off, SA::aspect16x9}},
        {2, {SA::off, SA::aspect9x16}},
        {3, {SA::off, SA::aspect16x9, SA::aspect9x16}},
        {0xfc, {SA::off}},
    };
    for (const auto& [mask, expected] : cases) {
        ATEMBridgeMultiviewInfo info;
        info.supportedSafeAreaTypes = mask;
        EXPECT_EQ(toMultiviewLayout(0, info, {}).supportedSafeAreaTypes, expected) << "mask " << mask;
    }
}

TEST_F(ClientTest, MultiviewsAreReadWithTheirWindowsAndSettings)
{
    FakeSwitcherModel model = studioModel();
    // This raw layout value has to come back as quadrant. The conversion in the other direction is
    // covered by the setter test, where programLeft goes out as 10.
    model.multiviews[1].layout = 31;
    model.multiviews[1].supportedSafeAreaTypes = 2;
    // Seven entries here must give seven windows in the result, since the count comes from this
    // list and not from the layout value.
    model.multiviews[1].windows.resize(7);
    // A safe area value with no matching type is read as off and does not fail the fetch.
    model.multiviews[1].windows[0].safeAreaType = 5;
    model.multiviews[1].windows[1].safeAreaType = 2;
    model.multiviews[1].windows[1].vuMeterEnabled = true;
    model.multiviews[1].windows[1].supportsVuMeter = false;
    connectTo(model);

    const auto layouts = runTask(client->fetchMultiviews());
    ASSERT_EQ(layouts.size(), 2u);
    const MultiviewLayout& second = layouts[1];
    EXPECT_EQ(second.multiviewIndex, 1);
    EXPECT_EQ(second.style, MultiviewLayoutStyle::quadrant);
    EXPECT_EQ(second.supportedSafeAreaTypes, (std::vector{SA::off, SA::aspect9x16}));
    EXPECT_EQ(second.audioMeterOpacity, 0.5);
    EXPECT_EQ(second.borderColor, (MultiviewBorderColor{1, 0, 0, 1}));
    ASSERT_EQ(second.windows.size(), 7u) << "the window list decides";
    EXPECT_EQ(second.windows[0].safeAreaType, SA::off);
    EXPECT_EQ(second.windows[1],
              (MultiviewWindow{1, 2, false, true, true, true, SA::aspect9x16, false, true, true, false}));
    // Covers both multiviews, so no window is flagged as program or preview by a read, whichever
    // position it has.
    for (const auto& layout : layouts)
        for (const auto& window : layout.windows)
            EXPECT_FALSE(window.isProgramOrPreview);

    // The single read takes the same zero-based index and must return a layout equal to the one in
    // the list.
    EXPECT_EQ(runTask(client->fetchMultiviewLayout(1)), second);
    // Index 2 is one past the two multiviews. The text counts from one, which is why it speaks of
    // Multiview 3.
    EXPECT_EQ(failureOf(client->fetchMultiviewLayout(2)), QStringLiteral("Dieser Switcher hat kein Multiview 3."));
    EXPECT_TRUE(takeEvents().empty());
}

TEST_F(ClientTest, ASafeAreaTypeChangeKeepsTheOtherOverlaysAsTheSwitcherHasThem)
{
    struct Case {
        const char* what;
        std::int64_t window;
        SA type;
        std::vector<std::string> writes;
    };
    // Choosing a type stores it first and then enables the safe area; off just disables it,
    // without a SetSafeAreaType. The meter and label are written along with it, carrying the
    // values the window has on the switcher, here 1 and 0. Window 12 is not in the list, so the
    // call ends without a write.
    const std::vector<Case> cases{
        {"off", 3, SA::off,
         {"MultiView[0].SetSafeAreaEnabled(3,0)", "MultiView[0].SetVuMeterEnabled(3,1)",
          "MultiView[0].SetLabelVisible(3,0)"}},
        {"9:16", 3, SA::aspect9x16,
         {"MultiView[0].SetSafeAreaType(3,2)", "MultiView[0].SetSafeAreaEnabled(3,1)",
          "MultiView[0].SetVuMeterEnabled(3,1)", "MultiView[0].SetLabelVisible(3,0)"}},
        {"16:9", 3, SA::aspect16x9,
         {"MultiView[0].SetSafeAreaType(3,1)", "MultiView[0].SetSafeAreaEnabled(3,1)",
          "MultiView[0].SetVuMeterEnabled(3,1)", "MultiView[0].SetLabelVisible(3,0)"}},
        {"a window the multiview does not list", 12, SA::off, {}},
    };
    FakeSwitcherModel model = studioModel();
    // Meter on and label off differ from each other, so writing one fixed value for both, or
    // mixing them up, would change the expected writes.
    model.multiviews[0].windows[3].vuMeterEnabled = true;
    model.multiviews[0].windows[3].labelVisible = false;
    connectTo(model);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        runTask(client->setMultiviewWindowSafeAreaType(0, c.window, c.type));
        EXPECT_EQ(takeWrites(), c.writes);
    }
    EXPECT_EQ(device->model().multiviews[0].windows[3].safeAreaType, 1u) << "off keeps the stored type";
    EXPECT_TRUE(takeEvents().empty()) << "the switcher announces its own multiview changes";
}

TEST_F(ClientTest, MultiviewSettersPassTheirValuesUnchanged)
{
    using Operation = std::function<QCoro::Task<void>(ATEMSwitcherClient&)>;
    // Each row pairs an operation with its complete list of writes. Indexes stay zero-based, flags
    // appear as 0 or 1, and the colour component 1.5 passes through without being clamped to 1.
    // The overlay call turns into three writes, in the order safe area, meter, label.
    const std::vector<std::pair<Operation, std::vector<std::string>>> cases{
        {[](auto& c) { return c.setMultiviewWindowSource(0, 2, 3010); }, {"MultiView[0].SetWindowInput(2,3010)"}},
        {[](auto& c) { return c.setMultiviewStyle(1, MultiviewLayoutStyle::programLeft); }, {"MultiView[1].SetLayout(10)"}},
        {[](auto& c) { return c.setMultiviewProgramPreviewSwapped(0, true); },
         {"MultiView[0].SetProgramPreviewSwapped(1)"}},
        {[](auto& c) { return c.setMultiviewWindowBorder(1, 4, false); }, {"MultiView[1].SetBorderVisible(4,0)"}},
        {[](auto& c) { return c.setMultiviewBorderColor(0, {0.25, 0.5, 1.5, 1}); },
         {"MultiView[0].SetBorderColor(0.25,0.5,1.5,1)"}},
        {[](auto& c) { return c.setMultiviewAudioMeterOpacity(0, 0.75); }, {"MultiView[0].SetVuMeterOpacity(0.75)"}},
        {[](auto& c) { return c.setMultiviewWindowOverlays(1, 2, true, false, true); },
         {"MultiView[1].SetSafeAreaEnabled(2,1)", "MultiView[1].SetVuMeterEnabled(2,0)",
          "MultiView[1].SetLabelVisible(2,1)"}},
    };
    connectTo();
    for (const auto& [operation, writes] : cases) {
        runTask(operation(*client));
        EXPECT_EQ(takeWrites(), writes);
    }
    EXPECT_TRUE(takeEvents().empty());

    // An index the device refuses surfaces here as the bridge's own error with its code intact,
    // whereas fetchMultiviewLayout(2) above ends in a German text.
    const auto error = errorOf<ATEMBridgeError>(client->setMultiviewStyle(2, MultiviewLayoutStyle::quadrant));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), ATEMBridgeErrorCodeFeatureUnavailable);
}

} // namespace
} // namespace velvorn::test
