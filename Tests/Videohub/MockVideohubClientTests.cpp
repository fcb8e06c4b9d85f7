/*
 * Checks the simulated Videohub client: its initial state, its delay, the order of its checks and
 * how a waiting connect ends. The mock is built with a port count and a latency in seconds, and
 * its operations are tasks that runTask drives to their end. State is read back through
 * currentSnapshot(), while updates() delivers the events, which a test drains before it counts new
 * ones. Commands need a connect first, and what they set outlives a disconnect.
 */
#include "Concurrency/CancellationError.h"
#include "Support/AsyncTest.h"
#include "Videohub/MockVideohubClient.h"
#include "VideohubTestSupport.h"

#include <QTimer>

#include <gtest/gtest.h>

using namespace velvorn;
using namespace velvorn::test;

namespace {

using State = SwitcherConnectionState;
using Event = VideohubClientEvent;

// The port count sets both inputs and outputs, while the model name is fixed and doesn't follow
// it. Port numbers start at 0 and the default labels at 1, so port 3 is "Output 4". Each output
// starts routed to the input of the same number.
TEST(MockVideohubClient, StartsWithNumberedPortsAndConnectsAfterItsDelay)
{
    MockVideohubClient mock(4, 0.05);
    // 0.05 seconds are 50 million nanoseconds.
    EXPECT_EQ(mock.simulatedLatencyNanoseconds(), 50'000'000u);

    const auto began = std::chrono::steady_clock::now();
    const VideohubDevice device = runTask(mock.connect("", 0));
    // Just a lower bound is checked, so a slow machine can't fail the test.
    EXPECT_GE(std::chrono::steady_clock::now() - began, 50ms);
    EXPECT_EQ(device, (VideohubDevice{"Smart Videohub 20x20 (Demo)", 4, 4, {}}));

    const VideohubSnapshot snapshot = runTask(mock.currentSnapshot());
    EXPECT_EQ(snapshot.inputLabels,
              (std::vector<VideohubPortLabel>{{0, "Input 1"}, {1, "Input 2"}, {2, "Input 3"}, {3, "Input 4"}}));
    EXPECT_EQ(snapshot.outputLabels.back(), (VideohubPortLabel{3, "Output 4"}));
    EXPECT_EQ(snapshot.routes, (std::vector<VideohubRoute>{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
    EXPECT_EQ(snapshot.locks.size(), 4u);
    EXPECT_EQ(lockOf(snapshot.locks, 3), VideohubLockState::unlocked);
    EXPECT_EQ(drainEvents(mock.updates()),
              (std::vector{Event::connectionStateChanged(State::connecting()),
                           Event::connectionStateChanged(State::connected()), Event::snapshotChanged(snapshot)}));
}

TEST(MockVideohubClient, CommandsCheckInTheirOrderAndChangeTheSnapshotAtOnce)
{
    MockVideohubClient mock(4, 0);
    // Not connected comes first, even for an empty label.
    EXPECT_EQ(errorOf<VideohubClientError>(mock.setInputLabel(0, "")), VideohubClientError::notConnected());
    EXPECT_EQ(errorOf<VideohubClientError>(mock.setRoute(0, 1)), VideohubClientError::notConnected());
    EXPECT_EQ(errorOf<VideohubClientError>(mock.setLock(0, VideohubLockState::ownedByUs)),
              VideohubClientError::notConnected());

    runTask(mock.connect("", 0));
    // Removes the events of the connect, so that the count further down covers the commands alone.
    drainEvents(mock.updates());
    // Port 1 exists, so the refusal comes from the label, which is empty once its blanks are
    // trimmed.
    EXPECT_EQ(errorOf<VideohubClientError>(mock.setOutputLabel(1, " ")),
              VideohubClientError::invalidLabel(VideohubLabelValidationError::empty()));
    EXPECT_EQ(errorOf<VideohubClientError>(mock.setOutputLabel(9, "x")), VideohubClientError::unknownPort(9));
    // With four ports the numbers run from 0 to 3, which makes 4 the first unknown output.
    EXPECT_EQ(errorOf<VideohubClientError>(mock.setRoute(4, 0)), VideohubClientError::unknownPort(4));

    EXPECT_EQ(errorOf<VideohubClientError>(mock.setInputLabel(2, "  Kamera 3 ")), std::nullopt);
    // Just the output of a route is checked against the ports; input 99 is stored as given. Locks
    // aren't checked at all, so port 7 gets an entry below.
    EXPECT_EQ(errorOf<VideohubClientError>(mock.setRoute(1, 99)), std::nullopt);
    EXPECT_EQ(errorOf<VideohubClientError>(mock.setLock(7, VideohubLockState::lockedByOther)), std::nullopt);
    const VideohubSnapshot snapshot = runTask(mock.currentSnapshot());
    EXPECT_EQ(snapshot.inputLabels[2].label, "Kamera 3");
    EXPECT_EQ(snapshot.routes[1], (VideohubRoute{1, 99}));
    EXPECT_EQ(lockOf(snapshot.locks, 7), VideohubLockState::lockedByOther);
    // One event for each of the three accepted commands; the refused ones announce nothing.
    EXPECT_EQ(drainEvents(mock.updates()).size(), 3u);

    runTask(mock.disconnect());
    runTask(mock.connect("", 0));
    EXPECT_EQ(runTask(mock.currentSnapshot()), snapshot) << "a reconnect keeps what was set";
}

TEST(MockVideohubClient, WithoutPortsOnlyLocksCanBeSet)
{
    MockVideohubClient mock(0, 0);
    runTask(mock.connect("", 0));
    EXPECT_EQ(errorOf<VideohubClientError>(mock.setInputLabel(0, "x")), VideohubClientError::unknownPort(0));
    EXPECT_EQ(errorOf<VideohubClientError>(mock.setRoute(0, 0)), VideohubClientError::unknownPort(0));
    // The lock table has no entry for port 0 here, and setting the lock adds one.
    EXPECT_EQ(errorOf<VideohubClientError>(mock.setLock(0, VideohubLockState::ownedByUs)), std::nullopt);
    EXPECT_EQ(runTask(mock.currentSnapshot()).locks, (VideohubLockTable{{0, VideohubLockState::ownedByUs}}));
}

// The latency of five seconds is far longer than the 50 ms until the stop, so the connect is still
// waiting when it comes. The cancelled connect doesn't set the state back: it stays connecting.
TEST(MockVideohubClient, StoppedConnectStaysConnecting)
{
    MockVideohubClient mock(2, 5.0);
    StopSource stop;
    QTimer::singleShot(50ms, [&] { stop.request_stop(); });
    EXPECT_THROW(runTask(mock.connect("", 0, stop.get_token())), CancellationError);
    EXPECT_EQ(runTask(mock.connectionState()), State::connecting());
}

// A command that waits out the latency ends when its client is destroyed meanwhile (a
// latency long enough that even a slow machine destroys it during that).
TEST(MockVideohubClient, DestroyedDuringItsLatencyEndsTheOperation)
{
    auto mock = std::make_unique<MockVideohubClient>(2, 2.0);
    auto connecting = startTask(mock->connect("", 0));
    // Lets the connect get into its latency before the client is destroyed.
    spinFor(20ms);
    mock.reset();
    ASSERT_TRUE(finishes(connecting));
    // The task ends with an error of its own and doesn't hang or touch the destroyed client's
    // result.
    EXPECT_THROW(std::rethrow_exception(connecting->error), CancellationError);
}

} // namespace
