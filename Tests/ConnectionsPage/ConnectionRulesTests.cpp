/*
 * Calls the functions of ConnectionRules directly with connection states, found devices and
 * equipment, and compares the values they return; no widget takes part. A function that needs
 * translated text or a question about a device takes a callable for it, so most tests pass the
 * helpers below instead of a real service. No test shares data with another, as each builds its
 * own input. Where models are offered, expected positions come from the simulator catalogues
 * rather than from fixed sizes. The last test swaps the marking helper for real Localization
 * objects to check the wording in three languages.
 */
#include "HyperDeck/HyperDeckModels.h"
#include "Preferences/MemoryPreferencesStore.h"
#include "Sprache/Localization.h"
#include "Panel/PanelModels.h"
#include "Simulator/AtemModelle.h"
#include "Simulator/HyperDeckModelle.h"
#include "Simulator/PanelModelle.h"
#include "Simulator/VideohubModelle.h"
#include "Verbindungen/ConnectionRules.h"
#include "Videohub/VideohubModels.h"

#include <gtest/gtest.h>

using namespace velvorn;
namespace Rules = velvorn::ConnectionRules;

namespace {

using State = SwitcherConnectionState;
using Action = Rules::ConnectButton::Action;
using Found = DeviceDiscovery::Found;
using Kind = DeviceDiscovery::Kind;

// Marks every looked-up text, so a test sees which texts went through the lookup.
QString marked(const QString& german)
{
    // A returned text without these marks bypassed the lookup. "Adresse" comes back as
    // "«Adresse»", while a device name or an address is expected bare.
    return QStringLiteral("«") + german + QStringLiteral("»");
}

// Answers the rules' question about a device with no, so entries come out as plain "name —
// address" without the "(ATEM)" addition.
bool never(const Found&)
{
    return false;
}

// Keeps the entry texts in their order and drops the row numbers and the chosen position.
std::vector<QString> texts(const Rules::ModelChoice& choice)
{
    std::vector<QString> result;
    for (const auto& entry : choice.entries)
        result.push_back(entry.text);
    return result;
}

// The address counts only while the button would connect. When connecting or connected it has to
// stay usable even with an empty field, or the user could not end that connection.
TEST(ConnectionRules, ConnectButtonForEveryAddressAndState)
{
    struct Case {
        const char* host;
        State state;
        Action action;
        bool enabled;
    };
    // Spaces and tabs alone count as no address, whatever the reason for being disconnected. The
    // rows with an empty or blank host in a connecting or connected state show that the state is
    // decided first.
    const Case cases[] = {
        {"", State::disconnected(), Action::connect, false},
        {"  ", State::disconnected(), Action::connect, false},
        {" \t ", State::failed(QStringLiteral("x")), Action::connect, false},
        // A line break is no blank: the session gets what was typed.
        {"\n", State::disconnected(), Action::connect, true},
        {"10.0.0.1", State::disconnected(), Action::connect, true},
        {"10.0.0.1", State::connectionLost(QStringLiteral("weg")), Action::connect, true},
        {"10.0.0.1", State::failed(QStringLiteral("nein")), Action::connect, true},
        {"10.0.0.1", State::connecting(), Action::disconnect, true},
        {"10.0.0.1", State::connected(), Action::disconnect, true},
        {"", State::connecting(), Action::disconnect, true},
        {"  ", State::connected(), Action::disconnect, true},
    };
    for (const Case& c : cases) {
        // The hosts are plain char literals read as Latin-1, so a new row must stay within that
        // character set.
        const Rules::ConnectButton button = Rules::connectButton(c.state, QString::fromLatin1(c.host));
        EXPECT_EQ(button.action, c.action) << '"' << c.host << '"';
        EXPECT_EQ(button.enabled, c.enabled) << '"' << c.host << '"';
    }
}

// Return and the button differ while connecting: the button then disconnects, but Return still
// connects. Only an established connection makes Return do nothing here.
TEST(ConnectionRules, ReturnConnectsInEveryStateButConnected)
{
    EXPECT_TRUE(Rules::returnConnects(State::disconnected()));
    EXPECT_TRUE(Rules::returnConnects(State::connecting()));
    EXPECT_TRUE(Rules::returnConnects(State::connectionLost(QStringLiteral("weg"))));
    EXPECT_TRUE(Rules::returnConnects(State::failed(QStringLiteral("nein"))));
    EXPECT_FALSE(Rules::returnConnects(State::connected()));
}

TEST(ConnectionRules, PickerItemsWaitForTheAddressAndMarkASwitchersRouter)
{
    // The second device has no address yet, and its name holds an ampersand and tags to show that
    // the rules pass names on unescaped. Any escaping a menu needs is left to the code that fills
    // it.
    const std::vector<Found> devices {
        {Kind::videohub, QStringLiteral("Studio"), QStringLiteral("10.0.0.5")},
        {Kind::videohub, QStringLiteral("R&D <b>x</b>"), std::nullopt},
        {Kind::videohub, QStringLiteral("Regie"), QStringLiteral("regie.local")},
    };
    // Answers yes for one name only, so the "(ATEM)" addition must appear on the third item and on
    // no other.
    const auto alsoSwitcher = [](const Found& found) { return found.name == QStringLiteral("Regie"); };
    const std::vector<Rules::MenuItem> items = Rules::pickerItems(devices, true, alsoSwitcher, marked);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].text, QStringLiteral("Studio — 10.0.0.5"));
    EXPECT_TRUE(items[0].enabled);
    // Expands to "«R&D <b>x</b> — Adresse wird ermittelt …»". The device is listed before its
    // address is known, but cannot be chosen.
    EXPECT_EQ(items[1].text, QStringLiteral("«%@ — Adresse wird ermittelt …»").replace(QStringLiteral("%@"),
                                                                                        QStringLiteral("R&D <b>x</b>")));
    EXPECT_FALSE(items[1].enabled);
    EXPECT_EQ(items[2].text, QStringLiteral("Regie (ATEM) — regie.local"));
    // The item carries the device itself, so its address is read from there and not cut out of a
    // text that may hold "(ATEM)".
    ASSERT_TRUE(items[2].device);
    EXPECT_EQ(items[2].device->host, QStringLiteral("regie.local"));
}

// An empty device list still gives one disabled line, so the menu is never blank; the flag decides
// which of the two texts it shows.
TEST(ConnectionRules, EmptyPickerSaysWhetherTheSearchRuns)
{
    const auto searching = Rules::pickerItems({}, true, never, marked);
    ASSERT_EQ(searching.size(), 1u);
    EXPECT_EQ(searching[0].text, QStringLiteral("«Suche im Netzwerk …»"));
    EXPECT_FALSE(searching[0].enabled);
    const auto stopped = Rules::pickerItems({}, false, never, marked);
    ASSERT_EQ(stopped.size(), 1u);
    EXPECT_EQ(stopped[0].text, QStringLiteral("Keine Geräte gefunden")) << "never looked up";
    EXPECT_FALSE(stopped[0].enabled);

    // With false the given name is ignored and the prompt is looked up. With true the name is
    // returned as it is, because a device's name is not translated.
    EXPECT_EQ(Rules::pickerLabel(false, QStringLiteral("Mein Hub"), marked), QStringLiteral("«Gerät wählen …»"));
    EXPECT_EQ(Rules::pickerLabel(true, QStringLiteral("Mein Hub"), marked), QStringLiteral("Mein Hub"));
}

TEST(ConnectionRules, AddMenuOffersFoundDevicesOrSaysNothingNew)
{
    const auto none = Rules::addMenuDeviceItems({}, never, marked);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].text, QStringLiteral("«Nichts Neues im Netzwerk gefunden»"));
    EXPECT_FALSE(none[0].enabled);
    // The line is only a message: it carries no device that choosing it could add.
    EXPECT_FALSE(none[0].device);

    const auto some = Rules::addMenuDeviceItems({{Kind::atem, QStringLiteral("ATEM 2 M/E"), QStringLiteral("10.1.1.1")}},
                                                never, marked);
    ASSERT_EQ(some.size(), 1u);
    EXPECT_EQ(some[0].text, QStringLiteral("ATEM 2 M/E — 10.1.1.1"));
    EXPECT_TRUE(some[0].enabled);

    // The note needs the flag, a count of 0 and a state that is not a final failure. It also stays
    // with the state gefunden, since a search can have found something while this count is still
    // 0.
    EXPECT_TRUE(Rules::showsSearching(true, 0, Suchzustand::sucht));
    EXPECT_TRUE(Rules::showsSearching(true, 0, Suchzustand::gefunden));
    EXPECT_FALSE(Rules::showsSearching(true, 1, Suchzustand::sucht));
    EXPECT_FALSE(Rules::showsSearching(false, 0, Suchzustand::sucht));
    // Once the hint says that nothing was found (or the search was refused), the groups no
    // longer say that it is still searching.
    EXPECT_FALSE(Rules::showsSearching(true, 0, Suchzustand::nichtsGefunden));
    EXPECT_FALSE(Rules::showsSearching(true, 0, Suchzustand::freigabeVerweigert));
}

TEST(ConnectionRules, HintOnlyForARefusedOrEmptySearch)
{
    EXPECT_FALSE(Rules::hint(Suchzustand::sucht));
    EXPECT_FALSE(Rules::hint(Suchzustand::gefunden));
    const auto refused = Rules::hint(Suchzustand::freigabeVerweigert);
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->danger);
    // The rules return the German lookup key, not necessarily what the user reads: for the same
    // state the page's test expects a text that starts with "Die Suche im Netzwerk wurde
    // abgewiesen."
    EXPECT_TRUE(refused->text.startsWith(QStringLiteral("macOS blockiert die Suche im Netzwerk."))) << "the key";
    const auto empty = Rules::hint(Suchzustand::nichtsGefunden);
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->danger);
    EXPECT_TRUE(empty->offersSettings);
    EXPECT_TRUE(empty->text.startsWith(QStringLiteral("Im Netzwerk wurde nichts gefunden.")));
    const auto missing = Rules::hint(Suchzustand::dienstFehlt);
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->danger) << "said calmly";
    EXPECT_FALSE(missing->offersSettings) << "the network settings do not start the search service";
    EXPECT_TRUE(missing->text.contains(QStringLiteral("Avahi")));
}

// While searching, the page keeps the place of the hint an empty search shows.
TEST(ConnectionRules, HintPlaceIsKeptFromTheStartOfTheSearch)
{
    // While the search runs, hintPlace already returns the text of the empty search, whereas hint
    // returns nothing. The page can thus reserve the room without showing the hint.
    EXPECT_EQ(Rules::hintPlace(Suchzustand::sucht)->text, Rules::hint(Suchzustand::nichtsGefunden)->text);
    EXPECT_EQ(Rules::hintPlace(Suchzustand::nichtsGefunden)->text, Rules::hint(Suchzustand::nichtsGefunden)->text);
    EXPECT_EQ(Rules::hintPlace(Suchzustand::freigabeVerweigert)->text,
              Rules::hint(Suchzustand::freigabeVerweigert)->text);
    // After a find no room is kept, so the groups may move up.
    EXPECT_FALSE(Rules::hintPlace(Suchzustand::gefunden));
}

TEST(ConnectionRules, IdentityLinesOnlyOnceTheDeviceSaidSomething)
{
    EXPECT_FALSE(Rules::switcherIdentity(QString()));
    EXPECT_EQ(Rules::switcherIdentity(QStringLiteral("ATEM Mini")), QStringLiteral("ATEM Mini"));

    EXPECT_FALSE(Rules::routerIdentity(std::nullopt, marked));
    EXPECT_EQ(Rules::routerIdentity(VideohubDevice {QStringLiteral("Smart Videohub"), 12, 40, std::nullopt}, marked),
              QStringLiteral("«Smart Videohub · 12 Eingänge · 40 Ausgänge»"));

    PanelDevice panel;
    panel.model = QStringLiteral("Smart Control Pro");
    // Four digits are the fewest at which a thousands separator would show, as in "1.000".
    panel.inputCount = 1000;
    panel.operationMode = QStringLiteral("XY");
    EXPECT_EQ(Rules::panelIdentity(panel, marked), QStringLiteral("«Smart Control Pro · 1000 Tasten · Modus „XY“»"))
        << "numbers without grouping";

    HyperDeckDevice recorder;
    recorder.softwareVersion = QStringLiteral("8.1");
    recorder.slotCount = 2;
    // Version and slot count are already set, so the empty model alone holds the line back.
    EXPECT_FALSE(Rules::recorderIdentity(recorder, marked)) << "an empty model says nothing";
    recorder.model = QStringLiteral("HyperDeck Studio 4K Pro");
    EXPECT_EQ(Rules::recorderIdentity(recorder, marked),
              QStringLiteral("«HyperDeck Studio 4K Pro · Software 8.1 · 2 Einschübe»"));
}

TEST(ConnectionRules, SwitcherModelsOfferTheDevicesOwnEquipmentFirst)
{
    // Two numbers must be kept apart below: chosen is a position in the offered entries, row a
    // position in this catalogue. They agree only while no entry stands in front.
    const std::vector<AtemModell>& rows = AtemModelle::alle();
    AtemAusstattung ausstattung = AtemModelle::ausstattung(rows[2]);

    Rules::ModelChoice catalogue = Rules::switcherModels(ausstattung, marked);
    ASSERT_EQ(catalogue.entries.size(), rows.size());
    EXPECT_EQ(catalogue.chosen, 2u);
    EXPECT_EQ(catalogue.entries[2].row, 2u);
    EXPECT_TRUE(Rules::switcherSummary(ausstattung, marked).endsWith(QStringLiteral(" · «nachgebaut»")));

    // Equipment taken from the device gets its own entry at position 0, which shifts the catalogue
    // by one: entry 1 now stands for row 0.
    ausstattung.vonGeraetAbgenommen = true;
    ausstattung.modellName = QStringLiteral("ATEM Television Studio HD8");
    Rules::ModelChoice fromDevice = Rules::switcherModels(ausstattung, marked);
    ASSERT_EQ(fromDevice.entries.size(), rows.size() + 1);
    EXPECT_EQ(fromDevice.entries[0].text, QStringLiteral("«%@ (vom Gerät)»").replace(QStringLiteral("%@"),
                                                                                      ausstattung.modellName));
    EXPECT_FALSE(fromDevice.entries[0].row) << "stands for no model";
    EXPECT_EQ(fromDevice.chosen, 0u);
    EXPECT_EQ(fromDevice.entries[1].row, 0u);
    EXPECT_TRUE(Rules::switcherSummary(ausstattung, marked).endsWith(QStringLiteral(" · «vom Gerät abgenommen»")));

    // Without that flag a name the catalogue does not hold selects nothing, instead of falling
    // back to some model. Missing equipment is treated the same way.
    ausstattung.vonGeraetAbgenommen = false;
    ausstattung.modellName = QStringLiteral("ATEM Unbekannt");
    EXPECT_FALSE(Rules::switcherModels(ausstattung, marked).chosen);
    EXPECT_FALSE(Rules::switcherModels(std::nullopt, marked).chosen);
}

TEST(ConnectionRules, RouterPanelAndRecorderModelsShowTheSessionsModel)
{
    const std::vector<VideohubModell>& routers = VideohubModelle::alle();
    EXPECT_EQ(Rules::routerModels(routers[1], marked).chosen, 1u);
    // Unlike the switcher, a router without a model falls back to the default one. Its position is
    // searched for, so reordering the catalogue does not break the test.
    EXPECT_EQ(Rules::routerModels(std::nullopt, marked).chosen,
              std::size_t(std::find(routers.begin(), routers.end(), VideohubModelle::voreinstellung()) - routers.begin()));
    // Free counts match no catalogue row and are appended, which leaves the positions before them
    // unchanged. Their row equals the catalogue's size, one past its last valid index, so it must
    // not be used to index the catalogue.
    const VideohubModell counts = VideohubModelle::freieEingabe(7, 9);
    const Rules::ModelChoice free = Rules::routerModels(counts, marked);
    ASSERT_EQ(free.entries.size(), routers.size() + 1) << "free counts stand last";
    EXPECT_EQ(free.chosen, routers.size());
    EXPECT_EQ(free.entries.back().row, routers.size());
    EXPECT_EQ(free.entries.back().text, QStringLiteral("«%1 · 7×9»").arg(counts.name));
    EXPECT_EQ(Rules::routerModels(routers[1], marked).entries.size(), routers.size()) << "a row adds no entry";
    // Filled with replace because arg would consume only the "%1" of "%1$@" and leave "$@" in the
    // text.
    EXPECT_EQ(free.entries[0].text,
              QStringLiteral("«%1$@ · %2$@×%3$@»")
                  .replace(QStringLiteral("%1$@"), routers[0].name)
                  .replace(QStringLiteral("%2$@"), QString::number(routers[0].inputCount))
                  .replace(QStringLiteral("%3$@"), QString::number(routers[0].outputCount)));

    const std::vector<PanelModell>& panels = PanelModelle::alle();
    const PanelModell grid = PanelModelle::freieEingabe(3, 2);
    // Panel entries show the model names as they are, so this function takes no lookup.
    const Rules::ModelChoice withGrid = Rules::panelModels(grid);
    ASSERT_EQ(withGrid.entries.size(), panels.size() + 1);
    EXPECT_EQ(withGrid.entries.back().text, grid.name);
    EXPECT_EQ(withGrid.chosen, panels.size());
    EXPECT_EQ(texts(Rules::panelModels(panels[0])).size(), panels.size()) << "no extra entry for a catalogue row";
    EXPECT_EQ(Rules::panelModels(panels[0]).chosen, 0u);
    EXPECT_EQ(Rules::panelSummary(grid, marked), QStringLiteral("«6 Tasten (3×2) · Beschriftung kommt vom Router»"));

    const std::vector<HyperDeckModell>& recorders = HyperDeckModelle::alle();
    // The last row is used because an index that is off by one would show there.
    EXPECT_EQ(Rules::recorderModels(recorders.back()).chosen, recorders.size() - 1);
    EXPECT_EQ(Rules::recorderModels(recorders.back()).entries.size(), recorders.size());
}

TEST(ConnectionRules, UsbCFollowsTheRecordersSlots)
{
    const std::vector<HyperDeckModell>& recorders = HyperDeckModelle::alle();
    // The recorders are picked by property, not by position. The catalogue must hold one of each
    // sort, and the assertions below stop the test before an end iterator is dereferenced.
    const auto withPort = std::find_if(recorders.begin(), recorders.end(), [](const auto& m) { return m.hatUsbC; });
    const auto without = std::find_if(recorders.begin(), recorders.end(), [](const auto& m) { return !m.hatUsbC; });
    ASSERT_NE(withPort, recorders.end());
    ASSERT_NE(without, recorders.end());

    EXPECT_TRUE(Rules::showsUsbC(*withPort));
    EXPECT_FALSE(Rules::showsUsbC(*without));
    EXPECT_FALSE(Rules::showsUsbC(std::nullopt));
    // The port counts as attached once the device reports more slots than are built in: with 2
    // built in, 2 gives false and 3 gives true.
    const std::size_t builtIn = std::size_t(withPort->einschuebe());
    EXPECT_FALSE(Rules::usbCAttached(*withPort, builtIn));
    EXPECT_TRUE(Rules::usbCAttached(*withPort, builtIn + 1));
    EXPECT_FALSE(Rules::usbCAttached(std::nullopt, 9));
}

} // namespace

// Each count of the equipment takes its singular or plural in the window's language.
TEST(ConnectionRules, SwitcherSummaryCountsInEveryLanguage)
{
    AtemAusstattung ausstattung = AtemModelle::ausstattung(AtemModelle::alle().front());
    // One aux output beside four multiviews puts a singular and a plural into the same line.
    ausstattung.auxOutputs.resize(1);
    ausstattung.multiviewCount = 4;
    const QString inputs = QString::number(ausstattung.externeEingaenge().size());
    // The expected texts use the plural for inputs, which only holds with more than one.
    ASSERT_GT(ausstattung.externeEingaenge().size(), 1u);
    const struct {
        const char* language;
        QString summary;
    } languages[] = {
        {"de", inputs + QStringLiteral(" Eingänge · 1 Aux · 4 Multiview · nachgebaut")},
        {"en", inputs + QStringLiteral(" inputs · 1 aux · 4 multiviews · reconstructed")},
        {"fr", inputs + QStringLiteral(" entrées · 1 aux · 4 multi views · reconstitué")},
    };
    for (const auto& each : languages) {
        // Each round gets its own in-memory store, so no language setting carries over to the
        // next. The lookup below refers to this object and must not outlive the round.
        const Localization texts(std::make_shared<MemoryPreferencesStore>(), {QString::fromLatin1(each.language)});
        const auto lookUp = [&texts](const QString& german) { return texts.text(german); };
        EXPECT_EQ(Rules::switcherSummary(ausstattung, lookUp), each.summary) << each.language;
    }
    ausstattung.multiviewCount = 1;
    const Localization english(std::make_shared<MemoryPreferencesStore>(), {QStringLiteral("en")});
    // The separators on both sides matter: without the one behind it, "1 multiview" would also be
    // found in "1 multiviews". English is used because German writes "Multiview" for four as well.
    EXPECT_TRUE(Rules::switcherSummary(ausstattung, [&english](const QString& german) { return english.text(german); })
                    .contains(QStringLiteral(" · 1 multiview · ")));
}
