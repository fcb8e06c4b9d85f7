/*
 * Exercises the simulated switcher through its commands: the empty state built for an equipment,
 * connecting, taking over a stored state, and changing to another equipment. Most tests use
 * BeobachteterAtem, which pairs the switcher with two records: ereignisse() hands out the events
 * since it was last asked, and gemeldet collects the states passed to the callback. Comparing both
 * shows which actions are merely announced and which also report a state to be stored. The
 * equipment tests then check what is carried over and what falls back to its initial value.
 */
#include "AtemSimulatorTestSupport.h"

namespace velvorn {
namespace {

using namespace test;
using Stand = SimulierterAtem::Stand;

// Lists the sources in window order, so that a whole multiview can be compared in one expectation.
std::vector<std::int64_t> fensterQuellen(const MultiviewLayout& layout)
{
    std::vector<std::int64_t> ids;
    for (const MultiviewWindow& window : layout.windows)
        ids.push_back(window.assignedInputId);
    return ids;
}

// Builds an equipment that does not depend on the catalogue. Black has number 0 and the cameras 1
// to 4, so the position of an input in the list equals its number.
AtemAusstattung vierKameras(std::int64_t multiviews, std::vector<std::int64_t> superSources = {})
{
    std::vector<SwitcherInput> inputs = {{0, "Black", "BLK", SwitcherPortType::black, true}};
    for (std::int64_t n = 1; n <= 4; ++n)
        inputs.push_back({n, "Kamera " + QString::number(n), "K" + QString::number(n), SwitcherPortType::external, true});
    return AtemAusstattung::von("Eigenbau", inputs, {}, std::move(superSources), multiviews, std::nullopt);
}

TEST(SimulierterAtem, EmptyStateOfAnEquipment)
{
    const Stand stand = SimulierterAtem::leererStand(vierKameras(2, {6000}));
    ASSERT_EQ(stand.multiviews.size(), 2u);
    for (std::size_t m = 0; m < 2; ++m) {
        const MultiviewLayout& layout = stand.multiviews[m];
        EXPECT_EQ(layout.multiviewIndex, std::int64_t(m));
        // Windows 0 and 1 are program and preview and start on 0. The external inputs fill the
        // windows from 2 on, here 1 to 4 in windows 2 to 5, and windows 6 to 9 are left on Black.
        EXPECT_EQ(fensterQuellen(layout), (std::vector<std::int64_t>{0, 0, 1, 2, 3, 4, 0, 0, 0, 0}));
        for (const MultiviewWindow& w : layout.windows) {
            EXPECT_EQ(w.isProgramOrPreview, w.index < 2);
            EXPECT_TRUE(w.labelVisible && w.supportsAudioMeter && w.supportsSafeArea && w.supportsLabel);
            EXPECT_FALSE(w.showsSafeArea || w.showsAudioMeter || w.borderVisible);
            // The type is preset even though the safe area itself is not shown yet.
            EXPECT_EQ(w.safeAreaType, MultiviewSafeAreaType::aspect16x9);
        }
        EXPECT_EQ(layout.style, MultiviewLayoutStyle::programTop);
        EXPECT_TRUE(layout.canChangeStyle && layout.supportsQuadrantStyle && layout.supportsAudioMeters
                    && layout.canToggleSafeArea && layout.canChangeOverlayProperties);
        EXPECT_FALSE(layout.supportsProgramPreviewSwap || layout.programPreviewSwapped
                     || layout.canAdjustAudioMeterOpacity);
        EXPECT_EQ(layout.audioMeterOpacity, 1.0);
        EXPECT_EQ(layout.supportedSafeAreaTypes,
                  (std::vector{MultiviewSafeAreaType::aspect16x9, MultiviewSafeAreaType::aspect9x16}));
        EXPECT_EQ(layout.borderColor, (MultiviewBorderColor{1.0, 1.0, 1.0, 1.0}));
    }
    EXPECT_EQ(stand.streaming, (StreamingSettings{"", "", "", 6000000, 128000}));
    EXPECT_EQ(stand.recording, RecordingSettings{});
    EXPECT_EQ(stand.ausstattung, vierKameras(2, {6000}));
    ASSERT_EQ(stand.superSources.size(), 1u);
    EXPECT_EQ(stand.superSources[0].inputId, 6000);
    EXPECT_TRUE(stand.superSources[0].artPreMultiplied);

    // Two external inputs: boxes 0 and 1 named after them, boxes 2 and 3 without a source.
    AtemAusstattung zwei = vierKameras(0, {6000});
    // Leaves Black, Kamera 1 and Kamera 2.
    zwei.inputs.resize(3);
    // Taken by value on purpose of lifetime: the state is a temporary that is gone after this
    // statement.
    const auto boxen = SimulierterAtem::leererStand(zwei).superSources.at(0).boxes;
    // The four boxes have half size and sit at the four sign combinations of 8 and 4.5. Boxes
    // beyond the number of external inputs are still created and enabled, but hold no source name.
    const std::vector<SuperSourceBox> expected = {
        {0, true, QStringLiteral("Kamera 1"), 0.5, -8.0, 4.5, false, 0, 0, 0, 0},
        {1, true, QStringLiteral("Kamera 2"), 0.5, 8.0, 4.5, false, 0, 0, 0, 0},
        {2, true, std::nullopt, 0.5, -8.0, -4.5, false, 0, 0, 0, 0},
        {3, true, std::nullopt, 0.5, 8.0, -4.5, false, 0, 0, 0, 0},
    };
    EXPECT_EQ(boxen, expected);

    const Stand ohne = SimulierterAtem::leererStand(vierKameras(0));
    EXPECT_TRUE(ohne.multiviews.empty());
    EXPECT_TRUE(ohne.superSources.empty());

    // Counts only a damaged record holds must not stop the program.
    AtemAusstattung negativ = vierKameras(0);
    negativ.multiviewCount = -3;
    EXPECT_TRUE(SimulierterAtem::leererStand(negativ).multiviews.empty());
    // 2^62 is positive, so a check for negative counts alone would let it through and try to build
    // that many multiviews. It is cut to groessteAnzahl instead.
    negativ.multiviewCount = std::int64_t(1) << 62;
    EXPECT_EQ(SimulierterAtem::leererStand(negativ).multiviews.size(), std::size_t(AtemAusstattung::groessteAnzahl));
}

TEST(SimulierterAtem, ConnectAndDisconnectKeepTheState)
{
    BeobachteterAtem s(katalogAusstattung("ATEM Mini Pro"));
    EXPECT_EQ(runTask(s.atem.connectionState()), SwitcherConnectionState::disconnected());
    // Before connecting, even reading the inputs is refused.
    EXPECT_EQ(errorOf<SwitcherClientError>(s.atem.fetchInputs()), SwitcherClientError::notConnected());

    EXPECT_EQ(runTask(s.atem.connect("10.0.0.1")), "ATEM Mini Pro");
    runTask(s.atem.setInputLongName(1, "Pult"));
    runTask(s.atem.disconnect());
    runTask(s.atem.disconnect());
    // The address plays no part: an empty one connects just like the one above and returns the
    // model name.
    EXPECT_EQ(runTask(s.atem.connect("")), "ATEM Mini Pro");
    runTask(s.atem.connect(""));
    EXPECT_EQ(runTask(s.atem.fetchInputs()).at(1).longName, "Pult");
    const auto connected = SwitcherClientEvent::connectionStateChanged(SwitcherConnectionState::connected());
    const auto disconnected = SwitcherClientEvent::connectionStateChanged(SwitcherConnectionState::disconnected());
    // Each connect announces the connection and then the inputs, even when already connected, and
    // each disconnect is announced even when already disconnected. The third event is the rename.
    // That makes nine events for six calls.
    EXPECT_EQ(s.ereignisse(), (std::vector<SwitcherClientEvent>{connected, inputsChanged(), inputsChanged(),
                                                                disconnected, disconnected, connected,
                                                                inputsChanged(), connected, inputsChanged()}));
    // The one report comes from the rename.
    EXPECT_EQ(s.gemeldet.size(), 1u) << "connecting and disconnecting change nothing to store";
    EXPECT_EQ(runTask(s.atem.connectionState()), SwitcherConnectionState::connected());
    // Disconnecting does not end the event stream, so a listener can stay attached across
    // connections.
    EXPECT_FALSE(s.atem.updates().isFinished());
}

TEST(SimulierterAtem, HandOverAnnouncesWithoutCallingBack)
{
    BeobachteterAtem s(katalogAusstattung("ATEM Mini"));
    Stand stored = SimulierterAtem::leererStand(vierKameras(3));
    // Gives the multiview at position 2 the number 7, so the checks below can tell whether events
    // and commands use the stored number or the position.
    stored.multiviews[2].multiviewIndex = 7;
    stored.ausstattung.inputs[1].longName = "Gespeichert";

    s.atem.uebernehmen(stored);
    EXPECT_EQ(s.ereignisse(),
              (std::vector{inputsChanged(), multiviewChanged(0), multiviewChanged(1), multiviewChanged(7)}));
    EXPECT_TRUE(s.gemeldet.empty());
    EXPECT_EQ(s.atem.stand(), stored);
    // Taking over a state neither needs a connection nor opens one.
    EXPECT_EQ(runTask(s.atem.connectionState()), SwitcherConnectionState::disconnected());

    // The callback installed later sees changes made on the handed-over state.
    s.verbinden();
    // Addresses the multiview by its number; a lookup by position would find nothing at 7.
    runTask(s.atem.setMultiviewBorderColor(7, {0, 0, 0, 1}));
    ASSERT_EQ(s.gemeldet.size(), 1u);
    EXPECT_EQ(s.gemeldet[0].ausstattung.inputs[1].longName, "Gespeichert");
    // The callback receives the complete state, not just the part that changed.
    EXPECT_EQ(s.gemeldet[0], s.atem.stand());
    EXPECT_EQ(s.ereignisse(), (std::vector{multiviewChanged(7)}));
}

TEST(SimulierterAtem, EquipmentChangeFromMiniProToMiniExtreme)
{
    BeobachteterAtem s(katalogAusstattung("ATEM Mini Pro"));
    s.verbinden();
    runTask(s.atem.setInputLongName(1, "Bühne links"));
    runTask(s.atem.setInputShortName(1, "BüL"));
    runTask(s.atem.setMultiviewAudioMeterOpacity(0, 0.3));
    runTask(s.atem.setMultiviewWindowSafeAreaType(0, 2, MultiviewSafeAreaType::aspect9x16));
    runTask(s.atem.setMultiviewWindowOverlays(0, 2, true, true, false));
    runTask(s.atem.setMultiviewStyle(0, MultiviewLayoutStyle::quadrant));
    runTask(s.atem.setStreamingSettings({"YouTube", "rtmp://a", "geheim", 4000000, 96000}));
    runTask(s.atem.setRecordingSettings({"Probe", {"SSD 1"}}));
    // Discards the events and, with the next line, the reports of the preparation, so that the
    // counts below cover the equipment change alone.
    s.ereignisse();
    s.gemeldet.clear();

    s.atem.ausstattungWechseln(katalogAusstattung("ATEM Mini Extreme"));
    const Stand neu = s.atem.stand();
    EXPECT_EQ(neu.ausstattung.modellName, "ATEM Mini Extreme");
    EXPECT_EQ(neu.ausstattung.inputs.size(), 17u);
    EXPECT_EQ(neu.ausstattung.inputs[1].longName, "Bühne links");
    EXPECT_EQ(neu.ausstattung.inputs[1].shortName, "BüL");
    EXPECT_EQ(neu.ausstattung.inputs[5].longName, "Camera 5") << "new inputs keep the names they bring";
    const MultiviewLayout& mv = neu.multiviews.at(0);
    // Opacity and safe-area type return to their initial values, 0.3 to 1.0 and 9x16 to 16x9,
    // while the overlay switches and the style set above are carried over.
    EXPECT_EQ(mv.audioMeterOpacity, 1.0);
    EXPECT_EQ(mv.windows[2].safeAreaType, MultiviewSafeAreaType::aspect16x9);
    EXPECT_TRUE(mv.windows[2].showsSafeArea);
    EXPECT_TRUE(mv.windows[2].showsAudioMeter);
    EXPECT_FALSE(mv.windows[2].labelVisible);
    EXPECT_EQ(mv.style, MultiviewLayoutStyle::quadrant);
    // Black is an input of the new equipment too, so windows 6 to 9 keep showing it.
    EXPECT_EQ(fensterQuellen(mv), (std::vector<std::int64_t>{0, 0, 1, 2, 3, 4, 0, 0, 0, 0}));
    EXPECT_EQ(neu.streaming.streamKey, "geheim");
    EXPECT_EQ(neu.recording.filenamePrefix, "Probe");
    ASSERT_EQ(neu.superSources.size(), 1u) << "a SuperSource without partner starts empty";
    // Built from the new equipment before the names carry over: box 0 shows the catalogue name.
    EXPECT_EQ(neu.superSources[0],
              SimulierterAtem::leererStand(katalogAusstattung("ATEM Mini Extreme")).superSources[0]);
    EXPECT_EQ(neu.superSources[0].boxes[0].sourceName, "Camera 1");

    // One event for the inputs and one for each multiview of the new equipment, but a single
    // callback for the whole change.
    EXPECT_EQ(s.ereignisse(), (std::vector{inputsChanged(), multiviewChanged(0)}));
    ASSERT_EQ(s.gemeldet.size(), 1u);
    EXPECT_EQ(s.gemeldet[0], neu);
}

// Taken from a switcher, an aux output is listed among the inputs too: one rename names both.
TEST(SimulierterAtem, AuxListedAsInputIsRenamedInBothLists)
{
    AtemAusstattung ausstattung = katalogAusstattung("ATEM Mini Extreme");
    // Uses the number of the first aux output, so 8001 now stands in both lists. The rename has to
    // look through both and still send a single event.
    ausstattung.inputs.push_back({.id = 8001, .longName = QStringLiteral("Aux 1"), .shortName = QStringLiteral("Aux1"),
                                  .portType = SwitcherPortType::auxOutput, .isSignalPresent = true});
    BeobachteterAtem s(ausstattung);
    s.verbinden();
    runTask(s.atem.setInputLongName(8001, QStringLiteral("Beamer")));
    EXPECT_EQ(s.atem.stand().ausstattung.inputs.back().longName, QStringLiteral("Beamer"));
    EXPECT_EQ(s.atem.stand().ausstattung.auxOutputs.at(0).longName, QStringLiteral("Beamer"));
    EXPECT_EQ(s.ereignisse(), (std::vector{inputsChanged()}));
}

TEST(SimulierterAtem, EquipmentChangeKeepsOnlyNumbersTheNewEquipmentHas)
{
    BeobachteterAtem s(katalogAusstattung("ATEM Mini Extreme"));
    s.verbinden();
    // Input 7 and source 3010 are chosen because the equipments below differ in whether they have
    // them.
    runTask(s.atem.setMultiviewWindowSource(0, 2, 7));
    runTask(s.atem.setMultiviewWindowSource(0, 3, 3010));
    runTask(s.atem.setMultiviewWindowBorder(0, 0, true));
    runTask(s.atem.setAuxSource(8001, 7));
    runTask(s.atem.setSuperSourceArt(0, 7, 3010, true, false));
    // Apart from the index, each value differs from the empty state's first box, so a box that was
    // reset would be noticed. The layout replaces the list as a whole: afterwards the SuperSource
    // holds this one box, not four.
    const std::vector<SuperSourceBox> boxen = {{0, false, QStringLiteral("Camera 7"), 0.25, 1, 2, true, 1, 2, 3, 4}};
    runTask(s.atem.applySuperSourceLayout(0, boxen, false, {}, std::nullopt));
    // Kept because the change to the Mini Pro loses the SuperSource for good. The later cases each
    // start from this copy instead of from the previous result.
    const Stand vorher = s.atem.stand();

    // Mini Pro: inputs 1 to 4 only, one aux, no SuperSource.
    s.atem.ausstattungWechseln(katalogAusstattung("ATEM Mini Pro"));
    Stand neu = s.atem.stand();
    // Window 2 showed 7, which the Mini Pro lacks, so it falls back to 1, its source in the new
    // empty state. Window 3 keeps 3010, which the Mini Pro has.
    EXPECT_EQ(fensterQuellen(neu.multiviews[0]), (std::vector<std::int64_t>{0, 0, 1, 3010, 3, 4, 0, 0, 0, 0}));
    EXPECT_TRUE(neu.multiviews[0].windows[0].borderVisible);
    EXPECT_EQ(neu.ausstattung.auxOutputs.at(0).sourceId, 7) << "aux routing is kept whatever the inputs";
    EXPECT_TRUE(neu.superSources.empty());

    // Back from the first state to an equipment with input 7: the window keeps 7.
    s.atem.uebernehmen(vorher);
    s.atem.ausstattungWechseln(katalogAusstattung("ATEM Mini Extreme ISO"));
    neu = s.atem.stand();
    EXPECT_EQ(neu.multiviews[0].windows[2].assignedInputId, 7);
    // Boxes refer to their source by name, not by number, and are carried over unchanged.
    EXPECT_EQ(neu.superSources[0].boxes, boxen);
    EXPECT_EQ(neu.superSources[0].fillInputId, 7);
    EXPECT_EQ(neu.superSources[0].cutInputId, 3010);
    EXPECT_TRUE(neu.superSources[0].artIsForeground);
    EXPECT_FALSE(neu.superSources[0].artPreMultiplied);

    // An equipment with a SuperSource but without inputs 7 and 3010: the art sources go back to 0,
    // the boxes stay whatever their sources.
    s.atem.uebernehmen(vorher);
    s.atem.ausstattungWechseln(vierKameras(1, {6000}));
    neu = s.atem.stand();
    // Fill and cut are input numbers, so unlike the boxes they are checked against the new
    // equipment.
    EXPECT_EQ(neu.superSources[0].fillInputId, 0);
    EXPECT_EQ(neu.superSources[0].cutInputId, 0);
    EXPECT_EQ(neu.superSources[0].boxes, boxen);
    EXPECT_EQ(neu.superSources[0].inputId, 6000);
}

TEST(SimulierterAtem, EquipmentChangeWhileDisconnectedStillAnnouncesAndCallsBack)
{
    BeobachteterAtem s(katalogAusstattung("ATEM Mini"));
    // Goes from one multiview to two; the events follow the new equipment, so the multiview that
    // was just added is announced as well.
    s.atem.ausstattungWechseln(katalogAusstattung("ATEM 2 M/E Constellation HD"));
    EXPECT_EQ(s.ereignisse(), (std::vector{inputsChanged(), multiviewChanged(0), multiviewChanged(1)}));
    ASSERT_EQ(s.gemeldet.size(), 1u);
    EXPECT_EQ(s.gemeldet[0].multiviews.size(), 2u);
    EXPECT_EQ(runTask(s.atem.connectionState()), SwitcherConnectionState::disconnected());
}

TEST(SimulierterAtem, ACallbackMayReplaceItselfWhileItRuns)
{
    SimulierterAtem atem(katalogAusstattung("ATEM Mini"));
    int first = 0;
    int second = 0;
    // Assigning a new callback from inside the running one would destroy the function being
    // executed if the switcher called its stored copy directly. The first change must run only the
    // old callback, the second only the new one, which leaves both counters at 1.
    atem.beobachten([&](Stand) {
        ++first;
        atem.beobachten([&](Stand) { ++second; });
    });
    atem.ausstattungWechseln(katalogAusstattung("ATEM Mini Pro"));
    atem.ausstattungWechseln(katalogAusstattung("ATEM Mini"));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

} // namespace
} // namespace velvorn
