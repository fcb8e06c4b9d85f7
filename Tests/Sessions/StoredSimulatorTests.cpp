// Sessions over the application's own simulators, wired to the simulator store as the
// application state wires them.
#include "Credentials/MemoryCredentialStore.h"
#include "Preferences/MemoryPreferencesStore.h"
#include "Simulator/HyperDeckModelle.h"
#include "Simulator/SimulatorSpeicher.h"
#include "Simulator/VideohubModelle.h"
#include "SessionKits.h"
#include "Support/AsyncTest.h"
#include "Support/ConnectionStatePrinter.h"

#include <gtest/gtest.h>

using namespace velvorn;
using namespace velvorn::test;

namespace {

// The tests share one id, one store and the preferences beneath it, so a second session under the
// same id finds what the first one left behind.
class StoredSimulatorTest : public testing::Test {
protected:
    // What the application state hands to every session of a kind: the standard
    // simulator, and the store's writer.
    template <typename Wiring>
    Wiring storing()
    {
        // The generic stand parameter lets this one body write both Videohub and HyperDeck states.
        // The captured shared_ptr is a copy of the member, so a session still holding the writer
        // keeps the store alive. Mind the order: the session passes the id first, schreiben takes
        // it last.
        return {.make = {}, .store = [speicher = speicher](const QUuid& id, const auto& stand) {
                    speicher->schreiben(stand, id);
                }};
    }

    // Work that a test's sessions left in the event loop runs here, while the store and the texts
    // still exist.
    void TearDown() override { spinFor(30ms); }

    std::shared_ptr<MemoryPreferencesStore> einstellungen = std::make_shared<MemoryPreferencesStore>();
    // Built from einstellungen, which must therefore stay declared above it.
    std::shared_ptr<SimulatorSpeicher> speicher =
        std::make_shared<SimulatorSpeicher>(einstellungen, std::make_shared<MemoryCredentialStore>());
    // Has preferences of its own, so the language never shows up among the keys checked in
    // einstellungen.
    Localization german{std::make_shared<MemoryPreferencesStore>(), {QStringLiteral("de")}};
    QUuid id = QUuid::createUuid();
};

TEST_F(StoredSimulatorTest, ARoutersLabelChangeReachesTheStoreAndComesBackAfterARestart)
{
    const VideohubModell modell = VideohubModelle::voreinstellung();
    // The key ends in the id in upper case and without braces; any other spelling would make the
    // contains checks below pass or fail for the wrong reason.
    const QString key = QStringLiteral("Velvorn.simulator.videohub.") + id.toString(QUuid::WithoutBraces).toUpper();
    auto session = std::make_unique<VideohubSession>(id, QString(), QString(), QString(), modell, std::nullopt, german,
                                                     storing<VideohubSimulatorWiring>());
    ASSERT_TRUE(waitUntil([&] { return session->state().isConnected(); }));
    EXPECT_FALSE(einstellungen->contains(key)) << "connecting stores nothing";

    // Port 3 counts from zero. The blanks around the name are dropped before it is stored, the one
    // inside stays.
    runTask(session->setOutputLabel(3, QStringLiteral("  Regie / links ")));
    EXPECT_EQ(session->errorMessage(), std::nullopt);
    // Kept for the comparison after the restart.
    const std::optional<QByteArray> bytes = einstellungen->bytes(key);
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(bytes->contains("\"Regie / links\"")) << bytes->toStdString();
    ASSERT_TRUE(waitUntil([&] { return session->snapshot().outputLabels.at(3).label == u"Regie / links"; }));
    EXPECT_EQ(speicher->videohubStand(id), session->snapshot());

    // The application starts again: the stored state comes back and is not written again.
    session.reset();
    // Same id and model as before, but the stored state takes the place of std::nullopt.
    auto again = std::make_unique<VideohubSession>(id, QString(), QString(), QString(), modell,
                                                   speicher->videohubStand(id), german,
                                                   storing<VideohubSimulatorWiring>());
    ASSERT_TRUE(waitUntil([&] { return again->state().isConnected(); }));
    EXPECT_EQ(again->snapshot().outputLabels.at(3).label, "Regie / links");
    EXPECT_EQ(einstellungen->bytes(key), bytes);

    // Removed as the application state removes a simulated entry: nothing brings it back.
    runTask(again->client().disconnect());
    // The session is disconnected before its entry is deleted, and the wait after its end gives a
    // late write the chance to show itself before the key is looked for.
    speicher->loeschen(id);
    again.reset();
    spinFor(30ms);
    EXPECT_FALSE(einstellungen->contains(key));
}

TEST_F(StoredSimulatorTest, ARecorderNumbersItsClipsAndShowsThemInTheSession)
{
    const HyperDeckModell studio4KPro = HyperDeckModelle::voreinstellung();
    ASSERT_EQ(studio4KPro.name, "HyperDeck Studio 4K Pro");
    HyperDeckSession session(id, QString(), QString(), QString(), QString(), studio4KPro, std::nullopt, german,
                             storing<HyperDeckSimulatorWiring>());
    ASSERT_TRUE(waitUntil([&] { return session.state().isConnected(); }));

    // The same occasion twice, with no stop in between: the number goes up from 0001 to 0002 and
    // the transport still records afterwards.
    runTask(session.recordForOccasion(QStringLiteral("Probe")));
    runTask(session.recordForOccasion(QStringLiteral("Probe")));
    EXPECT_EQ(session.errorMessage(), std::nullopt);

    const auto clipNames = [](const HyperDeckSnapshot& snapshot) {
        std::vector<QString> names;
        for (const HyperDeckClip& clip : snapshot.clips)
            names.push_back(clip.name);
        return names;
    };
    const std::vector<QString> expected{QStringLiteral("Probe_0001.mov"), QStringLiteral("Probe_0002.mov")};
    ASSERT_TRUE(waitUntil([&] { return clipNames(session.snapshot()) == expected; }));
    EXPECT_EQ(session.snapshot().transport.status, "record");
    // Read from the store and not from the session, so this shows that the writer was called with
    // both clips.
    const std::optional<HyperDeckSnapshot> stored = speicher->hyperDeckStand(id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(clipNames(*stored), expected);
}

} // namespace
