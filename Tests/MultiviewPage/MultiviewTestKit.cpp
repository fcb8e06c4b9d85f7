/*
 * Builds windows and layouts for the multiview tests and runs an ATEMSession over the fake client.
 * connectedSession lets the start-up calls finish and then clears the fake's record, so
 * overlayCalls and callCount report what came after connecting.
 */
#include "MultiviewTestKit.h"

namespace velvorn::test {

MultiviewWindow plainWindow(std::int64_t index, std::int64_t inputId)
{
    MultiviewWindow window;
    window.index = index;
    window.assignedInputId = inputId;
    window.supportsAudioMeter = true;
    window.supportsSafeArea = true;
    window.supportsLabel = true;
    return window;
}

MultiviewLayout multiviewWith(std::int64_t multiviewIndex, int count, MultiviewLayoutStyle style)
{
    MultiviewLayout layout;
    layout.multiviewIndex = multiviewIndex;
    // Windows count from 0 but their inputs from 1: a count of 3 gives windows 0, 1, 2 showing
    // inputs 1, 2, 3. A count of zero leaves the list empty.
    for (int i = 0; i < count; ++i)
        layout.windows.push_back(plainWindow(i, i + 1));
    layout.style = style;
    layout.canChangeStyle = true;
    layout.supportsQuadrantStyle = true;
    layout.supportsAudioMeters = true;
    layout.canToggleSafeArea = true;
    layout.canChangeOverlayProperties = true;
    layout.supportsProgramPreviewSwap = true;
    layout.supportedSafeAreaTypes = {MultiviewSafeAreaType::off, MultiviewSafeAreaType::aspect16x9};
    layout.borderColor = {0.2, 0.4, 0.6, 0.5};
    return layout;
}

void MultiviewSessionTest::TearDown()
{
    // The session goes before the fixture's reference to its client, and the short spin lets
    // events still queued run before the next test.
    session.reset();
    fake.reset();
    spinFor(30ms);
}

ATEMSession& MultiviewSessionTest::connectedSession()
{
    session = std::make_unique<ATEMSession>(QUuid::createUuid(), QStringLiteral("10.0.0.1"), QString(), QString(),
                                            fake, texts);
    runTask(session->connect());
    // Being connected isn't enough, as start-up calls may still follow. The wait therefore also
    // needs a fetchRecordingStatus call, and the spin after it gives late calls time to arrive
    // before the record is cleared.
    EXPECT_TRUE(waitUntil([&] { return session->state().isConnected() && callCount(QStringLiteral("fetchRecordingStatus")) > 0; }));
    spinFor(20ms);
    fake->clearCalls();
    return *session;
}

std::vector<OverlayCall> MultiviewSessionTest::overlayCalls() const
{
    std::vector<OverlayCall> result;
    for (const auto& call : fake->callsTo(QStringLiteral("setMultiviewWindowOverlays"))) {
        // Arguments are read by position: multiview, window, safe area, audio meter, label, the
        // same order as the fields of OverlayCall.
        const auto& a = call.arguments;
        result.push_back({std::get<std::int64_t>(a.at(0)), std::get<std::int64_t>(a.at(1)), std::get<bool>(a.at(2)),
                          std::get<bool>(a.at(3)), std::get<bool>(a.at(4))});
    }
    return result;
}

void PrintTo(const OverlayCall& call, std::ostream* out)
{
    *out << "{mv " << call.multiview << ", window " << call.window << ", safe " << call.showSafeArea << ", meter "
         << call.showAudioMeter << ", label " << call.showLabel << "}";
}

} // namespace velvorn::test
