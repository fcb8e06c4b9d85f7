#include "SessionTestSupport.h"

#include "Support/ChangeSpy.h"

using namespace velvorn;
using namespace velvorn::test;

namespace {

MultiviewLayout multiviewWithIndex(std::int64_t index)
{
    MultiviewLayout layout;
    layout.multiviewIndex = index;
    return layout;
}

using Step = TestSimulator::Step;

} // namespace

TEST_F(SessionTest, TheStartTaskRestoresStoresConnectsAndReadsEverything)
{
    struct Case {
        bool hasStoredState;
        std::vector<Step> steps;
        std::size_t storeWrites;
    };
    const Case cases[] = {
        // A simulator made just now is in the store from its creation on.
        {false, {{QStringLiteral("restore"), 0}, {QStringLiteral("observe"), 0}, {QStringLiteral("storeCurrent"), 0}}, 1},
        // A stored state is put back, not stored again.
        {true, {{QStringLiteral("restore"), 0}, {QStringLiteral("observe"), 0}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hasStoredState ? "stored state" : "new simulator");
        stateChangeCalls = 0;
        auto simulator = std::make_shared<TestSimulator>(c.hasStoredState);
        auto& script = simulator->fake->script;
        script.multiviews = {multiviewWithIndex(0), multiviewWithIndex(1)};
        script.streamingSettings = {QStringLiteral("Twitch"), QStringLiteral("rtmp://b.example/app"),
                                    QStringLiteral("schluessel"), 3000000, 160000};
        script.recordingSettings = {QStringLiteral("Probe"), {}};
        script.auxOutputs = {{8001, QStringLiteral("Aux 1"), QStringLiteral("AUX1"), 0}};
        script.macros = {{3, QStringLiteral("Intro"), QString(), true, false}};

        auto session = makeSimulatedSession(simulator);
        // Nothing happens before the creating code is back in the event loop.
        EXPECT_TRUE(simulator->steps.empty());
        ASSERT_TRUE(waitUntil([&] { return session->state().isConnected() && session->multiviews().size() == 2; }));
        settle();

        EXPECT_EQ(simulator->steps, c.steps);
        EXPECT_EQ(simulator->storeWrites, std::vector<QUuid>(c.storeWrites, session->id()));
        const auto calls = simulator->fake->calls();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front(), (FakeSwitcherClient::Call{QStringLiteral("connect"), {QString()}}));
        // Read in full after the connect: the published state is the simulator's, not the
        // starting values a transfer to a real switcher would otherwise copy.
        const auto names = memberNames(calls);
        ASSERT_GT(names.size(), fullRefreshCalls().size());
        const std::vector<QString> firstReads(names.begin() + 1, names.begin() + 1 + fullRefreshCalls().size());
        EXPECT_EQ(firstReads, fullRefreshCalls());
        EXPECT_EQ(session->streamingSettings(), script.streamingSettings);
        EXPECT_NE(session->streamingSettings(), StreamingSettings::startingValue());
        EXPECT_EQ(session->recordingSettings(), script.recordingSettings);
        EXPECT_EQ(session->auxOutputs(), script.auxOutputs);
        EXPECT_EQ(session->macros(), script.macros);
        EXPECT_EQ(session->productName(), QString());
        EXPECT_EQ(session->displayName(), QStringLiteral("ATEM Mini Pro"));
        EXPECT_TRUE(session->istSimulator());
        EXPECT_FALSE(session->errorMessage());
        EXPECT_EQ(stateChangeCalls, 1);
    }
}

TEST_F(SessionTest, ARemovedSimulatedSessionNoLongerWritesToTheStore)
{
    auto simulator = std::make_shared<TestSimulator>(true);
    auto session = makeSimulatedSession(simulator);
    ASSERT_TRUE(waitUntil([&] { return session->state().isConnected(); }));

    simulator->change();
    EXPECT_EQ(simulator->storeWrites, std::vector<QUuid>{session->id()});

    session.reset();
    // A change that still comes (a call under way, say) must not bring the deleted entry back.
    simulator->change();
    EXPECT_EQ(simulator->storeWrites.size(), 1u);
    settle();
}

TEST_F(SessionTest, ARemovedSimulatedSessionStopsItsStartTask)
{
    auto simulator = std::make_shared<TestSimulator>(false);
    simulator->fake->hold(QStringLiteral("connect"));
    auto session = makeSimulatedSession(simulator);
    ASSERT_TRUE(waitUntil([&] { return simulator->fake->waitingCalls(QStringLiteral("connect")) == 1; }));

    session.reset();
    simulator->fake->releaseOldest(QStringLiteral("connect"));
    settle();
    // No reads after the connect: the start task ended with its session.
    EXPECT_EQ(memberNames(simulator->fake->calls()), std::vector<QString>{QStringLiteral("connect")});
    EXPECT_EQ(simulator->fake.use_count(), 1);
}

TEST_F(SessionTest, AnEquipmentChangeIsStoredShownAndReadInFull)
{
    auto simulator = std::make_shared<TestSimulator>(true);
    auto session = makeSimulatedSession(simulator);
    ASSERT_TRUE(waitUntil([&] { return session->state().isConnected(); }));
    settle();
    simulator->fake->clearCalls();
    simulator->steps.clear();
    onChangeCalls = 0;
    simulator->fake->script.streamingSettings.serviceName = QStringLiteral("Neu");

    runTask(session->ausstattungWechseln(std::make_shared<TestEquipment>(QStringLiteral("ATEM Mini Extreme"))));
    EXPECT_EQ(simulator->equipmentChanges, std::vector<QString>{QStringLiteral("ATEM Mini Extreme")});
    EXPECT_EQ(simulator->storeWrites.size(), 1u); // by the simulator's own callback
    ASSERT_TRUE(session->simulierteAusstattung());
    EXPECT_EQ(session->simulierteAusstattung()->modellName(), QStringLiteral("ATEM Mini Extreme"));
    EXPECT_EQ(session->productName(), QStringLiteral("ATEM Mini Extreme"));
    EXPECT_EQ(onChangeCalls, 1);
    EXPECT_EQ(memberNames(simulator->fake->calls()), fullRefreshCalls());
    EXPECT_EQ(session->streamingSettings().serviceName, QStringLiteral("Neu"));
}

TEST_F(SessionTest, AnEquipmentChangeOfARealSwitcherDoesNothing)
{
    auto session = makeSession();
    connectSession(*session);
    fake->clearCalls();
    onChangeCalls = 0;
    ChangeSpy changes(session.get());

    runTask(session->ausstattungWechseln(std::make_shared<TestEquipment>(QStringLiteral("ATEM Mini"))));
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
        fake = std::make_shared<FakeSwitcherClient>();
        fake->script.productName = c.productName;
        fake->script.inputs = {{1, QStringLiteral("Kamera 1"), QStringLiteral("CAM1"), SwitcherPortType::external, true}};
        fake->script.auxOutputs = {{8001, QStringLiteral("Aux 1"), QStringLiteral("AUX1"), 1}};
        fake->script.multiviews = {multiviewWithIndex(0), multiviewWithIndex(1)};
        SuperSourceState superSource;
        superSource.inputId = 6000;
        fake->script.superSources = {superSource};
        fake->script.mediaPool = {1920, 1080, {}};

        std::unique_ptr<ATEMSession> session;
        if (c.reach == Reach::simulated) {
            auto simulator = std::make_shared<TestSimulator>(false);
            simulator->fake = fake;
            session = makeSimulatedSession(simulator);
        } else {
            session = makeSession(QStringLiteral("10.0.0.1"), QStringLiteral("Regie"));
        }
        connectSession(*session);
        runTask(session->refreshMediaPool());
        if (c.reach == Reach::connecting)
            fake->setConnectionState(SwitcherConnectionState::connecting());
        if (c.reach == Reach::failed)
            fake->setConnectionState(SwitcherConnectionState::failed(QStringLiteral("x")));
        if (c.reach == Reach::lost)
            fake->setConnectionState(SwitcherConnectionState::connectionLost(QStringLiteral("x")));
        ASSERT_TRUE(waitUntil([&] { return session->state() == fake->state(); }));

        const auto reading = session->ausstattungAbnehmen();
        ASSERT_EQ(reading.has_value(), c.expectedModel.has_value());
        if (!reading)
            continue;
        EXPECT_EQ(reading->modellName, *c.expectedModel);
        EXPECT_EQ(reading->inputs, fake->script.inputs);
        EXPECT_EQ(reading->auxOutputs, fake->script.auxOutputs);
        EXPECT_EQ(reading->superSourceInputIds, std::vector<std::int64_t>{6000});
        EXPECT_EQ(reading->multiviewCount, 2);
        EXPECT_EQ(reading->mediaPool, fake->script.mediaPool);
    }
}
