/*
 * Drives a HyperDeckConnection over loopback TCP against FakeTcpDevice and checks both ends: the
 * exact bytes that reach the recorder, and the states, snapshots, events and errors that come
 * back. The fixture's responder answers the queries of a connect and leaves other commands open,
 * so a test can decide when and how each of them ends. The fake recorder runs on the test's thread
 * and reacts only while a helper turns the event loop. Tests that begin with connectToRecorder
 * start from a finished connect, with its events drained and its sent bytes marked.
 */
#include "Concurrency/CancellationError.h"
#include "FakeTcpDevice.h"
#include "HyperDeck/HyperDeckConnection.h"
#include "Support/AsyncTest.h"
#include "Support/ConnectionStatePrinter.h"
#include "Support/EventStreamTest.h"

#include <gtest/gtest.h>

using namespace velvorn;
using namespace velvorn::test;

namespace velvorn {

// GoogleTest finds this through argument-dependent lookup, so it has to stand in the namespace of
// the error type. Failed expectations then show the message.
inline void PrintTo(const HyperDeckClientError& error, std::ostream* os)
{
    *os << error.message().toStdString();
}

} // namespace velvorn

namespace {

using State = SwitcherConnectionState;
using Event = HyperDeckClientEvent;

// The empty line at the end closes a block of several lines; without it the connection would still
// be waiting for the rest of the greeting.
const QByteArray greeting = "500 connection info:\r\nprotocol version: 1.11\r\nmodel: HyperDeck Studio HD Plus\r\n\r\n";
const QString closeText = QStringLiteral("Der HyperDeck hat die Verbindung geschlossen.");

// The lines a connect sends with `slotQueries` slot queries, in order.
QByteArray connectLines(int slotQueries)
{
    // Commands end in a bare "\n", unlike the replies with their CR LF. Zero slot queries give
    // just the fixed part, and two give ten lines: four subscriptions, four queries and two slots.
    QByteArray lines = "notify: transport: true\nnotify: slot: true\nnotify: remote: true\n"
                       "notify: configuration: true\n";
    lines += "device info\nremote\ntransport info\nclips get\n";
    for (int id = 1; id <= slotQueries; ++id)
        lines += "slot info: slot id: " + QByteArray::number(id) + "\n";
    return lines;
}


int snapshotEventCount(const std::vector<Event>& events)
{
    return int(std::count_if(events.begin(), events.end(),
                             [](const Event& e) { return e.kind == Event::Kind::snapshotChanged; }));
}

class HyperDeckConnectionTest : public testing::Test {
protected:
    // A recorder that answers the queries of a connect by itself; other commands are left
    // to the test.
    QByteArray answer(const QByteArray& request)
    {
        // A connect sends each line only after the reply to the one before, so a query left
        // without an answer here would hold up the whole connect.
        if (request.startsWith("notify: "))
            return "200 ok\r\n";
        if (request == "device info")
            return "204 device info:\r\nprotocol version: 1.11\r\nmodel: HyperDeck Studio HD Plus\r\nunique id: 42\r\n"
                   "slot count: " + slotCount + "\r\nname: Deck\r\n\r\n";
        if (request == "remote")
            return "210 remote info:\r\nenabled: true\r\n\r\n";
        if (request == "transport info")
            return "208 transport info:\r\nstatus: stopped\r\nspeed: 0\r\nslot id: 1\r\nclip id: none\r\n\r\n";
        if (request == "clips get")
            return clipsReply;
        if (request.startsWith("format: slot id: "))
            return formatReply;
        if (request.startsWith("format: confirm: "))
            return "200 ok\r\n";
        // The prefix is 20 characters long, so mid(20) leaves the slot number, and the reply names
        // the slot that was asked for.
        if (request.startsWith("slot info: slot id: "))
            return "202 slot info:\r\nslot id: " + request.mid(20) + "\r\nstatus: mounted\r\n\r\n";
        // For an empty result the fake device sends nothing, so the command stays open until the
        // test replies or ends the connection.
        return {};
    }

    void connectToRecorder()
    {
        deck.setGreeting(greeting);
        // The lambda reads slotCount, clipsReply and formatReply when a request arrives, so a test
        // can change them between commands. Values that a connect asks for must be set before it.
        deck.setResponder("\n", [this](const QByteArray& request) { return answer(request); });
        runTask(connection.connect("127.0.0.1", deck.port()));
        // Drops the events of the connect itself, so that later checks see only what the test
        // caused.
        drainEvents(connection.updates());
        sentBefore = deck.received().size();
    }

    // What the connection wrote since the connect finished.
    QByteArray sentSinceConnect() const { return deck.received().mid(sentBefore); }

    State state() { return runTask(connection.connectionState()); }
    HyperDeckSnapshot snapshot() { return runTask(connection.currentSnapshot()); }

    // Declared before the connection and therefore destroyed after it, so the recorder is still
    // there while the connection is torn down.
    FakeTcpDevice deck;
    HyperDeckConnection connection;
    QByteArray slotCount = "2";
    QByteArray clipsReply = "205 clips info:\r\nclip count: 1\r\n1: Probe 00:00:00:00 00:00:10:00\r\n\r\n";
    QByteArray formatReply;
    // An offset into the bytes of the latest client, so it loses its meaning as soon as another
    // client connects.
    qsizetype sentBefore = 0;
};

// Each line goes out only after the reply to the previous one; the greeting and a name
// arrive split, inside the CR LF of the empty line and inside the bytes of "ü".
TEST_F(HyperDeckConnectionTest, ConnectSequenceLineByLine)
{
    // Started without waiting for its end, because the test itself plays the recorder here: no
    // responder is set, and each reply below is sent by hand.
    auto connecting = startTask(connection.connect("127.0.0.1", deck.port()));
    ASSERT_TRUE(deck.waitForConnection());
    deck.sendChunks({"500 connection info:\r\nprotocol version: 1.11\r\n\r", "\n"});

    // Splitting after the final newline leaves an empty eleventh element, which mid drops.
    const QList<QByteArray> lines = connectLines(2).split('\n').mid(0, 10);
    QByteArray expected;
    for (const QByteArray& line : lines) {
        expected += line + "\n";
        ASSERT_TRUE(waitUntil([&] { return deck.received().size() >= expected.size(); })) << line.toStdString();
        // Having enough bytes is not proof by itself; the pause gives a line sent too early the
        // time to arrive and break the comparison.
        spinFor(60ms);
        ASSERT_EQ(deck.received(), expected) << "nothing may follow before the reply";
        QByteArray reply = answer(line);
        if (line == "device info") {
            // The "ü" of the name is split between two writes, the final CR LF as well.
            deck.sendChunks({"204 device info:\r\nprotocol version: 1.11\r\nmodel: HyperDeck Studio HD Plus\r\n"
                             "slot count: 2\r\nname: B\xc3",
                             "\xbchne\r\n\r", "\n"});
        } else if (line == "slot info: slot id: 2") {
            deck.send("105 no disk\r\n"); // a failing slot query does not stop the connect
        } else {
            deck.send(reply);
        }
    }
    ASSERT_TRUE(waitUntil([&] { return connecting->done; }));
    ASSERT_FALSE(connecting->error);
    spinFor(60ms);
    EXPECT_EQ(deck.received(), connectLines(2)) << "nothing else is sent";

    const HyperDeckSnapshot known = snapshot();
    ASSERT_TRUE(known.device);
    EXPECT_EQ(known.device->model, "HyperDeck Studio HD Plus");
    EXPECT_EQ(known.device->slotCount, 2);
    EXPECT_EQ(known.device->name, QString::fromUtf8("B\xc3\xbchne"));
    EXPECT_TRUE(known.remoteEnabled);
    EXPECT_EQ(known.transport.status, "stopped");
    EXPECT_EQ(known.transport.slotId, 1);
    EXPECT_EQ(known.clips, (std::vector<HyperDeckClip>{{1, "Probe", "00:00:00:00", "00:00:10:00"}}));
    // Slot 2 was answered with 105, so only slot 1 is known.
    ASSERT_EQ(known.slotList.size(), 1u);
    EXPECT_TRUE(known.slotList[0].isMounted());
    EXPECT_EQ(state(), State::connected());

    const std::vector<Event> events = drainEvents(connection.updates());
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[0], Event::connectionStateChanged(State::connecting()));
    EXPECT_EQ(events[1].kind, Event::Kind::snapshotChanged) << "the greeting";
    EXPECT_EQ(events[2], Event::connectionStateChanged(State::connected()));
    // The last event must carry the same snapshot that a direct query returns, or listeners would
    // end up with an outdated one.
    EXPECT_EQ(events.back(), Event::snapshotChanged(known));
}

// A device that claims an absurd slot count must neither be flooded with queries nor hold
// up the connect; zero or a negative count still gets the query for slot 1.
TEST_F(HyperDeckConnectionTest, RefreshQueriesAtMostSixteenSlots)
{
    // Each pair gives the claimed slot count and the number of queries expected, which is the
    // claim held between 1 and 16: "-5" gives 1 and "1000000" gives 16.
    const std::vector<std::pair<QByteArray, int>> cases{{"0", 1}, {"-5", 1}, {"2", 2}, {"16", 16}, {"1000000", 16}};
    for (const auto& [claimed, queried] : cases) {
        SCOPED_TRACE(claimed.toStdString());
        slotCount = claimed;
        FakeTcpDevice recorder;
        recorder.setGreeting(greeting);
        recorder.setResponder("\n", [this](const QByteArray& request) { return answer(request); });
        HyperDeckConnection fresh;
        const HyperDeckDevice device = runTask(fresh.connect("127.0.0.1", recorder.port()));
        // Only the number of queries is limited; the device keeps the count it claimed.
        EXPECT_EQ(device.slotCount, claimed.toLongLong());
        EXPECT_EQ(recorder.received(), connectLines(queried));
    }
}

TEST_F(HyperDeckConnectionTest, NotificationBetweenRepliesResumesNobody)
{
    connectToRecorder();
    // Neither command waits for the other's reply. Both lines are written at once, so the replies
    // have to be matched to the commands by their order.
    auto play = startTask(connection.play());
    auto stop = startTask(connection.stop());
    ASSERT_TRUE(deck.waitForReceived("play\nstop\n"));
    EXPECT_EQ(sentSinceConnect(), "play\nstop\n");

    // The 508 and 510 blocks are notifications and must not use up a waiting command. Play
    // therefore gets the 200 and stop the 105; counting the blocks as replies would end both
    // commands too early.
    deck.send("508 transport info:\r\nstatus: play\r\nspeed: 100\r\n\r\n200 ok\r\n"
              "510 remote info:\r\nenabled: false\r\n\r\n105 no disk\r\n");
    ASSERT_TRUE(waitUntil([&] { return play->done && stop->done; }));
    EXPECT_FALSE(play->error);
    EXPECT_EQ(errorOf<HyperDeckClientError>(stop), HyperDeckClientError::noDisk());
    EXPECT_EQ(snapshot().transport.status, "play");
    EXPECT_FALSE(snapshot().remoteEnabled);
    EXPECT_EQ(snapshotEventCount(drainEvents(connection.updates())), 1) << "one chunk, one event";

    // A reply nobody waits for is still merged; one that changes nothing is not announced.
    deck.send("208 transport info:\r\nstatus: record\r\n\r\n");
    ASSERT_TRUE(waitUntil([&] { return snapshot().transport.isRecording(); }));
    // This command gives the test a point to wait for: once its 200 has arrived, the repeated
    // status sent in the same write can be checked for not causing an event.
    auto identify = startTask(connection.identify(true));
    ASSERT_TRUE(deck.waitForReceived("identify: enable: true\n"));
    deck.send("200 ok\r\n508 transport info:\r\nstatus: record\r\n\r\n");
    ASSERT_TRUE(waitUntil([&] { return identify->done; }));
    EXPECT_FALSE(identify->error);
    EXPECT_EQ(snapshotEventCount(drainEvents(connection.updates())), 1) << "only the 208 changed something";
}

TEST_F(HyperDeckConnectionTest, RejectedCommandGivesItsGermanMessage)
{
    connectToRecorder();
    const std::vector<std::pair<QByteArray, QString>> cases{
        {"111 remote control disabled\r\n",
         "Die Fernsteuerung ist am Gerät gesperrt (111). Am HyperDeck „Remote“ einschalten oder hier freigeben."},
        {"120 out of range\r\n", "Der HyperDeck hat den Befehl abgelehnt (120 out of range)."},
    };
    for (const auto& [reply, message] : cases) {
        // The blanks around the name are trimmed before sending, as the expected line shows.
        auto record = startTask(connection.record(QString(" Gala_CAM1 ")));
        ASSERT_TRUE(waitUntil([&] { return sentSinceConnect().endsWith("record: name: Gala_CAM1\n"); }));
        deck.send(reply);
        ASSERT_TRUE(waitUntil([&] { return record->done; }));
        const auto error = errorOf<HyperDeckClientError>(record);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->message(), message);
        // Moves the mark past this round. Both rounds send the same line, so the next wait would
        // otherwise be satisfied by the old one and the reply would go out before the command.
        sentBefore = deck.received().size();
    }
    EXPECT_EQ(state(), State::connected()) << "a rejection does not end the connection";
}

TEST_F(HyperDeckConnectionTest, TwoStepFormatWithToken)
{
    connectToRecorder();
    // The token is the first line of the block that is not blank, trimmed: the line of blanks is
    // skipped, "a1b2c3" is taken and "second" is ignored.
    formatReply = "216 format ready:\r\n \t \r\n  a1b2c3  \r\nsecond\r\n\r\n";
    const QString token = runTask(connection.prepareFormat(1, HyperDeckFileSystem::exFAT, " Show Disk "));
    EXPECT_EQ(token, "a1b2c3");
    runTask(connection.confirmFormat(token));
    // The confirmation is followed by a complete refresh.
    EXPECT_EQ(sentSinceConnect(), "format: slot id: 1 prepare: exFAT name: Show Disk\nformat: confirm: a1b2c3\n"
                                  + connectLines(2).mid(connectLines(0).indexOf("device info")));

    struct Case {
        QByteArray reply;
        std::optional<QString> token; // none: formatNotPrepared
    };
    // Without a block the token is the text after the code, and with an empty block it is the
    // header without its colon, "format ready". A bare 216 has neither and gives
    // formatNotPrepared.
    for (const Case& c : {Case{"216 a9f0\r\n", "a9f0"}, Case{"216\r\n", std::nullopt},
                          Case{"216 format ready:\r\n\r\n", "format ready"}}) {
        formatReply = c.reply;
        auto prepare = connection.prepareFormat(2, HyperDeckFileSystem::hfsPlus, "");
        if (c.token) {
            EXPECT_EQ(runTask(std::move(prepare)), *c.token);
        } else {
            EXPECT_EQ(errorOf<HyperDeckClientError>(std::move(prepare)),
                      HyperDeckClientError::formatNotPrepared());
        }
    }
    // An empty volume name is still sent, with the blank after "name:" kept.
    EXPECT_TRUE(sentSinceConnect().endsWith("format: slot id: 2 prepare: HFS+ name: \n"));
}

// A volume name, clip name or token that could end the line never reaches the recorder.
TEST_F(HyperDeckConnectionTest, TextThatCouldStartAnotherCommandIsRefused)
{
    connectToRecorder();
    const QString hostile = "Disk\nformat: confirm: 1234";
    const auto unsafe = HyperDeckClientError::unsafeText();
    EXPECT_EQ(errorOf<HyperDeckClientError>(connection.prepareFormat(1, HyperDeckFileSystem::exFAT, hostile)), unsafe);
    EXPECT_EQ(errorOf<HyperDeckClientError>(connection.record(QString("Clip\r\nstop"))), unsafe);
    // Control characters other than line breaks are refused too. The literal is in two parts
    // because a hex escape takes in every hex digit that follows, and "cd" would become part of
    // it.
    EXPECT_EQ(errorOf<HyperDeckClientError>(connection.confirmFormat("ab\x1b" "cd")), unsafe);
    // Gives a line sent by mistake the time to arrive; checked at once, the empty result would
    // prove nothing.
    spinFor(60ms);
    EXPECT_TRUE(sentSinceConnect().isEmpty());
    EXPECT_EQ(state(), State::connected());
}

TEST_F(HyperDeckConnectionTest, PeerCloseEndsWaitingCommands)
{
    connectToRecorder();
    auto stop = startTask(connection.stop());
    auto gotoClip = startTask(connection.gotoClip(3));
    ASSERT_TRUE(deck.waitForReceived("stop\ngoto: clip id: 3\n"));
    deck.closeConnection();
    ASSERT_TRUE(waitUntil([&] { return stop->done && gotoClip->done; }));
    // Waiting commands end with notConnected, while the reason for the loss is found in the
    // connection state.
    EXPECT_EQ(errorOf<HyperDeckClientError>(stop), HyperDeckClientError::notConnected());
    EXPECT_EQ(errorOf<HyperDeckClientError>(gotoClip), HyperDeckClientError::notConnected());
    EXPECT_EQ(state(), State::connectionLost(closeText));
    // The loss is announced exactly once, however many commands were waiting.
    EXPECT_EQ(drainEvents(connection.updates()),
              std::vector<Event>{Event::connectionStateChanged(State::connectionLost(closeText))});

    EXPECT_EQ(errorOf<HyperDeckClientError>(connection.stop()), HyperDeckClientError::notConnected())
        << "a lost connection accepted a command";

    // Disconnecting after a loss still changes the state from connectionLost to disconnected and
    // announces it.
    runTask(connection.disconnect());
    EXPECT_EQ(drainEvents(connection.updates()),
              std::vector<Event>{Event::connectionStateChanged(State::disconnected())});
}

TEST_F(HyperDeckConnectionTest, SilentRecorderTimesOut)
{
    const int threadsBefore = processThreadCount();
    const auto started = std::chrono::steady_clock::now();
    // The TCP connection itself succeeds, but no greeting is set, so the connect has to give up by
    // its own time limit.
    EXPECT_EQ(errorOf<HyperDeckClientError>(connection.connect("127.0.0.1", deck.port())),
              HyperDeckClientError::connectionFailed("Zeitüberschreitung beim Verbindungsaufbau."));
    const auto waited = std::chrono::steady_clock::now() - started;
    // The lower bound shows that the connect really waited, and the upper one leaves room for a
    // slow machine.
    EXPECT_GE(waited, 4900ms);
    EXPECT_LT(waited, 7000ms);
    EXPECT_EQ(state(), State::failed("Zeitüberschreitung beim Verbindungsaufbau."));
    EXPECT_TRUE(deck.waitForClientClosed());
    // No command may go out before the greeting has arrived.
    EXPECT_TRUE(deck.received().isEmpty());
    // A thread may need a moment to end after the error is reported, so the count is polled; fewer
    // threads than before are fine too.
    EXPECT_TRUE(waitUntil([&] { return processThreadCount() <= threadsBefore; }));
}

// A line whose end never comes cannot grow memory without limit, however slowly it comes.
TEST_F(HyperDeckConnectionTest, EndlessLineLosesTheConnection)
{
    connectToRecorder();
    auto waiting = startTask(connection.gotoClip(1));
    ASSERT_TRUE(deck.waitForReceived("goto: clip id: 1\n"));
    // Opens a block and a clip line that never ends. The 70 pieces that follow add 70 * 1,024 =
    // 71,680 bytes in many small writes, so the limit has to count the whole unfinished line and
    // not a single read.
    std::vector<QByteArray> pieces{"206 disk list:\r\nslot id: 1\r\n1: "};
    for (int i = 0; i < 70; ++i)
        pieces.emplace_back(1024, 'x');
    deck.sendChunks(pieces, 2ms);

    const State lost = State::connectionLost("Ungültige Daten vom Gerät.");
    ASSERT_TRUE(waitUntil([&] { return state() == lost; }));
    ASSERT_TRUE(waitUntil([&] { return waiting->done; }));
    // Here the waiting command ends with the reason for the loss itself, unlike after a close by
    // the peer, where it gets notConnected.
    const auto error = errorOf<Error>(waiting);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message(), "Ungültige Daten vom Gerät.");
    EXPECT_TRUE(deck.waitForClientClosed());
    // The block was never completed, so nothing from it may show up in the snapshot.
    EXPECT_TRUE(snapshot().diskContents.empty());
}

// A clip list of more than a mebibyte is a real device's reply, not a runaway peer.
TEST_F(HyperDeckConnectionTest, LargeClipListArrivesWhole)
{
    const int count = 2'000;
    // Set before connecting, because the list is fetched as part of the connect.
    clipsReply = "205 clips info:\r\nclip count: " + QByteArray::number(count) + "\r\n";
    for (int id = 1; id <= count; ++id)
        clipsReply += QByteArray::number(id) + ": " + QByteArray(600, 'k') + QByteArray::number(id)
                      + " 00:00:00:00 00:00:10:00\r\n";
    clipsReply += "\r\n";
    // Guards the premise of the test: each line has at least 630 bytes, so 2,000 of them exceed
    // 1,048,576.
    ASSERT_GT(clipsReply.size(), 1 << 20);
    connectToRecorder();

    EXPECT_EQ(state(), State::connected());
    const HyperDeckSnapshot known = snapshot();
    ASSERT_EQ(known.clips.size(), std::size_t(count));
    // Each name ends in its id, so the last clip shows that the list was read to its end and in
    // order.
    EXPECT_EQ(known.clips.back().name, QString(600, u'k') + QString::number(count));
}

// A clip list cut off by the end of the connection leaves nothing behind: the next
// connection reads its own list from its start.
TEST_F(HyperDeckConnectionTest, ClipListCutOffByTheConnectionEndLeavesNothingBehind)
{
    connectToRecorder();
    const std::vector<HyperDeckClip> before{{1, "Probe", "00:00:00:00", "00:00:10:00"}};
    // Three clips are announced, but the data stops inside the second. Even clip 7, whose line is
    // complete, must not appear, because a list replaces the old one only once it is whole.
    deck.send("205 clips info:\r\nclip count: 3\r\n7: Halb 00:00:00:00 00:00:01:00\r\n8: Ab");
    deck.closeConnection();
    ASSERT_TRUE(waitUntil([&] { return state() == State::connectionLost(closeText); }));
    EXPECT_EQ(snapshot().clips, before) << "a list cut off changes nothing";

    clipsReply = "205 clips info:\r\nclip count: 1\r\n2: Neu 00:00:00:00 00:00:05:00\r\n\r\n";
    // The same object connects again without a disconnect in between. A leftover "8: Ab" in its
    // buffer would be joined to the new greeting, and a leftover clip 7 would show in the new
    // list.
    runTask(connection.connect("127.0.0.1", deck.port()));
    EXPECT_EQ(snapshot().clips, (std::vector<HyperDeckClip>{{2, "Neu", "00:00:00:00", "00:00:05:00"}}));
}

// A connection lost while the connect still queries the recorder fails the connect.
TEST_F(HyperDeckConnectionTest, ConnectionLostDuringTheRefreshFailsTheConnect)
{
    deck.setGreeting(greeting);
    deck.setResponder("\n", [this](const QByteArray& request) {
        // Leaving out this one reply stops the connect in the middle of its queries, at a point
        // the test can wait for.
        return request == "clips get" ? QByteArray() : answer(request);
    });
    auto connecting = startTask(connection.connect("127.0.0.1", deck.port()));
    ASSERT_TRUE(deck.waitForReceived("clips get\n"));
    deck.closeConnection();

    ASSERT_TRUE(finishes(connecting));
    EXPECT_EQ(errorOf<HyperDeckClientError>(connecting), HyperDeckClientError::connectionFailed(closeText));
    EXPECT_EQ(state(), State::failed(closeText));
    std::vector<Event> states;
    // Snapshot events are left out, since this test is about the order of the states alone.
    for (const Event& event : drainEvents(connection.updates())) {
        if (event.kind == Event::Kind::connectionStateChanged)
            states.push_back(event);
    }
    // The state becomes connected before the queries are done, so a loss during them is announced
    // first as connectionLost and then, once the connect gives up, as failed.
    EXPECT_EQ(states, (std::vector{Event::connectionStateChanged(State::connecting()),
                                   Event::connectionStateChanged(State::connected()),
                                   Event::connectionStateChanged(State::connectionLost(closeText)),
                                   Event::connectionStateChanged(State::failed(closeText))}));
    EXPECT_FALSE(snapshot().device) << "a failed connect keeps nothing";
}

// A refresh whose connection is destroyed while it waits ends instead of going on with the
// next slot query of an object that no longer exists.
TEST_F(HyperDeckConnectionTest, RefreshEndsWhenItsConnectionIsDestroyed)
{
    deck.setGreeting(greeting);
    // With four slots there are queries left to send after the first one, which gets no answer.
    slotCount = "4";
    deck.setResponder("\n", [this](const QByteArray& request) {
        return request.startsWith("slot info") ? QByteArray() : answer(request);
    });
    auto owned = std::make_unique<HyperDeckConnection>();
    auto connecting = startTask(owned->connect("127.0.0.1", deck.port()));
    ASSERT_TRUE(deck.waitForReceived("slot info: slot id: 1\n"));
    owned.reset();
    // The task outlives its connection and must still end, here with a CancellationError;
    // otherwise whoever awaits the connect would wait forever.
    ASSERT_TRUE(waitUntil([&] { return connecting->done; }));
    EXPECT_THROW(std::rethrow_exception(connecting->error), CancellationError);
    // Time for a wrongly continued refresh to send its next query.
    spinFor(60ms);
    EXPECT_FALSE(deck.received().contains("slot id: 2"));
}

TEST_F(HyperDeckConnectionTest, DisconnectAndReconnect)
{
    HyperDeckConnection idle;
    // Disconnecting a connection that was never opened is allowed and still announces the state.
    runTask(idle.disconnect());
    EXPECT_EQ(drainEvents(idle.updates()), std::vector<Event>{Event::connectionStateChanged(State::disconnected())});

    connectToRecorder();
    // The responder gives no answer to stop, so the command is still waiting when the new connect
    // begins.
    auto waiting = startTask(connection.stop());
    ASSERT_TRUE(deck.waitForReceived("stop\n"));

    // A new connect ends the waiting command and forgets the old recorder without an event.
    auto reconnecting = startTask(connection.connect("127.0.0.1", deck.port()));
    ASSERT_TRUE(waitUntil([&] { return waiting->done; }));
    EXPECT_EQ(errorOf<HyperDeckClientError>(waiting), HyperDeckClientError::notConnected());
    ASSERT_TRUE(waitUntil([&] { return reconnecting->done; }));
    ASSERT_FALSE(reconnecting->error);
    const std::vector<Event> events = drainEvents(connection.updates());
    ASSERT_FALSE(events.empty());
    // The first event is already the new connecting state: the end of the old connection is not
    // reported as a loss or a disconnect.
    EXPECT_EQ(events.front(), Event::connectionStateChanged(State::connecting()));
    // Index 1 is the second client. It gets the complete sequence again, subscriptions included,
    // because the recorder sees a new connection.
    EXPECT_EQ(deck.received(1), connectLines(2));
}

} // namespace
