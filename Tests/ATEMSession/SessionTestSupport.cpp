#include "SessionTestSupport.h"

namespace velvorn::test {

std::vector<QString> memberNames(const std::vector<FakeSwitcherClient::Call>& calls)
{
    std::vector<QString> names;
    for (const auto& call : calls)
        names.push_back(call.member);
    return names;
}

std::vector<QString> fullRefreshCalls()
{
    return {QStringLiteral("fetchInputs"),           QStringLiteral("fetchMacros"),
            QStringLiteral("fetchAuxOutputs"),       QStringLiteral("macroPlaybackState"),
            QStringLiteral("fetchMultiviews"),       QStringLiteral("fetchSuperSources"),
            QStringLiteral("fetchTallyStates"),      QStringLiteral("fetchStreamingSettings"),
            QStringLiteral("fetchStreamingStatus"),  QStringLiteral("fetchRecordingSettings"),
            QStringLiteral("fetchRecordingStatus")};
}

void TestSimulator::change()
{
    if (m_observedId && m_wanted())
        storeWrites.push_back(*m_observedId);
}

void TestSimulator::announceInputsAndMultiviews()
{
    fake->yieldEvent(SwitcherClientEvent::inputsChanged());
    for (const auto& layout : fake->script.multiviews)
        fake->yieldEvent(SwitcherClientEvent::multiviewChanged(layout.multiviewIndex));
}

QCoro::Task<bool> TestSimulator::restoreStoredState()
{
    step(QStringLiteral("restore"));
    if (m_hasStoredState)
        announceInputsAndMultiviews();
    co_return bool(m_hasStoredState);
}

QCoro::Task<void> TestSimulator::storeEveryChange(QUuid id, std::function<bool()> wanted)
{
    step(QStringLiteral("observe"));
    m_observedId = id;
    m_wanted = std::move(wanted);
    co_return;
}

QCoro::Task<void> TestSimulator::storeCurrentState(QUuid id)
{
    step(QStringLiteral("storeCurrent"));
    storeWrites.push_back(id);
    co_return;
}

QCoro::Task<void> TestSimulator::changeEquipment(SimulatorEquipmentPtr equipment)
{
    step(QStringLiteral("changeEquipment"));
    equipmentChanges.push_back(equipment->modellName());
    announceInputsAndMultiviews();
    change();
    co_return;
}

std::unique_ptr<ATEMSession> SessionTest::makeSession(QString host, QString customName, QString discoveredName)
{
    auto session = std::make_unique<ATEMSession>(QUuid::createUuid(), std::move(host), std::move(customName),
                                                 std::move(discoveredName), fake, texts);
    watch(*session);
    return session;
}

std::unique_ptr<ATEMSession> SessionTest::makeSimulatedSession(std::shared_ptr<TestSimulator> simulator,
                                                               QString modellName, QString customName)
{
    auto session = std::make_unique<ATEMSession>(QUuid::createUuid(), QString(), std::move(customName), QString(),
                                                 std::make_shared<TestEquipment>(std::move(modellName)),
                                                 std::move(simulator), texts);
    watch(*session);
    return session;
}

void SessionTest::watch(ATEMSession& session)
{
    session.setOnChange([this] { ++onChangeCalls; });
    session.setOnZustandGeaendert([this] { ++stateChangeCalls; });
}

void SessionTest::TearDown()
{
    fake.reset();
    settle();
}

void SessionTest::settle()
{
    spinFor(30ms);
}

void SessionTest::connectSession(ATEMSession& session)
{
    runTask(session.connect());
    ASSERT_TRUE(waitUntil([&] { return session.state().isConnected(); }));
}

} // namespace velvorn::test
