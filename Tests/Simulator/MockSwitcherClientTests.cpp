/*
 * Checks the mock switcher client against fixed texts, events and delays. The main test sends one
 * client through a table of calls: the outcome of a row is compared as text, then the events it
 * raised, then an optional follow-up check looks at the client's state. Because that client is
 * shared, rows depend on the ones above them. The other tests use their own clients to cover the
 * time before connecting, what happens during a delay, the limits of the delay, and the content of
 * the demonstration scenario.
 */
#include "Simulator/MockSwitcherClient.h"

#include "AtemSimulatorTestSupport.h"

#include "Concurrency/CancellationError.h"

#include <limits>

namespace velvorn {
namespace {

using namespace test;
using Events = std::vector<SwitcherClientEvent>;
using Aufruf = std::function<QCoro::Task<QString>(MockSwitcherClient&)>;

// One table row: a call, the text it must give, the exact events it must raise, and an optional
// look at the client afterwards.
struct Fall {
    const char* was;
    Aufruf aufruf;
    // As ausgang() returns it: empty for a void call that succeeds, "Fehler: " and the message for
    // a refused one.
    QString ausgang;
    // Compared as a whole list, so an empty list demands that the call raises no event.
    Events ereignisse;
    // Runs after the row's events are drained; events raised in here would therefore be counted
    // against the next row.
    std::function<void(MockSwitcherClient&)> danach = {};
};

// Reading inputs is refused without a connection, while reading SuperSources, applying a layout
// and recording a macro go through. setSuperSourceArt is refused too, despite its name.
TEST(MockSwitcherClient, BeforeConnectingOnlyTheSuperSourceMembersWork)
{
    MockSwitcherClient client(MockSwitcherScenario::constellation8K(), 0);
    EXPECT_EQ(runTask(client.connectionState()), SwitcherConnectionState::disconnected());
    EXPECT_EQ(errorOf<SwitcherClientError>(client.fetchInputs()), SwitcherClientError::notConnected());
    EXPECT_EQ(errorOf<SwitcherClientError>(client.setSuperSourceArt(0, 1, 2, true, true)),
              SwitcherClientError::notConnected());
    EXPECT_EQ(runTask(client.fetchSuperSources()).size(), 1u);
    // errorOf gives nullopt when the call ends without an error, so this line and the next expect
    // success.
    EXPECT_EQ(errorOf<SwitcherClientError>(client.applySuperSourceLayout(0, {}, true, {}, 1)), std::nullopt);
    EXPECT_EQ(errorOf<SwitcherClientError>(client.recordSuperSourceMacro(0, "M", "", 0, {})), std::nullopt);
    // Neither the refused calls nor the accepted ones leave an event behind.
    EXPECT_TRUE(drainEvents(client.updates()).empty());
}

TEST(MockSwitcherClient, TheDemonstrationTable)
{
    const auto connecting = SwitcherClientEvent::connectionStateChanged(SwitcherConnectionState::connecting());
    const auto connected = SwitcherClientEvent::connectionStateChanged(SwitcherConnectionState::connected());
    // An index means that macro is running, nullopt that none is; the two flags stay false in both
    // rows that use this.
    const auto macro = [](std::optional<std::int64_t> index) {
        return SwitcherClientEvent::macroPlaybackChanged({index, false, false});
    };
    using C = MockSwitcherClient;
    // Reads the layout afresh and returns the window by value, because the layout is a temporary.
    // A missing index throws from at() instead of reading past the end.
    const auto window = [](C& c, std::int64_t i) { return runTask(c.fetchMultiviewLayout(0)).windows.at(std::size_t(i)); };
    // Shared by the rows for windows 0 and 1, the two that the scenario marks as program or
    // preview.
    const QString programText = "Fehler: Programm-/Vorschau-Fenster können nicht umbelegt werden.";
    // Order matters: "connect" comes first because later calls need the connection, "stop macro"
    // follows "run macro 0", and the name rows precede "first reset", which is expected to count 6
    // inputs. Insert a new row where the state it leaves does not upset those below.
    const Fall faelle[] = {
        {"connect", aufruf([](C& c) { return c.connect("egal"); }), "ATEM Constellation 8K (Demo)",
         {connecting, connected}},
        {"inputs", aufruf([](C& c) { return c.fetchInputs(); }), "6 Einträge", {}},
        {"short name of 5", aufruf([](C& c) { return c.setInputShortName(1, "Kamer"); }),
         "Fehler: Der Name ist zu lang (5 von maximal 4 Zeichen).", {}},
        {"short name trimmed", aufruf([](C& c) { return c.setInputShortName(4, "  Lap "); }), "", {inputsChanged()},
         [](C& c) { EXPECT_EQ(runTask(c.fetchInputs())[3].shortName, "Lap"); }},
        {"long name, input 99", aufruf([](C& c) { return c.setInputLongName(99, "Gast"); }),
         "Fehler: Unbekannter Eingang (99).", {}},
        {"long name with a tab", aufruf([](C& c) { return c.setInputLongName(1, "A\tB"); }),
         "Fehler: Der Name enthält einen Zeilenumbruch oder ein Steuerzeichen.", {}},
        {"no aux outputs", aufruf([](C& c) { return c.fetchAuxOutputs(); }), "0 Einträge", {}},
        {"aux routing", aufruf([](C& c) { return c.setAuxSource(8001, 1); }), "Fehler: Unbekannter Eingang (8001).", {}},
        {"first reset", aufruf([](C& c) { return c.resetInputNames(); }), "6", {},
         [](C& c) {
             // Input 2001 is the fifth entry, so index 4. Its reset names are built from the id:
             // "Input 2001" and "IN2001".
             const auto inputs = runTask(c.fetchInputs());
             EXPECT_EQ(inputs[4].longName, "Input 2001");
             EXPECT_EQ(inputs[4].shortName, "IN2001");
             // The count covers names that really changed: the row's own reset gave 6, and a
             // second one finds nothing left to do and gives 0.
             EXPECT_EQ(runTask(c.resetInputNames()), 0);
         }},
        {"macros", aufruf([](C& c) { return c.fetchMacros(); }), "3 Einträge", {}},
        {"empty macro slot", aufruf([](C& c) { return c.runMacro(2); }), "Fehler: Unbekannte Macro-Nummer (2).", {}},
        {"run macro 0", aufruf([](C& c) { return c.runMacro(0); }), "", {macro(0)},
         [](C& c) { EXPECT_EQ(beschrieben(runTask(c.macroPlaybackState())), "läuft 0"); }},
        {"stop macro", aufruf([](C& c) { return c.stopMacro(); }), "", {macro(std::nullopt)}},
        {"any multiview number", aufruf([](C& c) { return c.fetchMultiviewLayout(5); }), "Multiview 0", {}},
        {"program window", aufruf([](C& c) { return c.setMultiviewWindowSource(0, 0, 3); }), programText, {}},
        {"preview window", aufruf([](C& c) { return c.setMultiviewWindowSource(0, 1, 3); }), programText, {}},
        {"window 9", aufruf([](C& c) { return c.setMultiviewWindowSource(0, 9, 3); }),
         "Fehler: Unbekanntes Multiview-Fenster (9).", {}},
        {"window source", aufruf([](C& c) { return c.setMultiviewWindowSource(0, 2, 3010); }), "", {},
         [=](C& c) { EXPECT_EQ(window(c, 2).assignedInputId, 3010); }},
        {"safe area off", aufruf([](C& c) { return c.setMultiviewWindowSafeAreaType(0, 3, MultiviewSafeAreaType::off); }),
         "", {}, [=](C& c) { EXPECT_FALSE(window(c, 3).showsSafeArea); }},
        {"safe area 9:16",
         aufruf([](C& c) { return c.setMultiviewWindowSafeAreaType(0, 3, MultiviewSafeAreaType::aspect9x16); }), "", {},
         [=](C& c) { EXPECT_TRUE(window(c, 3).showsSafeArea); }},
        {"NaN opacity", aufruf([](C& c) { return c.setMultiviewAudioMeterOpacity(0, std::nan("")); }),
         "Fehler: Der Wert ist keine gültige Zahl.", {},
         [](C& c) { EXPECT_EQ(runTask(c.fetchMultiviewLayout(0)).audioMeterOpacity, 1.0); }},
        {"tally", aufruf([](C& c) { return c.fetchTallyStates(); }), "6 Einträge", {},
         [](C& c) {
             const auto tally = runTask(c.fetchTallyStates());
             for (const TallyState& t : tally) {
                 // Input 1 is the only one on program, and the next line expects no input on
                 // preview.
                 EXPECT_EQ(t.isProgram, t.inputId == 1);
                 EXPECT_FALSE(t.isPreview);
             }
         }},
        {"still of 15 bytes", aufruf([](C& c) { return c.uploadStill(0, "x", {2, 2, QByteArray(15, 0)}); }),
         "Fehler: Das Bild hat 15 Bytes statt 16.", {}},
        {"still of 16 bytes", aufruf([](C& c) { return c.uploadStill(0, "x", {2, 2, QByteArray(16, 0)}); }), "", {},
         [](C& c) {
             // A 2×2 picture needs 2 × 2 × 4 = 16 bytes, which is why the row above with 15 is
             // refused. Slot 1 must still carry its own name after the upload to slot 0.
             const MediaPoolInfo pool = runTask(c.fetchMediaPool());
             EXPECT_EQ(beschrieben(pool), "1920×1080, 18 leere Standbilder");
             EXPECT_EQ(pool.stillSlots[1].name, "Bild 2");
         }},
        {"start streaming", aufruf([](C& c) { return c.startStreaming(); }), "",
         {SwitcherClientEvent::streamingStatusChanged({MediaTransportState::active, 0, 0, 6000000})}},
        {"start recording", aufruf([](C& c) { return c.startRecording(); }), "",
         {SwitcherClientEvent::recordingStatusChanged({MediaTransportState::active, 0, 180})}},
        {"stop recording", aufruf([](C& c) { return c.stopRecording(); }), "",
         {SwitcherClientEvent::recordingStatusChanged({})}},
    };
    // One client through the whole table: the rows build on each other.
    MockSwitcherClient client(MockSwitcherScenario::constellation8K(), 0);
    for (const Fall& fall : faelle) {
        // Adds the row's name to a failure message, since all rows fail on the same source lines.
        SCOPED_TRACE(fall.was);
        // ausgang() waits for the call to finish, so its events are in the stream before the next
        // line drains them.
        EXPECT_EQ(ausgang(fall.aufruf(client)), fall.ausgang);
        EXPECT_EQ(drainEvents(client.updates()), fall.ereignisse);
        if (fall.danach)
            fall.danach(client);
    }
}

TEST(MockSwitcherClient, ChangesWaitForTheDelayAndFinishAfterADisconnect)
{
    // 0.05 seconds is 50,000,000 nanoseconds: long enough to look at the client while a call is
    // still waiting.
    MockSwitcherClient client(MockSwitcherScenario::constellation8K(), 0.05);
    EXPECT_EQ(client.simulatedLatencyNanoseconds(), 50'000'000u);

    // startTask returns while the call is still waiting out its delay. The state already reads
    // connecting then, and becomes connected only once the call is done.
    const auto connecting = startTask(client.connect(""));
    EXPECT_FALSE(connecting->done);
    EXPECT_EQ(runTask(client.connectionState()), SwitcherConnectionState::connecting());
    ASSERT_TRUE(waitUntil([&] { return connecting->done; }));
    EXPECT_EQ(runTask(client.connectionState()), SwitcherConnectionState::connected());
    // Removes the events of connecting, so that the comparison at the end sees only the disconnect
    // and the renaming.
    drainEvents(client.updates());

    // A refused name fails at once, before any delay.
    EXPECT_EQ(errorOf<SwitcherClientError>(client.setInputLongName(99, "Gast")), SwitcherClientError::unknownInput(99));

    const auto renaming = startTask(client.setInputLongName(1, "Totale"));
    EXPECT_EQ(runTask(client.fetchInputs())[0].longName, "Kamera 1 Totale") << "nothing changes before the delay";
    // The renaming is still waiting here. Disconnecting does not cancel it: it ends without an
    // error and its event follows the disconnected one.
    runTask(client.disconnect());
    ASSERT_TRUE(waitUntil([&] { return renaming->done; }));
    EXPECT_FALSE(renaming->error);
    EXPECT_EQ(drainEvents(client.updates()),
              (Events{SwitcherClientEvent::connectionStateChanged(SwitcherConnectionState::disconnected()),
                      inputsChanged()}));
}

TEST(MockSwitcherClient, DestroyedDuringADelayEndsTheMemberWithCancellation)
{
    // Held by pointer so that the client can be destroyed while its connect call is still waiting.
    auto client = std::make_unique<MockSwitcherClient>(MockSwitcherScenario::constellation8K(), 0.05);
    const auto connecting = startTask(client->connect(""));
    client.reset();
    ASSERT_TRUE(waitUntil([&] { return connecting->done; }));
    // Must be an ASSERT: rethrowing a null exception pointer in the next statement would be
    // undefined behaviour.
    ASSERT_TRUE(connecting->error);
    EXPECT_THROW(std::rethrow_exception(connecting->error), CancellationError);
}

TEST(MockSwitcherClient, LatencyOutsideItsRangeIsHeld)
{
    const struct {
        double seconds;
        // Unsigned, so a negative delay has to be held at 0 before conversion. NaN also gives 0,
        // 1.5 seconds gives 1,500,000,000, and infinity stops at the largest signed 64-bit value.
        std::uint64_t nanoseconds;
    } cases[] = {
        {0.0, 0},
        {-0.5, 0},
        {-1e-10, 0},
        {std::nan(""), 0},
        {1.5, 1'500'000'000},
        {std::numeric_limits<double>::infinity(), std::uint64_t(std::numeric_limits<std::int64_t>::max())},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MockSwitcherClient(MockSwitcherScenario::constellation8K(), c.seconds).simulatedLatencyNanoseconds(),
                  c.nanoseconds)
            << c.seconds;
}

TEST(MockSwitcherScenario, FixedContent)
{
    const MockSwitcherScenario scenario = MockSwitcherScenario::constellation8K();
    const auto inputs = scenario.inputs();
    ASSERT_EQ(inputs.size(), 6u);
    EXPECT_EQ(inputs[3], (SwitcherInput{4, "Laptop Bühne", "PC", SwitcherPortType::external, true}));
    EXPECT_EQ(inputs[4], (SwitcherInput{2001, "Media Player 1", "MP1", SwitcherPortType::mediaPlayerFill, true}));
    EXPECT_EQ(scenario.macros()[1],
              (MacroDescriptor{1, "Kamera-Rundgang", "Cam1→Cam2→Cam3 Auto-Transition", true, false}));
    const MultiviewLayout layout = scenario.multiviewLayout();
    std::vector<std::pair<std::int64_t, bool>> windows;
    // Reduces a window to its source and its program/preview flag, so one comparison covers the
    // order and number of windows as well.
    for (const MultiviewWindow& w : layout.windows)
        windows.emplace_back(w.assignedInputId, w.isProgramOrPreview);
    EXPECT_EQ(windows, (std::vector<std::pair<std::int64_t, bool>>{
                           {1, true}, {2, true}, {1, false}, {2, false}, {3, false}, {4, false}, {2001, false}, {3010, false}}));
    EXPECT_EQ(layout.style.rawValue(), 12u);
    // The temporary client lives until the end of this statement, which is enough because runTask
    // finishes the call within it and the state is copied out.
    const SuperSourceState superSource = runTask(MockSwitcherClient(scenario, 0).fetchSuperSources()).at(0);
    EXPECT_EQ(superSource.inputId, 6000);
    EXPECT_EQ(superSource.boxes.size(), 4u);
    // A box in the fixed scenario carries no source name, which differs from carrying an empty
    // one.
    EXPECT_FALSE(superSource.boxes[0].sourceName.has_value());
    EXPECT_EQ(superSource.boxes[3].y, -4.5);
}

} // namespace
} // namespace velvorn
