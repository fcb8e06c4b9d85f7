/*
 * Checks which client calls the overlay commands make, in what order, and what they leave in the
 * session's error message. Multiviews go into the fake's script before connectedSession, because
 * the session reads them while connecting. The command for all windows sends one call per window
 * and, if none fails, reads the multiviews again once; the command for a single window doesn't
 * read them again. Both address the multiview selected in the session.
 */
#include "ATEM/Multiview/MultiviewCommands.h"
#include "MultiviewTestKit.h"
#include "Switcher/SwitcherClientError.h"
#include "Support/MessageText.h"

#include <gtest/gtest.h>

namespace velvorn::test {
namespace {

using OverlayCommands = MultiviewSessionTest;

TEST_F(OverlayCommands, AFailingWindowStopsTheLoopAndSkipsTheReRead)
{
    fake->script.multiviews = {multiviewWith(0, 8)};
    auto& s = connectedSession();
    // Held calls stay pending until the test answers them, which lets it accept three and refuse
    // the fourth.
    fake->hold(QStringLiteral("setMultiviewWindowOverlays"));
    const QString member = QStringLiteral("setMultiviewWindowOverlays");

    auto task = startTask(setOverlayOnAllWindows(&s, MultiviewOverlay::label, true));
    // One waiting call at a time shows that the loop is sequential: the next window's call comes
    // only after the previous one is answered.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(waitUntil([&] { return fake->waitingCalls(member) == 1; }));
        fake->releaseOldest(member);
    }
    ASSERT_TRUE(waitUntil([&] { return fake->waitingCalls(member) == 1; }));
    fake->failOldest(member, SwitcherClientError::operationFailed(QStringLiteral("Fenster 4 abgelehnt")));
    ASSERT_TRUE(finishes(task));
    // The task has ended, but a stray fifth call or a re-read gets time to show up before the
    // calls are counted.
    spinFor(30ms);

    // The fourth call was made and refused; windows 5 to 8 were never sent.
    EXPECT_EQ(overlayCalls(), (std::vector<OverlayCall>{{0, 0, false, false, true},
                                                        {0, 1, false, false, true},
                                                        {0, 2, false, false, true},
                                                        {0, 3, false, false, true}}));
    EXPECT_EQ(test::germanOf(s.errorMessage()), QStringLiteral("Fenster 4 abgelehnt"));
    EXPECT_EQ(callCount(QStringLiteral("fetchMultiviews")), 0u);
}

TEST_F(OverlayCommands, AMultiviewWithoutWindowsSendsNothingAndStillReReads)
{
    fake->script.multiviews = {multiviewWith(0, 0)};
    auto& s = connectedSession();
    // No windows means no call that could fail, so the command counts as successful and the
    // re-read still follows.
    runTask(setOverlayOnAllWindows(&s, MultiviewOverlay::audioMeter, false));
    EXPECT_TRUE(overlayCalls().empty());
    EXPECT_EQ(callCount(QStringLiteral("fetchMultiviews")), 1u);
    EXPECT_FALSE(s.errorMessage().has_value());
}

TEST_F(OverlayCommands, TheLoopSendsTheSessionsCurrentFlagsOfTheSelectedMultiview)
{
    auto first = multiviewWith(0, 2);
    auto second = multiviewWith(1, 2);
    // The two windows differ from each other and from those of the first multiview, so flags taken
    // from the wrong place would show.
    second.windows[0].showsSafeArea = true;
    second.windows[1].labelVisible = true;
    fake->script.multiviews = {first, second};
    auto& s = connectedSession();
    s.setSelectedMultiviewIndex(1);

    runTask(setOverlayOnAllWindows(&s, MultiviewOverlay::audioMeter, true));
    // Only the meter changes: window 0 keeps its safe area and window 1 its label. Both calls name
    // multiview 1, the selected one.
    EXPECT_EQ(overlayCalls(), (std::vector<OverlayCall>{{1, 0, true, true, false}, {1, 1, false, true, true}}));
    EXPECT_EQ(callCount(QStringLiteral("fetchMultiviews")), 1u);
}

TEST_F(OverlayCommands, AWindowCommandGoesToTheSelectedMultiviewWithoutReRead)
{
    // The second multiview has number 3 but position 1 in the list, so the call must carry the
    // number and not the position.
    fake->script.multiviews = {multiviewWith(0, 4), multiviewWith(3, 4)};
    auto& s = connectedSession();
    s.setSelectedMultiviewIndex(3);
    runTask(setWindowOverlays(&s, 2, {true, false, true}));
    EXPECT_EQ(overlayCalls(), (std::vector<OverlayCall>{{3, 2, true, false, true}}));
    EXPECT_EQ(callCount(QStringLiteral("fetchMultiviews")), 0u);

    // The call now fails until clearFailures, and the command leaves the error as text in the
    // session.
    fake->failWith(QStringLiteral("setMultiviewWindowOverlays"), SwitcherClientError::notConnected());
    runTask(setWindowOverlays(&s, 2, {true, false, true}));
    EXPECT_EQ(test::germanOf(s.errorMessage()), QStringLiteral("Nicht mit dem Switcher verbunden."));

    // The next call that goes through clears the text.
    fake->clearFailures();
    runTask(setWindowOverlays(&s, 2, {true, false, true}));
    EXPECT_EQ(s.errorMessage(), std::nullopt);
}

TEST_F(OverlayCommands, WithoutAMultiviewNothingIsSentOrReported)
{
    // The script holds no multiviews here, so the session connects without one.
    auto& s = connectedSession();
    ASSERT_FALSE(s.multiview().has_value());
    runTask(setOverlayOnAllWindows(&s, MultiviewOverlay::label, true));
    runTask(setWindowOverlays(&s, 0, {true, true, true}));
    // This looks at the whole record, not just overlay calls, so it rules out a re-read as well.
    EXPECT_TRUE(fake->calls().empty());
    EXPECT_FALSE(s.errorMessage().has_value());
}

} // namespace
} // namespace velvorn::test
