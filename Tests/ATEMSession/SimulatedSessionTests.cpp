/*
 * Runs simulated sessions through their life: start, equipment change and removal, and checks the
 * order of the simulator's calls against the writes to the store. A session made without a saved
 * state is expected to store one itself, while one made with a saved state hands it to the
 * simulator and writes nothing. Most checks compare the recorded call names, so calls left over
 * from the start are cleared before a later step is measured. The last two tests set the simulated
 * session against a real one, for changing the equipment and for reading it off.
 */
#include "SessionTestSupport.h"

#include "Support/ChangeSpy.h"

using namespace velvorn;
using namespace velvorn::test;

namespace {

// A simulator's state that differs from the starting values everywhere a transfer reads.
SimulierterAtemStand simulatorState()
{
    SimulierterAtemStand stand;
    stand.ausstattung.modellName = QStringLiteral("ATEM Mini Pro");
    stand.ausstattung.auxOutputs = {{8001, QStringLiteral("Aux 1"), QStringLiteral("AUX1"), 0}};
    // Two entries, because the start test takes a multiview count of 2 as the sign that the
    // refresh has come that far.
    stand.multiviews = {multiviewWithIndex(0), multiviewWithIndex(1)};
    stand.streaming = {QStringLiteral("Twitch"), QStringLiteral("rtmp://b.example/app"), QStringLiteral("schluessel"),
                       3000000, 160000};
    stand.recording = {QStringLiteral("Probe"), {}};
    return stand;
}

AtemAusstattung equipmentNamed(const QString& modellName)
{
    AtemAusstattung ausstattung;
    ausstattung.modellName = modellName;
    // One input, so that a session showing the new equipment can be told from one whose input list
    // is still empty.
    ausstattung.inputs = {{1, QStringLiteral("Camera 1"), QStringLiteral("Cam1"), SwitcherPortType::external, true}};
    return ausstattung;
}

} // namespace

TEST_F(SessionTest, TheStartTaskRestoresStoresConnectsAndReadsEverything)
{
    struct Case {
        bool hasStoredState;
        std::vector<QString> callsBeforeConnecting;
        std::size_t storeWrites;
    };
    // The calls listed here come before "connect". Their number is also the call count expected at
    // the time of a store write, which is 1 for the new simulator.
    const Case cases[] = {
        // A simulator made just now is in the store from its creation on.
        {false, {QStringLiteral("beobachten")}, 1},
        // A stored state is put back, not stored again.
        {true, {QStringLiteral("uebernehmen"), QStringLiteral("beobachten")}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hasStoredState ? "stored state" : "new simulator");
        // Both rounds share one fixture, so the counter and the list of writes start afresh in
        // each.
        stateChangeCalls = 0;
        storeWrites.clear();
        const SimulierterAtemStand stand = simulatorState();
        const std::vector<MacroDescriptor> macros{{3, QStringLiteral("Intro"), QString(), true, false}};
        // Runs while the client is being made, before the session gets it. With a stored state the
        // fake is left without it, so the values checked below can reach the session only if the
        // state was put back into the simulator.
        auto prepare = [&](FakeSwitcherClient& simulator) {
            if (!c.hasStoredState)
                simulator.setStand(stand);
            simulator.script.macros = macros;
        };

        auto session = makeSimulatedSession(c.hasStoredState ? std::optional(stand) : std::nullopt, prepare);
        // Nothing happens before the creating code is back in the event loop.
        EXPECT_TRUE(simulated->calls().empty());
        // The multiviews are the fifth of the eleven reads, so this wait can end with six still to
        // come. The settle after it gives them time to finish.
        ASSERT_TRUE(waitUntil([&] { return session->state().isConnected() && session->multiviews().size() == 2; }));
        settle();

        const auto names = memberNames(simulated->calls());
        std::vector<QString> expected = c.callsBeforeConnecting;
        expected.push_back(QStringLiteral("connect"));
        // Read in full after the connect: the published state is the simulator's, not the
        // starting values a transfer to a real switcher would otherwise copy.
        const auto reads = fullRefreshCalls();
        // The expected list has 13 names for a new simulator (1 + connect + 11 reads) and 14 for a
        // stored state (2 + connect + 11).
        expected.insert(expected.end(), reads.begin(), reads.end());
        // Guards the iterator range in the next check. Further calls after the refresh are
        // allowed, since just the leading part is compared.
        ASSERT_GE(names.size(), expected.size());
        EXPECT_EQ(std::vector<QString>(names.begin(), names.begin() + expected.size()), expected);
        // The session was made with an empty host, and connect is expected to carry one empty
        // argument.
        EXPECT_EQ(simulated->callsTo(QStringLiteral("connect")).front(),
                  (FakeSwitcherClient::Call{QStringLiteral("connect"), {QString()}}));

        // For a stored state this is zero, and the loop below then checks nothing.
        ASSERT_EQ(storeWrites.size(), c.storeWrites);
        for (const auto& write : storeWrites) {
            EXPECT_EQ(write.id, session->id());
            EXPECT_EQ(write.stand, stand);
            EXPECT_EQ(write.callsBefore, c.callsBeforeConnecting.size()) << "after the observer, before connecting";
        }
        EXPECT_EQ(session->streamingSettings(), stand.streaming);
        // Keeps the check above meaningful: if the sample state equalled the starting value, a
        // session that had read nothing would pass too.
        EXPECT_NE(session->streamingSettings(), StreamingSettings::startingValue());
        EXPECT_EQ(session->recordingSettings(), stand.recording);
        EXPECT_EQ(session->auxOutputs(), stand.ausstattung.auxOutputs);
        EXPECT_EQ(session->macros(), macros);
        EXPECT_EQ(session->productName(), QString());
        EXPECT_EQ(session->displayName(), QStringLiteral("ATEM Mini Pro"));
        EXPECT_TRUE(session->istSimulator());
        EXPECT_FALSE(session->errorMessage());
        // Connecting is one change of state; the reads after it must not count as further ones.
        EXPECT_EQ(stateChangeCalls, 1);
    }
}

TEST_F(SessionTest, ARemovedSimulatedSessionNoLongerWritesToTheStore)
{
    auto session = makeSimulatedSession(simulatorState());
    // The session starts from a saved state, so nothing has been stored at this point and the
    // first write is the one caused by simulateChange below.
    ASSERT_TRUE(waitUntil([&] { return session->state().isConnected(); }));

    simulated->simulateChange();
    ASSERT_EQ(storeWrites.size(), 1u);
    EXPECT_EQ(storeWrites.front().id, session->id());

    // A page may still hold the client, and a change may still come (a call under way,
    // say): it must not bring the deleted entry back.
    const auto held = session->client();
    // The client outlives the session through held, which also keeps the plain pointer simulated
    // usable for the second change.
    session.reset();
    simulated->simulateChange();
    EXPECT_EQ(storeWrites.size(), 1u);
    settle();
}

TEST_F(SessionTest, ARemovedSimulatedSessionStopsItsStartTask)
{
    // A held connect keeps the start task waiting at a known point, between observing the
    // simulator and the full refresh.
    const auto holdConnect = [](FakeSwitcherClient& simulator) { simulator.hold(QStringLiteral("connect")); };
    auto session = makeSimulatedSession(std::nullopt, holdConnect);
    ASSERT_TRUE(waitUntil([&] { return simulated->waitingCalls(QStringLiteral("connect")) == 1; }));

    const auto held = session->client();
    session.reset();
    // Released after the session is gone, so the start task resumes with no session to go on with.
    // Were it to carry on, fetchInputs would be the next name in the list.
    simulated->releaseOldest(QStringLiteral("connect"));
    settle();
    // No reads after the connect: the start task ended with its session, which let its client go.
    EXPECT_EQ(memberNames(simulated->calls()),
              (std::vector<QString>{QStringLiteral("beobachten"), QStringLiteral("connect")}));
    // The one owner left is held. A start or listening task that still kept the client would raise
    // the count.
    EXPECT_EQ(held.use_count(), 1);
}

TEST_F(SessionTest, AnEquipmentChangeIsStoredShownAndReadInFull)
{
    auto session = makeSimulatedSession(simulatorState());
    ASSERT_TRUE(waitUntil([&] { return session->state().isConnected(); }));
    // The connected state appears before the reads of the start are over. Without this wait, late
    // ones could be recorded after clearCalls and spoil the comparison.
    settle();
    simulated->clearCalls();
    onChangeCalls = 0;
    // Changed in the script alone and not part of the new equipment passed in, so the session can
    // show "Neu" only by reading the streaming settings again.
    simulated->script.streamingSettings.serviceName = QStringLiteral("Neu");
    const AtemAusstattung extreme = equipmentNamed(QStringLiteral("ATEM Mini Extreme"));

    runTask(session->ausstattungWechseln(extreme));
    std::vector<QString> expected{QStringLiteral("ausstattungWechseln")};
    const auto reads = fullRefreshCalls();
    expected.insert(expected.end(), reads.begin(), reads.end());
    EXPECT_EQ(memberNames(simulated->calls()), expected);
    ASSERT_EQ(storeWrites.size(), 1u); // by the simulator's own callback
    EXPECT_EQ(storeWrites.front().stand.ausstattung.modellName, QStringLiteral("ATEM Mini Extreme"));
    EXPECT_EQ(session->simulierteAusstattung(), extreme);
    // Empty after a plain start, the product name is filled in by the equipment change.
    EXPECT_EQ(session->productName(), QStringLiteral("ATEM Mini Extreme"));
    EXPECT_EQ(session->displayName(), QStringLiteral("ATEM Mini Extreme"));
    // Equipment, product name and display name all change, yet the callback is expected once for
    // the whole step.
    EXPECT_EQ(onChangeCalls, 1);
    // The saved state set no inputs, so these have come with the new equipment.
    EXPECT_EQ(session->inputs(), extreme.inputs);
    EXPECT_EQ(session->streamingSettings().serviceName, QStringLiteral("Neu"));
}

TEST_F(SessionTest, AnEquipmentChangeOfARealSwitcherDoesNothing)
{
    auto session = makeSession();
    connectSession(*session);
    fake->clearCalls();
    onChangeCalls = 0;
    // Created after connecting, so the changes published by the connect and its refresh are not in
    // its count.
    ChangeSpy changes(session.get());

    runTask(session->ausstattungWechseln(equipmentNamed(QStringLiteral("ATEM Mini"))));
    EXPECT_TRUE(fake->calls().empty());
    EXPECT_EQ(onChangeCalls, 0);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_FALSE(session->simulierteAusstattung());
}

TEST_F(SessionTest, TakingOverTheEquipmentNeedsAConnectedRealSwitcher)
{
    enum class Reach { connected, connecting, failed, lost, simulated };
    struct Case {
        const char* what;
        Reach reach;
        QString productName;
        std::optional<QString> expectedModel;
    };
    // The rows from "connecting" on expect no result. The simulated one is connected and has the
    // same data, so being a simulator is alone what rules it out.
    const Case cases[] = {
        {"connected", Reach::connected, QStringLiteral("ATEM 2 M/E Production Studio 4K"),
         QStringLiteral("ATEM 2 M/E Production Studio 4K")},
        {"no product name: the display name", Reach::connected, QString(), QStringLiteral("Regie")},
        {"connecting", Reach::connecting, QStringLiteral("ATEM"), std::nullopt},
        {"failed", Reach::failed, QStringLiteral("ATEM"), std::nullopt},
        {"connection lost", Reach::lost, QStringLiteral("ATEM"), std::nullopt},
        {"simulated", Reach::simulated, QString(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new client for each case, so that neither the script nor the connection state of the
        // last one carries over.
        fake = std::make_shared<FakeSwitcherClient>();
        fake->script.productName = c.productName;
        fake->script.inputs = {{1, QStringLiteral("Kamera 1"), QStringLiteral("CAM1"), SwitcherPortType::external, true}};
        fake->script.auxOutputs = {{8001, QStringLiteral("Aux 1"), QStringLiteral("AUX1"), 1}};
        fake->script.multiviews = {multiviewWithIndex(0), multiviewWithIndex(1)};
        SuperSourceState superSource;
        superSource.inputId = 6000;
        fake->script.superSources = {superSource};
        // One of the three slots is in use. The reading below must give 3, the number of slots,
        // not the number filled.
        fake->script.mediaPool = {3840, 2160, {{0, false, {}}, {1, true, QStringLiteral("Logo")}, {2, false, {}}}};

        std::unique_ptr<ATEMSession> session;
        if (c.reach == Reach::simulated) {
            // Gives the simulator the same inputs, outputs and media pool, so that its empty
            // result cannot come from missing data.
            const auto copyScript = [&](FakeSwitcherClient& simulator) { simulator.script = fake->script; };
            session = makeSimulatedSession(std::nullopt, copyScript);
        } else {
            session = makeSession(QStringLiteral("10.0.0.1"), QStringLiteral("Regie"));
        }
        FakeSwitcherClient& client = c.reach == Reach::simulated ? *simulated : *fake;
        connectSession(*session);
        // The media pool is not among the reads of the full refresh, so it needs a read of its own
        // before slots and frame size are known.
        runTask(session->refreshMediaPool());
        // The state is changed after all data has been read, so in these cases the session still
        // holds a complete set and must refuse because of the state alone.
        if (c.reach == Reach::connecting)
            client.setConnectionState(SwitcherConnectionState::connecting());
        if (c.reach == Reach::failed)
            client.setConnectionState(SwitcherConnectionState::failed(QStringLiteral("x")));
        if (c.reach == Reach::lost)
            client.setConnectionState(SwitcherConnectionState::connectionLost(QStringLiteral("x")));
        // A new state reaches the session through its listening task. Asking at once could still
        // find it connected.
        ASSERT_TRUE(waitUntil([&] { return session->state() == client.state(); }));

        const auto reading = session->ausstattungAbnehmen();
        // Stops the test on a mismatch, so expectedModel is read below only when it has a value.
        ASSERT_EQ(reading.has_value(), c.expectedModel.has_value());
        if (!reading)
            continue;
        EXPECT_EQ(reading->modellName, *c.expectedModel);
        EXPECT_EQ(reading->inputs, fake->script.inputs);
        EXPECT_EQ(reading->auxOutputs, fake->script.auxOutputs);
        EXPECT_EQ(reading->superSourceInputIds, std::vector<std::int64_t>{6000});
        EXPECT_EQ(reading->multiviewCount, 2);
        EXPECT_EQ(reading->mediaPoolSlotCount, 3);
        EXPECT_EQ(reading->frameWidth, 3840);
        EXPECT_EQ(reading->frameHeight, 2160);
        EXPECT_TRUE(reading->vonGeraetAbgenommen);
    }
}
