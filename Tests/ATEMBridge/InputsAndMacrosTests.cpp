/*
 * Drives input reading and renaming, aux routing and macro listing and playback through a
 * connection to a fake switcher. A test connects with a model, makes chosen SDK calls fail by
 * name, waits for the bridge's completion and compares what it delivers with the model and the
 * recorded calls. Two kinds of failure are kept apart: a property that cannot be read falls back
 * to a default and the read still succeeds, while a refused write ends in an error with a code and
 * a German text. Failures set on a device stay in force, so the successful writes are tried before
 * the failing ones.
 */
#include "BridgeTestSupport.h"

using namespace velvorn;
using namespace velvorn::test;

namespace {

// The tail of the code 7 texts after a call that failed with E_FAIL. It has no leading space, so
// the operation in front must end with one, as in "Langname setzen ".
const QString kFailed = QStringLiteral("fehlgeschlagen (HRESULT 0x80000008).");

// Waits for the read to complete. A read that fails is recorded as a test failure but does not
// stop the test: the caller gets an empty vector, which a later size check then catches.
std::vector<ATEMBridgeInput> fetchInputs(ATEMBridgeConnection& connection)
{
    const auto outcome = awaitRead<std::vector<ATEMBridgeInput>>([&](auto done) { connection.fetchInputsWithCompletion(done); });
    EXPECT_FALSE(outcome.error);
    return outcome.value.value_or(std::vector<ATEMBridgeInput>{});
}

} // namespace

// Builds one input per port type, then spoils single properties of single inputs to show that a
// failed read costs only that property, not the input or the whole list.
TEST_F(BridgeTest, InputsCarryIdsNamesTallyAndThePortTypeText)
{
    // The position in this table is also the input's position on the switcher, and the failCall
    // indexes below rely on it: 0 is "extn", 3 is "colg", 4 is "mpfl". Reordering the rows means
    // adjusting those. The last code is one the bridge does not know and must turn into "unknown".
    const std::pair<const char*, const char*> portTypes[] = {
        {"extn", "external"},       {"blak", "black"},          {"colb", "colorBars"},
        {"colg", "colorGenerator"}, {"mpfl", "mediaPlayerFill"}, {"mpct", "mediaPlayerCut"},
        {"ssrc", "superSource"},    {"mebo", "meOutput"},       {"auxo", "auxOutput"},
        {"kcto", "keyCutOutput"},   {"mlvw", "multiview"},      {"audm", "audioMonitor"},
        {"edir", "externalDirect"}, {"what", "unknown"},
    };
    auto model = studioModel();
    model.inputs.clear();
    for (const auto& [code, text] : portTypes) {
        fake::FakeInput input;
        // Taken before the push, so the ids run from 10 to 23. They differ from the positions,
        // which would expose a bridge that mixed the two up.
        input.id = std::int64_t(model.inputs.size()) + 10;
        input.portType = fourCC(code);
        input.longName = text;
        model.inputs.push_back(input);
    }
    // Input 0 really is on program, but its tally read fails below, so the expected false can only
    // come from the fallback.
    model.inputs[0].programTallied = true;
    model.inputs[1].previewTallied = true;
    model.inputs[2].shortName = "Ä1";
    auto device = connectTo(model);
    device->failCall("Input.GetPortType", E_FAIL, 3);          // unreadable: external
    device->failCall("Input.IsProgramTallied", E_FAIL, 0);     // unreadable: false
    device->failCall("Input.GetLongName", E_FAIL, 4);          // unreadable: ""

    const auto inputs = fetchInputs(*connection);
    // Has to be an ASSERT: the checks below index up to element 4 and would run past the end of a
    // shorter list.
    ASSERT_EQ(inputs.size(), std::size(portTypes));
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE(portTypes[i].first);
        EXPECT_EQ(inputs[i].inputId, std::int64_t(i) + 10);
        // Input 3 is "colg" and would read "colorGenerator", but its port type read is set to
        // fail, which gives "external" rather than "unknown".
        EXPECT_EQ(inputs[i].portType, QString::fromLatin1(i == 3 ? "external" : portTypes[i].second));
    }
    EXPECT_EQ(inputs[2].shortName, QStringLiteral("Ä1"));
    EXPECT_TRUE(inputs[4].longName.isEmpty());
    EXPECT_FALSE(inputs[0].isProgramTallied);
    EXPECT_TRUE(inputs[1].isPreviewTallied);
    EXPECT_FALSE(inputs[1].isProgramTallied);
}

// The text goes to the switcher as it is, outer spaces included, and a failure is told apart by
// code: 5 when no input has the id, 7 when the switcher refuses the write.
TEST_F(BridgeTest, NameSettersWriteTheTextUnchangedAndReportWhatWentWrong)
{
    auto device = connectTo();
    // A command delivers an optional error, so EXPECT_FALSE means success. The 2 is an input id;
    // the input with that id sits at position 1 of the studio model.
    EXPECT_FALSE(awaitCommand([&](auto done) { connection->setLongName(QStringLiteral("  Bühne links "), 2, done); }));
    EXPECT_FALSE(awaitCommand([&](auto done) { connection->setShortName(QStringLiteral("BL"), 2, done); }));
    EXPECT_EQ(device->model().inputs[1].longName, "  Bühne links ");
    EXPECT_EQ(device->model().inputs[1].shortName, "BL");

    device->failCall("Input.SetLongName", E_FAIL);
    device->failCall("Input.SetShortName", E_FAIL);
    struct Case {
        const char* what;
        std::function<void(ATEMBridgeCommandCompletion)> start;
        int code;
        QString text;
    };
    // Both setters are already set to fail for every input here. Id 99 still gives code 5, which
    // shows that the input is looked up before anything is written.
    const Case cases[] = {
        {"long name, unknown id", [&](auto d) { connection->setLongName(QStringLiteral("A"), 99, d); }, 5, QStringLiteral("Unbekannter Eingang.")},
        {"short name, unknown id", [&](auto d) { connection->setShortName(QStringLiteral("A"), 99, d); }, 5, QStringLiteral("Unbekannter Eingang.")},
        {"long name refused", [&](auto d) { connection->setLongName(QStringLiteral("A"), 1, d); }, 7, QStringLiteral("Langname setzen ") + kFailed},
        {"short name refused", [&](auto d) { connection->setShortName(QStringLiteral("A"), 1, d); }, 7, QStringLiteral("Kurzname setzen ") + kFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto error = awaitCommand(c.start);
        EXPECT_EQ(codeAndText(error), std::pair(c.code, c.text));
        // Only the refused writes carry an HRESULT in their user info. Testing the optional first
        // keeps a missing error from being dereferenced.
        if (error && error->code() == 7) {
            // The HRESULT is stored as a signed int: 0x80000008 is too large for one and becomes
            // -2147483640, hence the cast.
            EXPECT_EQ(error->userInfo().value(ATEMBridgeHRESULTKey).toInt(), static_cast<int>(0x80000008u));
        }
    }
}

// The completion delivers the number of inputs actually reset together with an error, so both can
// be set at once.
TEST_F(BridgeTest, ResetSkipsInputsAtTheirDefaultsAndCountsOnPastAFailure)
{
    auto model = studioModel();
    model.inputs.resize(3);  // 0 renamed, 1 at its defaults, 2 renamed
    auto device = connectTo(model);
    // Only input 0 refuses. Of the two renamed inputs that leaves input 2 to be reset, so the
    // count is 1 and the error is the one from input 0.
    device->failCall("Input.ResetNames", E_FAIL, 0);

    CompletionProbe<std::pair<std::uint64_t, std::optional<ATEMBridgeError>>> probe;
    connection->resetAllInputNamesWithCompletion([probe](std::uint64_t count, auto error) { probe.deliver({count, error}); });
    const auto [count, error] = probe.wait();
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(codeAndText(error), std::pair(7, QStringLiteral("Beschriftungen zurücksetzen ") + kFailed));
    // Input 1 does not appear because it was at its defaults, and input 2 follows the failed input
    // 0, so the loop did not stop there.
    EXPECT_EQ(device->calls(), (std::vector<std::string>{"Input[0].ResetNames()", "Input[2].ResetNames()"}));
    EXPECT_EQ(device->model().inputs[2].longName, "Farbbalken");

    // A question about the defaults that fails counts as "not at the defaults".
    device->clearFailures();
    // The first run left input 0 renamed and put input 2 back to its defaults. With input 1 now
    // unreadable, the second run resets 0 and 1 and skips 2.
    device->clearCalls();
    device->failCall("Input.AreNamesDefault", E_FAIL, 1);
    CompletionProbe<std::pair<std::uint64_t, std::optional<ATEMBridgeError>>> again;
    connection->resetAllInputNamesWithCompletion([again](std::uint64_t n, auto e) { again.deliver({n, e}); });
    EXPECT_EQ(again.wait().first, 2u);  // input 0 (still renamed) and input 1

    // A switcher without inputs is no error: the reset reports 0 and the list comes back empty.
    model.inputs.clear();
    connectTo(model);
    CompletionProbe<std::pair<std::uint64_t, std::optional<ATEMBridgeError>>> empty;
    connection->resetAllInputNamesWithCompletion([empty](std::uint64_t n, auto e) { empty.deliver({n, e}); });
    const auto emptyOutcome = empty.wait();
    EXPECT_EQ(emptyOutcome.first, 0u);
    EXPECT_FALSE(emptyOutcome.second);
    EXPECT_TRUE(fetchInputs(*connection).empty());
}

// An output is addressed by its input id, so a wrong id can fail in two ways: no such input, or an
// input that is not an aux output.
TEST_F(BridgeTest, AuxOutputsAreTheInputsWithAnAuxInterfaceAndCanBeRouted)
{
    auto device = connectTo();
    const auto outputs = awaitRead<std::vector<ATEMBridgeAuxOutput>>([&](auto done) { connection->fetchAuxOutputsWithCompletion(done); });
    ASSERT_EQ(outputs.value->size(), 1u);
    EXPECT_EQ(outputs.value->front().inputId, 8001);
    EXPECT_EQ(outputs.value->front().longName, QStringLiteral("Aux 1"));
    EXPECT_EQ(outputs.value->front().sourceInputId, 2);

    // The source comes first, the output second: 1000 is routed to output 8001, which is at
    // position 3 of the model.
    EXPECT_FALSE(awaitCommand([&](auto done) { connection->setAuxSource(1000, 8001, done); }));
    EXPECT_EQ(device->model().inputs[3].auxSource, 1000);

    device->failCall("Aux.SetInputSource", E_FAIL);
    // The set call fails throughout, yet only 8001 gets as far as making it. Id 77 matches no
    // input and gives 5; id 2 exists but has no aux interface and gives 4.
    const std::tuple<std::int64_t, int, QString> cases[] = {
        {77, 5, QStringLiteral("Unbekannter Ausgang.")},
        {2, 4, QStringLiteral("Dieser Anschluss ist kein Aux-Ausgang.")},
        {8001, 7, QStringLiteral("Aux-Quelle setzen ") + kFailed},
    };
    for (const auto& [auxId, code, text] : cases) {
        SCOPED_TRACE(auxId);
        EXPECT_EQ(codeAndText(awaitCommand([&](auto done) { connection->setAuxSource(1, auxId, done); })), std::pair(code, text));
    }

    // The output stays in the list with source 0, although 1000 was routed to it above.
    device->failCall("Aux.GetInputSource", E_FAIL);
    const auto unreadable = awaitRead<std::vector<ATEMBridgeAuxOutput>>([&](auto done) { connection->fetchAuxOutputsWithCompletion(done); });
    EXPECT_EQ(unreadable.value->front().sourceInputId, 0);
}

TEST_F(BridgeTest, MacrosListOnlyValidSlotsWithTheirSlotNumbers)
{
    auto model = studioModel();
    // Becomes slot 3 and is valid in the model, so only the failed validity read below can keep it
    // out of the list.
    model.macroPool->push_back({true, false, "Outro", "Ende"});
    auto device = connectTo(model);
    device->failCall("MacroPool.IsValid", E_FAIL, 3);  // a slot whose validity cannot be read is left out
    device->failCall("MacroPool.HasUnsupportedOps", E_FAIL, 2);

    const auto macros = awaitRead<std::vector<ATEMBridgeMacro>>([&](auto done) { connection->fetchMacrosWithCompletion(done); });
    ASSERT_EQ(macros.value->size(), 2u);
    EXPECT_EQ((*macros.value)[0].index, 0u);
    EXPECT_EQ((*macros.value)[0].name, QStringLiteral("Intro"));
    EXPECT_EQ((*macros.value)[0].macroDescription, QStringLiteral("Opening"));
    EXPECT_TRUE((*macros.value)[0].isValid);
    // The second entry carries slot number 2, not its list position 1, because slot 1 is left out.
    // It is this number that runMacroAtIndex takes.
    EXPECT_EQ((*macros.value)[1].index, 2u);
    EXPECT_FALSE((*macros.value)[1].hasUnsupportedOps);  // unreadable: false

    // Listing needs the pool, while status, run, stop and loop need the control. Each missing part
    // gives code 4, but the text names a different feature.
    model.macroPool.reset();
    model.macroControl.reset();
    connectTo(model);
    const auto none = awaitRead<std::vector<ATEMBridgeMacro>>([&](auto done) { connection->fetchMacrosWithCompletion(done); });
    EXPECT_EQ(codeAndText(none.error), std::pair(4, QStringLiteral("Dieser Switcher unterstützt „Makros“ nicht.")));
    const QString noPlayback = QStringLiteral("Dieser Switcher unterstützt „Makro-Wiedergabe“ nicht.");
    EXPECT_EQ(codeAndText(awaitRead<ATEMBridgeMacroRunStatus>([&](auto d) { connection->fetchMacroRunStatusWithCompletion(d); }).error),
              std::pair(4, noPlayback));
    EXPECT_EQ(codeAndText(awaitCommand([&](auto d) { connection->runMacroAtIndex(0, d); })), std::pair(4, noPlayback));
    EXPECT_EQ(codeAndText(awaitCommand([&](auto d) { connection->stopMacroWithCompletion(d); })), std::pair(4, noPlayback));
    EXPECT_EQ(codeAndText(awaitCommand([&](auto d) { connection->setMacroLoop(true, d); })), std::pair(4, noPlayback));
}

TEST_F(BridgeTest, MacroRunStatusAndPlaybackCommands)
{
    auto device = connectTo();
    struct Case {
        std::uint32_t status;
        bool running, waiting;
    };
    // Status 2 must set both flags: a macro waiting for the user still counts as running.
    for (const Case c : {Case{0, false, false}, Case{1, true, false}, Case{2, true, true}}) {
        SCOPED_TRACE(c.status);
        device->update([&](auto& m) { *m.macroControl = {c.status, true, 4}; });
        const auto status = awaitRead<ATEMBridgeMacroRunStatus>([&](auto d) { connection->fetchMacroRunStatusWithCompletion(d); });
        EXPECT_EQ(status.value->isRunning, c.running);
        EXPECT_EQ(status.value->isWaitingForUser, c.waiting);
        EXPECT_TRUE(status.value->isLooping);
        EXPECT_EQ(status.value->runningIndex, 4u);
    }
    // An unreadable status is delivered as a value with its defaults, not as an error. The model
    // still holds loop on and index 4, so false and 0 come from the fallback.
    device->failCall("MacroControl.GetRunStatus", E_FAIL);
    const auto unreadable = awaitRead<ATEMBridgeMacroRunStatus>([&](auto d) { connection->fetchMacroRunStatusWithCompletion(d); });
    ASSERT_TRUE(unreadable.value);
    EXPECT_FALSE(unreadable.value->isRunning);
    EXPECT_FALSE(unreadable.value->isLooping);
    EXPECT_EQ(unreadable.value->runningIndex, 0u);

    device->clearCalls();
    EXPECT_FALSE(awaitCommand([&](auto d) { connection->runMacroAtIndex(2, d); }));
    EXPECT_FALSE(awaitCommand([&](auto d) { connection->stopMacroWithCompletion(d); }));
    EXPECT_FALSE(awaitCommand([&](auto d) { connection->setMacroLoop(true, d); }));
    EXPECT_EQ(device->calls(), (std::vector<std::string>{"MacroControl.Run(2)", "MacroControl.StopRunning()", "MacroControl.SetLoop(1)"}));

    device->failCall("MacroControl.Run", E_FAIL);
    device->failCall("MacroControl.StopRunning", E_FAIL);
    device->failCall("MacroControl.SetLoop", E_FAIL);
    EXPECT_EQ(awaitCommand([&](auto d) { connection->runMacroAtIndex(2, d); })->message(), QStringLiteral("Makro starten ") + kFailed);
    EXPECT_EQ(awaitCommand([&](auto d) { connection->stopMacroWithCompletion(d); })->message(), QStringLiteral("Makro stoppen ") + kFailed);
    EXPECT_EQ(awaitCommand([&](auto d) { connection->setMacroLoop(false, d); })->message(), QStringLiteral("Makro-Schleife setzen ") + kFailed);
}
