/*
 * Runs PanelConnection against a FakeTcpDevice on the local host that plays the panel. A test
 * scripts a greeting or sends raw bytes, then looks at three results: the value or error of the
 * awaited task, the bytes the fake received, and the events drained from updates(). Draining
 * removes the events, so each check covers only what came since the last drain. Where something
 * must not happen, the test lets a short time pass before it looks.
 */
#include "FakeTcpDevice.h"
#include "Panel/PanelConnection.h"
#include "PanelPrinting.h"
#include "Support/AsyncTest.h"
#include "Support/EventStreamTest.h"

#include <gtest/gtest.h>

#include <thread>

using namespace velvorn;
using namespace velvorn::test;

namespace {

using State = SwitcherConnectionState;
using Event = PanelClientEvent;

// Errors and states compare by their text, so these two must match the connection's wording
// character for character.
const QString closeText = QStringLiteral("Das Panel hat die Verbindung geschlossen.");
const QString timeoutText = QStringLiteral("Zeitüberschreitung beim Verbindungsaufbau.");

// deviceBlock and expectedDevice describe the same device, once as wire text and once as the
// parsed value, and have to be changed together.
const QByteArray deviceBlock = "SMART DEVICE:\nModel: Videohub Smart Control\nLabel: Regie\nHostname: panel-1\n"
                               "Unique ID: 7C2E0D\nInput count: 40\nInputs across: 10\nInputs down: 4\n"
                               "Output count: 40\nOperation mode: Normal\n\n";
const PanelDevice expectedDevice{"Videohub Smart Control", "Regie", "panel-1", "7C2E0D", 40, 10, 4, 40, "Normal"};

Event stateEvent(State state)
{
    return Event::connectionStateChanged(std::move(state));
}

// Keeps the order of the state events and drops the snapshot events, whose number depends on how
// the bytes fall into reads.
std::vector<Event> stateEvents(const std::vector<Event>& events)
{
    std::vector<Event> states;
    std::copy_if(events.begin(), events.end(), std::back_inserter(states),
                 [](const Event& e) { return e.kind == Event::Kind::connectionStateChanged; });
    return states;
}

class PanelConnectionTest : public testing::Test {
protected:
    // Leaves the connection open with no events queued, so a test sees only what it causes itself.
    // A failing ASSERT_EQ returns from this helper alone; the calling test carries on.
    void connectToPanel()
    {
        panel.setGreeting(deviceBlock);
        ASSERT_EQ(runTask(connection.connect("127.0.0.1", panel.port())), expectedDevice);
        drainEvents(connection.updates());
    }

    State state() { return runTask(connection.connectionState()); }
    PanelSnapshot snapshot() { return runTask(connection.currentSnapshot()); }

    // Members are destroyed in reverse order, so the connection goes first, while the panel it
    // talks to still exists.
    FakeTcpDevice panel;
    PanelConnection connection;
};

TEST_F(PanelConnectionTest, HandshakeBuildsTheWholeSnapshot)
{
    // The task is kept instead of run to its end, because the panel must send its bytes while the
    // connect is still waiting.
    auto connecting = connection.connect("127.0.0.1", panel.port());
    // Sending has to wait until the fake has a client. In the last chunk "\xbc" and "d" are
    // separate literals, since d is a hex digit and would otherwise become part of the escape.
    ASSERT_TRUE(panel.waitForConnection());
    // The device block and the "ü" of a label are both split between writes.
    panel.sendChunks({"PROTOCOL PREAMBLE:\nVersion: 2.3\n\nSMART DEVICE:\nModel: Videohub Smart Control\n"
                      "Label: Regie\nHostname: panel-1\nUnique ID: 7C2E0D\nInput count: 40\n",
                      "Inputs across: 10\nInputs down: 4\nOutput count: 40\nOperation mode: Normal\n\n"
                      "SETTINGS:\nTake mode: 1\nBacklight: 5\nDestination backlight: 2\nControl mode: Cut\n\n"
                      "NETWORK:\nVideohub address: 192.168.1.20\nVideohub port: 9990\nVideohub status: Connected\n\n"
                      "BUTTON KIND:\n0 Destination\n2 Source\n1 Source\n\nBUTTON LABEL:\n0 Monitor\n1 Kamera S\xc3",
                      "\xbc" "d\n2 \n\nBUTTON SDI_A:\n0 3\n1 0\n2 -1\n\nBUTTON SDI_B:\n1 7\n\nBUTTON REMOTE:\n1 0\n\n"},
                     40ms);
    EXPECT_EQ(runTask(std::move(connecting)), expectedDevice);

    // The kinds arrive as 0, 2, 1 but the buttons are expected in ascending order. Levels with no
    // line stay at -1: button 1 gets 0 from SDI_A, 7 from SDI_B and 0 from REMOTE, while C and D
    // keep -1. The line "2 " gives an empty label.
    PanelSnapshot expected;
    expected.device = expectedDevice;
    expected.settings = PanelSettings{1, 5, 2, "Cut"};
    expected.router = PanelRouterLink{"192.168.1.20", 9990, "Connected"};
    expected.buttons = {PanelButton{0, PanelButtonKind::destination, "Monitor", 3, -1, -1, -1, -1},
                        PanelButton{1, PanelButtonKind::source, QString::fromUtf8("Kamera Süd"), 0, 7, -1, -1, 0},
                        PanelButton{2, PanelButtonKind::source, "", -1, -1, -1, -1, -1}};
    // The connect may end with the device block, before the later blocks are merged, hence the
    // polling. Its result is not checked, as the assertion after it prints the difference if time
    // runs out.
    waitUntil([&] { return snapshot() == expected; });
    ASSERT_EQ(snapshot(), expected);
    EXPECT_EQ(state(), State::connected());
    EXPECT_TRUE(snapshot().router.isConnected());

    const std::vector<Event> events = drainEvents(connection.updates());
    // Two state events and at least one snapshot; more snapshots may come, depending on the reads.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front(), stateEvent(State::connecting()));
    EXPECT_EQ(stateEvents(events), (std::vector{stateEvent(State::connecting()), stateEvent(State::connected())}));
    // The last event need not be a snapshot. If it is a state event, the current snapshot is
    // compared in its place.
    EXPECT_EQ(events.back().kind == Event::Kind::snapshotChanged ? events.back().snapshot() : snapshot(), expected);
    EXPECT_TRUE(panel.received().isEmpty()) << "the connection sends nothing while it waits";
}

TEST_F(PanelConnectionTest, CommandsGoOutAsBlocksAndChangeNothingThemselves)
{
    connectToPanel();
    // Keyed to the empty line that ends a block: a command's task finishes only once its reply is
    // in.
    panel.setResponder("\n\n", [](const QByteArray&) { return QByteArray("ACK\n\n"); });
    const PanelSnapshot before = snapshot();

    // The commands are wrapped in functions because a QCoro task starts running as soon as it is
    // made; a table of tasks would send all of them while it was being built.
    const struct {
        std::function<QCoro::Task<void>()> command;
        const char* wire;
    } cases[] = {
        {[this] { return connection.setButtonKind(3, PanelButtonKind::destination); }, "BUTTON KIND:\n3 Destination\n\n"},
        {[this] { return connection.setButtonKind(0, PanelButtonKind::source); }, "BUTTON KIND:\n0 Source\n\n"},
        {[this] { return connection.setButtonPort(0, PanelLevel::b, 12); }, "BUTTON SDI_B:\n0 12\n\n"},
        {[this] { return connection.setButtonPort(5, PanelLevel::d, -1); }, "BUTTON SDI_D:\n5 -1\n\n"},
        {[this] { return connection.setTakeMode(1); }, "SETTINGS:\nTake mode: 1\n\n"},
        {[this] { return connection.setBacklight(0); }, "SETTINGS:\nBacklight: 0\n\n"},
        {[this] { return connection.setDestinationBacklight(8); }, "SETTINGS:\nDestination backlight: 8\n\n"},
    };
    // received() keeps the bytes of earlier commands as well, so the expected text grows with each
    // case.
    QByteArray wire;
    for (const auto& c : cases) {
        runTask(c.command());
        wire += c.wire;
        EXPECT_EQ(panel.received(), wire);
    }

    // The kind `other` is never sent.
    EXPECT_EQ(errorOf<PanelClientError>(connection.setButtonKind(1, PanelButtonKind::other)),
              PanelClientError::commandRejected());
    // Bytes that must not come cannot be waited for, so this leaves them time to show up.
    spinFor(50ms);
    EXPECT_EQ(panel.received(), wire);
    EXPECT_EQ(snapshot(), before) << "only the panel's own blocks change the snapshot";
    EXPECT_TRUE(drainEvents(connection.updates()).empty());
}

TEST_F(PanelConnectionTest, RepliesPairWithCommandsInSendingOrder)
{
    connectToPanel();
    panel.send("ACK\n\nNAK\n\n"); // replies with no command waiting are ignored
    spinFor(100ms);

    // Both commands are under way before any reply is sent. ACK and NAK name no command, so only
    // the sending order tells which one a reply belongs to.
    auto first = connection.setButtonPort(2, PanelLevel::a, 4);
    auto second = connection.setBacklight(3);
    ASSERT_TRUE(panel.waitForReceived("BUTTON SDI_A:\n2 4\n\nSETTINGS:\nBacklight: 3\n\n"));

    PanelSnapshot expected = snapshot();
    expected.settings.backlight = 3;
    // One read: the first command's refusal, the second's acknowledgement and the state the
    // panel reports; the state arrives as exactly one announcement.
    panel.send("NAK\n\nACK\n\nSETTINGS:\nBacklight: 3\n\n");
    EXPECT_EQ(errorOf<PanelClientError>(std::move(first)), PanelClientError::commandRejected());
    runTask(std::move(second));
    // A refused command fails by itself and leaves the connection up.
    EXPECT_EQ(state(), State::connected());
    spinFor(50ms);
    EXPECT_EQ(drainEvents(connection.updates()), std::vector{Event::snapshotChanged(expected)});

    panel.send("ACK\n\n");
    spinFor(100ms);
    EXPECT_TRUE(drainEvents(connection.updates()).empty()) << "a read of replies alone announces nothing";
    panel.send("VIDEO OUTPUT ROUTING:\n0 1\n\n");
    // The condition drains while it polls, so the announcement that ends the wait is also taken
    // off the queue.
    ASSERT_TRUE(waitUntil([&] { return !drainEvents(connection.updates()).empty(); }))
        << "a read of unread headers still announces the (unchanged) snapshot";
}

TEST_F(PanelConnectionTest, SilentPanelTimesOutAfterSixSeconds)
{
    // Counted before the connect, so that the check further down shows the failed attempt leaving
    // no thread running.
    const int threadsBefore = processThreadCount();
    const auto began = std::chrono::steady_clock::now();
    // Blocks without the device block do not end the wait.
    panel.setGreeting("SETTINGS:\nBacklight: 5\n\n");
    const auto error = errorOf<PanelClientError>(connection.connect("127.0.0.1", panel.port()));
    const auto took = std::chrono::steady_clock::now() - began;

    EXPECT_GE(took, 6s);
    EXPECT_LT(took, 8s) << "room for a busy machine, none for a second wait";
    EXPECT_EQ(error, PanelClientError::connectionFailed(timeoutText));
    EXPECT_EQ(state(), State::failed(timeoutText));
    // A timeout goes straight from connecting to failed, with no connectionLost in between, unlike
    // a panel that closes the connection during the wait.
    EXPECT_EQ(stateEvents(drainEvents(connection.updates())),
              (std::vector{stateEvent(State::connecting()), stateEvent(State::failed(timeoutText))}));
    EXPECT_TRUE(panel.waitForClientClosed());
    EXPECT_TRUE(waitUntil([&] { return processThreadCount() == threadsBefore; }));
    // The backlight of 5 did arrive during the wait, yet a failed connect must leave an empty
    // snapshot.
    EXPECT_EQ(snapshot(), PanelSnapshot());
}

TEST_F(PanelConnectionTest, PanelClosingFailsTheWaitingCommand)
{
    connectToPanel();
    // No responder is set, so this command is still waiting for its reply when the panel closes.
    auto waiting = connection.setTakeMode(0);
    ASSERT_TRUE(panel.waitForReceived("SETTINGS:\nTake mode: 0\n\n"));
    panel.closeConnection();

    // A command whose reply can no longer come ends as notConnected; commandRejected stands for a
    // NAK.
    EXPECT_EQ(errorOf<PanelClientError>(std::move(waiting)), PanelClientError::notConnected());
    EXPECT_EQ(state(), State::connectionLost(closeText));
    spinFor(100ms);
    EXPECT_EQ(drainEvents(connection.updates()), std::vector{stateEvent(State::connectionLost(closeText))});
    EXPECT_EQ(errorOf<PanelClientError>(connection.setTakeMode(1)), PanelClientError::notConnected());
}

TEST_F(PanelConnectionTest, PanelClosingDuringTheWaitFailsTheConnectAtOnce)
{
    auto connecting = connection.connect("127.0.0.1", panel.port());
    ASSERT_TRUE(panel.waitForConnection());
    panel.send("SETTINGS:\nBacklight: 5\n\n");
    panel.closeConnection();

    // Started after the close, so it measures only how fast the connect gives up.
    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(errorOf<PanelClientError>(std::move(connecting)), PanelClientError::connectionFailed(closeText));
    EXPECT_LT(std::chrono::steady_clock::now() - began, 3s) << "must not wait for the six seconds";
    EXPECT_EQ(state(), State::failed(closeText));
    // Two states follow the close: first the loss of the channel, then the failure of the connect,
    // which is the state that stays.
    EXPECT_EQ(stateEvents(drainEvents(connection.updates())),
              (std::vector{stateEvent(State::connecting()), stateEvent(State::connectionLost(closeText)),
                           stateEvent(State::failed(closeText))}));
}

TEST_F(PanelConnectionTest, DisconnectAndReconnectReleaseTheOldChannel)
{
    connectToPanel();
    auto waiting = connection.setBacklight(1);
    ASSERT_TRUE(panel.waitForReceived("SETTINGS:\nBacklight: 1\n\n"));
    // The old panel's label is on its way when the connection moves on.
    panel.send("BUTTON LABEL:\n0 Alt\n\n");
    // sleep_for gives the bytes time to travel while this thread's event loop stands still, so
    // work that needs the loop is still pending when the next connect begins.
    std::this_thread::sleep_for(100ms);

    // Destroyed at the end of the test body, before the fixture's connection; the disconnect
    // further down has closed the link by then.
    FakeTcpDevice next;
    next.setGreeting("SMART DEVICE:\nModel: Zweites Panel\n\n");
    EXPECT_EQ(runTask(connection.connect("127.0.0.1", next.port())).model, "Zweites Panel");
    EXPECT_EQ(errorOf<PanelClientError>(std::move(waiting)), PanelClientError::notConnected());
    EXPECT_TRUE(panel.waitForClientClosed());
    spinFor(150ms); // room for late reports of the old channel

    // Only the model was sent, so texts are empty and counts 0. A button labelled "Alt" or a field
    // of the first device would mean that old state got through.
    PanelSnapshot expected;
    expected.device = PanelDevice{"Zweites Panel", {}, {}, {}, 0, 0, 0, 0, {}};
    EXPECT_EQ(snapshot(), expected);
    const std::vector<Event> events = drainEvents(connection.updates());
    EXPECT_EQ(stateEvents(events), (std::vector{stateEvent(State::connecting()), stateEvent(State::connected())}));
    // Connecting anew reports no disconnected state, and nothing of the old channel may come
    // before connecting.
    EXPECT_EQ(events.front(), stateEvent(State::connecting()));

    auto pending = connection.setTakeMode(1);
    ASSERT_TRUE(next.waitForReceived("SETTINGS:\nTake mode: 1\n\n"));
    // Disconnecting has to settle the command still waiting for a reply, or its caller would wait
    // on.
    runTask(connection.disconnect());
    EXPECT_EQ(errorOf<PanelClientError>(std::move(pending)), PanelClientError::notConnected());
    EXPECT_TRUE(next.waitForClientClosed());
    spinFor(150ms);
    EXPECT_EQ(state(), State::disconnected());
    EXPECT_EQ(snapshot(), PanelSnapshot()) << "emptied without an announcement";
    EXPECT_EQ(drainEvents(connection.updates()), std::vector{stateEvent(State::disconnected())});
}

TEST_F(PanelConnectionTest, CommandsNeedAConnectionButKindOtherIsRefusedFirst)
{
    // The fixture is not connected here. Kind other gives commandRejected even so, which shows
    // that the kind is checked before the connection; the remaining commands get as far as the
    // connection check.
    const auto notConnected = PanelClientError::notConnected();
    EXPECT_EQ(errorOf<PanelClientError>(connection.setButtonKind(0, PanelButtonKind::other)),
              PanelClientError::commandRejected());
    EXPECT_EQ(errorOf<PanelClientError>(connection.setButtonKind(0, PanelButtonKind::source)), notConnected);
    EXPECT_EQ(errorOf<PanelClientError>(connection.setButtonPort(0, PanelLevel::a, 1)), notConnected);
    EXPECT_EQ(errorOf<PanelClientError>(connection.setTakeMode(1)), notConnected);
    EXPECT_EQ(errorOf<PanelClientError>(connection.setBacklight(1)), notConnected);
    EXPECT_EQ(errorOf<PanelClientError>(connection.setDestinationBacklight(1)), notConnected);
    EXPECT_EQ(state(), State::disconnected());
    // Refused commands leave no trace in the event stream.
    EXPECT_TRUE(drainEvents(connection.updates()).empty());
}

} // namespace
