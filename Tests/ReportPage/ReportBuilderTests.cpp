/*
 * Checks how ReportBuilder turns plain device data into the tables of a report and into its short
 * summary lines. A test fills the fixture's sources by hand or with helper functions, calls
 * build() or ReportBuilder::summary, and compares the result with literal texts, mostly German. A
 * call works from the sources as they stand at that moment, so a test may change a device and ask
 * again. Tables come grouped by device kind (switchers, routers, panels, then recorders) and the
 * tests pick them by index, so an added table or a changed order shifts the expected indexes.
 */
#include "ReportTestKit.h"

#include "Report/ReportBuilder.h"

#include <gtest/gtest.h>

#include <limits>

namespace velvorn::test {
namespace {

using Rows = std::vector<std::vector<QString>>;
// Fills a cell whose value is missing or blank. An empty string means something else: the label
// table uses it where one side has run out of ports.
const QString dash = QStringLiteral("—");

class ReportBuilderTest : public testing::Test {
protected:
    // Returns a fresh report by value. A single table picked by index straight from the result has
    // to be copied, as the tests below do, because a reference to it would dangle once the
    // temporary report is gone.
    Report build() const { return ReportBuilder::build(sources, german); }

    Localization german = localizationIn("de");
    // Starts out empty in each test, since googletest creates a new fixture object per test.
    ReportSources sources;
};

TEST(ReportBuilderOneLine, CollapsesEveryKindOfWhiteSpace)
{
    EXPECT_EQ(ReportBuilder::oneLine(QStringLiteral("\n \n")), QString());
    EXPECT_EQ(ReportBuilder::oneLine(QStringLiteral("A\nB")), QStringLiteral("A B"));
    // Tabs, the line separator U+2028 and the no-break space U+00A0 all count as white space. A
    // run becomes one plain space and the ends are trimmed, so the two tabs give one space and the
    // mixed pair before x gives one too.
    EXPECT_EQ(ReportBuilder::oneLine(QStringLiteral("  Cam\t\t1\u2028\u00A0x  ")), QStringLiteral("Cam 1 x"));
}

TEST_F(ReportBuilderTest, NoDevicesGiveNoTablesAndNoLines)
{
    const Report report = build();
    EXPECT_TRUE(report.tables.empty());
    // Even a report without tables carries the time it was made.
    EXPECT_TRUE(report.generated.isValid());
    EXPECT_TRUE(ReportBuilder::summary(sources, german).empty());
}

TEST_F(ReportBuilderTest, TablesFollowTheDeviceListsInOrder)
{
    sources.atems = {connectedSwitcher(QStringLiteral("Regie"), QStringLiteral("10.0.0.2"))};
    sources.videohubs = {connectedRouter(QStringLiteral("Hub A")), connectedRouter(QStringLiteral("Hub B"))};
    // The fourth value is the connection state. False makes the summary line below read "nicht
    // verbunden", where a connected device gets a count.
    sources.panels.push_back({QStringLiteral("Pult"), {}, false, false, {}});
    sources.hyperDecks = {recorder(QStringLiteral("Deck 1"), true), recorder(QStringLiteral("Deck 2"), false)};

    std::vector<QString> titles;
    // Looping over the member directly is fine here: binding the range to a data member of the
    // temporary report keeps the whole report alive until the loop ends.
    for (const ReportTable& table : build().tables)
        titles.push_back(table.title);
    // A switcher and a panel give one table apiece, a router gives two (labels, then routing), and
    // the recorders share a single one. That makes 1 + 2 * 2 + 1 + 1 = 7 titles.
    EXPECT_EQ(titles, (std::vector<QString>{
                          QStringLiteral("ATEM „Regie“ — Ein- und Ausgänge"),
                          QStringLiteral("Videohub „Hub A“ — Beschriftung"),
                          QStringLiteral("Videohub „Hub A“ — Routing"),
                          QStringLiteral("Videohub „Hub B“ — Beschriftung"),
                          QStringLiteral("Videohub „Hub B“ — Routing"),
                          QStringLiteral("Smart Control „Pult“ — Tastenbelegung"),
                          QStringLiteral("HyperDeck — Geräte und Einschübe"),
                      }));
    // The shared recorder table has a row for the disconnected deck as well.
    EXPECT_EQ(build().tables.back().rows.size(), 2u);

    std::vector<QString> lines;
    for (const ReportSummaryLine& line : ReportBuilder::summary(sources, german))
        lines.push_back(line.text);
    // A summary line is the table's title followed by a count or by the missing connection. The
    // recorder line counts connected devices rather than rows, so it says 1 although the table has
    // 2.
    EXPECT_EQ(lines, (std::vector<QString>{
                         QStringLiteral("ATEM „Regie“ — Ein- und Ausgänge: 0 Einträge"),
                         QStringLiteral("Videohub „Hub A“ — Beschriftung: 0 Zeilen"),
                         QStringLiteral("Videohub „Hub A“ — Routing: 0 Ausgänge"),
                         QStringLiteral("Videohub „Hub B“ — Beschriftung: 0 Zeilen"),
                         QStringLiteral("Videohub „Hub B“ — Routing: 0 Ausgänge"),
                         QStringLiteral("Smart Control „Pult“ — Tastenbelegung: nicht verbunden"),
                         QStringLiteral("HyperDeck — Geräte und Einschübe: 1 verbundenes Gerät"),
                     }));
}

TEST_F(ReportBuilderTest, SwitcherTableListsInputsAndNotesWhatIsMissing)
{
    // The line breaks in the names and the short name made of white space check that the table's
    // title and cells are reduced to one line, and that a text with nothing left becomes a dash.
    ReportSwitcher atem = connectedSwitcher(QStringLiteral("Regie\nlinks"), QStringLiteral("10.0.0.2"),
                                            {switcherInput(1, QStringLiteral("Kamera\n1"), QStringLiteral(" \n")),
                                             switcherInput(3010, QString(), QStringLiteral("MP1"),
                                                           SwitcherPortType::mediaPlayerFill, false)});
    // The inputs stay in the data when the connection is marked as gone. The rows are then still
    // listed, and the note and the summary tell of the missing connection.
    atem.connected = false;
    sources.atems = {atem};
    ReportSwitcher empty = connectedSwitcher(QStringLiteral("Leer"), QStringLiteral("10.0.0.3"));
    // A product name goes in front of the address in the subtitle, and its tab becomes a space on
    // the way.
    empty.productName = QStringLiteral("ATEM Mini\tPro");
    sources.atems.push_back(empty);

    const Report report = build();
    const ReportTable& listed = report.tables[0];
    EXPECT_EQ(listed.title, QStringLiteral("ATEM „Regie links“ — Ein- und Ausgänge"));
    EXPECT_EQ(listed.subtitle, QStringLiteral("10.0.0.2"));
    EXPECT_EQ(listed.note, QStringLiteral("Nicht verbunden — für dieses Gerät liegen keine Daten vor."));
    // An input's id is printed as it is, 1 as "1" and 3010 as "3010", without the step from
    // zero-based to one-based numbers that router ports go through.
    EXPECT_EQ(listed.rows, (Rows{{"1", "Kamera 1", dash, "Eingang", "ja"},
                                 {"3010", dash, "MP1", "Media Player", "nein"}}));
    EXPECT_EQ(listed.columns[0].alignment, ReportAlignment::right);

    const ReportTable& none = report.tables[1];
    EXPECT_EQ(none.subtitle, QStringLiteral("ATEM Mini Pro · 10.0.0.3"));
    EXPECT_EQ(none.note, QStringLiteral("Keine Eingänge geladen."));
    EXPECT_TRUE(none.rows.empty());

    const auto lines = ReportBuilder::summary(sources, german);
    EXPECT_FALSE(lines[0].connected);
    // The summary keeps the line break of the device name, while the table's title above has it
    // replaced by a space.
    EXPECT_EQ(lines[0].text, QStringLiteral("ATEM „Regie\nlinks“ — Ein- und Ausgänge: nicht verbunden"));
    // The ids must tell the lines of two switchers apart.
    EXPECT_NE(lines[0].id, lines[1].id);
}

TEST_F(ReportBuilderTest, SimulatedDevicesSayNoDeviceInsteadOfTheirAddress)
{
    ReportSwitcher atem = connectedSwitcher(QStringLiteral("Plan"), QStringLiteral("10.0.0.9"));
    atem.simulated = true;
    ReportRouter withModel = connectedRouter(QStringLiteral("Hub"));
    withModel.simulated = true;
    withModel.snapshot.device = VideohubDevice{QStringLiteral("Videohub 12x12"), 12, 12, std::nullopt};
    // Copied before its model is removed, so the two routers differ in nothing but the known
    // device.
    ReportRouter withoutModel = withModel;
    withoutModel.snapshot.device.reset();
    sources.atems = {atem};
    sources.videohubs = {withModel, withoutModel};

    const QString simulator = QStringLiteral("Simulator — Planung, kein Gerät");
    const Report report = build();
    // Table 0 is the switcher, 1 and 2 are the labels and routing of the router with a model, and
    // 3 is the label table of the one without. For a simulated router the routing table's usual
    // explanatory subtitle gives way to the simulator text too.
    EXPECT_EQ(report.tables[0].subtitle, simulator);
    EXPECT_EQ(report.tables[1].subtitle, QStringLiteral("Videohub 12x12 · ") + simulator);
    EXPECT_EQ(report.tables[2].subtitle, simulator);
    EXPECT_EQ(report.tables[3].subtitle, simulator);
}

TEST_F(ReportBuilderTest, LabelTablePairsSortedInputsAndOutputsRowByRow)
{
    ReportRouter router = connectedRouter(QStringLiteral("Hub"));
    // Given out of order on purpose, with zero-based port numbers: 5, 1, 3 must come out as 2, 4,
    // 6. The label of port 3 is nothing but white space and becomes a dash.
    router.snapshot.inputLabels = {portLabel(5, "E6"), portLabel(1, "E2"), portLabel(3, "\n \n")};
    router.snapshot.outputLabels = {portLabel(0, "A1"), portLabel(1, "A\nB"), portLabel(2, "A3"),
                                    portLabel(3, "A4"), portLabel(4, "A5")};
    sources.videohubs = {router};

    const ReportTable labels = build().tables[0];
    EXPECT_EQ(labels.subtitle, QStringLiteral("10.0.0.5"));
    EXPECT_FALSE(labels.note);
    // Sides are paired by position after sorting, not by port number: input 2 stands beside output
    // 1. With three inputs and five outputs the last two rows have empty input cells, not dashes.
    EXPECT_EQ(labels.rows, (Rows{{"2", "E2", "1", "A1"},
                                 {"4", dash, "2", "A B"},
                                 {"6", "E6", "3", "A3"},
                                 {"", "", "4", "A4"},
                                 {"", "", "5", "A5"}}));
    // The count is that of the longer side, here the five outputs.
    EXPECT_EQ(ReportBuilder::summary(sources, german)[0].text, QStringLiteral("Videohub „Hub“ — Beschriftung: 5 Zeilen"));
}

TEST_F(ReportBuilderTest, RoutingTableNamesRoutedInputsAndLocks)
{
    ReportRouter router = connectedRouter(QStringLiteral("Hub"));
    router.snapshot.inputLabels = {portLabel(0, "Cam")};
    router.snapshot.outputLabels = {portLabel(2, "Beamer"), portLabel(0, "Monitor"), portLabel(1, "Rec"),
                                    portLabel(3, "Stream")};
    // A route is written as output, then input, both zero-based: {1, 7} puts input 8 on output 2.
    // Output 3 is left without a route.
    router.snapshot.routes = {{0, 0}, {1, 7}, {3, 0}, {9, 0}}; // output 10 has no label: no row
    router.snapshot.locks = {{0, VideohubLockState::ownedByUs}, {1, VideohubLockState::lockedByOther},
                             {2, VideohubLockState::unlocked}, {3, VideohubLockState::other}};
    sources.videohubs = {router};

    const ReportTable routing = build().tables[1];
    EXPECT_EQ(routing.subtitle, QStringLiteral("Welcher Eingang auf welchem Ausgang liegt."));
    // The rows follow the labelled outputs in sorted order. Input 8 has no label, so its number
    // stays and its name is a dash, while the unrouted output 3 has dashes for both. An unlocked
    // output shows a dash in the last column, and a lock state of another kind shows "unbekannt".
    EXPECT_EQ(routing.rows, (Rows{{"1", "Monitor", "1", "Cam", "von dieser App"},
                                  {"2", "Rec", "8", dash, "von anderer Stelle"},
                                  {"3", "Beamer", dash, dash, dash},
                                  {"4", "Stream", "1", "Cam", "unbekannt"}}));

    router.snapshot.locks.clear();
    // The sources hold a copy of the router, so a change to the local one has to be assigned again
    // before it counts.
    sources.videohubs = {router};
    // Output 1 was shown as locked by this app before. Without a lock entry it reads the same as
    // an unlocked output.
    EXPECT_EQ(build().tables[1].rows[0][4], dash);
}

TEST_F(ReportBuilderTest, EmptyConnectedRouterGetsItsNothingLoadedNotes)
{
    // Connected, but with no labels and no routes. The notes therefore speak of nothing loaded
    // instead of a missing connection.
    sources.videohubs = {connectedRouter(QStringLiteral("Hub"))};
    const Report report = build();
    EXPECT_EQ(report.tables[0].note, QStringLiteral("Keine Beschriftungen geladen."));
    EXPECT_EQ(report.tables[1].note, QStringLiteral("Kein Routing geladen."));
}

TEST_F(ReportBuilderTest, PanelButtonsNameTheirPortsAfterTheFirstConnectedDeviceAtTheRouterAddress)
{
    ReportRouter offline = connectedRouter(QStringLiteral("Hub"), QStringLiteral("10.0.0.7"));
    // This router has the address the panel points to, but being offline it must not supply names;
    // its label "Falsch" would show up if it did.
    offline.connected = false;
    offline.snapshot.inputLabels = {portLabel(0, "Falsch")};
    sources.videohubs = {offline};
    // The connected switcher at the same address supplies the names instead. Button port 0 finds
    // the input with id 1000, the first in the list, so the lookup does not go by the input's id.
    sources.atems = {connectedSwitcher(QStringLiteral("Regie"), QStringLiteral("10.0.0.7"),
                                       {switcherInput(1000, "Kamera\nlinks"), switcherInput(2000, "")})};

    ReportPanel panel{QStringLiteral("Pult"), QStringLiteral("10.0.0.8"), false, true, {}};
    panel.snapshot.router = {QStringLiteral("10.0.0.7"), 9990, {}};
    // After the kind and the empty third value come the ports, zero-based, with -1 for none. The
    // first four fill the last four cells of the row in order: 0, -1, 1, 3 become the named port
    // 1, a dash, "2" and "4".
    panel.snapshot.buttons = {{0, PanelButtonKind::source, {}, 0, -1, 1, 3, -1},
                              {1, PanelButtonKind::destination, {}, -1, -1, -1, -1, -1},
                              {2, PanelButtonKind::other, {}, -1, -1, -1, -1, -1}};
    sources.panels = {panel};

    const ReportTable buttons = build().tables.back();
    EXPECT_EQ(buttons.subtitle, QStringLiteral("Panel 10.0.0.8 · Router 10.0.0.7:9990"));
    EXPECT_EQ(buttons.columns[2].title, QStringLiteral("SDI A"));
    // Port 1 is the switcher's second input, whose name is empty, and port 3 lies beyond its two
    // inputs; both cells hold the bare number. The line break in the found name stays in the cell.
    EXPECT_EQ(buttons.rows, (Rows{{"1", "Quelle", "1 — Kamera\nlinks", dash, "2", "4"},
                                  {"2", "Ziel", dash, dash, dash, dash},
                                  {"3", "Unbekannt", dash, dash, dash, dash}}));

    // Once the router is connected, its labels win.
    sources.videohubs[0].connected = true;
    EXPECT_EQ(build().tables.back().rows[0][2], QStringLiteral("1 — Falsch"));
}

TEST_F(ReportBuilderTest, LargestPortNumbersCountOnInsteadOfOverflowing)
{
    constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    // One more than the largest 64-bit signed value, 9223372036854775807. Port numbers are shown
    // counting from one, so this text cannot come from adding 1 in the same signed type.
    const QString next = QStringLiteral("9223372036854775808");
    ReportRouter router = connectedRouter(QStringLiteral("Hub"));
    router.snapshot.inputLabels = {portLabel(largest, "E")};
    router.snapshot.outputLabels = {portLabel(largest, "A")};
    router.snapshot.routes = {{largest, largest}};
    sources.videohubs = {router};
    ReportPanel panel{QStringLiteral("Pult"), QStringLiteral("10.0.0.8"), false, true, {}};
    // This is the address connectedRouter gives when none is passed, as the subtitle in the label
    // table test shows. The panel therefore finds this router and its label "E".
    panel.snapshot.router = {QStringLiteral("10.0.0.5"), 9990, {}};
    panel.snapshot.buttons = {{largest, PanelButtonKind::source, {}, largest, 0, -1, -1, -1}};
    sources.panels = {panel};

    const Report report = build();
    EXPECT_EQ(report.tables[0].rows, (Rows{{next, "E", next, "A"}}));
    EXPECT_EQ(report.tables[1].rows, (Rows{{next, "A", next, "E", dash}}));
    // The first port has a label and gets number and name; port 0 has none, so the cell holds just
    // "1".
    EXPECT_EQ(report.tables[2].rows, (Rows{{next, "Quelle", next + QStringLiteral(" — E"), "1", dash, dash}}));
}

TEST_F(ReportBuilderTest, PanelWithoutAddressesSaysRouterUnknown)
{
    // Connected, but with neither its own address nor a router's, and without buttons. Its own
    // address becomes a dash and the router is called unknown.
    sources.panels.push_back({QStringLiteral("Pult"), {}, false, true, {}});
    const ReportTable buttons = build().tables[0];
    EXPECT_EQ(buttons.subtitle, QStringLiteral("Panel — · Router unbekannt"));
    EXPECT_EQ(buttons.note, QStringLiteral("Keine Tasten geladen."));
}

TEST_F(ReportBuilderTest, RecorderCellsFollowConnectionTransportAndSlot)
{
    ReportRecorder playing = recorder(QStringLiteral("Deck"), true);
    playing.dateiKuerzel = QStringLiteral("D1");
    // The status word is translated whatever its capitals: "PLAY" gives "Spielt ab" here, and
    // "record" in lower case is recognised in the English test further down.
    playing.snapshot.transport.status = QStringLiteral("PLAY");
    playing.snapshot.transport.slotId = 2;
    HyperDeckSlot slot = HyperDeckSlot::withId(2);
    slot.volumeName = QStringLiteral("SSD\n2");
    slot.recordingTime = 7260;
    // The slot is found by its id, not taken from the front: the transport names slot 2, which
    // stands second behind an empty slot 1.
    playing.snapshot.slotList = {HyperDeckSlot::withId(1), slot};

    ReportRecorder noSlot = recorder(QStringLiteral("Ohne"), true);
    // An unknown status word is passed through to the cell unchanged.
    noSlot.snapshot.transport.status = QStringLiteral("Warp");
    ReportRecorder simulated = recorder(QStringLiteral("Sim"), false);
    simulated.simulated = true;
    sources.hyperDecks = {playing, noSlot, simulated, recorder(QStringLiteral("Weg"), false)};
    sources.hyperDeckOccasion = QStringLiteral("Gala\n2026");

    const ReportTable table = build().tables[0];
    EXPECT_EQ(table.subtitle, QStringLiteral("Anlass: Gala 2026"));
    EXPECT_FALSE(table.note);
    // 7260 seconds are two hours and 60 seconds, hence "2 h 1 min". The simulated recorder is not
    // connected either, yet it reads "Simuliert", so that state takes precedence over the missing
    // connection. The table has no note because at least one recorder is connected.
    EXPECT_EQ(table.rows, (Rows{{"Deck", "D1", "Spielt ab", "2", "SSD 2", "2 h 1 min"},
                                {"Ohne", dash, "Warp", dash, dash, dash},
                                {"Sim", dash, "Simuliert", dash, dash, dash},
                                {"Weg", dash, "nicht verbunden", dash, dash, dash}}));
}

TEST_F(ReportBuilderTest, RemainingRecordingTimeTexts)
{
    // Zero counts as no value and gives a dash, not "0 min". Seconds are cut off, never rounded
    // up, so 59 gives "0 min" and 3599 still "59 min"; hours appear from 3600 on, with the minutes
    // kept even at zero.
    const std::vector<std::pair<std::int64_t, QString>> cases{
        {0, dash}, {59, "0 min"}, {61, "1 min"}, {3599, "59 min"}, {3600, "1 h 0 min"}, {7260, "2 h 1 min"}};
    for (const auto& [seconds, expected] : cases) {
        ReportRecorder deck = recorder(QStringLiteral("Deck"), true);
        deck.snapshot.transport.slotId = 1;
        HyperDeckSlot slot = HyperDeckSlot::withId(1);
        slot.recordingTime = seconds;
        deck.snapshot.slotList = {slot};
        sources.hyperDecks = {deck};
        EXPECT_EQ(build().tables[0].rows[0][5], expected) << seconds;
    }
}

TEST_F(ReportBuilderTest, RecorderTableWithoutConnectedRecorderAndBlankOccasion)
{
    sources.hyperDecks = {recorder(QStringLiteral("Deck"), false)};
    // White space alone is reduced to nothing, while the prefix of the subtitle stays.
    sources.hyperDeckOccasion = QStringLiteral("  ");
    const ReportTable table = build().tables[0];
    EXPECT_EQ(table.subtitle, QStringLiteral("Anlass: "));
    // With no recorder connected the shared table gets the note that a single offline device would
    // get.
    EXPECT_EQ(table.note, QStringLiteral("Nicht verbunden — für dieses Gerät liegen keine Daten vor."));
    const auto line = ReportBuilder::summary(sources, german)[0];
    EXPECT_FALSE(line.connected);
    EXPECT_EQ(line.text, QStringLiteral("HyperDeck — Geräte und Einschübe: nicht verbunden"));
}

// A count of one reads in the singular, and English and French count words are not
// written with capitals like German nouns.
TEST_F(ReportBuilderTest, SummaryCountsReadCorrectlyInEveryLanguage)
{
    ReportRouter router = connectedRouter(QStringLiteral("Hub"));
    // One output label and no input label give exactly one row in the label table and one output
    // in the routing table, so both lines need the singular.
    router.snapshot.outputLabels = {portLabel(0, "A1")};
    sources.videohubs = {router};
    sources.hyperDecks = {recorder(QStringLiteral("Deck 1"), true), recorder(QStringLiteral("Deck 2"), false)};
    struct Case {
        const char* language;
        QString rows;
        QString outputs;
        QString devices;
    };
    // The colon is part of the expected ending because its spacing differs too: French has a space
    // in front of it.
    const Case cases[] = {
        {"de", QStringLiteral(": 1 Zeile"), QStringLiteral(": 1 Ausgang"), QStringLiteral(": 1 verbundenes Gerät")},
        {"en", QStringLiteral(": 1 row"), QStringLiteral(": 1 output"), QStringLiteral(": 1 connected device")},
        {"fr", QStringLiteral(" : 1 ligne"), QStringLiteral(" : 1 sortie"), QStringLiteral(" : 1 appareil connecté")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        const auto lines = ReportBuilder::summary(sources, localizationIn(c.language));
        // Stops here if a line is missing, since the checks below index up to 2.
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_TRUE(lines[0].text.endsWith(c.rows)) << lines[0].text.toStdString();
        EXPECT_TRUE(lines[1].text.endsWith(c.outputs)) << lines[1].text.toStdString();
        EXPECT_TRUE(lines[2].text.endsWith(c.devices)) << lines[2].text.toStdString();
    }

    // A second connected recorder turns the count to 2 and calls for the plural.
    sources.hyperDecks[1].connected = true;
    const auto english = ReportBuilder::summary(sources, localizationIn("en"));
    EXPECT_TRUE(english[2].text.endsWith(QStringLiteral(": 2 connected devices"))) << english[2].text.toStdString();
}

TEST_F(ReportBuilderTest, EnglishTextsComeFromTheTable)
{
    const Localization english = localizationIn("en");
    ReportRecorder deck = recorder(QStringLiteral("Deck"), true);
    deck.snapshot.transport.status = QStringLiteral("record");
    sources.hyperDecks = {deck};
    // Set after the recorder, yet the switcher's table still comes first in the report, because
    // the order goes by kind of device.
    sources.atems = {connectedSwitcher(QStringLiteral("Regie"), QStringLiteral("10.0.0.2"))};
    const Report report = ReportBuilder::build(sources, english);
    EXPECT_EQ(report.tables[0].note, english.text(QStringLiteral("Keine Eingänge geladen.")));
    // The comparison above would also hold if the lookup handed the German key back, so this one
    // makes sure that a translation really took place.
    EXPECT_NE(report.tables[0].note, QStringLiteral("Keine Eingänge geladen."));
    EXPECT_EQ(report.tables[1].rows[0][2], english.text(QStringLiteral("Nimmt auf")));
    EXPECT_NE(report.tables[1].rows[0][2], QStringLiteral("Nimmt auf"));
}

} // namespace
} // namespace velvorn::test
