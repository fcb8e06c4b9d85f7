/*
 * Checks what the switcher client refuses by itself, before anything reaches the bridge or the
 * device. One test takes a connection that has just been lost and runs a table of operations with
 * acceptable arguments; a second never connects and shows which argument checks come ahead of the
 * connection check; a third is connected and passes numbers outside the permitted range. The
 * tables hold operations as functions that take the client, so one loop can run them all and
 * compare the resulting message. A new client operation needs a row in the first table to be
 * covered by that test.
 */
#include "ClientTestSupport.h"

#include <functional>

namespace velvorn::test {
namespace {

using Operation = std::function<QCoro::Task<void>(ATEMSwitcherClient&)>;

// Every switcher operation, as a task without result.
std::vector<std::pair<const char*, Operation>> everyOperation()
{
    // Two by one pixels at four bytes each make the 8 bytes given here. The picture must be valid,
    // as uploadStill checks its size before the connection and would otherwise fail with a
    // different message. The upload row copies it, because the functions are run after this one
    // has returned.
    const StillImage image{2, 1, QByteArray(8, 0)};
    // Arguments are chosen to pass the client's own checks, such as "Bühne" with 5 of 20
    // characters and "BÜ" with 2 of 4. A row with a bad argument could fail for that reason and
    // say nothing about the connection.
    return {
        {"fetchInputs", [](ATEMSwitcherClient& c) -> QCoro::Task<void> { co_await c.fetchInputs(); }},
        {"setInputLongName", [](ATEMSwitcherClient& c) { return c.setInputLongName(1, QStringLiteral("Bühne")); }},
        {"setInputShortName", [](ATEMSwitcherClient& c) { return c.setInputShortName(1, QStringLiteral("BÜ")); }},
        {"fetchAuxOutputs", [](ATEMSwitcherClient& c) -> QCoro::Task<void> { co_await c.fetchAuxOutputs(); }},
        {"setAuxSource", [](ATEMSwitcherClient& c) { return c.setAuxSource(8001, 1); }},
        {"resetInputNames", [](ATEMSwitcherClient& c) -> QCoro::Task<void> { co_await c.resetInputNames(); }},
        {"fetchMacros", [](ATEMSwitcherClient& c) -> QCoro::Task<void> { co_await c.fetchMacros(); }},
        {"macroPlaybackState", [](ATEMSwitcherClient& c) -> QCoro::Task<void> { co_await c.macroPlaybackState(); }},
        {"runMacro", [](ATEMSwitcherClient& c) { return c.runMacro(0); }},
        {"stopMacro", [](ATEMSwitcherClient& c) { return c.stopMacro(); }},
        {"fetchMultiviews", [](ATEMSwitcherClient& c) -> QCoro::Task<void> { co_await c.fetchMultiviews(); }},
        {"fetchMultiviewLayout",
         [](ATEMSwitcherClient& c) -> QCoro::Task<void> { co_await c.fetchMultiviewLayout(0); }},
        {"setMultiviewWindowSource", [](ATEMSwitcherClient& c) { return c.setMultiviewWindowSource(0, 1, 2); }},
        {"setMultiviewWindowOverlays",
         [](ATEMSwitcherClient& c) { return c.setMultiviewWindowOverlays(0, 1, true, true, true); }},
        {"setMultiviewStyle",
         [](ATEMSwitcherClient& c) { return c.setMultiviewStyle(0, MultiviewLayoutStyle::quadrant); }},
        {"setMultiviewProgramPreviewSwapped",
         [](ATEMSwitcherClient& c) { return c.setMultiviewProgramPreviewSwapped(0, true); }},
        {"setMultiviewWindowBorder", [](ATEMSwitcherClient& c) { return c.setMultiviewWindowBorder(0, 1, false); }},
        {"setMultiviewWindowSafeAreaType",
         [](ATEMSwitcherClient& c) {
             return c.setMultiviewWindowSafeAreaType(0, 1, MultiviewSafeAreaType::off);
         }},
        {"setMultiviewBorderColor",
         [](ATEMSwitcherClient& c) { return c.setMultiviewBorderColor(0, {1, 1, 1, 1}); }},
        {"setMultiviewAudioMeterOpacity",
         [](ATEMSwitcherClient& c) { return c.setMultiviewAudioMeterOpacity(0, 0.5); }},
        {"fetchMediaPool", [](ATEMSwitcherClient& c) -> QCoro::Task<void> { co_await c.fetchMediaPool(); }},
        {"uploadStill",
         [image](ATEMSwitcherClient& c) { return c.uploadStill(0, QStringLiteral("Maske"), image); }},
        {"setMediaPlayer", [](ATEMSwitcherClient& c) { return c.setMediaPlayer(0, 0); }},
        {"fetchSuperSources", [](ATEMSwitcherClient& c) -> QCoro::Task<void> { co_await c.fetchSuperSources(); }},
        {"setSuperSourceArt", [](ATEMSwitcherClient& c) { return c.setSuperSourceArt(0, 1, 2, true, false); }},
        {"applySuperSourceLayout",
         [](ATEMSwitcherClient& c) { return c.applySuperSourceLayout(0, {SuperSourceBox{}}, true, {}, 1); }},
        {"recordSuperSourceMacro",
         [](ATEMSwitcherClient& c) {
             return c.recordSuperSourceMacro(0, QStringLiteral("M"), QString(), 0, {SuperSourceRecordingStep{}});
         }},
        {"fetchTallyStates", [](ATEMSwitcherClient& c) -> QCoro::Task<void> { co_await c.fetchTallyStates(); }},
        {"fetchStreamingSettings",
         [](ATEMSwitcherClient& c) -> QCoro::Task<void> { co_await c.fetchStreamingSettings(); }},
        {"setStreamingSettings",
         [](ATEMSwitcherClient& c) { return c.setStreamingSettings(StreamingSettings::startingValue()); }},
        {"fetchStreamingStatus",
         [](ATEMSwitcherClient& c) -> QCoro::Task<void> { co_await c.fetchStreamingStatus(); }},
        {"startStreaming", [](ATEMSwitcherClient& c) { return c.startStreaming(); }},
        {"stopStreaming", [](ATEMSwitcherClient& c) { return c.stopStreaming(); }},
        {"fetchRecordingSettings",
         [](ATEMSwitcherClient& c) -> QCoro::Task<void> { co_await c.fetchRecordingSettings(); }},
        {"setRecordingSettings",
         [](ATEMSwitcherClient& c) { return c.setRecordingSettings({QStringLiteral("Show"), {}}); }},
        {"fetchRecordingStatus",
         [](ATEMSwitcherClient& c) -> QCoro::Task<void> { co_await c.fetchRecordingStatus(); }},
        {"startRecording", [](ATEMSwitcherClient& c) { return c.startRecording(); }},
        {"stopRecording", [](ATEMSwitcherClient& c) { return c.stopRecording(); }},
    };
}

// Being disconnected must be noticed by the client itself, at once, even though a connection
// existed a moment ago.
TEST_F(ClientTest, EveryOperationRefusesToRunWhileNotConnected)
{
    connectTo();
    device->raiseSwitcherEvent(bmdFourCC("sedi")); // lost, while the bridge still tears down
    // Waits until the client has reported the loss. Starting the operations earlier could still
    // find it connected.
    waitForEvents(1);
    // Connecting makes calls of its own. They are dropped here so that the empty log expected
    // below refers to the refused operations alone.
    device->clearCalls();

    for (const auto& [name, operation] : everyOperation()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(failureOf(operation(*client)), notConnectedText);
    }
    EXPECT_TRUE(device->calls().empty()) << "nothing reached the switcher";
    // The refusal goes back through the task only; it does not also appear as an event.
    EXPECT_TRUE(takeEvents().empty());
}

// The client is never connected here, which makes the order of the checks visible: a bad argument
// yields its own message, while an acceptable one gets as far as the missing connection.
TEST_F(ClientTest, NamesAndPicturesAreCheckedBeforeTheConnection)
{
    // A label for the trace, the operation to run, and the message it must fail with. Rows with
    // valid arguments expect a failure too, namely the one about the connection.
    struct Case {
        const char* what;
        Operation operation;
        QString expected;
    };
    // The limits are 20 characters for a long name and 4 for a short one, and the rows go one
    // over: 21 letters, and "CAM 1", whose space counts. A name of spaces, tabs, line breaks and
    // no-break spaces counts as empty. A picture of 0 by 0 with no bytes is consistent and passes,
    // whereas a negative width is reported as a bad size, not as a wrong byte count.
    const std::vector<Case> cases{
        {"blank long name", [](auto& c) { return c.setInputLongName(1, QStringLiteral(" \t\n\u00a0")); },
         QStringLiteral("Der Name darf nicht leer sein.")},
        {"long name of 21", [](auto& c) { return c.setInputLongName(1, QStringLiteral("ABCDEFGHIJKLMNOPQRSTU")); },
         QStringLiteral("Der Name ist zu lang (21 von maximal 20 Zeichen).")},
        {"short name of 5", [](auto& c) { return c.setInputShortName(1, QStringLiteral("CAM 1")); },
         QStringLiteral("Der Name ist zu lang (5 von maximal 4 Zeichen).")},
        {"valid long name", [](auto& c) { return c.setInputLongName(1, QStringLiteral("Bühne")); }, notConnectedText},
        {"one byte short",
         [](auto& c) {
             // 1920 × 1080 × 4 is 8294400 bytes, and one is taken away. The message must quote
             // both numbers, 8294399 and 8294400.
             return c.uploadStill(0, QStringLiteral("Maske"), {1920, 1080, QByteArray(1920 * 1080 * 4 - 1, 0)});
         },
         QStringLiteral("Das Bild hat 8294399 Bytes statt 8294400.")},
        {"impossible size",
         [](auto& c) { return c.uploadStill(0, QStringLiteral("Maske"), {-2, 1, QByteArray()}); },
         QStringLiteral("Das Bild hat ungültige Maße (-2 × 1).")},
        {"empty picture", [](auto& c) { return c.uploadStill(0, QStringLiteral("Leer"), {0, 0, QByteArray()}); },
         notConnectedText},
        {"right size", [](auto& c) { return c.uploadStill(0, QStringLiteral("Maske"), {2, 1, QByteArray(8, 0)}); },
         notConnectedText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(failureOf(c.operation(*client)), c.expected);
    }
}

// Numbers the switcher cannot take are refused before anything is sent, never wrapped.
TEST_F(ClientTest, ValuesTheSwitcherCannotTakeAreRefusedBeforeTheBridge)
{
    // A live connection rules out the not-connected message, so a refusal below can only come from
    // the value.
    connectTo();
    // Builds a recording with one step that differs from the default only in its pause. The 64-bit
    // parameter lets a value past the 32-bit range arrive at the client intact.
    auto pausing = [](std::int64_t frames) {
        SuperSourceRecordingStep step;
        step.pauseFrames = frames;
        return std::vector{step};
    };
    // Same layout as in the previous test, but here no row is allowed to succeed or to end at the
    // connection check.
    struct Case {
        const char* what;
        Operation operation;
        QString expected;
    };
    // 4294967296 is 2^32 and would become 0 if cut to 32 bits, and -1 would become 4294967295, so
    // both ends of the range are tried. Messages count macros, multiviews, windows, boxes and
    // stills from one: macro index -1 is reported as 0, -5 as -4, and 4294967296 as 4294967297.
    // That addition has to happen in 64 bits as well. Bit rates and pauses are quoted unchanged.
    const std::vector<Case> cases{
        {"video bit rate 2^32",
         [](auto& c) { return c.setStreamingSettings({QString(), QString(), QString(), 4294967296, 128000}); },
         QStringLiteral("Die Bitrate 4294967296 Bit/s liegt außerhalb von 0 bis 4294967295 Bit/s.")},
        {"negative audio bit rate",
         [](auto& c) { return c.setStreamingSettings({QString(), QString(), QString(), 6000000, -1}); },
         QStringLiteral("Die Bitrate -1 Bit/s liegt außerhalb von 0 bis 4294967295 Bit/s.")},
        {"negative macro", [](auto& c) { return c.runMacro(-1); },
         QStringLiteral("Das Makro 0 gibt es an diesem Mischer nicht.")},
        {"negative macro to record",
         [](auto& c) { return c.recordSuperSourceMacro(-5, QStringLiteral("M"), QString(), 0, {}); },
         QStringLiteral("Das Makro -4 gibt es an diesem Mischer nicht.")},
        {"macro slot past 32 bits",
         [](auto& c) { return c.recordSuperSourceMacro(4294967296, QStringLiteral("M"), QString(), 0, {}); },
         QStringLiteral("Das Makro 4294967297 gibt es an diesem Mischer nicht.")},
        {"pause past 32 bits",
         [pausing](auto& c) {
             // The pause is one more than an unsigned 32-bit number can hold. Cut short it would
             // be 0, and the macro would be recorded without its pause.
             return c.recordSuperSourceMacro(1, QStringLiteral("M"), QString(), 0, pausing(4294967296));
         },
         QStringLiteral("Eine Pause von 4294967296 Bildern ist zu lang.")},
        {"negative multiview", [](auto& c) { return c.setMultiviewStyle(-1, MultiviewLayoutStyle::quadrant); },
         QStringLiteral("Dieser Switcher hat kein Multiview 0.")},
        {"window past 32 bits", [](auto& c) { return c.setMultiviewWindowBorder(0, 4294967296, true); },
         QStringLiteral("Dieses Multiview hat kein Fenster 4294967297.")},
        {"negative SuperSource", [](auto& c) { return c.setSuperSourceArt(-1, 1, 2, true, true); },
         QStringLiteral("Diesen SuperSource gibt es an diesem Mischer nicht.")},
        {"negative box",
         [](auto& c) {
             SuperSourceBox box;
             // The index sits inside a box, not in an argument of its own, so the client has to
             // look through the list before it sends any of it. The message calls this box 0.
             box.index = -1;
             return c.applySuperSourceLayout(0, {box}, false, {}, std::nullopt);
         },
         QStringLiteral("Die SuperSource-Box 0 gibt es nicht.")},
        {"negative media player", [](auto& c) { return c.setMediaPlayer(-1, 0); },
         QStringLiteral("Diesen Media Player gibt es an diesem Mischer nicht.")},
        {"negative still", [](auto& c) { return c.setMediaPlayer(0, -1); },
         QStringLiteral("Den Bildspeicher 0 gibt es im Media Pool nicht.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Asks for the specific error type, so a failure of another kind leaves this empty and the
        // check below stops the test before the error is dereferenced.
        const auto error = errorOf<SwitcherClientError>(c.operation(*client));
        ASSERT_TRUE(error);
        // The kind is compared along with the text, since callers can tell errors apart by it
        // without reading the German message.
        EXPECT_EQ(error->kind(), SwitcherClientError::Kind::operationFailed);
        EXPECT_EQ(error->message(), c.expected);
        // Checked inside the loop, so a write that slipped through is blamed on the row that
        // caused it.
        EXPECT_TRUE(takeWrites().empty());
    }
    // The largest rate the switcher holds still goes through.
    runTask(client->setStreamingSettings({QString(), QString(), QString(), 4294967295, 0}));
    // 4294967295 is 2^32 - 1, the upper end named in the messages above. It must reach the device
    // unchanged, and the audio rate 0 shows that the lower end is accepted too.
    EXPECT_EQ(device->model().streaming->highVideoBitrate, 4294967295u);
}

} // namespace
} // namespace velvorn::test
