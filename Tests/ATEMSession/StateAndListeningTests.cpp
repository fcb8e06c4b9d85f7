/*
 * Checks what a session shows and how its listening task turns client events into published
 * fields. Tests put data into the fake's script, then connect or send an event, and wait for the
 * field to change, because events are handled later in the event loop. Holding a call of the fake
 * stops the session at a chosen read, which makes order and removal testable. The removal tests
 * also count the owners of the client, since a task that lives on would keep it.
 */
#include "SessionTestSupport.h"

#include "Support/ChangeSpy.h"
#include "Support/MessageText.h"

using namespace velvorn;
using namespace velvorn::test;

namespace {

SwitcherInput input(std::int64_t id, const char* longName)
{
    // The short name follows from the id: input(1, "Kamera 1") is labelled "C1".
    return {id, QString::fromUtf8(longName), QStringLiteral("C%1").arg(id), SwitcherPortType::external, true};
}

} // namespace

TEST_F(SessionTest, DisplayNameFollowsTheFirstRuleThatApplies)
{
    struct Case {
        const char* what;
        QString customName;
        std::optional<QString> simulatedModel;
        std::optional<QString> productName; // reached by connecting
        QString discoveredName;
        QString host;
        QString expected;
    };
    // Most rows leave weaker names set beside the one expected, so they test the order as well as
    // the value. The custom name comes before the product name, then the discovered name, then the
    // host, and last the translated text.
    const Case cases[] = {
        {"nothing known", {}, {}, {}, {}, {}, QStringLiteral("Neuer Switcher")},
        {"a host of blanks", {}, {}, {}, {}, QStringLiteral(" \t "), QStringLiteral("Neuer Switcher")},
        {"a host of other Unicode blanks", {}, {}, {}, {}, QStringLiteral("\u00A0\u2007\u3000"),
         QStringLiteral("Neuer Switcher")},
        {"a host is shown untrimmed", {}, {}, {}, {}, QStringLiteral(" 10.0.0.1 "), QStringLiteral(" 10.0.0.1 ")},
        {"a line break is no blank for the host", {}, {}, {}, {}, QStringLiteral("\n"), QStringLiteral("\n")},
        {"the discovered name before the host", {}, {}, {}, QStringLiteral("ATEM Studio"),
         QStringLiteral("10.0.0.1"), QStringLiteral("ATEM Studio")},
        {"the product name before the discovered name", {}, {}, QStringLiteral("ATEM 2 M/E"),
         QStringLiteral("ATEM Studio"), QStringLiteral("10.0.0.1"), QStringLiteral("ATEM 2 M/E")},
        {"a custom name is trimmed", QStringLiteral("  Regie\n"), {}, QStringLiteral("ATEM 2 M/E"), {},
         QStringLiteral("10.0.0.1"), QStringLiteral("Regie")},
        {"a blank custom name falls through", QStringLiteral(" \n\t "), {}, {}, QStringLiteral("ATEM Studio"),
         QStringLiteral("10.0.0.1"), QStringLiteral("ATEM Studio")},
        {"a simulator shows its model", {}, QStringLiteral("ATEM Mini Pro"), {}, {}, {},
         QStringLiteral("ATEM Mini Pro")},
        {"a simulator's custom name comes first", QStringLiteral("Probe"), QStringLiteral("ATEM Mini Pro"), {}, {}, {},
         QStringLiteral("Probe")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fake = std::make_shared<FakeSwitcherClient>();
        std::unique_ptr<ATEMSession> session;
        // These rows use just the model and the custom name; host, product name and discovered
        // name do not reach a simulated session here.
        if (c.simulatedModel) {
            session = makeSimulatedSession(std::nullopt, {}, *c.simulatedModel, c.customName);
            ASSERT_TRUE(waitUntil([&] { return session->state().isConnected(); }));
            // The simulator's product name is not kept; the equipment names it.
            EXPECT_EQ(session->productName(), QString());
        } else {
            session = makeSession(c.host, c.customName, c.discoveredName);
            // An empty optional means the session is never connected, so it knows no product name.
            // Otherwise the script has to be filled before connect, which reads it.
            if (c.productName) {
                fake->script.productName = *c.productName;
                runTask(session->connect());
            }
        }
        EXPECT_EQ(session->displayName(), c.expected);
    }
}

TEST_F(SessionTest, DisplayNameFallsBackToTheTranslatedText)
{
    Localization english(std::make_shared<MemoryPreferencesStore>(), QStringList{QStringLiteral("en")});
    // Built directly, because makeSession always passes the fixture's German texts. The host of
    // two blanks counts as no name, which leads to the fallback.
    ATEMSession session(QUuid::createUuid(), QStringLiteral("  "), {}, {}, fake, english);
    EXPECT_EQ(session.displayName(), QStringLiteral("New switcher"));
}

TEST_F(SessionTest, ANewRealSessionStartsEmptyAndDisconnected)
{
    auto session = makeSession();
    // Gives a task started by the constructor the chance to run; without it the check for no calls
    // would pass too early to mean anything.
    settle();
    EXPECT_EQ(session->state(), SwitcherConnectionState::disconnected());
    EXPECT_FALSE(session->istSimulator());
    EXPECT_TRUE(session->inputs().empty());
    EXPECT_TRUE(session->multiviews().empty());
    EXPECT_EQ(session->streamingSettings(), StreamingSettings::startingValue());
    EXPECT_EQ(session->macroPlayback(), MacroPlaybackState::idle());
    // With no multiviews there is no first one to fall back on, so the result is empty.
    EXPECT_FALSE(session->multiview());
    // Nothing connects a real switcher by itself.
    EXPECT_TRUE(fake->calls().empty());
}

TEST_F(SessionTest, StateChangeCallbackOnlyWhenTheValueChanges)
{
    struct Step {
        SwitcherConnectionState state;
        int expectedCalls;
    };
    // Seven writes give five changes. Repeating connected or failed "a" adds nothing, while failed
    // "a" to failed "b" counts, because the text is part of the value.
    const Step steps[] = {
        {SwitcherConnectionState::connected(), 1},
        {SwitcherConnectionState::connected(), 1},
        {SwitcherConnectionState::failed(QStringLiteral("a")), 2},
        {SwitcherConnectionState::failed(QStringLiteral("a")), 2},
        {SwitcherConnectionState::failed(QStringLiteral("b")), 3},
        {SwitcherConnectionState::connectionLost(QStringLiteral("b")), 4},
        {SwitcherConnectionState::disconnected(), 5},
    };
    auto session = makeSession();
    ChangeSpy changes(session.get());
    int written = 0;
    for (const auto& step : steps) {
        fake->setConnectionState(step.state);
        // Counts writes, not changes: waiting for this number shows that the session has handled
        // the step even when its value stayed the same.
        ++written;
        // Every write is published, changed or not.
        ASSERT_TRUE(changes.waitForCount(written));
        EXPECT_EQ(session->state(), step.state);
        // Checked as soon as the change is published, so the callback must have run by then.
        EXPECT_EQ(stateChangeCalls, step.expectedCalls);
    }
}

TEST_F(SessionTest, OnChangeFollowsTheNamesAndTheHostOnly)
{
    auto session = makeSession();
    ChangeSpy changes(session.get());
    session->setHost(QStringLiteral("10.0.0.2"));
    session->setCustomName(QStringLiteral("Regie"));
    session->setDiscoveredName(QStringLiteral("ATEM Studio"));
    // The same name again still counts, which makes the expected number 4 and not 3. Unlike the
    // state callback, this one does not compare values.
    session->setDiscoveredName(QStringLiteral("ATEM Studio"));
    EXPECT_EQ(onChangeCalls, 4);
    session->setErrorMessage(Message(QStringLiteral("alt")));
    session->setSelectedMultiviewIndex(1);
    session->setSelectedSuperSourceIndex(1);
    EXPECT_EQ(onChangeCalls, 4);
    // All seven setter calls are published: the four counted above and the three that leave
    // onChange alone.
    EXPECT_EQ(changes.count(), 7);
    EXPECT_EQ(session->host(), QStringLiteral("10.0.0.2"));
    EXPECT_EQ(session->displayName(), QStringLiteral("Regie"));
}

TEST_F(SessionTest, SelectedMultiviewAndTallyLookup)
{
    // Set before connecting, because the refresh that belongs to connect is what reads it into the
    // session.
    fake->script.multiviews = {multiviewWithIndex(0), multiviewWithIndex(1)};
    // Id 2 appears twice with different flags, so that the lookup has to choose.
    fake->script.tally = {{1, true, false}, {2, false, true}, {2, true, true}};
    auto session = makeSession();
    connectSession(*session);

    session->setSelectedMultiviewIndex(1);
    ASSERT_TRUE(session->multiview());
    EXPECT_EQ(session->multiview()->multiviewIndex, 1);
    // A selection the switcher does not have shows the first multiview.
    session->setSelectedMultiviewIndex(3);
    ASSERT_TRUE(session->multiview());
    EXPECT_EQ(session->multiview()->multiviewIndex, 0);

    ASSERT_TRUE(session->tallyState(2));
    EXPECT_EQ(*session->tallyState(2), (TallyState{2, false, true})); // the first of two
    // An id without an entry gives no value, rather than a state with both flags off.
    EXPECT_FALSE(session->tallyState(3));
}

TEST_F(SessionTest, EventsAreHandledOneAtATimeInArrivalOrder)
{
    auto session = makeSession();
    connectSession(*session);
    fake->clearCalls();
    fake->script.inputs = {input(1, "Kamera 1")};
    fake->script.tally = {{1, true, false}};

    // Keeps the first event unfinished while the second is already waiting in the stream.
    fake->hold(QStringLiteral("fetchInputs"));
    fake->yieldEvent(SwitcherClientEvent::inputsChanged());
    fake->yieldEvent(SwitcherClientEvent::tallyChanged());
    ASSERT_TRUE(waitUntil([&] { return fake->waitingCalls(QStringLiteral("fetchInputs")) == 1; }));
    // Allows time for a tally read to overtake. Without the wait, its absence below would show
    // nothing.
    settle();
    // The tally read waits until the inputs are handled.
    EXPECT_EQ(memberNames(fake->calls()), std::vector<QString>{QStringLiteral("fetchInputs")});

    fake->releaseOldest(QStringLiteral("fetchInputs"));
    // The tally lands last, so once it is there the inputs have been handled too.
    ASSERT_TRUE(waitUntil([&] { return session->tally().size() == 1; }));
    EXPECT_EQ(memberNames(fake->calls()),
              (std::vector<QString>{QStringLiteral("fetchInputs"), QStringLiteral("fetchTallyStates")}));
    EXPECT_EQ(session->inputs(), fake->script.inputs);
}

TEST_F(SessionTest, EachEventLandsInItsField)
{
    auto session = makeSession();
    connectSession(*session);
    // Set after connecting, so the session's lists are still empty and the sizes checked below can
    // only come from the events.
    fake->script.multiviews = {multiviewWithIndex(0), multiviewWithIndex(1)};
    fake->script.macros = {{0, QStringLiteral("Start"), {}, true, false}};
    // These three samples differ from the state after connecting, so a check cannot be met before
    // its event has been handled.
    const MacroPlaybackState playback{2, true, false};
    const StreamingStatus streaming{MediaTransportState::active, 12, 1, 5000000};
    const RecordingStatus recording{MediaTransportState::active, 30, 120};

    struct Case {
        const char* what;
        SwitcherClientEvent event;
        std::vector<QString> reads;
        std::function<bool()> landed;
    };
    // Events that carry their value must cause no read at all. The others name only what has
    // changed, and the session fetches the whole list: multiviewChanged(1) brings in both
    // multiviews.
    const Case cases[] = {
        {"macro playback is copied", SwitcherClientEvent::macroPlaybackChanged(playback), {},
         [&] { return session->macroPlayback() == playback; }},
        {"streaming status is copied", SwitcherClientEvent::streamingStatusChanged(streaming), {},
         [&] { return session->streamingStatus() == streaming; }},
        {"recording status is copied", SwitcherClientEvent::recordingStatusChanged(recording), {},
         [&] { return session->recordingStatus() == recording; }},
        {"one multiview's change reads all", SwitcherClientEvent::multiviewChanged(1),
         {QStringLiteral("fetchMultiviews")}, [&] { return session->multiviews().size() == 2; }},
        {"macros are read again", SwitcherClientEvent::macrosChanged(), {QStringLiteral("fetchMacros")},
         [&] { return session->macros().size() == 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case is compared with its own reads, so those of the connect or of the case before
        // must be gone.
        fake->clearCalls();
        fake->yieldEvent(c.event);
        ASSERT_TRUE(waitUntil(c.landed));
        EXPECT_EQ(memberNames(fake->calls()), c.reads);
    }
    // The loop never writes the notices.
    EXPECT_FALSE(session->streamingNotice());
    EXPECT_FALSE(session->recordingNotice());
}

TEST_F(SessionTest, AFailedReReadKeepsTheFieldShowsTheTextAndTheLoopGoesOn)
{
    fake->script.inputs = {input(1, "Kamera 1")};
    auto session = makeSession();
    connectSession(*session);
    // A copy, so it keeps the old list even when the session's field is replaced later.
    const auto before = session->inputs();

    // The new value is ready in the script before the read fails. The old list staying in place
    // shows that a failed read leaves the field as it was.
    fake->script.inputs = {input(1, "Neu")};
    fake->failWith(QStringLiteral("fetchInputs"), SwitcherClientError::operationFailed(QStringLiteral("Lesefehler.")));
    fake->yieldEvent(SwitcherClientEvent::inputsChanged());
    ASSERT_TRUE(waitUntil([&] { return session->errorMessage().has_value(); }));
    EXPECT_EQ(test::germanOf(session->errorMessage()), QStringLiteral("Lesefehler."));
    EXPECT_EQ(session->inputs(), before);

    // The same event is sent again, now with a working read. The new input can arrive only if the
    // listening task has outlived the error.
    fake->clearFailures();
    fake->yieldEvent(SwitcherClientEvent::inputsChanged());
    ASSERT_TRUE(waitUntil([&] { return session->inputs() != before; }));
}

TEST_F(SessionTest, ARemovedSessionStopsMidRefreshAndTouchesNothingAfterwards)
{
    auto session = makeSession();
    // fetchMacros is the second read of the refresh, so the session is removed with one read done
    // and nine still to come.
    fake->hold(QStringLiteral("fetchMacros"));
    // Started without waiting for its end, since connect cannot finish while the read is held.
    auto connecting = startTask(session->connect());
    ASSERT_TRUE(waitUntil([&] { return fake->waitingCalls(QStringLiteral("fetchMacros")) == 1; }));
    settle();

    // Destroys the session while its own connect is suspended. From here on, the resumed code must
    // not touch it.
    session.reset();
    // The call under way keeps the client until it ends; the session's part ends with it.
    fake->releaseOldest(QStringLiteral("fetchMacros"));
    ASSERT_TRUE(waitUntil([&] { return connecting->done; }));
    // The caller learns of the removal as a cancellation, not as a normal end, although the read
    // itself succeeded.
    EXPECT_THROW(std::rethrow_exception(connecting->error), CancellationError);
    // Had the refresh gone on, fetchAuxOutputs would be the last call instead.
    EXPECT_EQ(fake->calls().back().member, QStringLiteral("fetchMacros")); // the chain stopped

    // Events after the end reach no one: the listening task has ended.
    fake->clearCalls();
    fake->yieldEvent(SwitcherClientEvent::inputsChanged());
    fake->yieldEvent(SwitcherClientEvent::multiviewChanged(0));
    settle();
    EXPECT_TRUE(fake->calls().empty());
    // The fixture's pointer is the one owner left, so neither the session, the ended connect nor
    // the listening task still holds the client.
    EXPECT_EQ(fake.use_count(), 1);
}

TEST_F(SessionTest, ARemovedSessionReleasesItsClientOnceNothingWaitsForIt)
{
    for (const bool callUnderWay : {false, true}) {
        SCOPED_TRACE(callUnderWay ? "with a read under way" : "idle");
        // Not the fixture's fake, which would stay owned by the fixture. This one is moved into
        // the session, and the weak pointer watches it without keeping it alive.
        auto client = std::make_shared<FakeSwitcherClient>();
        std::weak_ptr<FakeSwitcherClient> watched = client;
        client->setConnectionState(SwitcherConnectionState::connected());
        // Takes effect only in the second round, where refreshTally is called and stops at this
        // read.
        client->hold(QStringLiteral("fetchTallyStates"));
        auto session = std::make_unique<ATEMSession>(QUuid::createUuid(), QString(), QString(), QString(),
                                                     std::move(client), texts);
        // Lets the listening task start, so that the removal meets one that is already waiting for
        // events.
        settle();
        std::shared_ptr<StartedTask> reading;
        if (callUnderWay)
            reading = startTask(session->refreshTally());

        session.reset();
        settle();
        if (callUnderWay) {
            // The suspended read still needs the client, so removing the session must not destroy
            // it yet.
            ASSERT_FALSE(watched.expired());
            // lock() gives a temporary owner that lasts until the end of this statement, so it
            // does not disturb the check for release below.
            watched.lock()->releaseOldest(QStringLiteral("fetchTallyStates"));
            ASSERT_TRUE(waitUntil([&] { return reading->done; }));
            EXPECT_THROW(std::rethrow_exception(reading->error), CancellationError);
        }
        // reading is still in scope here, so a finished task must not keep the client either.
        ASSERT_TRUE(waitUntil([&] { return watched.expired(); }));
        settle(); // the listening task ends with the client's stream
    }
}
