/*
 * Checks how simulator states are stored and read back for switchers, video routers, panels and
 * recorder decks. A state goes through SimulatorSpeicher, which puts a byte record into the
 * preferences under a key made from the kind and the entry id, and puts a switcher's stream key
 * into the credential store instead. The in-memory stores let the tests look at the raw record and
 * the secret behind the storage class; the last test uses a real ini file. Where a test writes
 * from a simulator's change callback, its operations end up as records without a direct call to
 * schreiben.
 */
#include "AtemSimulatorTestSupport.h"
#include "Credentials/MemoryCredentialStore.h"
#include "Json/JsonValues.h"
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
#include <QJsonDocument>
#include <QSettings>
#include <QTemporaryDir>

#include <limits>

namespace velvorn {
namespace {

using test::runTask;

// Written in lower case on purpose: the keys expected below are in upper case, so the conversion
// is tested too.
const QUuid eins = QUuid::fromString(QStringLiteral("{0f8e2a4c-1b3d-4e5f-8a9b-0c1d2e3f4a5b}"));
const QUuid zwei = QUuid::fromString(QStringLiteral("{d1c2b3a4-9e8f-4d7c-a6b5-f4e3d2c1b0a9}"));

// A new "ATEM Mini Extreme" whose streaming settings carry `streamKey`.
SimulierterAtem::Stand mitStreamKey(const QString& streamKey)
{
    // The catalogue equipment gives the state its inputs, multiviews and SuperSources, which later
    // tests index directly.
    SimulierterAtem::Stand stand =
        SimulierterAtem::leererStand(test::katalogAusstattung(QStringLiteral("ATEM Mini Extreme")));
    // Filled by position, with the stream key third. A member added before it would shift the
    // values.
    stand.streaming = {QStringLiteral("Twitch"), QStringLiteral("rtmp://b.example/app"), streamKey, 3000000, 128000};
    return stand;
}

// Both stores are shared with the storage object, so a test can plant a damaged record or inspect
// what was written without going through SimulatorSpeicher. GoogleTest builds a new fixture for
// each test, so no record carries over.
class SimulatorSpeicherTest : public ::testing::Test {
protected:
    std::shared_ptr<MemoryPreferencesStore> einstellungen = std::make_shared<MemoryPreferencesStore>();
    std::shared_ptr<MemoryCredentialStore> geheimnisse = std::make_shared<MemoryCredentialStore>();
    // Must stay below the two stores: members are initialised in the order of declaration, and
    // this initialiser copies both pointers.
    SimulatorSpeicher speicher{einstellungen, geheimnisse};
};

TEST_F(SimulatorSpeicherTest, KeysHoldTheKindWordAndTheUpperCaseId)
{
    EXPECT_EQ(SimulatorSpeicher::schluessel(SimulatorSpeicher::videohubArt(), eins),
              "Velvorn.simulator.videohub.0F8E2A4C-1B3D-4E5F-8A9B-0C1D2E3F4A5B");
    // Section 2 counted from zero is the kind word: "Velvorn" is 0, "simulator" is 1, "atem" is 2.
    EXPECT_EQ(SimulatorSpeicher::schluessel(SimulatorSpeicher::atemArt(), eins).section('.', 2, 2), "atem");

    speicher.schreiben(SimuliertesVideohub::leererStand(VideohubModelle::voreinstellung()), eins);
    EXPECT_TRUE(einstellungen->contains("Velvorn.simulator.videohub.0F8E2A4C-1B3D-4E5F-8A9B-0C1D2E3F4A5B"));

    // A record under a lower-case id is not the entry's.
    const QByteArray bytes = *einstellungen->bytes("Velvorn.simulator.videohub.0F8E2A4C-1B3D-4E5F-8A9B-0C1D2E3F4A5B");
    // The planted bytes are a properly encoded panel state, so the empty result below can only
    // come from the case of the key and not from a decoding failure.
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
    // Router and panel deliberately share the id eins. Their records stay apart because the kind
    // word is part of the key; the deck uses the other id.
    router.beobachten([&](const VideohubSnapshot& stand) { speicher.schreiben(stand, eins); });
    panel.beobachten([&](const PanelSnapshot& stand) { speicher.schreiben(stand, eins); });
    deck.beobachten([&](const HyperDeckSnapshot& stand) { speicher.schreiben(stand, zwei); });

    // Never changed: nothing stored yet.
    EXPECT_FALSE(speicher.videohubStand(eins).has_value());
    // The callbacks are already attached, so a report sent while connecting would leave a record
    // and fail the next check.
    runTask(router.connect(QString(), 0));
    runTask(panel.connect(QString(), 0));
    runTask(deck.connect(QString(), 0));
    EXPECT_FALSE(speicher.videohubStand(eins).has_value()) << "connecting stores nothing";

    // The quotation marks and the slash check that a label survives encoding with characters
    // outside ASCII and with one that JSON may escape.
    runTask(router.setOutputLabel(1, QStringLiteral("Monitor «Regie» / 2")));
    runTask(router.setLock(0, VideohubLockState::ownedByUs));
    runTask(panel.setButtonPort(1, PanelLevel::d, 12));
    deck.usbCPlatteSetzen(true);
    runTask(deck.record(QStringLiteral("Probe")));

    // The left side is an optional. An empty one is unequal to any state, so each comparison also
    // proves that a record exists.
    EXPECT_EQ(speicher.videohubStand(eins), router.stand());
    EXPECT_EQ(speicher.panelStand(eins), panel.stand());
    EXPECT_EQ(speicher.hyperDeckStand(zwei), deck.stand());
    // The id eins has a router and a panel record by now, yet asking for a deck must still give
    // nothing.
    EXPECT_FALSE(speicher.hyperDeckStand(eins).has_value());

    // Putting a record back into a new simulator leaves the stored bytes alone.
    const QString key = SimulatorSpeicher::schluessel(SimulatorSpeicher::videohubArt(), eins);
    const QByteArray before = *einstellungen->bytes(key);
    SimuliertesVideohub wieder(VideohubModelle::freieEingabe(3, 2));
    // Attached before uebernehmen, so that a report sent during the takeover would reach the store
    // and a changed record would show in the byte comparison.
    wieder.beobachten([&](const VideohubSnapshot& stand) { speicher.schreiben(stand, eins); });
    wieder.uebernehmen(*speicher.videohubStand(eins));
    EXPECT_EQ(*einstellungen->bytes(key), before);
    EXPECT_EQ(wieder.stand(), router.stand());
}

TEST_F(SimulatorSpeicherTest, AnUnreadableRecordReadsAsNoneAndStaysUntilOverwritten)
{
    const QString key = SimulatorSpeicher::schluessel(SimulatorSpeicher::videohubArt(), eins);
    // Bytes that do not parse must give an empty result, and reading must not delete or repair
    // them. The next successful write replaces them.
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
    const SimulierterAtem::Stand atem = mitStreamKey(QStringLiteral("geheim"));
    const VideohubSnapshot router = SimuliertesVideohub::leererStand(VideohubModelle::voreinstellung());
    const PanelSnapshot panel = SimuliertesPanel::leererStand(PanelModelle::voreinstellung());
    const HyperDeckSnapshot deck = SimuliertesHyperDeck::leererStand(HyperDeckModelle::voreinstellung(), false);
    // Both entries get all four kinds, which makes eight records and two stream keys. The second
    // entry shows whether a removal reaches too far.
    for (const QUuid& id : {eins, zwei}) {
        speicher.schreiben(atem, id);
        speicher.schreiben(router, id);
        speicher.schreiben(panel, id);
        speicher.schreiben(deck, id);
    }

    // Only the id is passed, so the removal itself has to go through the kinds. A kind missing
    // there would leave a record behind and fail in the loop below.
    speicher.loeschen(eins);
    for (const QString& art : {SimulatorSpeicher::atemArt(), SimulatorSpeicher::videohubArt(),
                               SimulatorSpeicher::panelArt(), SimulatorSpeicher::hyperDeckArt()}) {
        EXPECT_FALSE(einstellungen->contains(SimulatorSpeicher::schluessel(art, eins))) << art.toStdString();
        EXPECT_TRUE(einstellungen->contains(SimulatorSpeicher::schluessel(art, zwei))) << art.toStdString();
    }
    // The secret lives outside the preferences and needs its own removal; otherwise the key would
    // outlive its entry.
    EXPECT_FALSE(geheimnisse->secret(SimulatorSpeicher::streamKeyKonto(eins)));
    EXPECT_FALSE(speicher.atemStand(eins));
    // Equality includes the stream key "geheim", so this also proves that the second entry's
    // secret is still there.
    EXPECT_EQ(speicher.atemStand(zwei), atem);
    EXPECT_EQ(speicher.panelStand(zwei), panel);

    // A repeated removal finds neither records nor a secret. It must pass without error and leave
    // the other entry alone.
    speicher.loeschen(eins); // nothing left to remove
    EXPECT_EQ(speicher.hyperDeckStand(zwei), deck);
}

TEST_F(SimulatorSpeicherTest, TheStreamKeyNeverEntersThePreferences)
{
    const SimulierterAtem::Stand stand = mitStreamKey(QStringLiteral("abc"));
    speicher.schreiben(stand, eins);

    const QByteArray bytes = *einstellungen->bytes(SimulatorSpeicher::schluessel(SimulatorSpeicher::atemArt(), eins));
    // Searches the whole record and not just the streaming part, so a copy of the key in another
    // field would be found too.
    EXPECT_FALSE(bytes.contains("abc")) << bytes.toStdString();
    // The field stays in the record as an empty string. A missing field would read as an undefined
    // value, which is not equal to it.
    EXPECT_EQ(parseJsonObject(bytes)["streaming"].toObject()["streamKey"], QJsonValue(QString()));
    EXPECT_EQ(geheimnisse->secret(SimulatorSpeicher::streamKeyKonto(eins)), QStringLiteral("abc"));
    EXPECT_EQ(speicher.atemStand(eins), stand) << "the key comes back from the credential store";
    EXPECT_EQ(stand.streaming.streamKey, "abc") << "the state handed in keeps its key";

    // Without the key, everything else comes back: a run without a credential store, and
    // a later run whose store kept nothing (no keychain answered).
    SimulierterAtem::Stand ohneSchluessel = stand;
    ohneSchluessel.streaming.streamKey.clear();
    // A null credential store is allowed. The state is still returned, with an empty stream key,
    // instead of being treated as unreadable.
    EXPECT_EQ(SimulatorSpeicher(einstellungen, nullptr).atemStand(eins), ohneSchluessel);
    EXPECT_EQ(SimulatorSpeicher(einstellungen, std::make_shared<MemoryCredentialStore>()).atemStand(eins),
              ohneSchluessel);
    SimulatorSpeicher ohneGeheimnisse(einstellungen, nullptr);
    // With nowhere to keep the secret, the write drops it. It must not fall back to putting the
    // key into the record.
    ohneGeheimnisse.schreiben(mitStreamKey(QStringLiteral("xyz")), zwei);
    const QString zweiterSchluessel = SimulatorSpeicher::schluessel(SimulatorSpeicher::atemArt(), zwei);
    EXPECT_FALSE(einstellungen->bytes(zweiterSchluessel)->contains("xyz"));
    EXPECT_EQ(ohneGeheimnisse.atemStand(zwei)->streaming.streamKey, "");

    // A record that still carries its key (written before keys were kept apart) is read with it.
    QJsonObject aelter = stand.toJson();
    // toObject returns a copy, so the changed object has to be put back into the outer one two
    // lines further down.
    QJsonObject streaming = aelter["streaming"].toObject();
    streaming["streamKey"] = QStringLiteral("alt");
    aelter["streaming"] = streaming;
    einstellungen->setBytes(zweiterSchluessel, QJsonDocument(aelter).toJson(QJsonDocument::Compact));
    // The second entry was written without a credential store, so geheimnisse holds nothing for it
    // and "alt" can only come from the record.
    EXPECT_EQ(speicher.atemStand(zwei)->streaming.streamKey, "alt");

    // Clearing the key removes the credential entry.
    speicher.schreiben(ohneSchluessel, eins);
    EXPECT_FALSE(geheimnisse->secret(SimulatorSpeicher::streamKeyKonto(eins)));
    EXPECT_EQ(speicher.atemStand(eins), ohneSchluessel);
}

// One NaN would make every later write fail; the write is refused and both the record
// and the key stay as they were.
TEST_F(SimulatorSpeicherTest, AStateThatCannotBeWrittenLeavesTheRecordBefore)
{
    // A good record with its secret is the state that both refused writes below have to preserve.
    speicher.schreiben(mitStreamKey(QStringLiteral("abc")), eins);
    const QString key = SimulatorSpeicher::schluessel(SimulatorSpeicher::atemArt(), eins);
    const QByteArray before = *einstellungen->bytes(key);

    // The broken states carry a different key, "neu". If the secret were stored before the
    // encoding had succeeded, the credential store would end up with "neu" beside the old record.
    SimulierterAtem::Stand kaputt = mitStreamKey(QStringLiteral("neu"));
    // JSON has no form for NaN or infinity. One is placed directly in a multiview, the other
    // deeper inside a SuperSource box, so both depths are covered.
    kaputt.multiviews.at(0).audioMeterOpacity = std::numeric_limits<double>::quiet_NaN();
    speicher.schreiben(kaputt, eins);
    // Rebuilt from scratch to get rid of the NaN; otherwise the second refusal would say nothing
    // about infinity.
    kaputt = mitStreamKey(QStringLiteral("neu"));
    kaputt.superSources.at(0).boxes.at(1).x = std::numeric_limits<double>::infinity();
    speicher.schreiben(kaputt, eins);

    EXPECT_EQ(*einstellungen->bytes(key), before);
    EXPECT_EQ(geheimnisse->secret(SimulatorSpeicher::streamKeyKonto(eins)), QStringLiteral("abc"));
    EXPECT_EQ(speicher.atemStand(eins), mitStreamKey(QStringLiteral("abc")));
}

// A simulated switcher changed through its operations, stored by its change callback, and
// read back into a new simulator: everything comes back equal.
TEST_F(SimulatorSpeicherTest, ASwitcherStateRoundTripsThroughTheStore)
{
    SimulierterAtem atem(test::katalogAusstattung(QStringLiteral("ATEM Mini Extreme")));
    // Each reported change overwrites the record, so after the last operation it holds the
    // complete state. The fixture's storage outlives the local simulator that calls it.
    atem.beobachten([this](const SimulierterAtem::Stand& stand) { speicher.schreiben(stand, eins); });
    runTask(atem.connect(QString()));
    EXPECT_FALSE(speicher.atemStand(eins)) << "connecting stores nothing";

    runTask(atem.setInputLongName(1, QStringLiteral("Kanzel «links» / Süd")));
    runTask(atem.setAuxSource(8001, 3));
    // 0.3 has no exact binary form, so the equality check below also needs the number to be
    // written with enough digits.
    runTask(atem.setMultiviewAudioMeterOpacity(0, 0.3));
    runTask(atem.setMultiviewWindowSafeAreaType(0, 2, MultiviewSafeAreaType::aspect9x16));
    runTask(atem.setMultiviewBorderColor(0, {0.25, 0.5, 0.75, 1.0}));
    // The third member is given in one box and left empty in the other, so both forms of the
    // optional have to come back.
    const std::vector<SuperSourceBox> boxen{
        {0, true, QStringLiteral("Camera 2"), 0.3, -4.5, 2.25, true, 0.1, 0, 0, 0.2},
        {1, false, std::nullopt, 0.5, 8, -4.5, false, 0, 0, 0, 0},
    };
    runTask(atem.applySuperSourceLayout(0, boxen, false, {}, 2));
    runTask(atem.setStreamingSettings({QStringLiteral("YouTube"), QStringLiteral("rtmp://a.example/live2"),
                                       QStringLiteral("abc"), 4500000, 160000}));
    runTask(atem.setRecordingSettings({QStringLiteral("Gottesdienst"), 
                                       {QStringLiteral("SSD 1"), QStringLiteral("USB")}}));

    const std::optional<SimulierterAtem::Stand> gelesen = speicher.atemStand(eins);
    // ASSERT rather than EXPECT, because the following lines dereference the optional.
    ASSERT_TRUE(gelesen);
    EXPECT_EQ(*gelesen, atem.stand());

    // The equipment comes from the record itself, so what was read is enough to rebuild the
    // simulator. uebernehmen works here without connecting first.
    SimulierterAtem wieder(gelesen->ausstattung);
    wieder.uebernehmen(*gelesen);
    EXPECT_EQ(wieder.stand(), atem.stand());
}

// The real preferences file: records are byte values under their keys, and a removal
// leaves the other entries of the file alone.
TEST(SimulatorSpeicherFileTest, RecordsLiveInThePreferencesFile)
{
    // Declared first and therefore destroyed last: the directory with the ini file is deleted
    // after the stores and the QSettings object are gone.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Velvorn.ini"));
    auto einstellungen = std::make_shared<SettingsPreferencesStore>(path);
    // A value that belongs to no simulator. It must still be there after the removal at the end.
    einstellungen->setString(QStringLiteral("Velvorn.devices"), QStringLiteral("[]"));
    SimulatorSpeicher speicher(einstellungen, std::make_shared<MemoryCredentialStore>());

    HyperDeckSnapshot deck = SimuliertesHyperDeck::leererStand(HyperDeckModelle::voreinstellung(), true);
    // This is 2^53 + 1, the smallest positive integer a double cannot hold. A detour through
    // double would give 9007199254740992 and fail the comparison.
    deck.slotList.front().remainingSize = 9007199254740993;
    speicher.schreiben(deck, eins);
    // The waiting writes have to be in the file before a second store opens the same path.
    ASSERT_TRUE(einstellungen->writeWaiting());

    const auto spaeterEinstellungen = std::make_shared<SettingsPreferencesStore>(path);
    // Null credentials are enough for a deck record, and also for the removal further down.
    SimulatorSpeicher spaeter(spaeterEinstellungen, nullptr);
    EXPECT_EQ(spaeter.hyperDeckStand(eins), deck);
    QSettings file(path, QSettings::IniFormat);
    // Read through QSettings directly to check the stored type. A record saved as text would come
    // back as a QString.
    EXPECT_EQ(file.value(SimulatorSpeicher::schluessel(SimulatorSpeicher::hyperDeckArt(), eins)).typeId(),
              QMetaType::QByteArray);

    spaeter.loeschen(eins);
    ASSERT_TRUE(spaeterEinstellungen->writeWaiting());
    // A new store is opened for each check, so the answer does not depend on what the store that
    // did the removal still holds in memory.
    EXPECT_FALSE(SettingsPreferencesStore(path).contains(SimulatorSpeicher::schluessel(SimulatorSpeicher::hyperDeckArt(), eins)));
    EXPECT_EQ(SettingsPreferencesStore(path).string(QStringLiteral("Velvorn.devices")), QStringLiteral("[]"));
}

} // namespace
} // namespace velvorn
