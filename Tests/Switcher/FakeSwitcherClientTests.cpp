/*
 * Checks the scripted switcher client used in place of a real one: it records calls with their
 * arguments, answers reads from its script, and can make a named member fail or wait. The tests
 * run a call to its end with runTask, or start it with startTask and look at done and error on the
 * handle. State changes and yielded events share one stream, which readEvents drains afterwards. A
 * hold or scripted failure is set before the call it is meant for, and a held call goes on when
 * released or failed, or ends with the fake.
 */
#include "FakeSwitcherClient.h"

#include "Support/AsyncTest.h"

#include <gtest/gtest.h>

using namespace velvorn;
using velvorn::test::FakeSwitcherClient;
using velvorn::test::runTask;
using Call = FakeSwitcherClient::Call;
using State = SwitcherConnectionState;

namespace {

// Reads `count` events from the client's stream, the way a session's listening task does.
QCoro::Task<std::vector<SwitcherClientEvent>> readEvents(SwitcherClient* client, int count)
{
    std::vector<SwitcherClientEvent> events;
    // The co_await suspends until an event is there, so asking for more events than were sent
    // keeps the task waiting. A stream that ends gives an empty optional, and the caller then gets
    // a shorter list.
    while (int(events.size()) < count) {
        auto event = co_await client->updates().next();
        if (!event)
            break;
        events.push_back(std::move(*event));
    }
    co_return events;
}

// Hands the result out through a pointer, because the handle from startTask is read here for done
// and error alone. The target is written once the fetch has finished, so it stays empty while the
// call is held. Both pointers must outlive the task.
QCoro::Task<void> readInputsInto(FakeSwitcherClient* fake, std::vector<SwitcherInput>* inputs)
{
    *inputs = co_await fake->fetchInputs();
}

} // namespace

TEST(FakeSwitcherClient, FollowsTheContractThroughTheInterface)
{
    FakeSwitcherClient fake;
    fake.script.inputs = {{.id = 1, .longName = QStringLiteral("Kamera 1"), .shortName = QStringLiteral("CAM1"),
                           .portType = SwitcherPortType::external, .isSignalPresent = true}};
    // From here on the calls go through the interface, while the script, the recorded calls and
    // the scripted failures are reached on the fake itself.
    SwitcherClient* client = &fake;

    EXPECT_EQ(runTask(client->connectionState()), State::disconnected());
    // While disconnected every switcher operation fails with notConnected.
    EXPECT_THROW(runTask(client->fetchInputs()), SwitcherClientError);
    try {
        runTask(client->startRecording());
    } catch (const SwitcherClientError& error) {
        EXPECT_EQ(error, SwitcherClientError::notConnected());
    }

    EXPECT_EQ(runTask(client->connect(QStringLiteral("10.0.0.9"))), QStringLiteral("ATEM Testmischer"));
    EXPECT_EQ(runTask(client->connectionState()), State::connected());
    // Reads answer copies: the script stays as it was for the next read.
    EXPECT_EQ(runTask(client->fetchInputs()), fake.script.inputs);
    // A second read still finds one input, which it would not if the first had moved the list out
    // of the script.
    EXPECT_EQ(runTask(client->fetchInputs()).size(), 1u);

    runTask(client->setInputLongName(1, QStringLiteral("Bühne")));
    runTask(client->setMultiviewStyle(0, MultiviewLayoutStyle::quadrant));
    SuperSourceBox box;
    box.size = 0.5;
    runTask(client->applySuperSourceLayout(0, {box}, true, {{0, 1}}, std::nullopt));
    // The arguments are kept as variants, so the id is spelled as std::int64_t to compare as the
    // same alternative that was recorded.
    EXPECT_EQ(fake.callsTo(QStringLiteral("setInputLongName")),
              (std::vector<Call>{{QStringLiteral("setInputLongName"), {std::int64_t(1), QStringLiteral("Bühne")}}}));
    EXPECT_EQ(fake.callsTo(QStringLiteral("setMultiviewStyle")).at(0).arguments.at(1),
              FakeSwitcherClient::Argument(MultiviewLayoutStyle::quadrant));
    const auto layout = fake.callsTo(QStringLiteral("applySuperSourceLayout")).at(0);
    using SourceIds = std::map<std::int64_t, std::int64_t>;
    // Arguments are recorded in call order: index 1 is the list of boxes, index 3 the source map.
    // std::get throws if the fake had recorded another type at that place.
    EXPECT_EQ(std::get<SourceIds>(layout.arguments.at(3)), (SourceIds{{0, 1}}));
    EXPECT_EQ(std::get<std::vector<SuperSourceBox>>(layout.arguments.at(1)), std::vector<SuperSourceBox>{box});

    // A scripted failure is thrown as it is and changes no state.
    fake.failWith(QStringLiteral("fetchMacros"), SwitcherClientError::operationFailed(QStringLiteral("Kaputt.")));
    try {
        runTask(client->fetchMacros());
        FAIL() << "the scripted failure was not thrown";
    } catch (const SwitcherClientError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Kaputt."));
    }
    EXPECT_EQ(runTask(client->connectionState()), State::connected());

    runTask(client->disconnect());
    // Nobody has read the stream so far, so both state changes are still queued. Getting exactly
    // these two first also shows that the renames, the layout and the scripted failure in between
    // put no event of their own there.
    const auto events = runTask(readEvents(client, 2));
    EXPECT_EQ(events, (std::vector<SwitcherClientEvent>{SwitcherClientEvent::connectionStateChanged(State::connected()),
                                                        SwitcherClientEvent::connectionStateChanged(State::disconnected())}));
}

TEST(FakeSwitcherClient, FailedConnectAndYieldedEventsArriveInOrderOnOneStream)
{
    FakeSwitcherClient fake;
    fake.failWith(QStringLiteral("connect"), SwitcherClientError::connectionFailed(QStringLiteral("Zeitüberschreitung")));
    EXPECT_THROW(runTask(fake.connect(QStringLiteral("host"))), SwitcherClientError);
    // The state carries the full message and not the bare reason: "Zeitüberschreitung" gets the
    // prefix "Verbindung fehlgeschlagen: ".
    EXPECT_EQ(fake.state(), State::failed(QStringLiteral("Verbindung fehlgeschlagen: Zeitüberschreitung")));

    // Events yielded while nobody reads are kept and delivered in order, once.
    fake.yieldEvent(SwitcherClientEvent::inputsChanged());
    fake.yieldEvent(SwitcherClientEvent::tallyChanged());
    fake.yieldEvent(SwitcherClientEvent::multiviewChanged(2));
    // The same stream object must come back each time, because readEvents asks for updates() again
    // before each event.
    EXPECT_EQ(&fake.updates(), &fake.updates());
    // Four events: the failed state from the connect, then the three yielded ones in their order.
    const auto events = runTask(readEvents(&fake, 4));
    EXPECT_EQ(events, (std::vector<SwitcherClientEvent>{
                          SwitcherClientEvent::connectionStateChanged(
                              State::failed(QStringLiteral("Verbindung fehlgeschlagen: Zeitüberschreitung"))),
                          SwitcherClientEvent::inputsChanged(), SwitcherClientEvent::tallyChanged(),
                          SwitcherClientEvent::multiviewChanged(2)}));
    // Reading the stream empty does not end it; a later event could still arrive.
    EXPECT_FALSE(fake.updates().isFinished());
}

TEST(FakeSwitcherClient, AHeldMemberWaitsUntilReleasedOrFailed)
{
    using velvorn::test::startTask;
    using velvorn::test::waitUntil;
    FakeSwitcherClient fake;
    // The holds come before the calls, so that both connects stop at the hold and do not run
    // through at once.
    fake.hold(QStringLiteral("connect"));
    fake.hold(QStringLiteral("fetchInputs"));

    auto first = startTask(fake.connect(QStringLiteral("10.0.0.1")));
    auto second = startTask(fake.connect(QStringLiteral("10.0.0.2")));
    // There is no wait between startTask and this check, so a held call has to be recorded and
    // queued by the time startTask returns.
    EXPECT_EQ(fake.waitingCalls(QStringLiteral("connect")), 2u);
    EXPECT_EQ(fake.state(), State::disconnected()); // recorded, not yet answered
    EXPECT_EQ(fake.calls().size(), 2u);

    // The oldest goes first; a failure given on release fails the connect.
    ASSERT_TRUE(fake.failOldest(QStringLiteral("connect"), SwitcherClientError::connectionFailed(QStringLiteral("weg"))));
    ASSERT_TRUE(waitUntil([&] { return first->done; }));
    EXPECT_THROW(std::rethrow_exception(first->error), SwitcherClientError);
    EXPECT_EQ(fake.state().kind, State::Kind::failed);
    ASSERT_TRUE(fake.releaseOldest(QStringLiteral("connect")));
    ASSERT_TRUE(waitUntil([&] { return second->done; }));
    EXPECT_FALSE(second->error);
    EXPECT_TRUE(fake.state().isConnected());
    // Both connects have been answered, so nothing is left to release and the answer is false
    // rather than an error.
    EXPECT_FALSE(fake.releaseOldest(QStringLiteral("connect")));

    // A read answers with the script as it is when released.
    std::vector<SwitcherInput> inputs;
    // The fetch starts while the script still has no inputs. The script changes before the
    // release, so finding Kamera 2 in the result proves that the answer is taken at the release
    // and not at the call.
    auto reading = startTask(readInputsInto(&fake, &inputs));
    const SwitcherInput later{2, QStringLiteral("Kamera 2"), QStringLiteral("CAM2"), SwitcherPortType::external, true};
    fake.script.inputs = {later};
    EXPECT_TRUE(inputs.empty());
    ASSERT_TRUE(fake.releaseOldest(QStringLiteral("fetchInputs")));
    ASSERT_TRUE(waitUntil([&] { return reading->done; }));
    EXPECT_FALSE(reading->error);
    EXPECT_EQ(inputs, std::vector<SwitcherInput>{later});
}

TEST(FakeSwitcherClient, CallsStillWaitingEndWithCancellationWhenTheFakeGoes)
{
    using velvorn::test::startTask;
    using velvorn::test::waitUntil;
    // Held by a unique_ptr so that the test can destroy the fake while calls still wait in it.
    auto fake = std::make_unique<FakeSwitcherClient>();
    // Sets the state directly, since connect is held in this test and could not bring it about.
    fake->setConnectionState(State::connected());
    fake->hold(QStringLiteral("fetchTallyStates"));
    fake->hold(QStringLiteral("connect"));
    auto reading = startTask(fake->fetchTallyStates());
    auto connecting = startTask(fake->connect(QString()));

    // From here on only the two handles are used; they live on without the fake and receive the
    // exception that ends each call.
    fake.reset();
    ASSERT_TRUE(waitUntil([&] { return reading->done && connecting->done; }));
    EXPECT_THROW(std::rethrow_exception(reading->error), CancellationError);
    EXPECT_THROW(std::rethrow_exception(connecting->error), CancellationError);
}
