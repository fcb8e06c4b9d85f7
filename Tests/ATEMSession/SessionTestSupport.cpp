/*
 * Builds ATEMSession objects over a fake client and gives the tests the means to run and wait for
 * them. Both factories pass the new session through watch, so its two callbacks add to the
 * fixture's counters, which are shared by all sessions of one test. For a simulated session the
 * client is made inside the wiring, and the fixture keeps a plain pointer to it for scripting and
 * checks.
 */
#include "SessionTestSupport.h"

namespace velvorn::test {

std::vector<QString> memberNames(const std::vector<FakeSwitcherClient::Call>& calls)
{
    std::vector<QString> names;
    for (const auto& call : calls)
        names.push_back(call.member);
    return names;
}

// Tests append this list to the calls they expect before a refresh and compare the order too, so a
// read added, dropped or moved in the session's refresh has to be mirrored here.
std::vector<QString> fullRefreshCalls()
{
    return {QStringLiteral("fetchInputs"),           QStringLiteral("fetchMacros"),
            QStringLiteral("fetchAuxOutputs"),       QStringLiteral("macroPlaybackState"),
            QStringLiteral("fetchMultiviews"),       QStringLiteral("fetchSuperSources"),
            QStringLiteral("fetchTallyStates"),      QStringLiteral("fetchStreamingSettings"),
            QStringLiteral("fetchStreamingStatus"),  QStringLiteral("fetchRecordingSettings"),
            QStringLiteral("fetchRecordingStatus")};
}

std::unique_ptr<ATEMSession> SessionTest::makeSession(QString host, QString customName, QString discoveredName)
{
    auto session = std::make_unique<ATEMSession>(QUuid::createUuid(), std::move(host), std::move(customName),
                                                 std::move(discoveredName), fake, texts);
    watch(*session);
    return session;
}

std::unique_ptr<ATEMSession> SessionTest::makeSimulatedSession(std::optional<SimulierterAtemStand> saved,
                                                               std::function<void(FakeSwitcherClient&)> prepare,
                                                               QString modellName, QString customName)
{
    AtemAusstattung ausstattung;
    ausstattung.modellName = std::move(modellName);
    AtemSimulatorWiring wiring{
        .make =
            [this, prepare](const AtemAusstattung&) {
                auto made = std::make_unique<FakeSwitcherClient>();
                if (prepare)
                    prepare(*made);
                // Taken before ownership goes to the caller. The pointer holds for the newest
                // simulator and is valid while someone owns that client.
                simulated = made.get();
                return made;
            },
        .store =
            [this](const QUuid& id, const SimulierterAtemStand& stand) {
                // Reads the call count at the moment of the write, so the simulator must have been
                // made first. A count of 1 means that one call had come before the write.
                storeWrites.push_back({id, stand, simulated->calls().size()});
            },
    };
    auto session = std::make_unique<ATEMSession>(QUuid::createUuid(), QString(), std::move(customName), QString(),
                                                 std::move(ausstattung), std::move(saved), texts, std::move(wiring));
    // Done before control returns to the event loop, so the connection made by the start task is
    // already counted.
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
    // The fixture's own reference goes first; otherwise it would keep the client, and with it the
    // stream, open during the wait that follows.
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
    // The end of connect() is not enough: the published state is written by the listening task,
    // which may run later.
    ASSERT_TRUE(waitUntil([&] { return session.state().isConnected(); }));
}

} // namespace velvorn::test
