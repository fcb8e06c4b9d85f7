/*
 * Puts each device kind in AllKits through the same session tests, so a test body relies on what
 * the kits offer in common and on the fixture. A test makes a session, drives it through connect,
 * a command, disconnect or removal while a fake TCP device or a simulator plays the other side,
 * then compares its state, error text, snapshot and display name. The work advances on the event
 * loop: runTask carries an operation to its end, while startTask leaves it pending so that the
 * test can step in halfway. Waits and short spins follow where announcements may still be under
 * way.
 */
#include "SessionFixture.h"
#include "Support/ChangeSpy.h"
#include "Support/MessageText.h"

using namespace velvorn;
using namespace velvorn::test;

namespace {

using State = SwitcherConnectionState;

// Tests of a refused connection compare just this start and leave the reason after it open; the
// time-out has one exact text.
const QString connectionFailedPrefix = QStringLiteral("Verbindung fehlgeschlagen: ");
const QString timeoutText = QStringLiteral("Verbindung fehlgeschlagen: Zeitüberschreitung beim Verbindungsaufbau.");

// The fixture is a base that depends on the template parameter, so the tests must reach its
// members through this->.
template <typename Kit>
class SessionTest : public SessionFixture<Kit> {};

// The state a caller of connect() sees before the event loop turns again.
template <typename Session>
QCoro::Task<State> stateWhenConnectEnds(Session& session)
{
    // The state is read in the same step that ends connect(). Reading it after runTask could hide
    // an announcement that was still queued at that moment.
    co_await session.connect();
    co_return State(session.state());
}

// Has to stand before the first TYPED_TEST, as each test below is instantiated from this list.
TYPED_TEST_SUITE(SessionTest, AllKits, KitNames);

TYPED_TEST(SessionTest, DisplayNameTakesTheFirstRuleThatApplies)
{
    using Kit = TypeParam;
    const struct {
        const char* what;
        QString customName;
        bool simulated;
        // nullopt leaves the session without a snapshot; an empty string gives it a snapshot whose
        // device has an empty name. Both must fall through to the next rule.
        std::optional<QString> reported;
        QString discoveredName;
        // A host of spaces and tabs counts as blank, but "\n" is shown as it stands, although a
        // line break in the custom name is trimmed away.
        QString host;
        QString expected;
    } cases[] = {
        {"custom name trimmed", " \tRegie 2\n", true, "Gerät", "Fund", "10.0.0.1", "Regie 2"},
        {"blank custom name falls through", " \n ", false, std::nullopt, {}, "10.0.0.1", "10.0.0.1"},
        {"model before the reported name", {}, true, "Gerät", "Fund", {}, "Sim Modell"},
        {"reported name", {}, false, "Gerät", "Fund", "10.0.0.1", "Gerät"},
        {"empty reported name falls through", {}, false, "", " Fund ", "10.0.0.1", " Fund "},
        {"host as typed", {}, false, std::nullopt, {}, " 10.0.0.7 ", " 10.0.0.7 "},
        {"a line break is content in a host", {}, false, std::nullopt, {}, "\n", "\n"},
        {"blank host", {}, false, std::nullopt, {}, " \t ", Kit::newEntry},
        {"nothing at all", {}, false, std::nullopt, {}, {}, Kit::newEntry},
    };
    for (const auto& c : cases) {
        // make() takes the host before the custom name, unlike the columns of the table. All three
        // names are strings, so swapped arguments would still compile.
        auto session = Kit::make(this->id, c.host, c.customName, c.discoveredName,
                                 c.simulated ? std::optional(Kit::model(QStringLiteral("Sim Modell"))) : std::nullopt,
                                 std::nullopt, this->german, this->wiring(), this->device.port());
        // Setting the snapshot directly stands in for a connected device, so the naming rules are
        // tested without any traffic.
        if (c.reported)
            session->setSnapshot(Kit::reporting(*c.reported));
        EXPECT_EQ(session->displayName(), c.expected) << c.what;
    }

    // Declared before the session and so destroyed after it, since make() takes the localization
    // by reference.
    const Localization english = this->localizationIn("en");
    auto unnamed = Kit::make(this->id, {}, {}, {}, std::nullopt, std::nullopt, english, {}, this->device.port());
    EXPECT_EQ(unnamed->displayName(), Kit::newEntryInEnglish);
}

// Two counters are kept apart: onChangeCalls for the reports to the owner, and the spy for the
// changes announced to observers. An assignment through a name or model setter reports even when
// the value stays the same.
TYPED_TEST(SessionTest, NamesReportEveryAssignmentAndAnnounceOnlyRealChanges)
{
    using Kit = TypeParam;
    auto session = this->realSession(QStringLiteral("10.0.0.1"));
    ChangeSpy spy(session.get());

    session->setHost(QStringLiteral("10.0.0.1"));
    EXPECT_EQ(this->onChangeCalls, 1) << "the same address is still an assignment";
    EXPECT_EQ(spy.count(), 0) << "but no change";

    // Four assignments with new values take the reports from 1 to 5 and the announced changes from
    // 0 to 4.
    session->setHost(QStringLiteral("10.0.0.2"));
    session->setCustomName(QStringLiteral("Regie"));
    session->setDiscoveredName(QStringLiteral("Fund"));
    session->setSimuliertesModell(Kit::model(QStringLiteral("X")));
    EXPECT_EQ(this->onChangeCalls, 5);
    EXPECT_EQ(spy.count(), 4);

    // The published state changes without reporting to the owner.
    session->setState(State::connecting());
    session->setErrorMessage(Message(QStringLiteral("Fehler")));
    session->setSnapshot(Kit::reporting(QStringLiteral("Gerät")));
    EXPECT_EQ(this->onChangeCalls, 5);
    // State, error text and snapshot add three to the four changes before, while the owner's count
    // stays at 5.
    EXPECT_EQ(spy.count(), 7);
    // Of those three, setState alone reaches the state callback.
    EXPECT_EQ(this->states, (std::vector{State::connecting()}));
}

TYPED_TEST(SessionTest, ConnectPublishesTheDeviceAndReportsOnce)
{
    using Kit = TypeParam;
    auto session = this->realSession();
    // A text left from earlier makes the check below meaningful: a successful connect has to clear
    // it.
    session->setErrorMessage(Message(QStringLiteral("alt")));
    // Must come before connect(): without it the device accepts the connection but says nothing,
    // and the attempt would run into its time-out.
    this->serveDevice();
    EXPECT_EQ(runTask(stateWhenConnectEnds(*session)), State::connected())
        << "connect() ends once its announcements are published";

    EXPECT_EQ(session->errorMessage(), std::nullopt);
    EXPECT_EQ(session->displayName(), Kit::reportedName());
    EXPECT_EQ(this->onChangeCalls, 1);
    EXPECT_EQ(this->states, (std::vector{State::connecting(), State::connected()}));

    runTask(Kit::disconnect(*session));
    ASSERT_TRUE(waitUntil([&] { return !this->device.isClientConnected(); }));
    spinFor(50ms); // the client's own `disconnected` arrives as well
    EXPECT_EQ(session->state(), State::disconnected());
    // The end of the connection is announced from two sides, by the disconnect operation and by
    // the client itself, yet the list gains a single entry.
    EXPECT_EQ(this->states, (std::vector{State::connecting(), State::connected(), State::disconnected()}))
        << "a state callback only for a real change";
    EXPECT_EQ(session->displayName(), Kit::reportedName()) << "the last state stays";
    EXPECT_EQ(this->onChangeCalls, 1);
}

TYPED_TEST(SessionTest, RefusedConnectionEndsDisconnectedWithTheText)
{
    // Nothing listens on the device port any more: the connection is refused at once.
    this->device.stopListening();
    auto session = this->realSession();

    runTask(session->connect());
    ASSERT_TRUE(session->errorMessage());
    EXPECT_TRUE(session->errorMessage()->german().startsWith(connectionFailedPrefix)) << session->errorMessage()->german().toStdString();
    EXPECT_EQ(session->state(), State::disconnected());
    // The three are connecting, failed and disconnected. The failure is published as a state of
    // its own before the session comes to rest, so index 1 holds it.
    ASSERT_EQ(this->states.size(), 3u);
    EXPECT_EQ(this->states[1].kind, State::Kind::failed);
    // An attempt that does not get through reports nothing to the owner, in contrast to the one
    // report of a successful connect.
    EXPECT_EQ(this->onChangeCalls, 0);
}

TYPED_TEST(SessionTest, SilentDeviceTimesOutAndALaterConnectClearsTheText)
{
    // The failed state carries the bare reason, while the error text puts connectionFailedPrefix
    // in front of it; timeoutText is the two joined.
    const QString reason = QStringLiteral("Zeitüberschreitung beim Verbindungsaufbau.");
    auto session = this->realSession();

    runTask(session->connect());
    EXPECT_EQ(test::germanOf(session->errorMessage()), timeoutText);
    EXPECT_EQ(session->state(), State::disconnected());
    EXPECT_EQ(this->states, (std::vector{State::connecting(), State::failed(reason), State::disconnected()}));
    // Gives a late announcement from the client time to arrive, which could otherwise replace the
    // final state unnoticed.
    spinFor(50ms);
    EXPECT_EQ(session->state(), State::disconnected()) << "nothing overrides the last word of the failure";

    this->connect(*session);
    EXPECT_EQ(session->errorMessage(), std::nullopt);
}

TYPED_TEST(SessionTest, AFailedConnectLeavesNothingOfWhatItReceived)
{
    using Snapshot = typename TypeParam::Snapshot;
    // This greeting holds state the session can show but no usable description of the device, so
    // connect() keeps waiting until its time-out.
    this->device.setGreeting(TypeParam::refusedGreeting());
    auto session = this->realSession();

    auto connecting = startTask(session->connect());
    // Without seeing the state arrive first, the checks for an empty snapshot below would also
    // pass if nothing had been received at all.
    ASSERT_TRUE(waitUntil([&] { return !(session->snapshot() == Snapshot()); }))
        << "what the device sent during the wait reaches the session";
    // The limit has to outlast the connect's own time-out, which is what ends this task.
    ASSERT_TRUE(waitUntil([&] { return connecting->done; }, 20s));
    EXPECT_EQ(test::germanOf(session->errorMessage()), timeoutText);
    EXPECT_EQ(session->state(), State::disconnected());
    EXPECT_EQ(session->snapshot(), Snapshot()) << "the failed attempt's state is taken back";
    // Session and client each hold a snapshot, so both are checked; a remnant in the client could
    // come back with a later announcement.
    EXPECT_EQ(runTask(session->client().currentSnapshot()), Snapshot());
    // With the snapshot empty there is no reported name, and the name falls back to the host.
    EXPECT_EQ(session->displayName(), QStringLiteral("127.0.0.1"));
}

// An attempt that receives state but is never described ends before it connected: the
// user connects again and the device refuses, or accepts and says nothing, or the user
// disconnects. The session then holds nothing of it, and had emptied its state before it
// published how the attempt ended.
TYPED_TEST(SessionTest, NothingOfAnAttemptThatDidNotConnectComesBack)
{
    using Kit = TypeParam;
    using Snapshot = typename Kit::Snapshot;
    enum class Then { deviceRefuses, deviceStaysSilent, userDisconnects };
    const struct {
        const char* what;
        Then then;
    } cases[] = {
        {"connect again, refused", Then::deviceRefuses},
        {"connect again, no answer", Then::deviceStaysSilent},
        {"disconnect", Then::userDisconnects},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A peer for each case, because a changed greeting or a stopped listener would otherwise
        // carry over into the next one.
        FakeTcpDevice peer;
        peer.setGreeting(Kit::refusedGreeting());
        auto session = Kit::make(this->id, QStringLiteral("127.0.0.1"), {}, {}, std::nullopt, std::nullopt,
                                 this->german, {}, peer.port());
        auto first = startTask(session->connect());
        ASSERT_TRUE(waitUntil([&] { return !(session->snapshot() == Snapshot()); }))
            << "what the device sent during the wait reaches the session";

        // Each state the session publishes from here on, and whether it then held anything.
        std::vector<std::pair<State, bool>> published;
        // Installed once the first attempt is under way, so its connecting state is not in the
        // list.
        session->setOnZustandGeaendert([&](const State& state) {
            // The content is recorded at the moment of publishing. Looking at the snapshot
            // afterwards could not tell whether it was emptied before or after the state went out.
            published.emplace_back(state, !(session->snapshot() == Snapshot()));
        });
        std::shared_ptr<StartedTask> ending;
        switch (c.then) {
        case Then::deviceRefuses:
            // Turns away the second connection before the peer counts it, which is why
            // connectionCount() stays at 1 below.
            peer.stopListening();
            ending = startTask(session->connect());
            break;
        case Then::deviceStaysSilent:
            // The first connection has already had its greeting, so the empty one concerns the
            // second, which then waits until it times out.
            peer.setGreeting({});
            ending = startTask(session->connect());
            break;
        case Then::userDisconnects:
            ending = startTask(Kit::disconnect(*session));
            break;
        }
        // The overtaken connect has to end too, not just the operation that replaced it, and
        // neither may end with an exception.
        ASSERT_TRUE(waitUntil([&] { return first->done && ending->done; }));
        ASSERT_TRUE(waitUntilIdle()) << "the client's own announcements arrive as well";
        EXPECT_FALSE(first->error);
        EXPECT_FALSE(ending->error);

        EXPECT_EQ(session->state(), State::disconnected());
        EXPECT_EQ(session->snapshot(), Snapshot()) << "nothing of the attempt is on show";
        EXPECT_EQ(runTask(session->client().currentSnapshot()), Snapshot());
        EXPECT_EQ(session->displayName(), QStringLiteral("127.0.0.1"));
        ASSERT_FALSE(published.empty());
        if (c.then == Then::userDisconnects) {
            // A disconnect the user asked for is no failure: it leaves no text, and disconnected
            // is the first state published, with no failed before it.
            EXPECT_EQ(session->errorMessage(), std::nullopt);
            EXPECT_EQ(published.front().first, State::disconnected());
        } else {
            // The session was already connecting, so the second connect() publishes no change of
            // state at its start and the first entry is the failure.
            EXPECT_EQ(published.front().first.kind, State::Kind::failed);
            EXPECT_FALSE(published.front().second) << "emptied before the failure shows";
            ASSERT_TRUE(session->errorMessage());
            if (c.then == Then::deviceStaysSilent) {
                EXPECT_EQ(test::germanOf(session->errorMessage()), timeoutText);
                EXPECT_EQ(peer.connectionCount(), 2) << "the second attempt reached the device";
            } else {
                EXPECT_TRUE(session->errorMessage()->german().startsWith(connectionFailedPrefix));
                EXPECT_EQ(peer.connectionCount(), 1);
            }
        }
        // The session goes before the peer does, and the wait lets its tasks run out, so nothing
        // of this case reaches into the next.
        session.reset();
        EXPECT_TRUE(waitUntilIdle()) << "a removed session's tasks end on the event loop's next turns";
    }
}

// A disconnect leaves the device's last state on show; a reconnect that fails without
// announcing anything of its own keeps it.
TYPED_TEST(SessionTest, AFailedReconnectKeepsTheStateOfTheConnectionBefore)
{
    using Kit = TypeParam;
    using Snapshot = typename Kit::Snapshot;
    auto session = this->realSession();
    this->connect(*session);
    runTask(Kit::disconnect(*session));
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_EQ(session->displayName(), Kit::reportedName());
    // Has to be a copy: snapshot() refers to what the session holds at the moment, and the
    // comparison below would otherwise be with itself.
    const Snapshot last = session->snapshot();

    // A refused connection delivers no state, so whatever the session shows afterwards comes from
    // the connection before.
    this->device.stopListening();
    runTask(session->connect());
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_TRUE(session->errorMessage());
    EXPECT_EQ(session->state(), State::disconnected());
    EXPECT_EQ(session->snapshot(), last);
    EXPECT_EQ(session->displayName(), Kit::reportedName());
}

// After a connection that stood, its last state stays on show when it ends (a disconnect,
// or the device closes it), while the next connect waits, and when that attempt ends
// without having announced anything: a disconnect while it waits, a newer connect that
// overtakes it and is refused, or its own time-out. An attempt that announced state of its
// own takes that back when it fails; a connect that succeeds replaces the last state.
TYPED_TEST(SessionTest, TheLastStateOfAConnectionThatStoodStaysUntilNewStateReplacesIt)
{
    using Kit = TypeParam;
    using Session = typename Kit::Session;
    using Snapshot = typename Kit::Snapshot;
    enum class End { userDisconnects, deviceCloses };
    // The first three end without the attempt having announced state, so the old state must stay.
    // ownStateRunsOut must end empty, and succeeds must end with the new connection's state.
    enum class Then { disconnectWhileWaiting, refusedConnectWhileWaiting, waitRunsOut, ownStateRunsOut, succeeds };
    const struct {
        const char* what;
        End end;
        Then then;
    } cases[] = {
        {"disconnect; the next connect waits; disconnect", End::userDisconnects, Then::disconnectWhileWaiting},
        {"device closes; the next connect waits; disconnect", End::deviceCloses, Then::disconnectWhileWaiting},
        {"disconnect; the next connect waits; a refused connect", End::userDisconnects,
         Then::refusedConnectWhileWaiting},
        {"device closes; the next connect waits; a refused connect", End::deviceCloses,
         Then::refusedConnectWhileWaiting},
        {"device closes; the next connect waits in vain", End::deviceCloses, Then::waitRunsOut},
        {"disconnect; the next connect receives state but waits in vain", End::userDisconnects,
         Then::ownStateRunsOut},
        {"device closes; the next connect succeeds", End::deviceCloses, Then::succeeds},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeTcpDevice peer;
        peer.setGreeting(Kit::greeting());
        // The recorder kit has queries to answer during a connect, so the responder must be in
        // place before connect() starts.
        peer.setResponder(Kit::terminator(), [](const QByteArray& request) { return Kit::reply(request, Answer::accept); });
        auto session = Kit::make(this->id, QStringLiteral("127.0.0.1"), {}, {}, std::nullopt, std::nullopt,
                                 this->german, {}, peer.port());
        runTask(session->connect());
        ASSERT_EQ(session->state(), State::connected());
        const Snapshot described = session->snapshot();
        // Takes the state beyond what the greeting alone gives. The later successful connect gets
        // just the greeting, so its snapshot differs from the old one and the replacement can be
        // seen.
        peer.send(Kit::moreState());
        ASSERT_TRUE(waitUntil([&] { return !(session->snapshot() == described); }));
        const Snapshot last = session->snapshot();

        // Latches: once a change is announced while the snapshot is empty, it stays true. This
        // catches an empty state that is refilled before the final checks.
        bool emptied = false;
        QObject::connect(session.get(), &Session::changed, session.get(),
                         [&] { emptied = emptied || session->snapshot() == Snapshot(); });

        if (c.end == End::userDisconnects) {
            runTask(Kit::disconnect(*session));
        } else {
            peer.closeConnection();
            // A close by the device shows as connectionLost, not as disconnected, so the two ends
            // lead into the next connect from different states.
            ASSERT_TRUE(waitUntil([&] { return session->state().kind == State::Kind::connectionLost; }));
        }
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(session->snapshot(), last) << "the connection ended";

        // Applies to the second connection: state without a description, a full description, or
        // silence for the three cases in which the attempt must announce nothing.
        peer.setGreeting(c.then == Then::ownStateRunsOut ? Kit::refusedGreeting()
                         : c.then == Then::succeeds      ? Kit::greeting()
                                                         : QByteArray());
        auto next = startTask(session->connect());
        // The count covers the peer's whole life, so 2 means that the reconnect has arrived.
        ASSERT_TRUE(peer.waitForConnection(2));
        if (c.then == Then::ownStateRunsOut) {
            // The wait compares with the old state and not with an empty one, since the old state
            // is still on show when the attempt begins.
            ASSERT_TRUE(waitUntil([&] { return !(session->snapshot() == last); }))
                << "what the attempt receives reaches the session";
        } else if (c.then != Then::succeeds) {
            ASSERT_TRUE(waitUntilIdle());
            EXPECT_EQ(session->snapshot(), last) << "the next connect waits";
        }
        // For waitRunsOut nothing is done here; the pending connect is left to reach its time-out.
        if (c.then == Then::disconnectWhileWaiting) {
            runTask(Kit::disconnect(*session));
        } else if (c.then == Then::refusedConnectWhileWaiting) {
            peer.stopListening();
            runTask(session->connect());
        }
        ASSERT_TRUE(finishes(next));
        ASSERT_TRUE(waitUntilIdle()) << "the client's own announcements arrive as well";
        EXPECT_FALSE(next->error);

        switch (c.then) {
        case Then::succeeds:
            EXPECT_EQ(session->state(), State::connected());
            EXPECT_EQ(session->snapshot(), runTask(session->client().currentSnapshot()));
            EXPECT_FALSE(session->snapshot() == last) << "the new connection's state replaced it";
            EXPECT_EQ(session->displayName(), Kit::reportedName());
            EXPECT_FALSE(emptied);
            break;
        case Then::ownStateRunsOut:
            EXPECT_EQ(session->state(), State::disconnected());
            EXPECT_EQ(test::germanOf(session->errorMessage()), timeoutText);
            // Once the attempt has shown state of its own, the session goes back to empty and not
            // to the state of the earlier connection.
            EXPECT_EQ(session->snapshot(), Snapshot()) << "the attempt took back what it announced";
            EXPECT_EQ(session->displayName(), QStringLiteral("127.0.0.1"));
            break;
        default:
            EXPECT_EQ(session->state(), State::disconnected());
            EXPECT_EQ(session->snapshot(), last) << "the attempt announced nothing";
            EXPECT_EQ(session->displayName(), Kit::reportedName());
            EXPECT_FALSE(emptied) << "no empty state was announced on the way";
            // The last state survives in the session alone. The client is already empty, so the
            // session must not take over the client's snapshot when the attempt ends.
            EXPECT_EQ(runTask(session->client().currentSnapshot()), Snapshot()) << "the client keeps nothing";
            if (c.then == Then::disconnectWhileWaiting)
                EXPECT_EQ(session->errorMessage(), std::nullopt);
            else if (c.then == Then::waitRunsOut)
                EXPECT_EQ(test::germanOf(session->errorMessage()), timeoutText);
            else
                EXPECT_TRUE(session->errorMessage() && session->errorMessage()->german().startsWith(connectionFailedPrefix));
            break;
        }
        session.reset();
        EXPECT_TRUE(waitUntilIdle()) << "a removed session's tasks end on the event loop's next turns";
    }
}

TYPED_TEST(SessionTest, RefusedCommandLeavesItsTextUntilACommandSucceeds)
{
    using Kit = TypeParam;
    auto session = this->realSession();
    this->connect(*session);
    // The device collects all it receives, including any queries of the connect, so the command is
    // checked as an addition to this.
    const QByteArray before = this->device.received();

    this->answer = Answer::refuse;
    // The task ends normally although the device refuses; the refusal shows in errorMessage(), and
    // the connection stays up.
    runTask(Kit::command(*session));
    EXPECT_EQ(this->device.received(), before + Kit::commandWire());
    EXPECT_EQ(test::germanOf(session->errorMessage()), Kit::refusedText());
    EXPECT_EQ(session->state(), State::connected());

    this->answer = Answer::accept;
    runTask(Kit::command(*session));
    EXPECT_EQ(session->errorMessage(), std::nullopt) << "a command that succeeds clears the text";
}

TYPED_TEST(SessionTest, CommandWhileDisconnectedSaysSo)
{
    using Kit = TypeParam;
    auto session = this->realSession();
    runTask(Kit::command(*session));
    EXPECT_EQ(test::germanOf(session->errorMessage()), Kit::notConnectedText());
    EXPECT_EQ(session->state(), State::disconnected());
    // The command fails without an attempt to connect, so not even a passing state is published.
    EXPECT_TRUE(this->states.empty());
}

// The first connect waits for a device that says nothing; the second one finds it talking.
TYPED_TEST(SessionTest, SecondConnectLeavesOneChannelAndTheTrueState)
{
    auto session = this->realSession();
    auto first = startTask(session->connect());
    ASSERT_TRUE(this->device.waitForConnection(1));

    // Comes after the first connection has been accepted, so the first attempt still meets silence
    // and the second gets the greeting.
    this->serveDevice();
    auto second = startTask(session->connect());
    ASSERT_TRUE(waitUntil([&] { return first->done && second->done; }));
    EXPECT_FALSE(first->error);
    EXPECT_FALSE(second->error);

    ASSERT_TRUE(waitUntil([&] { return this->device.openConnectionCount() == 1; }));
    // One open connection might be a passing moment while channels are being exchanged; the spin
    // shows that the count stays at 1.
    spinFor(100ms);
    EXPECT_EQ(this->device.openConnectionCount(), 1);
    // Both attempts reached the device, so the single open channel means the first was closed, not
    // that it was never opened.
    EXPECT_EQ(this->device.connectionCount(), 2);
    EXPECT_EQ(session->state(), State::connected());
    EXPECT_EQ(session->errorMessage(), std::nullopt);
    EXPECT_EQ(this->onChangeCalls, 1) << "only the connect that got through reports";
}

TYPED_TEST(SessionTest, RemovedSessionEndsItsConnectAndClosesItsChannel)
{
    auto session = this->realSession();
    auto connecting = startTask(session->connect());
    // The channel must exist before the session goes, or there would be nothing whose closing
    // could be observed.
    ASSERT_TRUE(this->device.waitForConnection());

    // Destroys the session while its connect() is suspended. The task must still end, or whoever
    // awaits it would hang.
    session.reset();
    EXPECT_TRUE(this->device.waitForClientClosed());
    EXPECT_TRUE(waitUntil([&] { return connecting->done; }));
    EXPECT_FALSE(connecting->error) << "a session operation never throws";
}

TYPED_TEST(SessionTest, RemovedSessionEndsAWaitingCommand)
{
    using Kit = TypeParam;
    auto session = this->realSession();
    this->connect(*session);

    this->answer = Answer::silent;
    auto command = startTask(Kit::command(*session));
    // The command must be on the wire before the session is removed, so that the removal meets a
    // command waiting for its answer.
    ASSERT_TRUE(this->device.waitForReceived(Kit::commandWire()));
    spinFor(20ms);
    // Shows that the command really is waiting; had it already ended, the checks after the removal
    // would prove nothing.
    EXPECT_FALSE(command->done);

    session.reset();
    EXPECT_TRUE(this->device.waitForClientClosed());
    EXPECT_TRUE(waitUntil([&] { return command->done; }));
    EXPECT_FALSE(command->error);
}

TYPED_TEST(SessionTest, SimulatorStartsWithItsSavedStateAndStoresOnlyChanges)
{
    using Kit = TypeParam;
    const auto saved = Kit::reporting(QStringLiteral("Gespeichert"));
    auto session = this->simulatedSession(saved);

    ASSERT_TRUE(waitUntil([&] { return session->state() == State::connected(); }));
    ASSERT_EQ(this->made.size(), 1u);
    auto& simulator = *this->made.front();
    // The saved state is handed over exactly once.
    EXPECT_EQ(simulator.handedOver, (std::vector{saved}));
    EXPECT_TRUE(simulator.observer) << "the store's writer is installed";
    EXPECT_EQ(simulator.connects, 1);
    EXPECT_EQ(session->snapshot(), saved);
    EXPECT_TRUE(this->stored.empty()) << "restoring never writes the store";
    EXPECT_EQ(session->errorMessage(), std::nullopt);
    EXPECT_EQ(this->onChangeCalls, 0);
    // The saved state reports "Gespeichert", but the simulated model ranks above the reported
    // name.
    EXPECT_EQ(session->displayName(), QStringLiteral("Sim Modell"));

    runTask(Kit::command(*session));
    // The store has been written by the time the command ends, whereas the session learns of the
    // new state through an announcement and is waited for below.
    ASSERT_EQ(this->stored.size(), 1u);
    EXPECT_EQ(this->stored.front().first, this->id);
    EXPECT_EQ(this->stored.front().second, simulator.state);
    EXPECT_TRUE(waitUntil([&] { return session->snapshot() == simulator.state; }));
    EXPECT_EQ(session->errorMessage(), std::nullopt);
}

TYPED_TEST(SessionTest, ModelChangeReachesTheSimulatorAndTheOwner)
{
    using Kit = TypeParam;
    auto session = this->simulatedSession();
    auto& simulator = *this->made.front();
    const auto bigger = Kit::model(QStringLiteral("Groß"));

    runTask(session->modellWechseln(bigger));
    EXPECT_EQ(simulator.models, (std::vector{bigger}));
    EXPECT_EQ(session->simuliertesModell(), bigger);
    EXPECT_EQ(this->onChangeCalls, 1);
    // Checked without a wait: the session must show the new state by the time modellWechseln()
    // ends.
    EXPECT_EQ(session->snapshot(), simulator.state);
    ASSERT_EQ(this->stored.size(), 1u);
    EXPECT_EQ(session->displayName(), QStringLiteral("Groß"));

    auto real = this->realSession();
    // The count already includes the simulated session's report, so it is compared with its value
    // here and not with zero.
    const int reported = this->onChangeCalls;
    // A session for a real device takes no model: the call ends without setting one and without a
    // report to the owner.
    runTask(real->modellWechseln(bigger));
    EXPECT_EQ(real->simuliertesModell(), std::nullopt);
    EXPECT_EQ(this->onChangeCalls, reported);
}

TYPED_TEST(SessionTest, SimulatorWithoutDeviceShowsItsFailedStateAndNoError)
{
    using Kit = TypeParam;
    // The saved snapshot is present but holds no device, which leaves the simulator without
    // anything to start from.
    auto session = this->simulatedSession(typename Kit::Snapshot());
    const auto failed = State::failed(QStringLiteral("Dem Simulator fehlt ein Modell."));
    ASSERT_TRUE(waitUntil([&] { return session->state() == failed; }));
    spinFor(20ms);
    // The failed state stays, unlike a failed connect to a real device, which moves on to
    // disconnected.
    EXPECT_EQ(session->state(), failed);
    EXPECT_EQ(session->errorMessage(), std::nullopt);
}

TYPED_TEST(SessionTest, RemovedSimulatedSessionDeletesItsSimulator)
{
    using Kit = TypeParam;
    auto session = this->simulatedSession();
    auto command = startTask(Kit::command(*session));
    session.reset();
    ASSERT_TRUE(this->simulatorDeleted);
    // Read straight after reset() with no turn of the event loop in between, so the simulator must
    // be deleted together with the session.
    EXPECT_TRUE(*this->simulatorDeleted);
    EXPECT_TRUE(waitUntil([&] { return command->done; }));
    EXPECT_FALSE(command->error);
}

// The session keeps an announced state itself, so that the client can go on merging
// into its own without copying the whole state for the session; a new object with the
// same content changes nothing that is published.
// A client that tells how a state stands to the one it announced before spares the
// session comparing the whole state; so the session believes it, while it holds what that
// client announced last. Once it holds anything else, it compares again.
TYPED_TEST(SessionTest, TakesTheClientsWordOnWhatChangedWhileItHoldsTheLastAnnouncement)
{
    using Kit = TypeParam;
    using Event = typename Kit::Session::Event;
    using Snapshot = typename Kit::Snapshot;
    auto session = this->simulatedSession();
    ASSERT_TRUE(waitUntil([&] { return session->state() == State::connected(); }));
    auto& simulator = *this->made.front();
    const auto state = [](const char* name) { return std::make_shared<const Snapshot>(Kit::reporting(name)); };

    ChangeSpy changes(session.get());
    const auto first = state("Erster");
    simulator.stream.yield(Event::snapshotChanged(first));
    // Compares addresses, since only the object's identity can tell this announcement from the
    // next one, which has the same content.
    ASSERT_TRUE(waitUntil([&] { return &session->snapshot() == first.get(); }));
    // Said to be a change, though it reads the same: taken without a comparison.
    const auto told = state("Erster");
    simulator.stream.yield(Event::snapshotChanged(told, SnapshotSinceLast::changed));
    ASSERT_TRUE(waitUntil([&] { return &session->snapshot() == told.get(); }));
    // Said to be no change: kept without a comparison.
    simulator.stream.yield(Event::snapshotChanged(state("Zweiter"), SnapshotSinceLast::unchanged));
    // Reads the same as the state just said to be unchanged but is another object, so the address
    // shows which of the two was taken.
    const auto second = state("Zweiter");
    simulator.stream.yield(Event::snapshotChanged(second, SnapshotSinceLast::changed));
    ASSERT_TRUE(waitUntil([&] { return &session->snapshot() == second.get(); }));
    // The three are first, told and second. Had the state marked unchanged been taken as well,
    // there would be four.
    EXPECT_EQ(changes.count(), 3);

    // Set from elsewhere: the client's word no longer covers what the session holds.
    session->setSnapshot(Kit::reporting("Dritter"));
    const auto fourth = state("Vierter");
    // Marked unchanged although it differs. The session holds "Dritter" from setSnapshot(), so it
    // has to compare for itself and take the new state.
    simulator.stream.yield(Event::snapshotChanged(fourth, SnapshotSinceLast::unchanged));
    ASSERT_TRUE(waitUntil([&] { return &session->snapshot() == fourth.get(); }));
    // setSnapshot() and the fourth state add one each to the three before.
    EXPECT_EQ(changes.count(), 5);
}

TYPED_TEST(SessionTest, KeepsTheAnnouncedStateWithoutACopy)
{
    using Kit = TypeParam;
    using Event = typename Kit::Session::Event;
    using Snapshot = typename Kit::Snapshot;
    auto session = this->simulatedSession();
    ASSERT_TRUE(waitUntil([&] { return session->state() == State::connected(); }));
    auto& simulator = *this->made.front();

    const auto first = std::make_shared<const Snapshot>(Kit::reporting(QStringLiteral("Erster")));
    simulator.stream.yield(Event::snapshotChanged(first));
    ASSERT_TRUE(waitUntil([&] { return session->snapshot() == *first; }));
    // Equal content would also be true of a copy; the same address proves that the session holds
    // the announced object itself.
    EXPECT_EQ(&session->snapshot(), first.get());

    // Starts after the first state is in place, so it counts just what the next two announcements
    // cause.
    ChangeSpy changes(session.get());
    simulator.stream.yield(Event::snapshotChanged(Kit::reporting(QStringLiteral("Erster"))));
    const auto second = std::make_shared<const Snapshot>(Kit::reporting(QStringLiteral("Zweiter")));
    simulator.stream.yield(Event::snapshotChanged(second));
    // The equal state was announced before this one, so once this one shows, the count below
    // covers both.
    ASSERT_TRUE(waitUntil([&] { return session->snapshot() == *second; }));
    EXPECT_EQ(&session->snapshot(), second.get());
    EXPECT_EQ(changes.count(), 1) << "the equal state in between is no change";
}

} // namespace
