/*
 * Runs VideohubConnection against a fake TCP router on the local machine and checks handshake,
 * commands, announcements and every way a connection ends here. A test scripts the router's bytes,
 * then looks at three things: how the started task finished, the current state and snapshot, and
 * the events drained from updates(). Text is taken in blocks ended by a blank line; replies settle
 * waiting commands, other blocks are merged into the snapshot. Since bytes arrive asynchronously,
 * tests wait for a condition, or spin for a while to show that nothing more comes.
 */
#include "Concurrency/CancellationError.h"
#include "VideohubTestSupport.h"
#include "FakeTcpDevice.h"
#include "Net/ChannelError.h"
#include "Support/AsyncTest.h"
#include "Videohub/VideohubConnection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using namespace velvorn;
using namespace velvorn::test;

namespace {

using State = SwitcherConnectionState;
using Event = VideohubClientEvent;

// The empty line at the end completes the block; without it the connect would go on waiting for a
// device.
const QByteArray deviceBlock = "VIDEOHUB DEVICE:\nDevice present: true\nModel name: Smart Videohub 12x12\n"
                               "Video inputs: 12\nVideo outputs: 12\nUnique ID: 7C2E0D\n\n";
const VideohubDevice expectedDevice{"Smart Videohub 12x12", 12, 12, QString("7C2E0D")};
const QString closeText = QStringLiteral("Der Videohub hat die Verbindung geschlossen.");
const QString timeoutText = QStringLiteral("Zeitüberschreitung beim Verbindungsaufbau.");

// How many snapshots are announced depends on how the text is split on its way, so tests that care
// for the order of states filter the snapshots out.
std::vector<Event> stateEvents(const std::vector<Event>& events)
{
    std::vector<Event> states;
    for (const Event& event : events) {
        if (event.kind == Event::Kind::connectionStateChanged)
            states.push_back(event);
    }
    return states;
}

Event stateEvent(State state)
{
    return Event::connectionStateChanged(std::move(state));
}

// Members are destroyed in reverse order, so the connection goes before the router it talks to.
class VideohubConnectionTest : public testing::Test {
protected:
    // Sets the greeting before connecting, because the connect doesn't finish until the router has
    // described itself. The events of the handshake are drained, so a test sees just what it
    // causes itself. The snapshot then holds the device and no labels, routes or locks.
    void connectToRouter()
    {
        router.setGreeting(deviceBlock);
        ASSERT_EQ(runTask(connection.connect("127.0.0.1", router.port())), expectedDevice);
        drainEvents(connection.updates());
    }

    State state() { return runTask(connection.connectionState()); }
    VideohubSnapshot snapshot() { return runTask(connection.currentSnapshot()); }

    FakeTcpDevice router;
    VideohubConnection connection;
};

// A connect is finished by the device block alone; labels and routes may follow later. Bytes are
// joined across reads before they are decoded, so a character cut in two comes out whole.
TEST_F(VideohubConnectionTest, HandshakeMergesSplitTextAndAnnouncesInOrder)
{
    // Started without waiting for it, because the router has to send while the connect is pending.
    // In the last chunk "\xbc" stands apart from "d" since a hex escape would take the d as
    // another digit.
    auto connecting = startTask(connection.connect("127.0.0.1", router.port()));
    ASSERT_TRUE(router.waitForConnection());
    // The device block and the "ü" of a label are both split between two writes.
    router.sendChunks({"VIDEOHUB DEVICE:\nModel name: Smart Videohub 12x12\nVideo inputs: 12\n",
                       "Video outputs: 12\nUnique ID: 7C2E0D\n\nINPUT LABELS:\n0 Kamera S\xc3",
                       "\xbc" "d\n1 Pult\n\nVIDEO OUTPUT ROUTING:\n0 1\n\n"},
                      40ms);
    ASSERT_TRUE(finishes(connecting));
    ASSERT_FALSE(connecting->error);

    VideohubSnapshot expected;
    expected.device = expectedDevice;
    expected.inputLabels = {{0, QString::fromUtf8("Kamera S\u00fcd")}, {1, "Pult"}};
    expected.routes = {{0, 1}};
    // The third chunk is sent after the one that completes the device block, so the connect can be
    // done before labels and routes are merged.
    ASSERT_TRUE(waitUntil([&] { return snapshot() == expected; }));
    EXPECT_EQ(state(), State::connected());

    const std::vector<Event> events = drainEvents(connection.updates());
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front(), stateEvent(State::connecting()));
    EXPECT_EQ(stateEvents(events), (std::vector{stateEvent(State::connecting()), stateEvent(State::connected())}));
    // Another event may be the last one; the current snapshot is compared in that case.
    EXPECT_EQ(events.back().kind == Event::Kind::snapshotChanged ? events.back().snapshot() : snapshot(), expected);
    EXPECT_TRUE(router.received().isEmpty()) << "the connection sends nothing while it waits";
}

TEST_F(VideohubConnectionTest, RepliesPairWithCommandsInSendingOrder)
{
    connectToRouter();
    router.send("ACK\n\nNAK\n\n"); // replies with no command waiting are ignored
    // Gives the connection time to read the two stray replies. Read after the commands below had
    // started, they would be taken as answers to them.
    spinFor(100ms);

    // Three commands are sent without waiting for each other. Replies carry no hint of what they
    // answer, so the sending order is the one thing that pairs them. The label goes out trimmed,
    // with its line break turned into a space.
    auto route = startTask(connection.setRoute(0, 11));
    auto lock = startTask(connection.setLock(4, VideohubLockState::ownedByUs));
    auto label = startTask(connection.setOutputLabel(2, "  Kamera\nLinks "));
    const QByteArray wire = "VIDEO OUTPUT ROUTING:\n0 11\n\nVIDEO OUTPUT LOCKS:\n4 O\n\nOUTPUT LABELS:\n2 Kamera Links\n\n";
    ASSERT_TRUE(router.waitForReceived(wire));
    EXPECT_EQ(router.received(), wire);
    // Sending a command doesn't complete it; each one waits for its reply.
    spinFor(50ms);
    EXPECT_FALSE(route->done || lock->done || label->done);

    router.send("ACK\n\n");
    ASSERT_TRUE(finishes(route));
    EXPECT_FALSE(route->error);
    spinFor(50ms);
    EXPECT_FALSE(lock->done);

    // Two replies in one text: NAK goes to the lock and ACK to the label. A refused command fails
    // by itself and leaves the connection up.
    router.send("NAK\n\nACK\n\n");
    ASSERT_TRUE(finishes(lock) && finishes(label));
    EXPECT_EQ(errorOf<VideohubClientError>(lock), VideohubClientError::commandRejected());
    EXPECT_FALSE(label->error);
    EXPECT_EQ(state(), State::connected());
}

TEST_F(VideohubConnectionTest, OneReceivedTextGivesAtMostOneSnapshotEvent)
{
    connectToRouter();
    const VideohubSnapshot before = snapshot();

    auto route = startTask(connection.setRoute(3, 5));
    ASSERT_TRUE(router.waitForReceived("VIDEO OUTPUT ROUTING:\n3 5\n\n"));
    // Room for a change that must not happen: the command is on the wire, but the router hasn't
    // confirmed anything.
    spinFor(50ms);
    EXPECT_EQ(snapshot(), before) << "a command changes nothing until the router reports it";

    // An ACK and two state blocks in one write. Both blocks are merged before anything is
    // announced, so listeners never see the route without the lock.
    router.send("ACK\n\nVIDEO OUTPUT ROUTING:\n3 5\n\nVIDEO OUTPUT LOCKS:\n3 O\n\n");
    ASSERT_TRUE(finishes(route));
    EXPECT_FALSE(route->error);
    spinFor(50ms);

    // The device block brought no routes or locks, so the two entries just sent are the whole
    // lists.
    VideohubSnapshot expected = before;
    expected.routes = {{3, 5}};
    expected.locks = {{3, VideohubLockState::ownedByUs}};
    EXPECT_EQ(drainEvents(connection.updates()), std::vector{Event::snapshotChanged(expected)});

    // The ACK has no command waiting, and the label block lacks its closing blank line.
    router.send("ACK\n\n");
    router.send("INPUT LABELS:\n0 x");
    spinFor(100ms);
    EXPECT_TRUE(drainEvents(connection.updates()).empty()) << "replies and unfinished blocks announce nothing";
}

// Events share the connection's snapshot; a later merge must not reach into an
// announced one, and a snapshot nobody holds any more is merged without a copy.
TEST_F(VideohubConnectionTest, AnnouncedSnapshotsStayAsAnnounced)
{
    connectToRouter();
    router.send("INPUT LABELS:\n0 Eins\n\n");
    ASSERT_TRUE(waitUntil([&] { return snapshot().inputLabels.size() == 1; }));
    // Keeping the event also keeps its snapshot in use, which is what forces the next merge to
    // work on a copy.
    const std::vector<Event> first = drainEvents(connection.updates());
    ASSERT_EQ(first.size(), 1u);

    // Blocks are merged by port: 0 gets a new label and 1 is added.
    router.send("INPUT LABELS:\n0 Zwei\n1 Drei\n\n");
    ASSERT_TRUE(waitUntil([&] { return snapshot().inputLabels.size() == 2; }));
    const std::vector<Event> second = drainEvents(connection.updates());
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(first[0].snapshot().inputLabels, (std::vector<VideohubPortLabel>{{0, "Eins"}}));
    EXPECT_EQ(second[0].snapshot().inputLabels, (std::vector<VideohubPortLabel>{{0, "Zwei"}, {1, "Drei"}}));
    // Compares the shared pointers: the second announcement has a snapshot object of its own.
    EXPECT_NE(first[0].sharedSnapshot(), second[0].sharedSnapshot());
}

// Each announcement tells how it stands to the one before, so that a listener holding that
// one need not compare the whole state.
TEST_F(VideohubConnectionTest, AnnouncementsTellWhetherTheStateChangedSinceTheOneBefore)
{
    connectToRouter();
    std::vector<Event> events;
    // Collects events across calls, because draining removes them from the queue. Waiting for each
    // announcement before the next send keeps the blocks apart; arriving together they would give
    // a single event.
    const auto announced = [&](std::size_t count) {
        return waitUntil([&] {
            for (Event& event : drainEvents(connection.updates()))
                events.push_back(std::move(event));
            return events.size() >= count;
        });
    };
    router.send("VIDEO OUTPUT ROUTING:\n0 1\n\n");
    ASSERT_TRUE(announced(1));
    router.send("VIDEO OUTPUT ROUTING:\n0 1\n\n");
    ASSERT_TRUE(announced(2));
    router.send("VIDEO OUTPUT ROUTING:\n0 2\n\n");
    ASSERT_TRUE(announced(3));
    ASSERT_EQ(events.size(), 3u);
    // The connect's own events were drained, but the route is new compared with the state they
    // announced.
    EXPECT_EQ(events[0].sinceLast, SnapshotSinceLast::changed);
    EXPECT_EQ(events[1].sinceLast, SnapshotSinceLast::unchanged) << "the same route again";
    EXPECT_EQ(events[2].sinceLast, SnapshotSinceLast::changed);
    EXPECT_EQ(events[2].snapshot().routes, (std::vector<VideohubRoute>{{0, 2}}));
}

// A router that sends state but never describes itself: when the connect fails, what it
// announced meanwhile is taken back before the failure is announced.
TEST_F(VideohubConnectionTest, AFailedConnectTakesBackWhatItAnnounced)
{
    // The line for the inputs runs into another one and holds no usable number, so the block
    // doesn't describe a device. The label block after it is still merged and announced.
    router.setGreeting("VIDEOHUB DEVICE:\nVideo inputs: 41Video processing units: 0\nVideo outputs: 40\n\n"
                       "INPUT LABELS:\n0 Kamera 1\n\n");
    auto connecting = startTask(connection.connect("127.0.0.1", router.port()));
    // Closing before the label was merged would leave nothing to take back.
    ASSERT_TRUE(waitUntil([&] { return snapshot().inputLabels.size() == 1; }));
    router.closeConnection();
    ASSERT_TRUE(finishes(connecting));
    EXPECT_EQ(errorOf<VideohubClientError>(connecting), VideohubClientError::connectionFailed(closeText));

    const std::vector<Event> events = drainEvents(connection.updates());
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.back(), stateEvent(State::failed(closeText)));
    // The event right before the failure has to be the empty snapshot, so a listener never sees
    // the failed state together with leftover labels.
    const Event& beforeFailure = events[events.size() - 2];
    EXPECT_EQ(beforeFailure, Event::snapshotChanged(VideohubSnapshot())) << "the labels are taken back";
    // Makes sure that the label was announced at all; otherwise the empty snapshot would prove
    // nothing.
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const Event& event) {
        return event.kind == Event::Kind::snapshotChanged && event.snapshot().inputLabels.size() == 1;
    }));
    EXPECT_EQ(snapshot(), VideohubSnapshot());
}

TEST_F(VideohubConnectionTest, SilentOrCrLfRouterTimesOutAfterFiveSeconds)
{
    // Taken before the connect, so that a thread left behind by the failed attempt shows up as a
    // difference.
    const int threadsBefore = processThreadCount();
    // Lines ended by CR LF never end a block, so this router never describes itself.
    router.setGreeting("VIDEOHUB DEVICE:\r\nVideo inputs: 12\r\nVideo outputs: 12\r\n\r\n");
    const auto began = std::chrono::steady_clock::now();
    auto connecting = startTask(connection.connect("127.0.0.1", router.port()));
    ASSERT_TRUE(finishes(connecting));
    const auto took = std::chrono::steady_clock::now() - began;

    EXPECT_GE(took, 5s);
    EXPECT_LT(took, 7s) << "room for a busy machine, none for a second wait";
    EXPECT_EQ(errorOf<VideohubClientError>(connecting), VideohubClientError::connectionFailed(timeoutText));
    EXPECT_EQ(errorOf<VideohubClientError>(connecting)->message(), "Verbindung fehlgeschlagen: " + timeoutText);
    EXPECT_EQ(state(), State::failed(timeoutText));
    // Nothing was merged from the unfinished text, so no snapshot is announced between the two
    // states.
    EXPECT_EQ(drainEvents(connection.updates()),
              (std::vector{stateEvent(State::connecting()), stateEvent(State::failed(timeoutText))}));
    EXPECT_TRUE(router.waitForClientClosed());
    // The threads may end a little after the connect has failed, hence a wait and not a single
    // check.
    EXPECT_TRUE(waitUntil([&] { return processThreadCount() == threadsBefore; }));
    EXPECT_EQ(snapshot(), VideohubSnapshot());
}

TEST_F(VideohubConnectionTest, NothingListeningFailsAndLeavesNoThread)
{
    router.stopListening();
    const int threadsBefore = processThreadCount();
    auto connecting = startTask(connection.connect("127.0.0.1", router.port()));
    ASSERT_TRUE(finishes(connecting));

    // The reason comes from the system and can differ between machines. The test asks for a
    // non-empty text and then for the same one in the state and in the event.
    const auto error = errorOf<VideohubClientError>(connecting);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), VideohubClientError::Kind::connectionFailed);
    EXPECT_FALSE(error->reason().isEmpty());
    EXPECT_EQ(state(), State::failed(error->reason()));
    EXPECT_EQ(drainEvents(connection.updates()),
              (std::vector{stateEvent(State::connecting()), stateEvent(State::failed(error->reason()))}));
    EXPECT_TRUE(waitUntil([&] { return processThreadCount() == threadsBefore; }));
}

TEST_F(VideohubConnectionTest, RouterClosingFailsEveryWaitingCommand)
{
    connectToRouter();
    auto first = startTask(connection.setRoute(0, 1));
    auto second = startTask(connection.setInputLabel(1, "Kamera"));
    // The second command is sent after the first, so seeing its text means that both are on the
    // wire and waiting.
    ASSERT_TRUE(router.waitForReceived("INPUT LABELS:\n1 Kamera\n\n"));
    router.closeConnection();

    ASSERT_TRUE(finishes(first) && finishes(second));
    EXPECT_EQ(errorOf<VideohubClientError>(first), VideohubClientError::notConnected());
    EXPECT_EQ(errorOf<VideohubClientError>(second), VideohubClientError::notConnected());
    EXPECT_EQ(state(), State::connectionLost(closeText));
    // Room for a second report of the same loss; exactly one event is expected.
    spinFor(100ms);
    EXPECT_EQ(drainEvents(connection.updates()), std::vector{stateEvent(State::connectionLost(closeText))});

    // A command after the loss fails at once and doesn't wait for a reply that can't come.
    auto later = startTask(connection.setRoute(0, 2));
    ASSERT_TRUE(finishes(later));
    EXPECT_EQ(errorOf<VideohubClientError>(later), VideohubClientError::notConnected());
}

// A disconnect asked for by the caller ends in disconnected, even though the channel closes just
// as it does in a loss. Waiting commands fail, the snapshot is emptied, and a second disconnect is
// harmless but announces the state again.
TEST_F(VideohubConnectionTest, OwnDisconnectIsNeverALoss)
{
    connectToRouter();
    auto waiting = startTask(connection.setRoute(0, 1));
    ASSERT_TRUE(router.waitForReceived("VIDEO OUTPUT ROUTING:\n0 1\n\n"));

    runTask(connection.disconnect());
    ASSERT_TRUE(finishes(waiting));
    EXPECT_EQ(errorOf<VideohubClientError>(waiting), VideohubClientError::notConnected());
    EXPECT_TRUE(router.waitForClientClosed());
    spinFor(150ms); // room for a late close report of the old channel
    EXPECT_EQ(state(), State::disconnected());
    EXPECT_EQ(snapshot(), VideohubSnapshot());

    runTask(connection.disconnect());
    EXPECT_EQ(drainEvents(connection.updates()),
              (std::vector{stateEvent(State::disconnected()), stateEvent(State::disconnected())}));
}

// The router accepts but sends nothing, so the connect is waiting for the device block when the
// disconnect comes. The connect then ends as cancelled and not as failed, and it must not
// overwrite the disconnected state.
TEST_F(VideohubConnectionTest, DisconnectDuringTheWaitEndsTheConnectWithoutTouchingState)
{
    auto connecting = startTask(connection.connect("127.0.0.1", router.port()));
    ASSERT_TRUE(router.waitForConnection());
    spinFor(100ms);
    runTask(connection.disconnect());
    ASSERT_TRUE(finishes(connecting, 3s)) << "must not wait for the five seconds";
    EXPECT_THROW(std::rethrow_exception(connecting->error), CancellationError);
    spinFor(100ms);
    EXPECT_EQ(state(), State::disconnected());
    EXPECT_EQ(drainEvents(connection.updates()),
              (std::vector{stateEvent(State::connecting()), stateEvent(State::disconnected())}));
}

TEST_F(VideohubConnectionTest, ChannelEndingDuringTheWaitFailsTheConnectAtOnce)
{
    auto connecting = startTask(connection.connect("127.0.0.1", router.port()));
    ASSERT_TRUE(router.waitForConnection());
    // State without a device block: the connect goes on waiting until the channel closes.
    router.send("INPUT LABELS:\n0 Cam\n\n");
    router.closeConnection();

    ASSERT_TRUE(finishes(connecting, 3s)) << "must not wait for the five seconds";
    EXPECT_EQ(errorOf<VideohubClientError>(connecting), VideohubClientError::connectionFailed(closeText));
    EXPECT_EQ(state(), State::failed(closeText));
    // Two steps report the end: the channel its loss, then the connect its failure. The failure is
    // the state that stays.
    EXPECT_EQ(stateEvents(drainEvents(connection.updates())),
              (std::vector{stateEvent(State::connecting()), stateEvent(State::connectionLost(closeText)),
                           stateEvent(State::failed(closeText))}));
}

// Stopping ends the wait and nothing else. The state stays connecting and the socket stays open,
// so a caller that gives up has to disconnect as well.
TEST_F(VideohubConnectionTest, StopTokenEndsTheWaitAtOnceAndKeepsTheChannel)
{
    StopSource stopSource;
    auto connecting = startTask(connection.connect("127.0.0.1", router.port(), stopSource.get_token()));
    ASSERT_TRUE(router.waitForConnection());
    spinFor(120ms);
    stopSource.request_stop();
    // At once: long before the five seconds the connect would wait, even on a busy machine.
    ASSERT_TRUE(finishes(connecting, 3s));
    EXPECT_THROW(std::rethrow_exception(connecting->error), CancellationError);
    EXPECT_EQ(state(), State::connecting());
    EXPECT_TRUE(router.isClientConnected());

    runTask(connection.disconnect());
    EXPECT_TRUE(router.waitForClientClosed());
}

// Unfinished text has to be kept until its end arrives, so its size is bounded. The waiting
// command fails with the ChannelError itself and not with notConnected, which it would get from a
// plain close.
TEST_F(VideohubConnectionTest, OverlongUnfinishedTextIsAProtocolError)
{
    connectToRouter();
    auto waiting = startTask(connection.setRoute(0, 1));
    ASSERT_TRUE(router.waitForReceived("VIDEO OUTPUT ROUTING:\n0 1\n\n"));
    // 2 << 20 are 2097152 bytes without a single line break, so neither a line nor a block ever
    // ends.
    router.send(QByteArray(2 << 20, 'x'));

    const QString invalid = QStringLiteral("Ungültige Daten vom Gerät.");
    ASSERT_TRUE(finishes(waiting));
    try {
        std::rethrow_exception(waiting->error);
    } catch (const ChannelError& error) {
        EXPECT_EQ(error.message(), invalid);
    } catch (...) {
        ADD_FAILURE() << "the waiting command must fail with the protocol error";
    }
    EXPECT_EQ(state(), State::connectionLost(invalid));
    EXPECT_TRUE(router.waitForClientClosed());
    spinFor(100ms);
    // Other events are filtered out; the loss must be reported once, although the closing of the
    // channel follows it.
    EXPECT_EQ(stateEvents(drainEvents(connection.updates())), std::vector{stateEvent(State::connectionLost(invalid))});
}

// A command resumes right where its reply was read. Code after it that runs a nested
// event loop (a modal dialog, say) must not stop the connection: replies and state that
// arrive meanwhile are read inside that loop, and after it.
TEST_F(VideohubConnectionTest, ANestedEventLoopAfterACommandDoesNotStopTheConnection)
{
    connectToRouter();
    // The router answers by itself here, because the test has no chance to send a reply while the
    // nested loop is running.
    router.setResponder("\n\n", [](const QByteArray&) { return QByteArray("ACK\n\n"); });
    bool secondDoneInside = false;
    // What the coroutine needs is passed as parameters and not captured: the lambda object is gone
    // after this statement, while parameters live in the coroutine's frame. Both references point
    // to objects that outlive the task.
    auto first = startTask([](VideohubConnection& connection, bool& secondDoneInside) -> QCoro::Task<void> {
        co_await connection.setRoute(0, 1);
        auto second = startTask(connection.setRoute(1, 2));
        // waitUntil runs an event loop inside the resumed coroutine, so the second reply has to be
        // read while the handling of the first is still on the stack.
        secondDoneInside = waitUntil([&] { return second->done; });
    }(connection, secondDoneInside));
    ASSERT_TRUE(finishes(first));
    EXPECT_FALSE(first->error);
    EXPECT_TRUE(secondDoneInside);
    // Once the nested loop has returned, the connection must still read replies in the ordinary
    // way.
    runTask(connection.setRoute(2, 3));
    EXPECT_EQ(router.received(), "VIDEO OUTPUT ROUTING:\n0 1\n\nVIDEO OUTPUT ROUTING:\n1 2\n\n"
                                 "VIDEO OUTPUT ROUTING:\n2 3\n\n");
}

// Only what can grow without end is bounded: a block of more than a mebibyte is merged.
TEST_F(VideohubConnectionTest, LargeBlockIsMergedWhole)
{
    connectToRouter();
    // Each line has at least 203 bytes: a digit, a space, 200 letters and the line break. 6000 of
    // them make more than 1218000 bytes, above the 1048576 of a mebibyte.
    const int count = 6'000;
    QByteArray block = "INPUT LABELS:\n";
    for (int i = 0; i < count; ++i)
        block += QByteArray::number(i) + " " + QByteArray(200, 'k') + "\n";
    block += "\n";
    // Keeps the test meaningful if the count or the label length is changed.
    ASSERT_GT(block.size(), 1 << 20);
    router.send(block);

    ASSERT_TRUE(waitUntil([&] { return snapshot().inputLabels.size() == std::size_t(count); }));
    // The last port is 5999. Its label of 200 characters is taken as the router sent it; the limit
    // of 32 applies to labels set through the connection.
    EXPECT_EQ(snapshot().inputLabels.back(), (VideohubPortLabel{count - 1, QString(200, u'k')}));
    EXPECT_EQ(state(), State::connected());
}

TEST_F(VideohubConnectionTest, TextOfAnEarlierChannelNeverReachesTheNextOne)
{
    connectToRouter();
    // The old router's label is on its way when the connection moves on.
    router.send("INPUT LABELS:\n0 Alt\n\n");
    // Sleeps without running the event loop, unlike spinFor, so the label has time to arrive but
    // this thread doesn't handle it before the next connect begins.
    std::this_thread::sleep_for(100ms);

    FakeTcpDevice next;
    // Without a model name the device is called "Videohub", and without an ID it has none.
    next.setGreeting("VIDEOHUB DEVICE:\nVideo inputs: 2\nVideo outputs: 2\n\n");
    // Connects again with no disconnect in between. The old channel is closed on the way, and the
    // events below show no disconnected or lost state for it.
    EXPECT_EQ(runTask(connection.connect("127.0.0.1", next.port())), (VideohubDevice{"Videohub", 2, 2, {}}));
    // Room for the old label to turn up late; the snapshot must then hold the new device and
    // nothing else.
    spinFor(150ms);

    VideohubSnapshot expected;
    expected.device = VideohubDevice{"Videohub", 2, 2, {}};
    EXPECT_EQ(snapshot(), expected);
    EXPECT_EQ(state(), State::connected());
    EXPECT_EQ(stateEvents(drainEvents(connection.updates())),
              (std::vector{stateEvent(State::connecting()), stateEvent(State::connected())}));
    EXPECT_TRUE(router.waitForClientClosed());
}

// The fixture's connection is never connected here, so the error tells which check came first: an
// unusable label is named as such, and a good one gets as far as notConnected.
TEST_F(VideohubConnectionTest, LabelIsCheckedBeforeTheConnection)
{
    struct Case {
        QString label;
        VideohubClientError expected;
    };
    // The case with the zero character is put together from parts, since a plain C string would
    // end at it.
    const Case cases[] = {
        {"", VideohubClientError::invalidLabel(VideohubLabelValidationError::empty())},
        {QString(40, u'x'), VideohubClientError::invalidLabel(VideohubLabelValidationError::tooLong(32, 40))},
        {"Kamera", VideohubClientError::notConnected()},
        // A line break inside is sent as a space; any other control character is refused.
        {"Kamera\nLinks", VideohubClientError::notConnected()},
        {"Kamera\t1", VideohubClientError::invalidLabel(VideohubLabelValidationError::controlCharacter())},
        {QStringLiteral("Kamera") + QChar(0) + u'1',
         VideohubClientError::invalidLabel(VideohubLabelValidationError::controlCharacter())},
        {"\x1b[2JKamera", VideohubClientError::invalidLabel(VideohubLabelValidationError::controlCharacter())},
        {"Kamera\x7f", VideohubClientError::invalidLabel(VideohubLabelValidationError::controlCharacter())},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorOf<VideohubClientError>(connection.setInputLabel(0, c.label)), c.expected);
        EXPECT_EQ(errorOf<VideohubClientError>(connection.setOutputLabel(0, c.label)), c.expected);
    }
    // A route or a lock has no label to check, so the missing connection is what gets reported.
    EXPECT_EQ(errorOf<VideohubClientError>(connection.setRoute(0, 1)), VideohubClientError::notConnected());
    EXPECT_EQ(errorOf<VideohubClientError>(connection.setLock(0, VideohubLockState::unlocked)),
              VideohubClientError::notConnected());
}

} // namespace
