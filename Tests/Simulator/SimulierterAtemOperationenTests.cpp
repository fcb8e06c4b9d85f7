/*
 * Runs the operations of the simulated switcher from a table and checks for each the result or
 * error text, the events, the number of change callbacks and the effect on the state. The table
 * from faelle() is used twice: on a connected simulator, and on one that is not connected yet or
 * no longer, where the calls must be refused. Each row gets a new BeobachteterAtem in each run, so
 * no row sees another's changes. The remaining tests cover sequences that a single row cannot
 * express, such as renaming, resetting and resetting again.
 */
#include "AtemSimulatorTestSupport.h"

#include <cmath>
#include <limits>

namespace velvorn {
namespace {

using namespace test;
using Stand = SimulierterAtem::Stand;
using Events = std::vector<SwitcherClientEvent>;
using Aufruf = std::function<QCoro::Task<QString>(SimulierterAtem&)>;

// Size and byte count are separate so that a row can make them disagree. A still needs four bytes
// per pixel: 2 × 2 needs 16, and 15 is refused. Two rows would slip through a plain
// multiplication: 2^62 × 4 is 2^64, which wraps to 0 in 64 bits and would match the empty data,
// and -1 × -1 is 1, which would match four bytes. The sides therefore have to be checked before
// they are multiplied.
StillImage bild(std::int64_t width, std::int64_t height, qsizetype bytes)
{
    return {width, height, QByteArray(bytes, '\0')};
}

// Boxes differ just in index and x, which is enough to notice a swapped or lost box. Passing NaN
// as x gives the row that must be refused.
SuperSourceBox box(std::int64_t index, double x)
{
    return {index, true, QStringLiteral("Camera 2"), 0.3, x, 1.0, false, 0, 0, 0, 0};
}

// NaN is not equal to itself, so a state that had let one in could not be checked by comparison.
// The rows expect a refusal instead.
const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

// The model used in the table has one multiview, with index 0, so the rows expect this for 1, 3
// and 5.
const QString keinMultiview = "Fehler: Diesen Multiview gibt es hier nicht.";
// Expected for windows 10 and -1. Windows 0 and 1 do exist, but a new source for them is refused
// with a message of its own, because they show programme and preview.
const QString keinFenster = "Fehler: Dieses Fenster gibt es hier nicht.";
// The index counts from zero and is not the source number: SuperSource 0 exists, 1 and 3 do not.
const QString keinSuperSource = "Fehler: Diesen SuperSource gibt es an diesem Mischer nicht.";
// Refusing is different from limiting. An opacity of 1.7 becomes 1.0 and -0.2 becomes 0.0, but
// -inf is refused although limiting could have turned it into 0.0. Border colours are not limited
// at all: 1.5 and -0.5 are stored as passed, and just NaN and infinity are refused.
const QString keineZahl = "Fehler: Der Wert ist keine gültige Zahl.";
// Two players exist, so 0 and 1 are accepted, while 2 and -1 are the nearest numbers outside the
// range.
const QString keinMediaPlayer = "Fehler: Diesen Media Player gibt es an diesem Mischer nicht.";

// One call with everything it is expected to cause. The last two members have defaults, so a row
// can end after the callback count; a row that sets prueftVerbindung has to write {} for an unused
// wirkung first.
struct Fall {
    const char* was;
    // Takes the simulator as an argument instead of holding one, so the same row can run on a new
    // simulator in each test.
    Aufruf aufruf;
    QString ausgang; // result text, or "Fehler: " and the message
    // Compared as a whole list, so order and number count, and an extra event fails the row.
    Events ereignisse;
    // Independent of the events: storing streaming or recording settings calls back once but sends
    // no event. With 0 the test also demands an unchanged state.
    std::size_t rueckrufe;
    // Further checks on the state after the call, for what the general comparison cannot tell. It
    // runs in the connected test only.
    std::function<void(const Stand&)> wirkung = {};
    // False for connectionState, connect and disconnect, which have a meaning without a connection
    // and are left out of the refusal test.
    bool prueftVerbindung = true;
};

// Every member on a connected "ATEM Mini Extreme": 17 inputs, aux 8001 and 8002, one
// SuperSource (index 0, source 6000), one multiview (index 0), two media players.
std::vector<Fall> faelle()
{
    using S = SimulierterAtem;
    // Connecting again while connected is expected to send this event and inputsChanged once more,
    // but not to call back, since the stored state stays the same.
    const auto connected = SwitcherClientEvent::connectionStateChanged(SwitcherConnectionState::connected());
    const auto disconnected = SwitcherClientEvent::connectionStateChanged(SwitcherConnectionState::disconnected());
    // Expected for renamed inputs, but also for aux outputs and SuperSources, which have no event
    // of their own in this table. Names are trimmed before they are measured: " BüL " has five
    // characters, three after trimming, and so fits the limit of four.
    const Events input{inputsChanged()};
    // Carries the index of the changed multiview, so a listener needs to reload just that one. The
    // rows that change a window, the style, the border or the opacity share it.
    const Events mv0{multiviewChanged(0)};
    // The written return type matters: without it the lambda would return a copy of the window.
    // The rows capture this helper by value with [=], because they are called after faelle() has
    // returned.
    const auto window = [](const Stand& s, std::size_t i) -> const MultiviewWindow& { return s.multiviews.at(0).windows.at(i); };
    return {
        {"connectionState", aufruf([](S& a) { return a.connectionState(); }), "verbunden", {}, 0, {}, false},
        {"connect", aufruf([](S& a) { return a.connect(""); }), "ATEM Mini Extreme", {connected, inputsChanged()}, 0,
         {}, false},
        {"disconnect", aufruf([](S& a) { return a.disconnect(); }), "", {disconnected}, 0, {}, false},
        {"fetchInputs", aufruf([](S& a) { return a.fetchInputs(); }), "17 Einträge", {}, 0},
        {"long name trimmed", aufruf([](S& a) { return a.setInputLongName(1, "  Bühne links \n"); }), "", input, 1,
         [](const Stand& s) { EXPECT_EQ(s.ausstattung.inputs[1].longName, "Bühne links"); }},
        {"long name of 20", aufruf([](S& a) { return a.setInputLongName(2, QString(20, 'x')); }), "", input, 1},
        {"long name of 21", aufruf([](S& a) { return a.setInputLongName(1, QString(21, 'x')); }),
         "Fehler: Der Name ist zu lang (21 von maximal 20 Zeichen).", {}, 0},
        {"long name of blanks", aufruf([](S& a) { return a.setInputLongName(1, "   "); }),
         "Fehler: Der Name darf nicht leer sein.", {}, 0},
        {"long name with a line break", aufruf([](S& a) { return a.setInputLongName(1, "Cam\n1"); }),
         "Fehler: Der Name enthält einen Zeilenumbruch oder ein Steuerzeichen.", {}, 0},
        {"long name with U+2028", aufruf([](S& a) { return a.setInputLongName(1, "Cam\u20281"); }),
         "Fehler: Der Name enthält einen Zeilenumbruch oder ein Steuerzeichen.", {}, 0},
        {"valid long name, no such input", aufruf([](S& a) { return a.setInputLongName(99, "Gast"); }),
         "Fehler: Unbekannter Eingang (99).", {}, 0},
        {"short name of 4", aufruf([](S& a) { return a.setInputShortName(1, " BüL "); }), "", input, 1,
         [](const Stand& s) { EXPECT_EQ(s.ausstattung.inputs[1].shortName, "BüL"); }},
        {"short name of 5", aufruf([](S& a) { return a.setInputShortName(1, "ABCDE"); }),
         "Fehler: Der Name ist zu lang (5 von maximal 4 Zeichen).", {}, 0},
        {"short name with DEL", aufruf([](S& a) { return a.setInputShortName(1, "A\u007FB"); }),
         "Fehler: Der Name enthält einen Zeilenumbruch oder ein Steuerzeichen.", {}, 0},
        {"long name of an aux", aufruf([](S& a) { return a.setInputLongName(8002, " Regie-Monitor "); }), "", input, 1,
         [](const Stand& s) {
             // Aux outputs take names through the same calls as inputs, found by their number:
             // 8002 is the second aux output, at index 1. The short name and the neighbouring
             // output must stay as they were.
             EXPECT_EQ(s.ausstattung.auxOutputs[1].longName, "Regie-Monitor");
             EXPECT_EQ(s.ausstattung.auxOutputs[1].shortName, "Aux2");
             EXPECT_EQ(s.ausstattung.auxOutputs[0].longName, "Aux 1");
         }},
        {"short name of an aux", aufruf([](S& a) { return a.setInputShortName(8001, "RGM"); }), "", input, 1,
         [](const Stand& s) {
             // The mirrored case: the short name of 8001 changes and its long name stays.
             EXPECT_EQ(s.ausstattung.auxOutputs[0].shortName, "RGM");
             EXPECT_EQ(s.ausstattung.auxOutputs[0].longName, "Aux 1");
         }},
        {"aux name too long", aufruf([](S& a) { return a.setInputShortName(8001, "ABCDE"); }),
         "Fehler: Der Name ist zu lang (5 von maximal 4 Zeichen).", {}, 0},
        {"name of an unknown aux", aufruf([](S& a) { return a.setInputLongName(8009, "Gast"); }),
         "Fehler: Unbekannter Eingang (8009).", {}, 0},
        {"fetchAuxOutputs", aufruf([](S& a) { return a.fetchAuxOutputs(); }), "2 Einträge", {}, 0},
        {"aux to an input", aufruf([](S& a) { return a.setAuxSource(8002, 3010); }), "", input, 1,
         [](const Stand& s) { EXPECT_EQ(s.ausstattung.auxOutputs[1].sourceId, 3010); }},
        {"aux to black", aufruf([](S& a) { return a.setAuxSource(8001, 0); }), "", input, 1},
        {"unknown aux", aufruf([](S& a) { return a.setAuxSource(8009, 1); }), "Fehler: Unbekannter Eingang (8009).",
         {}, 0},
        {"aux to an unknown source", aufruf([](S& a) { return a.setAuxSource(8001, 77); }),
         "Fehler: Unbekannter Eingang (77).", {}, 0},
        {"reset unchanged names", aufruf([](S& a) { return a.resetInputNames(); }), "0", {}, 0},
        {"fetchMacros", aufruf([](S& a) { return a.fetchMacros(); }), "0 Einträge", {}, 0},
        {"macroPlaybackState", aufruf([](S& a) { return a.macroPlaybackState(); }), "ruht", {}, 0},
        {"runMacro", aufruf([](S& a) { return a.runMacro(0); }),
         "Fehler: Ein Simulator hat keine Macros — er kann keine aufzeichnen und keine abspielen.", {}, 0},
        {"stopMacro", aufruf([](S& a) { return a.stopMacro(); }), "", {}, 0},
        {"fetchMultiviews", aufruf([](S& a) { return a.fetchMultiviews(); }), "1 Einträge", {}, 0},
        {"fetchMultiviewLayout", aufruf([](S& a) { return a.fetchMultiviewLayout(0); }), "Multiview 0", {}, 0},
        {"fetchMultiviewLayout 5", aufruf([](S& a) { return a.fetchMultiviewLayout(5); }), keinMultiview, {}, 0},
        {"window source", aufruf([](S& a) { return a.setMultiviewWindowSource(0, 2, 3010); }), "", mv0, 1,
         [=](const Stand& s) { EXPECT_EQ(window(s, 2).assignedInputId, 3010); }},
        {"program window source", aufruf([](S& a) { return a.setMultiviewWindowSource(0, 0, 3); }),
         "Fehler: Programm und Vorschau legt der Mischer selbst fest.", {}, 0},
        {"preview window source", aufruf([](S& a) { return a.setMultiviewWindowSource(0, 1, 3); }),
         "Fehler: Programm und Vorschau legt der Mischer selbst fest.", {}, 0},
        {"window source, unknown input", aufruf([](S& a) { return a.setMultiviewWindowSource(0, 2, 99); }),
         "Fehler: Unbekannter Eingang (99).", {}, 0},
        {"window 10", aufruf([](S& a) { return a.setMultiviewWindowSource(0, 10, 3); }), keinFenster, {}, 0},
        {"multiview 5", aufruf([](S& a) { return a.setMultiviewWindowSource(5, 2, 3); }), keinMultiview, {}, 0},
        {"overlays", aufruf([](S& a) { return a.setMultiviewWindowOverlays(0, 3, true, true, false); }), "", mv0, 1,
         [=](const Stand& s) {
             // The three flags are passed as true, true, false, and the label is the last. Using
             // different values shows whether the label flag is mixed up with another.
             EXPECT_TRUE(window(s, 3).showsSafeArea && window(s, 3).showsAudioMeter);
             EXPECT_FALSE(window(s, 3).labelVisible);
         }},
        {"overlays of window -1", aufruf([](S& a) { return a.setMultiviewWindowOverlays(0, -1, true, true, true); }),
         keinFenster, {}, 0},
        {"style", aufruf([](S& a) { return a.setMultiviewStyle(0, MultiviewLayoutStyle::quadrant); }), "", mv0, 1,
         [](const Stand& s) { EXPECT_EQ(s.multiviews[0].style, MultiviewLayoutStyle::quadrant); }},
        {"style of multiview 1", aufruf([](S& a) { return a.setMultiviewStyle(1, MultiviewLayoutStyle::quadrant); }),
         keinMultiview, {}, 0},
        {"swap although not supported", aufruf([](S& a) { return a.setMultiviewProgramPreviewSwapped(0, true); }), "",
         mv0, 1, [](const Stand& s) { EXPECT_TRUE(s.multiviews[0].programPreviewSwapped); }},
        {"border", aufruf([](S& a) { return a.setMultiviewWindowBorder(0, 4, true); }), "", mv0, 1,
         [=](const Stand& s) { EXPECT_TRUE(window(s, 4).borderVisible); }},
        {"safe-area type leaves the flag", aufruf([](S& a) {
             // Chooses the kind of safe area without switching it on. Its visibility belongs to
             // setMultiviewWindowOverlays, so the flag must still be false afterwards.
             return a.setMultiviewWindowSafeAreaType(0, 4, MultiviewSafeAreaType::aspect9x16);
         }),
         "", mv0, 1,
         [=](const Stand& s) {
             EXPECT_EQ(window(s, 4).safeAreaType, MultiviewSafeAreaType::aspect9x16);
             EXPECT_FALSE(window(s, 4).showsSafeArea);
         }},
        {"border colour as passed", aufruf([](S& a) { return a.setMultiviewBorderColor(0, {1.5, -0.5, 0.25, 1}); }),
         "", mv0, 1, [](const Stand& s) { EXPECT_EQ(s.multiviews[0].borderColor, (MultiviewBorderColor{1.5, -0.5, 0.25, 1})); }},
        {"border colour with NaN", aufruf([](S& a) { return a.setMultiviewBorderColor(0, {0, nan, 0, 1}); }),
         keineZahl, {}, 0},
        {"border colour with inf", aufruf([](S& a) { return a.setMultiviewBorderColor(0, {0, 0, 0, inf}); }),
         keineZahl, {}, 0},
        {"opacity 1.7", aufruf([](S& a) { return a.setMultiviewAudioMeterOpacity(0, 1.7); }), "", mv0, 1,
         [](const Stand& s) { EXPECT_EQ(s.multiviews[0].audioMeterOpacity, 1.0); }},
        {"opacity -0.2", aufruf([](S& a) { return a.setMultiviewAudioMeterOpacity(0, -0.2); }), "", mv0, 1,
         [](const Stand& s) { EXPECT_EQ(s.multiviews[0].audioMeterOpacity, 0.0); }},
        {"opacity NaN", aufruf([](S& a) { return a.setMultiviewAudioMeterOpacity(0, nan); }), keineZahl, {}, 0},
        {"opacity -inf", aufruf([](S& a) { return a.setMultiviewAudioMeterOpacity(0, -inf); }), keineZahl, {}, 0},
        {"opacity of multiview 3", aufruf([](S& a) { return a.setMultiviewAudioMeterOpacity(3, 0.5); }),
         keinMultiview, {}, 0},
        {"fetchMediaPool", aufruf([](S& a) { return a.fetchMediaPool(); }), "1920×1080, 20 leere Standbilder", {}, 0},
        {"still of 16 bytes", aufruf([](S& a) { return a.uploadStill(0, "Logo", bild(2, 2, 16)); }), "", {}, 0},
        {"still of 15 bytes", aufruf([](S& a) { return a.uploadStill(0, "Logo", bild(2, 2, 15)); }),
         "Fehler: Das Bild hat 15 Bytes statt 16.", {}, 0},
        {"still whose size overflows",
         aufruf([](S& a) { return a.uploadStill(0, "Logo", bild(std::int64_t(1) << 62, 4, 0)); }),
         "Fehler: Das Bild hat ungültige Maße (4611686018427387904 × 4).", {}, 0},
        {"still of negative sides", aufruf([](S& a) { return a.uploadStill(0, "Logo", bild(-1, -1, 4)); }),
         "Fehler: Das Bild hat ungültige Maße (-1 × -1).", {}, 0},
        {"media player 0", aufruf([](S& a) { return a.setMediaPlayer(0, 3); }), "", {}, 0},
        {"media player 1", aufruf([](S& a) { return a.setMediaPlayer(1, 3); }), "", {}, 0},
        {"media player 2", aufruf([](S& a) { return a.setMediaPlayer(2, 3); }), keinMediaPlayer, {}, 0},
        {"media player -1", aufruf([](S& a) { return a.setMediaPlayer(-1, 3); }), keinMediaPlayer, {}, 0},
        {"fetchSuperSources", aufruf([](S& a) { return a.fetchSuperSources(); }), "1 Einträge", {}, 0},
        {"art, numbers not looked up", aufruf([](S& a) { return a.setSuperSourceArt(0, 77, 78, true, false); }), "",
         input, 1,
         [](const Stand& s) {
             // 77 and 78 are stored although no such inputs exist; setAuxSource refuses the same
             // 77 as unknown. The two different numbers also show whether fill and cut are
             // swapped.
             const SuperSourceState& ss = s.superSources[0];
             EXPECT_EQ(std::tuple(ss.fillInputId, ss.cutInputId, ss.artIsForeground, ss.artPreMultiplied),
                       std::tuple(77, 78, true, false));
         }},
        {"art of SuperSource 1", aufruf([](S& a) { return a.setSuperSourceArt(1, 1, 2, true, true); }),
         keinSuperSource, {}, 0},
        {"layout with two boxes, fill kept", aufruf([](S& a) {
             // Without a value for the fill, the layout replaces the boxes and leaves the art
             // source alone.
             return a.applySuperSourceLayout(0, {box(0, -1), box(1, 1)}, true, {{0, 3}}, std::nullopt);
         }),
         "", input, 1,
         [](const Stand& s) {
             // The list replaces the earlier boxes completely and keeps the order in which they
             // were passed.
             EXPECT_EQ(s.superSources[0].boxes, (std::vector{box(0, -1), box(1, 1)}));
             EXPECT_EQ(s.superSources[0].fillInputId, 0);
         }},
        {"layout with a fill", aufruf([](S& a) { return a.applySuperSourceLayout(0, {}, false, {}, 5); }), "", input, 1,
         [](const Stand& s) {
             // An empty list is a valid layout and removes the boxes; it does not mean "leave them
             // unchanged".
             EXPECT_TRUE(s.superSources[0].boxes.empty());
             EXPECT_EQ(s.superSources[0].fillInputId, 5);
         }},
        {"layout with a NaN position",
         aufruf([](S& a) { return a.applySuperSourceLayout(0, {box(0, 1), box(1, nan)}, false, {}, 5); }), keineZahl,
         {}, 0},
        {"layout of SuperSource 3", aufruf([](S& a) { return a.applySuperSourceLayout(3, {}, false, {}, 5); }),
         keinSuperSource, {}, 0},
        {"recordSuperSourceMacro", aufruf([](S& a) { return a.recordSuperSourceMacro(0, "M", "", 0, {}); }),
         "Fehler: Ein Simulator kann keine Macros aufzeichnen — das geht nur am echten Mischer.", {}, 0},
        {"fetchTallyStates", aufruf([](S& a) { return a.fetchTallyStates(); }), "0 Einträge", {}, 0},
        {"fetchStreamingSettings", aufruf([](S& a) { return a.fetchStreamingSettings(); }), "6000000 128000", {}, 0},
        {"setStreamingSettings unchecked", aufruf([](S& a) {
             // An empty name, a negative bit rate and a zero are stored exactly as passed. The
             // call checks nothing, so callers must not rely on it to reject bad settings.
             return a.setStreamingSettings({"", "x", "geheim", -1, 0});
         }),
         "", {}, 1, [](const Stand& s) { EXPECT_EQ(s.streaming, (StreamingSettings{"", "x", "geheim", -1, 0})); }},
        {"fetchStreamingStatus", aufruf([](S& a) { return a.fetchStreamingStatus(); }), "ruht", {}, 0},
        {"startStreaming", aufruf([](S& a) { return a.startStreaming(); }), "Fehler: Ein Simulator kann nicht streamen.",
         {}, 0},
        {"stopStreaming", aufruf([](S& a) { return a.stopStreaming(); }), "", {}, 0},
        {"fetchRecordingSettings", aufruf([](S& a) { return a.fetchRecordingSettings(); }), "Präfix ", {}, 0},
        {"setRecordingSettings", aufruf([](S& a) { return a.setRecordingSettings({"Probe", {"SSD"}}); }), "", {}, 1,
         [](const Stand& s) { EXPECT_EQ(s.recording, (RecordingSettings{"Probe", {"SSD"}})); }},
        {"fetchRecordingStatus", aufruf([](S& a) { return a.fetchRecordingStatus(); }), "ruht", {}, 0},
        {"startRecording", aufruf([](S& a) { return a.startRecording(); }), "Fehler: Ein Simulator kann nicht aufnehmen.",
         {}, 0},
        {"stopRecording", aufruf([](S& a) { return a.stopRecording(); }), "", {}, 0},
    };
}

TEST(SimulierterAtemOperationen, EveryMemberOnAConnectedSwitcher)
{
    for (const Fall& fall : faelle()) {
        SCOPED_TRACE(fall.was);
        // A new simulator for each row, so the rows can be reordered or extended without affecting
        // each other.
        BeobachteterAtem s(katalogAusstattung("ATEM Mini Extreme"));
        s.verbinden();
        // Taken after connecting, so that the comparison covers the effect of the call alone.
        const Stand vorher = s.atem.stand();

        // A returned value and a thrown error both become one text, so a single comparison covers
        // success and failure.
        EXPECT_EQ(ausgang(fall.aufruf(s.atem)), fall.ausgang);
        EXPECT_EQ(s.ereignisse(), fall.ereignisse);
        // ASSERT, because back() on an empty list would be undefined. A failure here ends the
        // whole test, so later rows are not run.
        ASSERT_EQ(s.gemeldet.size(), fall.rueckrufe);
        const Stand nachher = s.atem.stand();
        // With a callback, the reported state must equal the current one. Without one, the state
        // must not have moved, which catches a change that is made but never reported and so would
        // never be stored.
        if (fall.rueckrufe > 0)
            EXPECT_EQ(s.gemeldet.back(), nachher) << "the callback gets the whole new state";
        else
            EXPECT_EQ(nachher, vorher) << "nothing reported, nothing changed";
        // An empty std::function counts as false; calling it would throw.
        if (fall.wirkung)
            fall.wirkung(nachher);
    }
}

TEST(SimulierterAtemOperationen, BeforeConnectingOnlyTheConnectionMembersWork)
{
    for (const Fall& fall : faelle()) {
        if (!fall.prueftVerbindung)
            continue;
        SCOPED_TRACE(fall.was);
        BeobachteterAtem s(katalogAusstattung("ATEM Mini Extreme"));
        // The same message is expected from every row left, including stopMacro, which succeeds
        // when connected, and runMacro, which otherwise has its own error. The connection
        // therefore has to be checked before anything else.
        EXPECT_EQ(ausgang(fall.aufruf(s.atem)), "Fehler: Nicht mit dem Switcher verbunden.");
        EXPECT_TRUE(s.ereignisse().empty());
        EXPECT_TRUE(s.gemeldet.empty());

        // After a disconnect as well.
        s.verbinden();
        // The same simulator is connected and disconnected again, so the refusal must depend on
        // the current state and not on whether it was ever connected.
        runTask(s.atem.disconnect());
        s.ereignisse();
        EXPECT_EQ(ausgang(fall.aufruf(s.atem)), "Fehler: Nicht mit dem Switcher verbunden.");
    }
}

TEST(SimulierterAtemOperationen, ResetGivesBackTheCatalogueNames)
{
    BeobachteterAtem s(katalogAusstattung("ATEM Mini"));
    s.verbinden();
    // Three names on two inputs are changed, and one aux source, so that the count returned below
    // can tell inputs from names.
    runTask(s.atem.setInputLongName(2, "Pult"));
    runTask(s.atem.setInputShortName(2, "P"));
    runTask(s.atem.setInputLongName(4, "Beamer"));
    runTask(s.atem.setAuxSource(8001, 3));
    // Takes out the events of the preparation. Together with the cleared list of reported states,
    // this leaves only what the reset itself causes.
    s.ereignisse();
    s.gemeldet.clear();

    // Counts inputs and not names: input 2 has both names changed but counts once, and input 4
    // makes two.
    EXPECT_EQ(runTask(s.atem.resetInputNames()), 2);
    const auto inputs = runTask(s.atem.fetchInputs());
    // For these inputs the position in the list equals the number, so input 2 is at index 2.
    EXPECT_EQ(inputs[2].longName, "Camera 2");
    EXPECT_EQ(inputs[2].shortName, "Cam2");
    EXPECT_EQ(inputs[4].longName, "Camera 4");
    // One event and one callback for the whole reset, not one for each input.
    EXPECT_EQ(s.ereignisse(), (Events{inputsChanged()}));
    EXPECT_EQ(s.gemeldet.size(), 1u);
    EXPECT_EQ(runTask(s.atem.fetchAuxOutputs())[0].sourceId, 3) << "aux outputs are not reset";
    // The names match the catalogue again, so a second reset finds nothing to do and returns 0.
    EXPECT_EQ(runTask(s.atem.resetInputNames()), 0);

    // An equipment taken from a device whose name is no catalogue name has nothing to go back to.
    AtemAusstattung fremd = katalogAusstattung("ATEM Mini");
    // The catalogue names are looked up by the model name, so changing it is enough to make the
    // lookup find nothing.
    fremd.modellName = "ATEM Mini (Leihgerät)";
    // Differs from the catalogue name on purpose. A result of 0 then means that no original was
    // found, not that nothing had changed.
    fremd.inputs[1].longName = "Geliehen";
    BeobachteterAtem f(fremd);
    f.verbinden();
    EXPECT_EQ(runTask(f.atem.resetInputNames()), 0);
    EXPECT_EQ(runTask(f.atem.fetchInputs())[1].longName, "Geliehen");
    // Nothing was reset, so nothing may be announced either; a callback here would cause a
    // needless write.
    EXPECT_TRUE(f.ereignisse().empty());
    EXPECT_TRUE(f.gemeldet.empty());
}

TEST(SimulierterAtemOperationen, FetchedStreamingSettingsKeepTheKey)
{
    BeobachteterAtem s(katalogAusstattung("ATEM Mini Pro"));
    s.verbinden();
    const StreamingSettings settings{"YouTube", "rtmp://a.rtmp.youtube.com/live2", "abcd-efgh", 4500000, 128000};
    runTask(s.atem.setStreamingSettings(settings));
    // The simulator returns the key in full, so a client can show the settings and send them back
    // without losing it.
    EXPECT_EQ(runTask(s.atem.fetchStreamingSettings()), settings);
    // Guards the access to the first element below, and shows that one call reports once.
    ASSERT_EQ(s.gemeldet.size(), 1u);
    EXPECT_EQ(s.gemeldet[0].streaming.streamKey, "abcd-efgh") << "the callback gets the key; the store keeps it apart";
}

} // namespace
} // namespace velvorn
