/*
 * Drives the mock HyperDeck client through connecting, remote lock, transport, formatting and
 * latency. Operations are coroutines that runTask completes, and errorOf extracts the error of one
 * that is refused. Their effects are seen in two places: the events in the client's update stream
 * and the log of command texts. Events queue up until they are read, so a test has to take them in
 * order before it can look at the one its own action caused.
 */
#include "HyperDeck/MockHyperDeckClient.h"

#include "Concurrency/CancellationError.h"
#include "Support/AsyncTest.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace velvorn {
namespace {

using test::errorOf;
using test::runTask;

// Wraps one awaited event in a task, so that plain test code can run it. The stream is borrowed by
// pointer and must outlive the task.
QCoro::Task<HyperDeckClientEvent> nextEvent(EventStream<HyperDeckClientEvent>* stream)
{
    auto event = co_await stream->next();
    co_return *event;
}

// Takes one event off the stream, so repeated calls walk through the events in the order they were
// sent.
HyperDeckClientEvent next(MockHyperDeckClient& client)
{
    return runTask(nextEvent(&client.updates()));
}

inline void PrintTo(const HyperDeckClientError& error, std::ostream* os)
{
    *os << error.message().toStdString();
}

class MockHyperDeckClientTest : public ::testing::Test {
protected:
    // Connects and discards the three events this causes, so that the first next in a test returns
    // the event of the test's own action.
    void connect()
    {
        runTask(client.connect("ignored", 1));
        // connecting, connected, snapshot
        for (int i = 0; i < 3; ++i)
            next(client);
    }

    // Starts with remote control enabled and without latency. GoogleTest builds a new fixture for
    // each test, so neither log nor events carry over.
    MockHyperDeckClient client{"Bühne", true, 0};
};

TEST_F(MockHyperDeckClientTest, ConnectAnnouncesStatesAndTheSeededSnapshot)
{
    // Before connecting, operations fail and leave the log empty, unlike later refusals that are
    // logged first.
    EXPECT_EQ(errorOf<HyperDeckClientError>(client.stop()), HyperDeckClientError::notConnected());
    EXPECT_EQ(errorOf<HyperDeckClientError>(client.identify(true)), HyperDeckClientError::notConnected());
    EXPECT_TRUE(client.commands().isEmpty());

    const HyperDeckDevice device = runTask(client.connect("10.0.0.1", 9993));
    EXPECT_EQ(device, (HyperDeckDevice{"1.11", "HyperDeck Studio Mini", "7C2E0D0A9999", "8.2", "Bühne", 2}));
    // The events were sent while connect ran and are read only now, which shows that the stream
    // holds them until then.
    EXPECT_EQ(next(client), HyperDeckClientEvent::connectionStateChanged(SwitcherConnectionState::connecting()));
    EXPECT_EQ(next(client), HyperDeckClientEvent::connectionStateChanged(SwitcherConnectionState::connected()));
    const HyperDeckClientEvent seeded = next(client);
    ASSERT_EQ(seeded.kind, HyperDeckClientEvent::Kind::snapshotChanged);
    EXPECT_EQ(seeded.snapshot().clips.size(), 3u);
    EXPECT_EQ(seeded.snapshot().slotList.at(0).volumeName, "Aufnahme01");
    EXPECT_EQ(seeded.snapshot().slotList.at(0).remainingSize, 512'000'000'000);
    EXPECT_EQ(seeded.snapshot().transport.slotId, 1);
    EXPECT_TRUE(seeded.snapshot().remoteEnabled);
    // Reading the state leaves it in place.
    EXPECT_EQ(runTask(client.currentSnapshot()), seeded.snapshot());
    EXPECT_EQ(runTask(client.currentSnapshot()), seeded.snapshot());

    runTask(client.disconnect());
    EXPECT_EQ(next(client), HyperDeckClientEvent::connectionStateChanged(SwitcherConnectionState::disconnected()));
    // Disconnecting is reported as an event and does not end the stream.
    EXPECT_FALSE(client.updates().isFinished());
}

TEST_F(MockHyperDeckClientTest, RemoteLockRefusesTransportUntilEnabled)
{
    // Needs its own client because the fixture's one starts with remote control enabled.
    MockHyperDeckClient locked{"X", false, 0};
    runTask(locked.connect("", 0));
    EXPECT_EQ(errorOf<HyperDeckClientError>(locked.play()), HyperDeckClientError::remoteDisabled());
    EXPECT_EQ(errorOf<HyperDeckClientError>(locked.stop()), HyperDeckClientError::remoteDisabled());
    EXPECT_EQ(errorOf<HyperDeckClientError>(locked.gotoClip(1)), HyperDeckClientError::remoteDisabled());
    EXPECT_EQ(errorOf<HyperDeckClientError>(locked.record(QString("a"))), HyperDeckClientError::remoteDisabled());
    EXPECT_EQ(errorOf<HyperDeckClientError>(locked.selectSlot(1)), HyperDeckClientError::remoteDisabled());
    EXPECT_EQ(errorOf<HyperDeckClientError>(locked.confirmFormat("x")), HyperDeckClientError::remoteDisabled());
    EXPECT_THROW(runTask(locked.prepareFormat(1, HyperDeckFileSystem::exFAT, "V")), HyperDeckClientError);
    // The remote check comes before logging, so none of the refused calls leaves a command behind.
    EXPECT_TRUE(locked.commands().isEmpty());

    // The lock does not stop identify or setRemoteEnabled; otherwise a locked client could not be
    // unlocked. After them, the stop refused above goes through.
    runTask(locked.identify(true));
    runTask(locked.setRemoteEnabled(true));
    runTask(locked.stop());
    EXPECT_EQ(locked.commands(), (QStringList{"identify: enable: true\n", "remote: enable: true\n", "stop\n"}));
}

TEST_F(MockHyperDeckClientTest, TransportCommands)
{
    connect();
    // The seeded snapshot has three clips, so clip 4 does not exist. The command is logged all the
    // same but sends no event: the next one read belongs to gotoClip.
    EXPECT_EQ(errorOf<HyperDeckClientError>(client.play(4)), HyperDeckClientError::clipNotFound());
    runTask(client.gotoClip(2));
    EXPECT_EQ(next(client).snapshot().transport.displayTimecode, "00:00:10:00");

    runTask(client.identify(false)); // logged, no event
    // Without a clip id, play stays on clip 2, which gotoClip selected, and just the loop setting
    // goes into the command text.
    runTask(client.play(std::nullopt, true, std::nullopt));
    const HyperDeckTransport playing = next(client).snapshot().transport;
    EXPECT_EQ(playing.status, "play");
    EXPECT_EQ(playing.speed, 100);
    EXPECT_EQ(playing.clipId, 2);
    EXPECT_TRUE(playing.loop);

    // Like the missing clip, the slot without a disk is refused after logging and without an
    // event.
    EXPECT_EQ(errorOf<HyperDeckClientError>(client.selectSlot(2)), HyperDeckClientError::noDisk());
    // The spaces around the name are trimmed before it is written into the command.
    runTask(client.record(QString(" Gala_CAM1 ")));
    const HyperDeckTransport recording = next(client).snapshot().transport;
    EXPECT_EQ(recording.status, "record");
    EXPECT_EQ(recording.slotId, 1);
    EXPECT_EQ(recording.speed, 100);

    EXPECT_EQ(client.commands(), (QStringList{"play: clip id: 4\n", "goto: clip id: 2\n", "identify: enable: false\n",
                                              "play: loop: true\n", "slot select: slot id: 2\n",
                                              "record: name: Gala_CAM1\n"}));
    // A name that would start a second command is refused before it is logged.
    EXPECT_EQ(errorOf<HyperDeckClientError>(client.record(QString("x\nstop"))), HyperDeckClientError::unsafeText());
    EXPECT_EQ(client.commands().size(), 6);
}

TEST_F(MockHyperDeckClientTest, TwoStepFormat)
{
    connect();
    // Confirming needs a preparation first, even when the token itself is the right one.
    EXPECT_EQ(errorOf<HyperDeckClientError>(client.confirmFormat(MockHyperDeckClient::formatToken)),
              HyperDeckClientError::formatNotPrepared());
    EXPECT_THROW(runTask(client.prepareFormat(2, HyperDeckFileSystem::exFAT, "Leer")), HyperDeckClientError);

    const QString token = runTask(client.prepareFormat(1, HyperDeckFileSystem::hfsPlus, "Neu"));
    EXPECT_EQ(token, MockHyperDeckClient::formatToken);
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{8}$").match(token).hasMatch());
    // A wrong token is refused without using up the preparation, so the right token still works on
    // the next line.
    EXPECT_EQ(errorOf<HyperDeckClientError>(client.confirmFormat("00000000")), HyperDeckClientError::invalidToken());
    runTask(client.confirmFormat(token));
    // Formatting removes the clips and raises the remaining size of the first slot from the seeded
    // 512'000'000'000 to 1'000'000'000'000.
    const HyperDeckSnapshot formatted = next(client).snapshot();
    EXPECT_TRUE(formatted.clips.empty());
    EXPECT_EQ(formatted.slotList.at(0).remainingSize, 1'000'000'000'000);
    // A successful confirmation uses up the preparation, so the same token cannot format twice.
    EXPECT_EQ(errorOf<HyperDeckClientError>(client.confirmFormat(token)), HyperDeckClientError::formatNotPrepared());
    // Skips the first two log entries, which come from the two refused calls at the start of the
    // test.
    EXPECT_EQ(client.commands().mid(2, 2),
              (QStringList{"format: slot id: 1 prepare: HFS+ name: Neu\n", "format: confirm: 00000000\n"}));
}

TEST(MockHyperDeckClientLatency, DelaysConnectAndRefreshOnly)
{
    EXPECT_EQ(MockHyperDeckClient("a", true, 0).latencyNanoseconds(), 0u);
    MockHyperDeckClient slow{"a", true, 0.25};
    // The latency is given in seconds and kept in nanoseconds: 0.25 times 1'000'000'000 is
    // 250'000'000. A negative latency becomes 0.
    EXPECT_EQ(slow.latencyNanoseconds(), 250'000'000u);
    EXPECT_EQ(MockHyperDeckClient("a", true, -1).latencyNanoseconds(), 0u);

    const auto started = std::chrono::steady_clock::now();
    runTask(slow.connect("", 0));
    // Checks a lower bound alone, because a busy machine may take any amount of time longer.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(250));
    EXPECT_EQ(runTask(slow.connectionState()), SwitcherConnectionState::connected());
}

// An operation that waits out the latency ends when its client is destroyed meanwhile (a
// latency long enough that even a slow machine destroys it during that).
TEST(MockHyperDeckClient, DestroyedDuringItsLatencyEndsTheOperation)
{
    // Held by pointer so that the test can destroy the client while connect is still running.
    auto client = std::make_unique<MockHyperDeckClient>(QStringLiteral("Deck"), true, 2.0);
    auto connecting = test::startTask(client->connect("ignored", 1));
    // Lets connect get into its two-second wait, of which 20 milliseconds are a small part.
    test::spinFor(std::chrono::milliseconds(20));
    client.reset();
    // The error may be read only once the task has ended, so the test stops here if it has not.
    ASSERT_TRUE(test::finishes(connecting));
    EXPECT_THROW(std::rethrow_exception(connecting->error), CancellationError);
}

} // namespace
} // namespace velvorn
