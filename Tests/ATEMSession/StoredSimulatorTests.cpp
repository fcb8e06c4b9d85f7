// Sessions over the application's own simulated switcher, wired to the simulator store as
// the application state wires them.
#include "SessionTestSupport.h"

#include "Credentials/MemoryCredentialStore.h"
#include "Simulator/AtemSimulatorTestSupport.h"
#include "Simulator/SimulatorSpeicher.h"

using namespace velvorn;
using namespace velvorn::test;

namespace {

class StoredSimulatorTest : public SessionTest {
protected:
    std::unique_ptr<ATEMSession> simulatedSession(const AtemAusstattung& ausstattung,
                                                  std::optional<SimulierterAtemStand> saved)
    {
        AtemSimulatorWiring wiring{.make = {}, .store = [this](const QUuid& entry, const SimulierterAtemStand& stand) {
                                       ++writes;
                                       speicher->schreiben(stand, entry);
                                   }};
        auto session = std::make_unique<ATEMSession>(id, QString(), QString(), QString(), ausstattung,
                                                     std::move(saved), texts, std::move(wiring));
        // Connected, and read in full: the recording settings are the last read.
        EXPECT_TRUE(waitUntil([&] { return session->state().isConnected() && !session->inputs().empty(); }));
        settle();
        return session;
    }

    QByteArray storedBytes() const
    {
        const QString key = SimulatorSpeicher::schluessel(SimulatorSpeicher::atemArt(), id);
        return einstellungen->bytes(key).value_or(QByteArray());
    }

    std::shared_ptr<MemoryPreferencesStore> einstellungen = std::make_shared<MemoryPreferencesStore>();
    std::shared_ptr<SimulatorSpeicher> speicher =
        std::make_shared<SimulatorSpeicher>(einstellungen, std::make_shared<MemoryCredentialStore>());
    QUuid id = QUuid::createUuid();
    int writes = 0;
};

TEST_F(StoredSimulatorTest, ANewSimulatorIsStoredOnceChangedAndFoundAgainAfterARestart)
{
    const AtemAusstattung miniPro = katalogAusstattung(QStringLiteral("ATEM Mini Pro"));
    auto session = simulatedSession(miniPro, std::nullopt);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(speicher->atemStand(id), SimulierterAtem::leererStand(miniPro));
    EXPECT_EQ(session->streamingSettings(), StreamingSettings::startingValue());

    const StreamingSettings youtube{QStringLiteral("YouTube"), QStringLiteral("rtmp://a.example/live2"),
                                    QStringLiteral("abc"), 4500000, 160000};
    runTask(session->saveStreamingSettings(youtube));
    runTask(session->setInputLongName(1, QStringLiteral("Kanzel")));
    EXPECT_EQ(session->errorMessage(), std::nullopt);
    EXPECT_EQ(writes, 3);
    EXPECT_FALSE(storedBytes().contains("abc")) << storedBytes().toStdString();

    // The application starts again: the entry's equipment and state come from its record.
    session.reset();
    const std::optional<SimulierterAtemStand> stored = speicher->atemStand(id);
    ASSERT_TRUE(stored);
    const QByteArray before = storedBytes();
    auto again = simulatedSession(stored->ausstattung, stored);
    // The simulator's own settings are published, not the starting values a transfer
    // would otherwise copy into a real switcher.
    EXPECT_EQ(again->streamingSettings(), youtube);
    EXPECT_EQ(again->inputs().at(1).longName, "Kanzel");
    EXPECT_EQ(again->displayName(), "ATEM Mini Pro");
    EXPECT_EQ(writes, 3) << "putting the record back writes nothing";
    EXPECT_EQ(storedBytes(), before);
}

// Every aux name field works on a simulated switcher: the names are kept and published.
TEST_F(StoredSimulatorTest, ASimulatedSwitcherRenamesItsAuxOutputs)
{
    auto session = simulatedSession(katalogAusstattung(QStringLiteral("ATEM Mini Extreme")), std::nullopt);
    ASSERT_EQ(session->auxOutputs().size(), 2u);
    runTask(session->setAuxLongName(8002, QStringLiteral("Regie-Monitor")));
    runTask(session->setAuxShortName(8002, QStringLiteral("RGM")));
    EXPECT_EQ(session->errorMessage(), std::nullopt);
    EXPECT_EQ(session->auxOutputs().at(1).longName, QStringLiteral("Regie-Monitor"));
    EXPECT_EQ(session->auxOutputs().at(1).shortName, QStringLiteral("RGM"));
    EXPECT_EQ(session->auxOutputs().at(0).longName, QStringLiteral("Aux 1"));
    ASSERT_TRUE(speicher->atemStand(id));
    EXPECT_EQ(speicher->atemStand(id)->ausstattung.auxOutputs.at(1).longName, QStringLiteral("Regie-Monitor"));
}

TEST_F(StoredSimulatorTest, ARemovedSimulatedSwitcherWritesNothingMore)
{
    auto session = simulatedSession(katalogAusstattung(QStringLiteral("ATEM Mini")), std::nullopt);
    ASSERT_EQ(writes, 1);

    // Removed as the application state removes a simulated entry, while a page still
    // holds the client; a change that comes afterwards must not bring the record back.
    const std::shared_ptr<SwitcherClient> held = session->client();
    speicher->loeschen(id);
    session.reset();
    runTask(held->setInputLongName(1, QStringLiteral("Spät")));
    EXPECT_EQ(writes, 1);
    EXPECT_FALSE(speicher->atemStand(id));
}

} // namespace
