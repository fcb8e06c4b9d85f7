// The restore over hand-made stored lists, and the bytes it writes back.
#include "AppStateFixture.h"

#include "Simulator/AtemModelle.h"
#include "Simulator/HyperDeckModelle.h"
#include "Simulator/VideohubModelle.h"

#include <QJsonArray>

using namespace velvorn;
using namespace velvorn::test;

namespace {

// The ids are in upper case without braces, just as the list is saved, so they can be compared
// with stored text directly.
const QString idA = QStringLiteral("0F8E2A4C-1B3D-4E5F-8A9B-0C1D2E3F4A5B");
const QString idB = QStringLiteral("D1C2B3A4-9E8F-4D7C-A6B5-F4E3D2C1B0A9");
const QString idC = QStringLiteral("5A6B7C8D-1234-4ABC-9DEF-AABBCCDDEEFF");
const QString idD = QStringLiteral("11111111-2222-4333-8444-555555555555");
const QString idE = QStringLiteral("66666666-7777-4888-9999-AAAAAAAAAAAA");
const QString idF = QStringLiteral("BBBBBBBB-CCCC-4DDD-8EEE-FFFFFFFFFFFF");

QUuid uuid(const QString& text)
{
    return QUuid::fromString(text);
}

QByteArray json(const QString& text)
{
    return text.toUtf8();
}

// Keeps the order of the list. A value that is no array gives an empty result, so a missing list
// and an empty one look alike here; tests that care compare the value itself.
QStringList ids(const QJsonValue& list)
{
    QStringList all;
    for (const QJsonValue& entry : list.toArray())
        all << entry.toObject().value(QStringLiteral("id")).toString();
    return all;
}

// The catalogue's router with those counts; a test that needs one fails without it.
QString tableModel(std::int64_t inputs, std::int64_t outputs)
{
    for (const VideohubModell& modell : VideohubModelle::alle()) {
        if (modell.inputCount == inputs && modell.outputCount == outputs)
            return modell.name;
    }
    // Records the failure without leaving the function, since the fatal assertions of GoogleTest
    // only work in functions that return void. The caller goes on with an empty name.
    ADD_FAILURE() << "no catalogue router " << inputs << "x" << outputs;
    return QString();
}

using RestoreTest = AppStateTest;

// The switchers include one with an address, idC, so the two blank ones are dropped, also the one
// that has a name. The routers are all blank, so all three stay.
TEST_F(RestoreTest, BlankRealEntriesGoOnlyWhereTheirKindHasOneThatCountsAndTheListIsSavedOnceInFull)
{
    storeList(json(QStringLiteral(R"({"atems":[
        {"id":"%1","host":"","name":""},
        {"id":"%2","host":"   ","name":"Leer"},
        {"id":"%3","host":"10.0.0.1","name":"Regie","discoveredName":"ATEM"}],
      "videohubs":[
        {"id":"%4","host":"","name":"a"},{"id":"%5","host":" \n","name":"b"},{"id":"%6","host":"","name":"c"}]})")
                        .arg(idA, idB, idC, idD, idE, idF)));
    // Taken after the list was planted, because planting goes through the same counting store.
    const int writesBefore = prefs->writes(devicesKey);

    AppState& app = start();

    ASSERT_EQ(app.atems().size(), 1u);
    EXPECT_EQ(app.atems().front()->id(), uuid(idC));
    // The stored list names no selection; the first entry that is left gets it.
    EXPECT_EQ(app.selectedATEMID(), uuid(idC));
    ASSERT_EQ(app.videohubs().size(), 3u) << "a list of blank entries only is kept as it is";
    EXPECT_EQ(app.selectedVideohubID(), uuid(idD));
    EXPECT_EQ(app.activeVideohub(), app.videohubs().front());
    EXPECT_EQ(app.selectedPanelID(), std::nullopt);
    EXPECT_EQ(app.activePanel(), nullptr);
    EXPECT_EQ(app.hyperDeckOccasion(), "");

    // Two entries were dropped and several keys were missing, yet this must lead to one write, not
    // to one for each correction.
    EXPECT_EQ(prefs->writes(devicesKey), writesBefore + 1) << "exactly one save at the end of the restore";
    EXPECT_FALSE(prefs->contains(backupKey)) << "a readable list is not set aside";
    const QJsonObject saved = stored();
    EXPECT_EQ(ids(saved.value("atems")), QStringList{idC});
    EXPECT_EQ(ids(saved.value("videohubs")), (QStringList{idD, idE, idF}));
    // The planted list had no panels, recorders or occasion. The save writes them all the same, as
    // empty values.
    EXPECT_EQ(saved.value("panels"), QJsonArray());
    EXPECT_EQ(saved.value("hyperDecks"), QJsonArray());
    EXPECT_EQ(saved.value("hyperDeckOccasion"), QString());
    // In the raw string the backslash and n reach the JSON parser as an escape, which makes them a
    // line break. The router's host is thus a blank and a line break, and it comes back untrimmed.
    EXPECT_EQ(saved.value("videohubs").toArray().at(1).toObject().value("host"), " \n") << "texts are kept as typed";
    // The comparison covers the whole object, so a real switcher must not gain any further key,
    // such as a simulator mark.
    EXPECT_EQ(saved.value("atems").toArray().at(0).toObject(),
              QJsonObject({{"id", idC}, {"host", "10.0.0.1"}, {"name", "Regie"}, {"discoveredName", "ATEM"}}));
}

// The planted list lacks keys that a save adds, so the first start may write. Its result is what
// the second start reads, and that start must find nothing to change.
TEST_F(RestoreTest, AListStoredJustAsItWouldBeWrittenIsNotWrittenAgain)
{
    // The bytes the restore writes for this list: the next start finds them as they are.
    storeList(json(QStringLiteral(R"({"atems":[{"id":"%1","host":"10.0.0.1","name":"Regie"}],"videohubs":[]})")
                       .arg(idA)));
    start();
    const QByteArray written = storedBytes();
    // The first state has to be gone before the count is taken, so that the writes counted below
    // belong to the second start alone.
    state.reset();

    const int writesBefore = prefs->writes(devicesKey);
    AppState& again = start();
    ASSERT_EQ(again.atems().size(), 1u);
    EXPECT_EQ(prefs->writes(devicesKey), writesBefore) << "an unchanged list is not rewritten at start";
    EXPECT_EQ(storedBytes(), written);

    // A change afterwards is saved as always.
    again.setHyperDeckOccasion(QStringLiteral("Probe"));
    // Shows that the skipped write belongs to the start only: the first change made by hand is
    // saved with one write.
    EXPECT_EQ(prefs->writes(devicesKey), writesBefore + 1);
}

// One incomplete entry is enough to reject the list as a whole, although its id and address are
// readable. The original bytes move to the backup key, and a readable empty list takes their
// place.
TEST_F(RestoreTest, AnUnreadableListIsSetAsideUnchangedAndNeverReplacedByAnEmptyOne)
{
    // An entry without "name": the whole document is unreadable.
    const QByteArray broken = json(QStringLiteral(R"({"atems":[{"id":"%1","host":"10.0.0.1"}],"videohubs":[]})")
                                       .arg(idA));
    storeList(broken);

    start();
    EXPECT_TRUE(state->atems().empty());
    EXPECT_TRUE(state->videohubs().empty());
    // Compared byte for byte: the backup is the value as found, not a version that was parsed and
    // written again.
    EXPECT_EQ(prefs->bytes(backupKey), broken);
    EXPECT_EQ(stored().value("atems"), QJsonArray());
    // The window names it once.
    EXPECT_TRUE(state->hinweise().listeUnlesbar());
    EXPECT_EQ(state->hinweise().texte(german),
              QStringList{QStringLiteral("Die gespeicherte Geräteliste war unlesbar: Die Liste beginnt leer, die alte "
                                         "Liste ist beiseitegelegt.")});

    // The next start reads the empty list that was written; the backup stays, and there is
    // nothing more to say.
    state.reset();
    start();
    EXPECT_EQ(prefs->bytes(backupKey), broken);
    EXPECT_TRUE(state->hinweise().texte(german).isEmpty());

    // Another broken value later replaces the backup with itself, not with nothing.
    state.reset();
    // This time the value is not even JSON. The single backup key now takes the newer broken value
    // in place of the older one.
    storeList(QByteArray("{not json"));
    start();
    EXPECT_EQ(prefs->bytes(backupKey), QByteArray("{not json"));
}

// The switcher with idA keeps its id, and the router with the same id goes, though it sits in
// another list and describes a simulator. Within a list the first entry wins: B stays and B2 goes,
// C stays and C2 goes.
TEST_F(RestoreTest, ALaterEntryWithAnIdAlreadyUsedInAnyListIsDropped)
{
    // The placeholder %1 occurs twice and both places are filled, so the switcher and the first
    // router get the same lower-case id.
    storeList(json(QStringLiteral(R"({"atems":[{"id":"%1","host":"10.0.0.1","name":"A"}],
      "videohubs":[{"id":"%1","host":"10.0.0.2","name":"Doppelt","simInputs":12,"simOutputs":12},
                   {"id":"%2","host":"10.0.0.3","name":"B"},{"id":"%2","host":"10.0.0.4","name":"B2"}],
      "hyperDecks":[{"id":"%3","host":"","name":"C","simModell":"HyperDeck Studio 4K Pro"},
                    {"id":"%3","host":"","name":"C2"}]})")
                       .arg(idA.toLower(), idB, idC)));

    AppState& app = start();
    ASSERT_EQ(app.atems().size(), 1u);
    ASSERT_EQ(app.videohubs().size(), 1u);
    EXPECT_EQ(app.videohubs().front()->host(), "10.0.0.3");
    ASSERT_EQ(app.hyperDecks().size(), 1u);
    EXPECT_EQ(app.hyperDecks().front()->customName(), "C");
    const QJsonObject saved = stored();
    EXPECT_EQ(ids(saved.value("atems")), QStringList{idA}) << "a lower-case id is written in upper case";
    EXPECT_EQ(ids(saved.value("videohubs")), QStringList{idB});
    EXPECT_EQ(ids(saved.value("hyperDecks")), QStringList{idC});
}

// Known counts give the catalogue's router. For 500x0 the inputs are cut to 288 and the outputs
// raised to 1. An unknown recorder name gives the default model. An entry with only one of its two
// counts is no simulator and has no model.
TEST_F(RestoreTest, SimulatedRoutersPanelsAndRecordersComeBackWithTheirModels)
{
    // The entry is a piece of JSON without braces that is put into the list named by the kind. An
    // empty expected model stands for a real device.
    struct Case {
        const char* entry;
        const char* kind;
        QString expectedModel;
    };
    const std::vector<Case> cases{
        {R"("simInputs":20,"simOutputs":20)", "videohubs", tableModel(20, 20)},
        {R"("simInputs":500,"simOutputs":0)", "videohubs", QStringLiteral("Videohub 288x1")},
        {R"("simInputs":20)", "videohubs", QString()},
        {R"("simModell":"Nope")", "hyperDecks", HyperDeckModelle::voreinstellung().name},
        {R"("simModell":"HyperDeck Studio 4K Pro","shortLabel":"A")", "hyperDecks",
         QStringLiteral("HyperDeck Studio 4K Pro")},
        {R"("simInputs":16,"simOutputs":1)", "panels", QStringLiteral("Smart Control 16×1")},
        {R"("simOutputs":1)", "panels", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Every case gets an empty store. The simulator store has to be built anew after it, as it
        // would otherwise still write to the store of the case before.
        prefs = std::make_shared<CountingStore>();
        speicher = std::make_shared<SimulatorSpeicher>(prefs, std::make_shared<MemoryCredentialStore>());
        storeList(json(QStringLiteral(R"({"atems":[],"videohubs":[],"%1":[{"id":"%2","host":"","name":"",%3}]})")
                           .arg(QString::fromLatin1(c.kind), idA, QString::fromUtf8(c.entry))));
        AppState& app = start();
        std::optional<QString> model;
        // Tells an entry without a model from an entry that was dropped; without it, both would
        // look like the empty model that two cases expect.
        bool listed = false;
        // Each case fills just one of the three lists, so the first list that is not empty holds
        // the entry.
        if (!app.videohubs().empty()) {
            listed = true;
            if (const auto& m = app.videohubs().front()->simuliertesModell())
                model = m->name;
        } else if (!app.panels().empty()) {
            listed = true;
            if (const auto& m = app.panels().front()->simuliertesModell())
                model = m->name;
        } else if (!app.hyperDecks().empty()) {
            listed = true;
            if (const auto& m = app.hyperDecks().front()->simuliertesModell())
                model = m->name;
        }
        EXPECT_TRUE(listed);
        EXPECT_EQ(model.value_or(QString()), c.expectedModel);
        // Ends this state before the next round replaces the stores beneath it.
        state.reset();
    }
}

// The list marks the first switcher as a simulator, but its record is broken. The mark alone must
// be enough to bring it back, with the default equipment.
TEST_F(RestoreTest, ASimulatedSwitcherWithoutAReadableRecordComesBackAsTheDefaultSimulator)
{
    storeList(json(QStringLiteral(R"({"atems":[{"id":"%1","host":"","name":"Probe","istSimulator":true},
                                              {"id":"%2","host":"10.0.0.9","name":"Echt","istSimulator":false}],
                                     "videohubs":[]})")
                       .arg(idA, idB)));
    prefs->setBytes(SimulatorSpeicher::schluessel(SimulatorSpeicher::atemArt(), uuid(idA)), "{kaputt");

    AppState& app = start();
    // The simulator has no address, and the second switcher has one. Taken for a real device, the
    // first would count as blank and be dropped.
    ASSERT_EQ(app.atems().size(), 2u) << "the simulator is not taken for a blank real switcher";
    ATEMSession& simulated = *app.atems().front();
    ASSERT_TRUE(simulated.istSimulator());
    EXPECT_EQ(simulated.simulierteAusstattung(), AtemModelle::ausstattung(AtemModelle::voreinstellung()));
    EXPECT_FALSE(app.atems().back()->istSimulator());
    ASSERT_TRUE(waitUntil([&] { return simulated.state().isConnected(); }));
    // Its state is in the store again, so the next start finds the same simulator.
    ASSERT_TRUE(waitUntil([&] { return speicher->atemStand(uuid(idA)).has_value(); }));
    const QJsonArray atems = stored().value("atems").toArray();
    EXPECT_EQ(atems.at(0).toObject().value("istSimulator"), true);
    // The second switcher was planted with the mark set to false; the save leaves the key out
    // altogether.
    EXPECT_FALSE(atems.at(1).toObject().contains("istSimulator")) << "never written as false";

    state.reset();
    AppState& again = start();
    // The second start works on what the first one wrote, so the list and the new record are shown
    // to fit together.
    ASSERT_EQ(again.atems().size(), 2u);
    EXPECT_TRUE(again.atems().front()->istSimulator());
}

TEST_F(RestoreTest, ASimulatorsStoredStateComesBackAndOrphanedRecordsAreLeftAlone)
{
    // A recorder simulator with a clip in its record, and a record whose entry is gone.
    storeList(json(QStringLiteral(R"({"atems":[],"videohubs":[],"hyperDecks":[
        {"id":"%1","host":"","name":"Deck","simModell":"HyperDeck Studio 4K Pro","shortLabel":"A"}],
        "hyperDeckOccasion":"Probe"})")
                       .arg(idA)));
    HyperDeckSnapshot recorded;
    // The device part is optional and has to be filled before its model can be set through the
    // arrow.
    recorded.device = HyperDeckDevice{};
    recorded.device->model = QStringLiteral("HyperDeck Studio 4K Pro");
    recorded.clips.push_back(HyperDeckClip{1, QStringLiteral("Probe_A_0001.mov"), {}, {}});
    // Both records are written before the start, since the simulator looks for its state when it
    // is built. The one under idB has no entry in the list.
    speicher->schreiben(recorded, uuid(idA));
    speicher->schreiben(recorded, uuid(idB));

    AppState& app = start();
    ASSERT_EQ(app.hyperDecks().size(), 1u);
    HyperDeckSession& deck = *app.hyperDecks().front();
    EXPECT_EQ(app.hyperDeckOccasion(), "Probe");
    EXPECT_EQ(deck.shortLabel(), "A");
    ASSERT_TRUE(waitUntil([&] { return deck.state().isConnected(); }));
    // Stops the test if there is no clip, because the next line takes the first one.
    ASSERT_FALSE(deck.snapshot().clips.empty());
    EXPECT_EQ(deck.snapshot().clips.front().name, "Probe_A_0001.mov");
    // The restore does not clear away records without an entry: the one under idB can still be
    // read after the start.
    EXPECT_TRUE(speicher->hyperDeckStand(uuid(idB)).has_value());
    EXPECT_EQ(stored().value("hyperDecks").toArray().at(0).toObject().value("simModell"), "HyperDeck Studio 4K Pro");
}

TEST_F(RestoreTest, EveryAssignmentOfTheOccasionSaves)
{
    AppState& app = start();
    const int writes = prefs->writes(devicesKey);
    app.setHyperDeckOccasion(QStringLiteral("Gottesdienst"));
    // The text is the same as on the line before and must still be saved, hence two writes more
    // and not one.
    app.setHyperDeckOccasion(QStringLiteral("Gottesdienst"));
    EXPECT_EQ(prefs->writes(devicesKey), writes + 2);
    EXPECT_EQ(stored().value("hyperDeckOccasion"), "Gottesdienst");
}

} // namespace

// A simulator whose stored state cannot be read starts from its model's defaults; the
// unreadable value is kept aside unchanged before the fresh state replaces it, and the
// application state names the simulator once.
TEST_F(RestoreTest, AnUnreadableSimulatorStateIsKeptAsideAndItsSimulatorNamed)
{
    // The fragment of JSON and the record kind must belong together: the first makes the entry a
    // simulator of its list, the second gives the key under which its broken record is planted.
    struct Case {
        const char* kind;
        QString art;
        const char* entry;
        // Whether the simulator writes its fresh state as soon as it starts.
        bool writesAtOnce;
    };
    const Case cases[] = {
        {"atems", SimulatorSpeicher::atemArt(), R"("istSimulator":true)", true},
        {"videohubs", SimulatorSpeicher::videohubArt(), R"("simInputs":20,"simOutputs":20)", false},
        {"panels", SimulatorSpeicher::panelArt(), R"("simInputs":16,"simOutputs":1)", false},
        {"hyperDecks", SimulatorSpeicher::hyperDeckArt(), R"("simModell":"HyperDeck Studio 4K Pro")", false},
    };
    // Three ways to be unreadable: JSON that breaks off, bytes that are no JSON, and a text where
    // bytes belong. The values are variants so that the last can keep its type.
    const struct {
        const char* what;
        QVariant value;
    } unreadable[] = {
        {"cut short", QByteArray(R"({"ausstattung":{"safeAreaType":)")},
        {"not JSON", QByteArray("{kaputt")},
        {"a text", QStringLiteral("Regie, Haus")},
    };
    // Four kinds with three values each make twelve rounds, each with new stores and the same id.
    for (const Case& c : cases) {
        for (const auto& u : unreadable) {
            SCOPED_TRACE(std::string(c.kind) + ", " + u.what);
            prefs = std::make_shared<CountingStore>();
            speicher = std::make_shared<SimulatorSpeicher>(prefs, std::make_shared<MemoryCredentialStore>());
            storeList(json(QStringLiteral(R"({"atems":[],"videohubs":[],"%1":[{"id":"%2","host":"","name":"Regie",%3}]})")
                               .arg(QString::fromLatin1(c.kind), idA, QString::fromUtf8(c.entry))));
            const QString key = SimulatorSpeicher::schluessel(c.art, uuid(idA));
            // Stores the variant as it is; the byte setter used for the list could not plant a
            // text.
            prefs->setAnyValue(key, u.value);

            AppState& app = start();
            // The copy lies under the record's own key with a suffix, so each simulator has its
            // own. It is there as soon as the start returns, before a fresh state can replace the
            // original.
            EXPECT_EQ(prefs->anyValue(key + QStringLiteral(".unlesbar")), u.value);
            // The simulator is listed by the name from its entry, not by its id.
            EXPECT_EQ(app.hinweise().nichtWiederhergestellt(), QStringList{QStringLiteral("Regie")});
            // A switcher writes its fresh state at once: the copy is still as it was, and the
            // next start has nothing to say.
            if (c.writesAtOnce) {
                // The write follows the start with a delay, so the test waits until the broken
                // value has gone from the original key.
                ASSERT_TRUE(waitUntil([&] { return prefs->anyValue(key) != u.value; }));
                EXPECT_EQ(prefs->anyValue(key + QStringLiteral(".unlesbar")), u.value);
                state.reset();
                // The record is now readable, so the second start names nobody, and the copy set
                // aside by the first start is left alone.
                EXPECT_TRUE(start().hinweise().nichtWiederhergestellt().isEmpty());
                EXPECT_EQ(prefs->anyValue(key + QStringLiteral(".unlesbar")), u.value);
            }
            // The state must end before the next round swaps the stores, also where the block
            // above has started a second one.
            state.reset();
        }
    }
}

// A record that is missing is treated differently from one that is broken: the simulator starts
// without a notice, and no copy is set aside, as there is nothing to keep.
TEST_F(RestoreTest, ASimulatorWithoutAStoredStateIsNoNews)
{
    storeList(json(QStringLiteral(R"({"atems":[{"id":"%1","host":"","name":"Neu","istSimulator":true}],"videohubs":[]})")
                       .arg(idA)));
    AppState& app = start();
    EXPECT_TRUE(app.hinweise().nichtWiederhergestellt().isEmpty());
    EXPECT_TRUE(app.hinweise().texte(german).isEmpty());
    EXPECT_FALSE(prefs->contains(SimulatorSpeicher::schluessel(SimulatorSpeicher::atemArt(), uuid(idA))
                                 + QStringLiteral(".unlesbar")));
}
