// Adding and removing entries.
#include "AppStateFixture.h"

#include "Simulator/AtemModelle.h"
#include "Simulator/HyperDeckModelle.h"
#include "Simulator/PanelModelle.h"
#include "Simulator/VideohubModelle.h"

#include <QJsonArray>

using namespace velvorn;
using namespace velvorn::test;

namespace {

using DevicesTest = AppStateTest;

// Five adds cover the mix: a switcher with blank fields, two recorders at one address, a simulated
// router and a simulated panel. The checks then go through selection, the saved JSON and, last,
// which entries connect by themselves.
TEST_F(DevicesTest, AddingAppendsSelectsAndSavesAndOnlyASimulatorConnects)
{
    AppState& app = start();
    int changes = 0;
    QObject::connect(&app, &AppState::changed, [&] { ++changes; });

    ATEMSession* empty = app.addATEM(QString(), QString(), QString());
    // The blanks around the address are deliberate: the stored entry further down must hold them
    // unchanged, so adding does not trim.
    HyperDeckSession* deck = app.addHyperDeck(QStringLiteral(" 10.0.0.5 "), QStringLiteral("Deck"),
                                              QStringLiteral("HyperDeck-1"), QStringLiteral("A"));
    HyperDeckSession* twin = app.addHyperDeck(QStringLiteral(" 10.0.0.5 "), QString(), QString(), QString());
    VideohubSession* router = app.addVideohubSimulator(VideohubModelle::voreinstellung(), QStringLiteral("Sim"));
    PanelSession* panel = app.addPanelSimulator(PanelModelle::alle().front(), QString());

    // A lower bound, because one add may signal more than once; five adds must give at least five
    // signals.
    EXPECT_GE(changes, 5);
    EXPECT_EQ(app.selectedATEMID(), empty->id());
    // The twin was added after the deck, so the selection follows the latest add of its kind,
    // while the switcher's selection is untouched by adds to other kinds.
    EXPECT_EQ(app.selectedHyperDeckID(), twin->id());
    EXPECT_NE(deck->id(), twin->id()) << "the same address twice gives two entries";
    EXPECT_EQ(app.activeVideohub(), router);
    EXPECT_EQ(app.panel(panel->id()), panel);

    const QJsonObject saved = stored();
    EXPECT_EQ(saved.value("atems").toArray().size(), 1);
    // Index 0 is the deck, since entries are appended. The whole object is compared, so an extra
    // key, such as one that marks a simulator, would fail here.
    EXPECT_EQ(saved.value("hyperDecks").toArray().at(0).toObject(),
              QJsonObject({{"id", deck->id().toString(QUuid::WithoutBraces).toUpper()},
                           {"host", " 10.0.0.5 "},
                           {"name", "Deck"},
                           {"discoveredName", "HyperDeck-1"},
                           {"shortLabel", "A"}}));
    const QJsonObject simulated = saved.value("videohubs").toArray().at(0).toObject();
    // A simulated router has no address; its input and output counts are stored instead, and a
    // later start finds its model by them.
    EXPECT_EQ(simulated.value("host"), "");
    EXPECT_EQ(simulated.value("simInputs").toInteger(), VideohubModelle::voreinstellung().inputCount);
    EXPECT_EQ(simulated.value("simOutputs").toInteger(), VideohubModelle::voreinstellung().outputCount);

    ASSERT_TRUE(waitUntil([&] { return router->state().isConnected() && panel->state().isConnected(); }));
    // The simulators are connected by now. The extra 50 ms give a real entry that wrongly started
    // to connect the time to show it before the two checks below.
    spinFor(std::chrono::milliseconds(50));
    EXPECT_EQ(empty->state(), SwitcherConnectionState::disconnected());
    EXPECT_EQ(deck->state(), SwitcherConnectionState::disconnected());
}

// Each add selects its entry, so c is selected at first. Removing c selects a, removing the
// unselected b changes nothing, and removing a, the last one, leaves no selection.
TEST_F(DevicesTest, RemovingTheSelectedEntryMovesTheSelectionToTheFirst)
{
    AppState& app = start();
    VideohubSession* a = app.addVideohub(QStringLiteral("a"), QString(), QString());
    VideohubSession* b = app.addVideohub(QStringLiteral("b"), QString(), QString());
    VideohubSession* c = app.addVideohub(QStringLiteral("c"), QString(), QString());
    ASSERT_EQ(app.selectedVideohubID(), c->id());

    // Runs the removal to its end, so the selection and the stored list can be checked straight
    // away; c is not used after this.
    runTask(app.removeVideohub(*c));
    EXPECT_EQ(app.selectedVideohubID(), a->id()) << "the first entry, not the neighbour";
    EXPECT_EQ(stored().value("videohubs").toArray().size(), 2);

    runTask(app.removeVideohub(*b));
    EXPECT_EQ(app.selectedVideohubID(), a->id());
    ASSERT_EQ(app.videohubs().size(), 1u);

    runTask(app.removeVideohub(*a));
    EXPECT_EQ(app.selectedVideohubID(), std::nullopt);
    EXPECT_EQ(app.activeVideohub(), nullptr);
    // The key stays with an empty array. A missing key would read as undefined and not equal an
    // empty array.
    EXPECT_EQ(stored().value("videohubs"), QJsonArray());
}

// Covers two ways a record could return after removal: a client that somebody still holds, and a
// router change that has not finished yet.
TEST_F(DevicesTest, ARemovedSimulatorLeavesNoRecordsAndALateChangeBringsNoneBack)
{
    AppState& app = start();
    ATEMSession* atem = app.addATEMSimulator(AtemModelle::ausstattung(AtemModelle::voreinstellung()), "Probe");
    // Copied out now, because the record keys are still needed once the session has been removed.
    const QUuid id = atem->id();
    ASSERT_TRUE(waitUntil([&] { return atem->state().isConnected(); }));
    const QString atemKey = SimulatorSpeicher::schluessel(SimulatorSpeicher::atemArt(), id);
    // Without this wait the record might be missing later only because it had never been written,
    // and the check after the removal would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return prefs->contains(atemKey); })) << "a new simulator is stored at once";
    // Records of every kind under the id, as a damaged store might hold them.
    for (const QString& art : {SimulatorSpeicher::videohubArt(), SimulatorSpeicher::panelArt(),
                               SimulatorSpeicher::hyperDeckArt()})
        prefs->setBytes(SimulatorSpeicher::schluessel(art, id), "{}");

    // A page still holds the switcher's client, and changes it after the removal.
    const std::shared_ptr<SwitcherClient> client = atem->client();
    // The shared pointer taken above keeps the client alive beyond this removal, so the calls on
    // it below still have an object to work on.
    runTask(app.removeATEM(*atem));
    EXPECT_TRUE(app.atems().empty());
    for (const QString& art : {SimulatorSpeicher::atemArt(), SimulatorSpeicher::videohubArt(),
                               SimulatorSpeicher::panelArt(), SimulatorSpeicher::hyperDeckArt()})
        EXPECT_FALSE(prefs->contains(SimulatorSpeicher::schluessel(art, id))) << art.toStdString();

    // The client is connected again and renames an input, a change of the kind that would
    // otherwise reach the store. The short spin afterwards lets a delayed write happen before the
    // key is checked.
    runTask(client->connect(QString()));
    runTask(client->setInputLongName(1, QStringLiteral("Spaet")));
    spinFor(std::chrono::milliseconds(30));
    EXPECT_FALSE(prefs->contains(atemKey));

    // The same for a router whose change is still under way when it is removed.
    VideohubSession* router = app.addVideohubSimulator(VideohubModelle::voreinstellung(), QString());
    const QString routerKey = SimulatorSpeicher::schluessel(SimulatorSpeicher::videohubArt(), router->id());
    ASSERT_TRUE(waitUntil([&] { return router->state().isConnected(); }));
    // The first label change runs to its end and proves that this router does write a record. Only
    // then does the missing key at the end mean that it was deleted.
    runTask(router->setOutputLabel(0, QStringLiteral("Regie")));
    ASSERT_TRUE(prefs->contains(routerKey));
    // Started but not waited for, so the removal on the next line overlaps with it.
    startTask(router->setOutputLabel(1, QStringLiteral("Spaet")));
    runTask(app.removeVideohub(*router));
    spinFor(std::chrono::milliseconds(30));
    EXPECT_FALSE(prefs->contains(routerKey));
}

// The counterpart to the test above: the panel has an address and is no simulator, so a record
// that happens to lie under its id must survive its removal.
TEST_F(DevicesTest, RemovingARealDeviceDeletesNoSimulatorRecords)
{
    AppState& app = start();
    PanelSession* panel = app.addPanel(QStringLiteral("10.0.0.7"), QString(), QString());
    const QString key = SimulatorSpeicher::schluessel(SimulatorSpeicher::panelArt(), panel->id());
    prefs->setBytes(key, "{}");
    runTask(app.removePanel(*panel));
    EXPECT_TRUE(app.panels().empty());
    EXPECT_TRUE(prefs->contains(key));
}

TEST_F(DevicesTest, TheDeviceListsFollowTheEntriesAndWriteTheSelection)
{
    AppState& app = start();
    // The list is fetched while it is still empty, and the counter is connected before the first
    // add, so both adds are seen through the same object.
    DeviceList& decks = app.deviceList(DeviceGroup::hyperDeck);
    int changes = 0;
    QObject::connect(&decks, &DeviceList::changed, [&] { ++changes; });

    HyperDeckSession* first = app.addHyperDeck(QString(), QString(), QString(), QString());
    HyperDeckSession* simulated = app.addHyperDeckSimulator(HyperDeckModelle::voreinstellung(), "Sim", "B");
    ASSERT_TRUE(waitUntil([&] { return simulated->state().isConnected(); }));
    EXPECT_GT(changes, 0);

    // This is a copy of the list at this moment. The rename at the end therefore has to ask for
    // the entries again.
    const std::vector<DeviceList::Entry> entries = decks.entries();
    ASSERT_EQ(entries.size(), 2u);
    // The entry was added without a name, so the list shows the German default name from the
    // fixture's localization.
    EXPECT_EQ(entries[0].displayName, "Neues HyperDeck");
    EXPECT_FALSE(entries[0].simulator);
    EXPECT_EQ(entries[1].displayName, "Sim");
    EXPECT_TRUE(entries[1].simulator);
    EXPECT_TRUE(entries[1].state.isConnected());

    // The simulated deck was added last and is selected until here. Selecting through the list
    // must reach the application state too, not just the list.
    decks.setSelectedId(first->id());
    EXPECT_EQ(app.selectedHyperDeckID(), first->id());
    EXPECT_EQ(decks.selectedId(), first->id());

    const DeviceGroupStatus::Entries lights = app.groupStatus().entries(DeviceGroup::hyperDeck);
    // One flag for each entry in list order: the real deck gives false, the simulated one true.
    EXPECT_EQ(lights.simulatoren, (std::vector<bool>{false, true}));
    EXPECT_TRUE(app.groupStatus().entries(DeviceGroup::atem).zustaende.empty());

    // Counted from here, so signals from the adds and the connect do not matter: one rename must
    // give exactly one more.
    const int before = changes;
    first->setCustomName(QStringLiteral("Links"));
    EXPECT_EQ(changes, before + 1);
    EXPECT_EQ(decks.entries()[0].displayName, "Links");
}

} // namespace
