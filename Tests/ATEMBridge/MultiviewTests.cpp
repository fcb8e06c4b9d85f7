/*
 * Checks how multiviews and their windows are read and how each multiview setting is written,
 * against a fake switcher with two multiviews. Reads replace a property that fails with a default
 * and keep the rest. Writes share one table of setters, which a single test runs through success,
 * an unknown multiview and a refusal before comparing the fake's model with the values written. An
 * index past the last multiview gives code 4, a call the switcher refuses gives code 7.
 */
#include "BridgeTestSupport.h"

using namespace velvorn;
using namespace velvorn::test;

namespace {

// Starts with a space, since the operation names in the setter table end without one.
const QString kFailed = QStringLiteral(" fehlgeschlagen (HRESULT 0x80000008).");

using Setter = std::function<void(ATEMBridgeConnection&, std::uint64_t multiview, ATEMBridgeCommandCompletion)>;

// Ties a setter to the SDK call that must fail for it and to the name its error text then starts
// with. The three have to match, or the refusal check compares the wrong text.
struct SetterCase {
    const char* call;       // the fake's call name, for making it fail
    const char* operation;  // the name in the error text
    Setter start;
};

// Every multiview setter, on window 3 where it takes one.
const std::vector<SetterCase>& multiviewSetters()
{
    // The values written here are checked again, one by one, in the setter test; change both
    // together. The overlay setter makes three writes and is listed with the first of them.
    static const std::vector<SetterCase> setters = {
        {"MultiView.SetLayout", "Multiview-Ansicht umstellen",
         [](auto& c, auto mv, auto d) { c.setMultiviewLayout(9, mv, d); }},
        {"MultiView.SetProgramPreviewSwapped", "Programm/Vorschau tauschen",
         [](auto& c, auto mv, auto d) { c.setMultiviewProgramPreviewSwapped(true, mv, d); }},
        {"MultiView.SetBorderVisible", "Rahmen setzen",
         [](auto& c, auto mv, auto d) { c.setMultiviewBorderVisible(false, 3, mv, d); }},
        {"MultiView.SetSafeAreaType", "Bildrandmarkierung setzen",
         [](auto& c, auto mv, auto d) { c.setMultiviewSafeAreaType(2, 3, mv, d); }},
        {"MultiView.SetBorderColor", "Rahmenfarbe setzen",
         [](auto& c, auto mv, auto d) { c.setMultiviewBorderColorRed(0.25, 0.5, 0.75, 1.5, mv, d); }},
        {"MultiView.SetVuMeterOpacity", "Deckkraft der Pegelmeter setzen",
         [](auto& c, auto mv, auto d) { c.setMultiviewVuMeterOpacity(0.3, mv, d); }},
        {"MultiView.SetWindowInput", "Multiview-Fenster zuweisen",
         [](auto& c, auto mv, auto d) { c.setMultiviewWindowAtIndex(3, mv, 1000, d); }},
        {"MultiView.SetSafeAreaEnabled", "Multiview-Overlay setzen",
         [](auto& c, auto mv, auto d) { c.setMultiviewOverlaysAtIndex(3, mv, true, true, false, d); }},
    };
    return setters;
}

} // namespace

// The failures hit only multiview 1, so multiview 0 shows the model's own values and multiview 1
// the defaults: opaque white border, full meter opacity and a layout that cannot be changed.
TEST_F(BridgeTest, MultiviewsAreReadWithDefaultsForWhatCannotBeRead)
{
    auto device = connectTo();
    device->failCall("MultiView.GetBorderColor", E_FAIL, 1);
    device->failCall("MultiView.GetVuMeterOpacity", E_FAIL, 1);
    device->failCall("MultiView.CanChangeLayout", E_FAIL, 1);

    const auto infos = awaitRead<std::vector<ATEMBridgeMultiviewInfo>>([&](auto d) { connection->fetchMultiviewsWithCompletion(d); });
    ASSERT_EQ(infos.value->size(), 2u);
    const ATEMBridgeMultiviewInfo& first = (*infos.value)[0];
    EXPECT_EQ(first.index, 0u);
    EXPECT_EQ(first.windowCount, 10u);
    EXPECT_EQ(first.layout, 5u);
    EXPECT_TRUE(first.canChangeLayout);
    EXPECT_EQ(first.vuMeterOpacity, 0.5);
    EXPECT_EQ(first.supportedSafeAreaTypes, 3u);
    // Comparing arrays checks red, green, blue and alpha in one go and in that order.
    EXPECT_EQ((std::array{first.borderRed, first.borderGreen, first.borderBlue, first.borderAlpha}),
              (std::array{1.0, 0.0, 0.0, 1.0}));

    const ATEMBridgeMultiviewInfo& second = (*infos.value)[1];
    EXPECT_EQ(second.index, 1u);
    EXPECT_EQ(second.layout, 6u);
    EXPECT_FALSE(second.canChangeLayout);
    EXPECT_EQ(second.vuMeterOpacity, 1.0);
    EXPECT_EQ((std::array{second.borderRed, second.borderGreen, second.borderBlue, second.borderAlpha}),
              (std::array{1.0, 1.0, 1.0, 1.0}));
}

TEST_F(BridgeTest, MultiviewWindowsAreReadInWindowOrder)
{
    auto device = connectTo();
    // Window 2 gets values that differ from its neighbours' or from the usual ones, so that a
    // mix-up of windows shows. Cutting the list to four proves that the count comes from the
    // switcher.
    device->update([](auto& m) {
        m.multiviews[1].windows[2].labelVisible = false;
        m.multiviews[1].windows[2].safeAreaEnabled = true;
        m.multiviews[1].windows.resize(4);
    });
    // Set without an index, it fails for each window. The windows are still listed, with input id
    // 0.
    device->failCall("MultiView.GetWindowInput", E_FAIL);
    const auto windows = awaitRead<std::vector<ATEMBridgeMultiviewWindow>>([&](auto d) { connection->fetchMultiviewWindowsAtIndex(1, d); });
    ASSERT_EQ(windows.value->size(), 4u);
    const ATEMBridgeMultiviewWindow& w = (*windows.value)[2];
    EXPECT_EQ(w.index, 2u);
    EXPECT_EQ(w.inputId, 0);  // unreadable
    EXPECT_TRUE(w.safeAreaEnabled);
    EXPECT_FALSE(w.labelVisible);
    EXPECT_TRUE(w.borderVisible);
    EXPECT_EQ(w.safeAreaType, 2u);
    // Meter support is asked per window: window 2 has it, window 1 does not.
    EXPECT_TRUE(w.supportsVuMeter);
    EXPECT_FALSE((*windows.value)[1].supportsVuMeter);

    // The model has multiviews 0 and 1, so 2 is the first index past the end. It gets the same
    // error as a feature the switcher lacks.
    const auto past = awaitRead<std::vector<ATEMBridgeMultiviewWindow>>([&](auto d) { connection->fetchMultiviewWindowsAtIndex(2, d); });
    EXPECT_EQ(codeAndText(past.error), std::pair(4, QStringLiteral("Dieser Switcher unterstützt „Multiview“ nicht.")));
}

TEST_F(BridgeTest, MultiviewSettersChangeTheSwitcherAndReportRefusalsAndUnknownMultiviews)
{
    auto device = connectTo();
    // Each setter runs three times: on multiview 1, where it succeeds, on 2, which does not exist,
    // and on 0, where the call is refused. Only multiview 1 is compared afterwards, so the refused
    // writes do not matter there.
    for (const SetterCase& setter : multiviewSetters()) {
        SCOPED_TRACE(setter.call);
        EXPECT_FALSE(awaitCommand([&](auto d) { setter.start(*connection, 1, d); }));
        EXPECT_EQ(codeAndText(awaitCommand([&](auto d) { setter.start(*connection, 2, d); })),
                  std::pair(4, QStringLiteral("Dieser Switcher unterstützt „Multiview“ nicht.")));
        device->failCall(setter.call, E_FAIL);
        EXPECT_EQ(codeAndText(awaitCommand([&](auto d) { setter.start(*connection, 0, d); })),
                  std::pair(7, QString::fromUtf8(setter.operation) + kFailed));
        // Without this the failure would stay set while the following setters run.
        device->clearFailures();
    }
    const fake::FakeMultiview mv = device->model().multiviews[1];
    EXPECT_EQ(mv.layout, 9u);
    EXPECT_TRUE(mv.programPreviewSwapped);
    EXPECT_FALSE(mv.windows[3].borderVisible);
    EXPECT_EQ(mv.windows[3].safeAreaType, 2u);
    // The alpha of 1.5 arrives as it was given: the bridge does not limit colour values to 1.
    EXPECT_EQ((std::array{mv.borderRed, mv.borderGreen, mv.borderBlue, mv.borderAlpha}), (std::array{0.25, 0.5, 0.75, 1.5}));
    EXPECT_EQ(mv.vuMeterOpacity, 0.3);
    EXPECT_EQ(mv.windows[3].inputId, 1000);
    // The overlay setter was given true, true, false, which stand for safe area, meter and label
    // in that order.
    EXPECT_TRUE(mv.windows[3].safeAreaEnabled);
    EXPECT_TRUE(mv.windows[3].vuMeterEnabled);
    EXPECT_FALSE(mv.windows[3].labelVisible);

    // A window the multiview does not have is the switcher's to judge.
    EXPECT_EQ(awaitCommand([&](auto d) { connection->setMultiviewBorderVisible(true, 40, 0, d); })->code(), 7);
}

TEST_F(BridgeTest, TheOverlaySetterAlwaysMakesItsThreeWritesAndReportsTheFirstFailure)
{
    auto device = connectTo();
    // The two failures have different HRESULTs, so the 0x80000003 in the error text shows that it
    // comes from the meter write and that the later label failure did not replace it.
    device->failCall("MultiView.SetVuMeterEnabled", E_INVALIDARG);
    device->failCall("MultiView.SetLabelVisible", E_FAIL);
    device->clearCalls();
    const auto error = awaitCommand([&](auto d) { connection->setMultiviewOverlaysAtIndex(1, 0, true, true, true, d); });
    EXPECT_EQ(device->calls(), (std::vector<std::string>{"MultiView[0].SetSafeAreaEnabled(1,1)",
                                                         "MultiView[0].SetVuMeterEnabled(1,1)",
                                                         "MultiView[0].SetLabelVisible(1,1)"}));
    EXPECT_EQ(codeAndText(error), std::pair(7, QStringLiteral("Multiview-Overlay setzen fehlgeschlagen (HRESULT 0x80000003).")));
    // The first write stays in place: a later failure does not undo it.
    EXPECT_TRUE(device->model().multiviews[0].windows[1].safeAreaEnabled);
}
