/*
 * Follows a session through connecting, refreshing and disconnecting on a scripted fake client.
 * Connecting calls the client's connect and then a fixed chain of reads, whose results the session
 * publishes one by one; the connection state arrives separately through the client's events. The
 * tests change the script or inject failures, run or overlap the session's tasks, and check which
 * values, messages and callbacks result. Each refresh has its own way of failing: some show an
 * error message, streaming and recording use their own notices, and super sources and the media
 * pool stay silent.
 */
#include "SessionTestSupport.h"
#include "Support/MessageText.h"

using namespace velvorn;
using namespace velvorn::test;

namespace {

// The input id follows the index, 6002 for index 2, so that entries differ in more than one field.
SuperSourceState superSourceWithIndex(std::int64_t index)
{
    SuperSourceState state;
    state.index = index;
    state.inputId = 6000 + index;
    return state;
}

// A switcher with something in every field the full refresh reads.
void fillScript(FakeSwitcherClient::Script& script)
{
    // The script has to be filled before the read it is meant for. The tests later compare the
    // session with these same fields, so a value differing from the default shows that it was
    // really published.
    script.inputs = {{1, QStringLiteral("Kamera 1"), QStringLiteral("CAM1"), SwitcherPortType::external, true}};
    script.auxOutputs = {{8001, QStringLiteral("Aux 1"), QStringLiteral("AUX1"), 1}};
    script.macros = {{0, QStringLiteral("Start"), QString(), true, false}};
    script.macroPlayback = {0, false, true};
    script.multiviews = {multiviewWithIndex(0)};
    script.superSources = {superSourceWithIndex(0)};
    script.tally = {{1, true, false}};
    script.streamingSettings = {QStringLiteral("YouTube"), QStringLiteral("rtmp://a.example/live"),
                                QStringLiteral("geheim"), 4500000, 96000};
    script.streamingStatus = {MediaTransportState::active, 5, 0, 4400000};
    script.recordingSettings = {QStringLiteral("Gottesdienst"), {QStringLiteral("SSD 1")}};
    // The last value is the remaining recording time in minutes; the failing-step test uses it to
    // tell a published status from an unread one.
    script.recordingStatus = {MediaTransportState::idle, 0, 90};
}

// The first list is taken by value, so appending to it leaves the caller's list alone.
std::vector<QString> concat(std::vector<QString> head, const std::vector<QString>& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

} // namespace

TEST_F(SessionTest, ConnectRunsTheNineReadsInOrderAndPublishesThem)
{
    // The address given to makeSession must turn up as the only argument of the client's connect.
    fillScript(fake->script);
    auto session = makeSession(QStringLiteral("10.0.0.7"));
    session->setErrorMessage(Message(QStringLiteral("alt")));
    // Counting starts here, so callbacks from setting up the session are left out.
    onChangeCalls = 0;
    runTask(session->connect());

    // The log must match in full, so an additional, missing or reordered read fails the test.
    EXPECT_EQ(memberNames(fake->calls()), concat({QStringLiteral("connect")}, fullRefreshCalls()));
    EXPECT_EQ(fake->calls().front().arguments, std::vector<FakeSwitcherClient::Argument>{QStringLiteral("10.0.0.7")});
    EXPECT_EQ(session->productName(), QStringLiteral("ATEM Testmischer"));
    // The callback comes once for the whole connect, not once for each of the values read.
    EXPECT_EQ(onChangeCalls, 1);
    EXPECT_FALSE(session->errorMessage()); // cleared at the start
    const auto& s = fake->script;
    EXPECT_EQ(session->inputs(), s.inputs);
    EXPECT_EQ(session->auxOutputs(), s.auxOutputs);
    EXPECT_EQ(session->macros(), s.macros);
    EXPECT_EQ(session->macroPlayback(), s.macroPlayback);
    EXPECT_EQ(session->multiviews(), s.multiviews);
    EXPECT_EQ(session->superSources(), s.superSources);
    EXPECT_EQ(session->tally(), s.tally);
    EXPECT_EQ(session->streamingSettings(), s.streamingSettings);
    EXPECT_EQ(session->streamingStatus(), s.streamingStatus);
    EXPECT_EQ(session->recordingSettings(), s.recordingSettings);
    EXPECT_EQ(session->recordingStatus(), s.recordingStatus);
    // Connected comes only through the client's event.
    ASSERT_TRUE(waitUntil([&] { return session->state().isConnected(); }));
    EXPECT_EQ(stateChangeCalls, 2); // connecting, then connected
}

TEST_F(SessionTest, AFailingStepPublishesItsTextAndTheChainGoesOn)
{
    // The three optional texts say where the failure must appear. An empty one also demands that
    // nothing shows up in that place.
    struct Case {
        QString failing;
        std::optional<QString> errorMessage;
        std::optional<QString> streamingNotice;
        std::optional<QString> recordingNotice;
    };
    const QString text = QStringLiteral("Der Switcher antwortet nicht.");
    const Case cases[] = {
        {QStringLiteral("fetchMacros"), text, {}, {}},
        {QStringLiteral("fetchMultiviews"), text, {}, {}},
        {QStringLiteral("fetchStreamingStatus"), {}, text, {}},
        {QStringLiteral("fetchRecordingStatus"), {}, {}, text},
        {QStringLiteral("fetchSuperSources"), {}, {}, {}}, // silent
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing.toStdString());
        // Each row gets its own fake and session, as texts and values left from the row before
        // would blur the result.
        fake = std::make_shared<FakeSwitcherClient>();
        fillScript(fake->script);
        fake->failWith(c.failing, SwitcherClientError::operationFailed(text));
        auto session = makeSession();
        runTask(session->connect());

        // The list of calls is the same as without a failure: a failed read neither ends the chain
        // nor is tried again.
        EXPECT_EQ(memberNames(fake->calls()), concat({QStringLiteral("connect")}, fullRefreshCalls()));
        EXPECT_EQ(test::germanOf(session->errorMessage()), c.errorMessage);
        EXPECT_EQ(test::germanOf(session->streamingNotice()), c.streamingNotice);
        EXPECT_EQ(test::germanOf(session->recordingNotice()), c.recordingNotice);
        // Steps after the failing one were published.
        EXPECT_EQ(session->tally(), fake->script.tally);
        // Only in the row where the recording status itself fails does the session keep its empty
        // default; in all the others the 90 minutes from the script must arrive.
        EXPECT_EQ(session->recordingStatus().remainingRecordMinutes, c.recordingNotice ? std::nullopt
                                                                                       : std::optional<std::int64_t>(90));
    }
}

TEST_F(SessionTest, AnUnreachableSwitcherShowsTheReasonAndNothingIsRead)
{
    auto session = makeSession();
    // This first connect succeeds and sets a product name, so that the second, failing one has
    // something it could wrongly clear.
    runTask(session->connect());
    ASSERT_EQ(session->productName(), QStringLiteral("ATEM Testmischer"));
    onChangeCalls = 0;
    fake->clearCalls();

    fake->failWith(QStringLiteral("connect"), SwitcherClientError::connectionFailed(QStringLiteral("Zeitüberschreitung")));
    runTask(session->connect());
    // Lets pending events run first, so that a late read or callback would still be caught by the
    // checks below.
    settle();
    // The client's error puts its own words in front of the reason, and the session shows the
    // complete text.
    EXPECT_EQ(test::germanOf(session->errorMessage()), QStringLiteral("Verbindung fehlgeschlagen: Zeitüberschreitung"));
    EXPECT_EQ(memberNames(fake->calls()), std::vector<QString>{QStringLiteral("connect")});
    EXPECT_EQ(session->productName(), QStringLiteral("ATEM Testmischer"));
    // A failed connect does not fire the callback that a successful one fires once.
    EXPECT_EQ(onChangeCalls, 0);
    // Either write may come last: the session's own, or the client's failed event.
    ASSERT_EQ(fake->state().kind, SwitcherConnectionState::Kind::failed);
    EXPECT_TRUE(session->state() == SwitcherConnectionState::disconnected() || session->state() == fake->state())
        << ::testing::PrintToString(session->state());
}

// Plays scripted sequences in which connects and disconnects overlap, and checks that an overtaken
// connect has no effect on name, message, reads or callback.
TEST_F(SessionTest, OnlyTheNewestOfOverlappingConnectsAndDisconnectsPublishes)
{
    // The first two start a session task. The other three answer the oldest connect still waiting
    // in the client: with success, with a connection failure, or with a cancellation.
    enum class Action { connect, disconnect, connectSucceeds, connectFails, connectOvertaken };
    struct Case {
        const char* what;
        std::vector<Action> actions;
        QString productName;
        std::optional<QString> errorMessage;
        // Counted through the calls to fetchInputs, which a full refresh makes once.
        int fullRefreshes;
        int onChangeCalls;
    };
    const QString product = QStringLiteral("ATEM Testmischer");
    // In the second row the older connect fails with \"weg\" while the newer one is waiting, and
    // then the newer one succeeds. The result is the product name, no error, one refresh and one
    // callback. In the last two rows the disconnect is the newest action, so the name stays empty
    // and nothing is read.
    const Case cases[] = {
        {"two connects that both succeed read once",
         {Action::connect, Action::connect, Action::connectSucceeds, Action::connectSucceeds}, product, {}, 1, 1},
        {"an older connect that fails late leaves no error",
         {Action::connect, Action::connect, Action::connectFails, Action::connectSucceeds}, product, {}, 1, 1},
        {"a connect that succeeds after a disconnect began publishes nothing",
         {Action::connect, Action::disconnect, Action::connectSucceeds}, QString(), {}, 0, 0},
        {"a connect the client cancelled publishes nothing",
         {Action::connect, Action::disconnect, Action::connectOvertaken}, QString(), {}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fake = std::make_shared<FakeSwitcherClient>();
        // Every connect waits in the client until an action answers it, which is what lets them
        // overlap.
        fake->hold(QStringLiteral("connect"));
        auto session = makeSession();
        onChangeCalls = 0;
        std::vector<std::shared_ptr<StartedTask>> tasks;
        for (const Action action : c.actions) {
            switch (action) {
            case Action::connect:
                // Started without waiting for the end, and kept so that its outcome can be checked
                // after the last action.
                tasks.push_back(startTask(session->connect()));
                break;
            case Action::disconnect:
                tasks.push_back(startTask(session->disconnect()));
                break;
            case Action::connectSucceeds:
                // The answer goes to the connect that was begun first. The assertion stops the
                // test if none is waiting, since the remaining actions would then no longer fit
                // the sequence.
                ASSERT_TRUE(fake->releaseOldest(QStringLiteral("connect")));
                break;
            case Action::connectFails:
                ASSERT_TRUE(fake->failOldest(QStringLiteral("connect"),
                                             SwitcherClientError::connectionFailed(QStringLiteral("weg"))));
                break;
            case Action::connectOvertaken:
                // Stands for a client that gives up a connect by itself. The session must treat it
                // as neither a success nor an error to show.
                ASSERT_TRUE(fake->failOldest(QStringLiteral("connect"), CancellationError()));
                break;
            }
            // Gives each action time to take effect before the next, so that a started connect has
            // reached the client before it is answered.
            settle();
        }
        ASSERT_TRUE(waitUntil([&] {
            return std::all_of(tasks.begin(), tasks.end(), [](const auto& task) { return task->done; });
        }));
        // An overtaken connect ends normally as well; neither a failure nor a cancellation escapes
        // from the task.
        for (const auto& task : tasks)
            EXPECT_FALSE(task->error);
        settle();
        EXPECT_EQ(session->productName(), c.productName);
        EXPECT_EQ(test::germanOf(session->errorMessage()), c.errorMessage);
        EXPECT_EQ(fake->callsTo(QStringLiteral("fetchInputs")).size(), std::size_t(c.fullRefreshes));
        EXPECT_EQ(onChangeCalls, c.onChangeCalls);
        // The published state is the client's own.
        EXPECT_EQ(session->state(), fake->state());
    }
}

TEST_F(SessionTest, DisconnectKeepsWhatWasReadAndEmptiesTheProductName)
{
    fillScript(fake->script);
    auto session = makeSession();
    connectSession(*session);
    session->setErrorMessage(Message(QStringLiteral("alt")));
    // Connecting has already raised the counter, so only the difference counts: the disconnect
    // must add exactly one state change.
    const int stateCallsBefore = stateChangeCalls;

    runTask(session->disconnect());
    EXPECT_EQ(session->productName(), QString());
    EXPECT_EQ(session->state(), SwitcherConnectionState::disconnected());
    EXPECT_EQ(stateChangeCalls, stateCallsBefore + 1);
    // Disconnecting leaves an earlier message in place, whereas connecting clears it at the start.
    EXPECT_EQ(test::germanOf(session->errorMessage()), QStringLiteral("alt"));
    // The values read earlier stay visible after the disconnect; only the product name is emptied.
    EXPECT_EQ(session->inputs(), fake->script.inputs);
    EXPECT_EQ(session->multiviews(), fake->script.multiviews);
    EXPECT_EQ(session->streamingSettings(), fake->script.streamingSettings);

    // A read against the disconnected switcher shows the client's text.
    runTask(session->refreshInputs());
    EXPECT_EQ(test::germanOf(session->errorMessage()), notConnectedText);
    // The failed read must not replace the inputs by an empty list.
    EXPECT_EQ(session->inputs(), fake->script.inputs);
}

TEST_F(SessionTest, RefreshMultiviewKeepsTheSelectionOnAMultiviewThatExists)
{
    struct Case {
        std::int64_t selected;
        std::vector<std::int64_t> reported;
        std::int64_t expectedSelection;
    };
    // A selection that was reported stays, as 1 does in {0, 1}. One that was not moves to the
    // first reported index, so 3 becomes 0 with {0, 1}, and 0 becomes 2 with {2, 5}. With an empty
    // list it falls back to 0.
    const Case cases[] = {{3, {0, 1}, 0}, {1, {0, 1}, 1}, {2, {}, 0}, {0, {2, 5}, 2}};
    auto session = makeSession();
    connectSession(*session);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        fake->script.multiviews.clear();
        for (const auto index : c.reported)
            fake->script.multiviews.push_back(multiviewWithIndex(index));
        // Setting the selection does not check it against the list; an index that does not exist
        // is corrected by the next successful read.
        session->setSelectedMultiviewIndex(c.selected);
        runTask(session->refreshMultiview());
        EXPECT_EQ(session->multiviews(), fake->script.multiviews);
        EXPECT_EQ(session->selectedMultiviewIndex(), c.expectedSelection);
    }

    // A failed read keeps both and shows the text.
    fake->script.multiviews = {multiviewWithIndex(0), multiviewWithIndex(1)};
    // Fills the session with two multiviews before the read that fails, so there is a list to
    // keep.
    runTask(session->refreshMultiview());
    // Index 7 is in neither the list nor the script. That it survives the failure shows that the
    // correction belongs to a successful read.
    session->setSelectedMultiviewIndex(7);
    fake->failWith(QStringLiteral("fetchMultiviews"), SwitcherClientError::operationFailed(QStringLiteral("x")));
    runTask(session->refreshMultiview());
    EXPECT_EQ(session->multiviews().size(), 2u);
    EXPECT_EQ(session->selectedMultiviewIndex(), 7);
    EXPECT_EQ(test::germanOf(session->errorMessage()), QStringLiteral("x"));
}

TEST_F(SessionTest, RefreshSuperSourcesKeepsTheSelectionValidAndFailsSilently)
{
    struct Case {
        std::int64_t selected;
        std::vector<std::int64_t> reported;
        std::int64_t expectedSelection;
    };
    // The same rule as for multiviews: 1 stays, 4 moves to the first reported index 2, and an
    // empty list gives 0.
    const Case cases[] = {{1, {0, 1}, 1}, {4, {2, 3}, 2}, {1, {}, 0}};
    auto session = makeSession();
    connectSession(*session);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        fake->script.superSources.clear();
        for (const auto index : c.reported)
            fake->script.superSources.push_back(superSourceWithIndex(index));
        session->setSelectedSuperSourceIndex(c.selected);
        runTask(session->refreshSuperSources());
        EXPECT_EQ(session->superSources(), fake->script.superSources);
        EXPECT_EQ(session->selectedSuperSourceIndex(), c.expectedSelection);
    }

    fake->script.superSources = {superSourceWithIndex(0), superSourceWithIndex(1)};
    runTask(session->refreshSuperSources());
    session->setSelectedSuperSourceIndex(1);
    session->setErrorMessage(Message(QStringLiteral("alt")));
    fake->failWith(QStringLiteral("fetchSuperSources"), SwitcherClientError::operationFailed(QStringLiteral("x")));
    runTask(session->refreshSuperSources());
    // Here a failure empties the list, unlike the multiviews, which keep theirs.
    EXPECT_TRUE(session->superSources().empty());
    // The selection is not corrected after a failure, so it can point to an entry that is no
    // longer there; code using it has to cope with an empty list.
    EXPECT_EQ(session->selectedSuperSourceIndex(), 1);
    // Neither the failure nor the successful refresh before it touches the error message.
    EXPECT_EQ(test::germanOf(session->errorMessage()), QStringLiteral("alt"));
}

// Checks that streaming settings and status are published separately, and that problems show up in
// the streaming notice alone.
TEST_F(SessionTest, RefreshStreamingReportsToItsNoticeOnly)
{
    struct Case {
        std::optional<QString> failing;
        bool settingsUpdated;
        bool statusUpdated;
    };
    // Settings are read before the status. If they fail, the status is not updated either; if only
    // the status fails, the new settings are already in place.
    const Case cases[] = {
        {QStringLiteral("fetchStreamingSettings"), false, false},
        {QStringLiteral("fetchStreamingStatus"), true, false},
        {std::nullopt, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing.value_or(QStringLiteral("nothing fails")).toStdString());
        fake = std::make_shared<FakeSwitcherClient>();
        auto session = makeSession();
        // Connects with an empty script, which is filled afterwards. The session thus holds
        // defaults, and a match with the script later can come only from the refresh under test.
        connectSession(*session);
        session->setErrorMessage(Message(QStringLiteral("alt")));
        fillScript(fake->script);
        // An earlier notice, which only a complete read clears.
        fake->failWith(QStringLiteral("fetchStreamingSettings"), SwitcherClientError::operationFailed(QStringLiteral("früher")));
        runTask(session->refreshStreaming());
        // Removes the failure but not the notice it caused, so each row starts its own refresh
        // with \"früher\" showing.
        fake->clearFailures();

        if (c.failing)
            fake->failWith(*c.failing, SwitcherClientError::operationFailed(QStringLiteral("Kein Streaming.")));
        runTask(session->refreshStreaming());
        // Compares the result of the comparison with the expected flag, so a row also fails when
        // something was updated that should have stayed.
        EXPECT_EQ(session->streamingSettings() == fake->script.streamingSettings, c.settingsUpdated);
        EXPECT_EQ(session->streamingStatus() == fake->script.streamingStatus, c.statusUpdated);
        // A failing row must replace the earlier notice with its own text, and the complete read
        // must clear it.
        EXPECT_EQ(test::germanOf(session->streamingNotice()),
                  c.failing ? std::optional<QString>(QStringLiteral("Kein Streaming.")) : std::nullopt);
        EXPECT_EQ(test::germanOf(session->errorMessage()), QStringLiteral("alt"));
        EXPECT_FALSE(session->recordingNotice());
    }
}

TEST_F(SessionTest, RefreshMediaPoolHasNoneAfterAFailureAndSaysNothing)
{
    fake->script.mediaPool = {1920, 1080, {}};
    auto session = makeSession();
    connectSession(*session);
    runTask(session->refreshMediaPool());
    // The pool has to be present first, otherwise its absence after the failed read would prove
    // nothing.
    EXPECT_EQ(session->mediaPool(), fake->script.mediaPool);

    fake->failWith(QStringLiteral("fetchMediaPool"), SwitcherClientError::operationFailed(QStringLiteral("x")));
    runTask(session->refreshMediaPool());
    // A failed read removes the pool altogether and does not keep the last one, so users of
    // mediaPool must handle an empty value.
    EXPECT_FALSE(session->mediaPool());
    EXPECT_FALSE(session->errorMessage());
}
