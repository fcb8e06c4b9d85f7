#include "Credentials/MemoryCredentialStore.h"
#include "Preferences/MemoryPreferencesStore.h"
#include "Preferences/SettingsPreferencesStore.h"
#include "Simulator/HyperDeckModelle.h"
#include "Simulator/PanelModelle.h"
#include "Simulator/SimulatorDatensatz.h"
#include "Simulator/SimuliertesHyperDeck.h"
#include "Simulator/SimuliertesPanel.h"
#include "Simulator/SimuliertesVideohub.h"
#include "Simulator/SimulatorSpeicher.h"
#include "Simulator/SimulatorTestSupport.h"
#include "Simulator/VideohubModelle.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace velvorn {
namespace {

using test::runTask;

const QUuid eins = QUuid::fromString(QStringLiteral("{0f8e2a4c-1b3d-4e5f-8a9b-0c1d2e3f4a5b}"));
const QUuid zwei = QUuid::fromString(QStringLiteral("{d1c2b3a4-9e8f-4d7c-a6b5-f4e3d2c1b0a9}"));

class SimulatorSpeicherTest : public ::testing::Test {
protected:
    std::shared_ptr<MemoryPreferencesStore> einstellungen = std::make_shared<MemoryPreferencesStore>();
    std::shared_ptr<MemoryCredentialStore> geheimnisse = std::make_shared<MemoryCredentialStore>();
    SimulatorSpeicher speicher{einstellungen, geheimnisse};
};

TEST_F(SimulatorSpeicherTest, KeysHoldTheKindWordAndTheUpperCaseId)
{
    EXPECT_EQ(SimulatorSpeicher::schluessel(SimulatorSpeicher::videohubArt(), eins),
              "Velvorn.simulator.videohub.0F8E2A4C-1B3D-4E5F-8A9B-0C1D2E3F4A5B");
    EXPECT_EQ(SimulatorSpeicher::schluessel(SimulatorSpeicher::atemArt(), eins).section('.', 2, 2), "atem");

    speicher.schreiben(SimuliertesVideohub::leererStand(VideohubModelle::voreinstellung()), eins);
    EXPECT_TRUE(einstellungen->contains("Velvorn.simulator.videohub.0F8E2A4C-1B3D-4E5F-8A9B-0C1D2E3F4A5B"));

    // A record under a lower-case id is not the entry's.
    const QByteArray bytes = *einstellungen->bytes("Velvorn.simulator.videohub.0F8E2A4C-1B3D-4E5F-8A9B-0C1D2E3F4A5B");
    einstellungen->setBytes("Velvorn.simulator.panel.0f8e2a4c-1b3d-4e5f-8a9b-0c1d2e3f4a5b",
                            *SimulatorDatensatz::kodieren(SimuliertesPanel::leererStand(PanelModelle::smartControlPro())));
    EXPECT_FALSE(speicher.panelStand(eins).has_value());
    EXPECT_TRUE(speicher.videohubStand(eins).has_value());
    EXPECT_FALSE(bytes.isEmpty());
}

TEST_F(SimulatorSpeicherTest, EachKindReadsBackWhatWasWrittenUnderItsOwnKey)
{
    SimuliertesVideohub router(VideohubModelle::freieEingabe(3, 2));
    SimuliertesPanel panel(PanelModelle::freieEingabe(2, 1));
    SimuliertesHyperDeck deck(HyperDeckModelle::voreinstellung());
    router.beobachten([&](const VideohubSnapshot& stand) { speicher.schreiben(stand, eins); });
    panel.beobachten([&](const PanelSnapshot& stand) { speicher.schreiben(stand, eins); });
    deck.beobachten([&](const HyperDeckSnapshot& stand) { speicher.schreiben(stand, zwei); });

    // Never changed: nothing stored yet.
    EXPECT_FALSE(speicher.videohubStand(eins).has_value());
    runTask(router.connect(QString(), 0));
    runTask(panel.connect(QString(), 0));
    runTask(deck.connect(QString(), 0));
    EXPECT_FALSE(speicher.videohubStand(eins).has_value()) << "connecting stores nothing";

    runTask(router.setOutputLabel(1, QStringLiteral("Monitor «Regie» / 2")));
    runTask(router.setLock(0, VideohubLockState::ownedByUs));
    runTask(panel.setButtonPort(1, PanelLevel::d, 12));
    deck.usbCPlatteSetzen(true);
    runTask(deck.record(QStringLiteral("Probe")));

    EXPECT_EQ(speicher.videohubStand(eins), router.stand());
    EXPECT_EQ(speicher.panelStand(eins), panel.stand());
    EXPECT_EQ(speicher.hyperDeckStand(zwei), deck.stand());
    EXPECT_FALSE(speicher.hyperDeckStand(eins).has_value());

    // Putting a record back into a new simulator leaves the stored bytes alone.
    const QString key = SimulatorSpeicher::schluessel(SimulatorSpeicher::videohubArt(), eins);
    const QByteArray before = *einstellungen->bytes(key);
    SimuliertesVideohub wieder(VideohubModelle::freieEingabe(3, 2));
    wieder.beobachten([&](const VideohubSnapshot& stand) { speicher.schreiben(stand, eins); });
    wieder.uebernehmen(*speicher.videohubStand(eins));
    EXPECT_EQ(*einstellungen->bytes(key), before);
    EXPECT_EQ(wieder.stand(), router.stand());
}

TEST_F(SimulatorSpeicherTest, AnUnreadableRecordReadsAsNoneAndStaysUntilOverwritten)
{
    const QString key = SimulatorSpeicher::schluessel(SimulatorSpeicher::videohubArt(), eins);
    einstellungen->setBytes(key, "kein JSON");
    EXPECT_FALSE(speicher.videohubStand(eins).has_value());
    EXPECT_EQ(einstellungen->bytes(key), QByteArray("kein JSON"));

    // A text value is not a record either.
    einstellungen->setString(SimulatorSpeicher::schluessel(SimulatorSpeicher::panelArt(), eins), "{}");
    EXPECT_FALSE(speicher.panelStand(eins).has_value());

    const VideohubSnapshot stand = SimuliertesVideohub::leererStand(VideohubModelle::voreinstellung());
    speicher.schreiben(stand, eins);
    EXPECT_EQ(speicher.videohubStand(eins), stand);
}

TEST_F(SimulatorSpeicherTest, RemovingTakesEveryKindOfOneEntryAndItsStreamKey)
{
    const VideohubSnapshot router = SimuliertesVideohub::leererStand(VideohubModelle::voreinstellung());
    const PanelSnapshot panel = SimuliertesPanel::leererStand(PanelModelle::voreinstellung());
    const HyperDeckSnapshot deck = SimuliertesHyperDeck::leererStand(HyperDeckModelle::voreinstellung(), false);
    for (const QUuid& id : {eins, zwei}) {
        speicher.schreiben(router, id);
        speicher.schreiben(panel, id);
        speicher.schreiben(deck, id);
        einstellungen->setBytes(SimulatorSpeicher::schluessel(SimulatorSpeicher::atemArt(), id), "{}");
        speicher.streamKeyAblegen(id, QStringLiteral("geheim"));
    }

    speicher.loeschen(eins);
    for (const QString& art : {SimulatorSpeicher::atemArt(), SimulatorSpeicher::videohubArt(),
                               SimulatorSpeicher::panelArt(), SimulatorSpeicher::hyperDeckArt()}) {
        EXPECT_FALSE(einstellungen->contains(SimulatorSpeicher::schluessel(art, eins))) << art.toStdString();
        EXPECT_TRUE(einstellungen->contains(SimulatorSpeicher::schluessel(art, zwei))) << art.toStdString();
    }
    EXPECT_FALSE(geheimnisse->secret(SimulatorSpeicher::streamKeyKonto(eins)));
    EXPECT_EQ(speicher.streamKeyFuer(zwei, QString()), "geheim");
    EXPECT_EQ(speicher.panelStand(zwei), panel);

    speicher.loeschen(eins); // nothing left to remove
    EXPECT_EQ(speicher.hyperDeckStand(zwei), deck);
}

TEST_F(SimulatorSpeicherTest, TheStreamKeyIsKeptApartFromThePreferences)
{
    speicher.streamKeyAblegen(eins, QStringLiteral("abc"));
    EXPECT_EQ(geheimnisse->secret(SimulatorSpeicher::streamKeyKonto(eins)), QStringLiteral("abc"));
    EXPECT_EQ(speicher.streamKeyFuer(eins, QString()), "abc");
    // An older record that still carries its key is read with it.
    EXPECT_EQ(speicher.streamKeyFuer(eins, QStringLiteral("alt")), "alt");
    EXPECT_EQ(speicher.streamKeyFuer(zwei, QString()), "");

    // A later run whose credential store kept nothing (no keychain answered): empty.
    SimulatorSpeicher naechsterLauf(einstellungen, std::make_shared<MemoryCredentialStore>());
    EXPECT_EQ(naechsterLauf.streamKeyFuer(eins, QString()), "");
    SimulatorSpeicher ohneGeheimnisse(einstellungen, nullptr);
    ohneGeheimnisse.streamKeyAblegen(eins, QStringLiteral("xyz"));
    EXPECT_EQ(ohneGeheimnisse.streamKeyFuer(eins, QString()), "");

    // Clearing the key removes the entry.
    speicher.streamKeyAblegen(eins, QString());
    EXPECT_FALSE(geheimnisse->secret(SimulatorSpeicher::streamKeyKonto(eins)));
}

// The real preferences file: records are byte values under their keys, and a removal
// leaves the other entries of the file alone.
TEST(SimulatorSpeicherFileTest, RecordsLiveInThePreferencesFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Velvorn.ini"));
    auto einstellungen = std::make_shared<SettingsPreferencesStore>(path);
    einstellungen->setString(QStringLiteral("Velvorn.devices"), QStringLiteral("[]"));
    SimulatorSpeicher speicher(einstellungen, std::make_shared<MemoryCredentialStore>());

    HyperDeckSnapshot deck = SimuliertesHyperDeck::leererStand(HyperDeckModelle::voreinstellung(), true);
    deck.slotList.front().remainingSize = 9007199254740993;
    speicher.schreiben(deck, eins);

    SimulatorSpeicher spaeter(std::make_shared<SettingsPreferencesStore>(path), nullptr);
    EXPECT_EQ(spaeter.hyperDeckStand(eins), deck);
    QSettings file(path, QSettings::IniFormat);
    EXPECT_EQ(file.value(SimulatorSpeicher::schluessel(SimulatorSpeicher::hyperDeckArt(), eins)).typeId(),
              QMetaType::QByteArray);

    spaeter.loeschen(eins);
    EXPECT_FALSE(SettingsPreferencesStore(path).contains(SimulatorSpeicher::schluessel(SimulatorSpeicher::hyperDeckArt(), eins)));
    EXPECT_EQ(SettingsPreferencesStore(path).string(QStringLiteral("Velvorn.devices")), QStringLiteral("[]"));
}

} // namespace
} // namespace velvorn
