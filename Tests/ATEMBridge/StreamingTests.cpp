/*
 * Runs the streaming and recording operations of a bridge connection against a simulated switcher
 * and checks both the values handed back and the calls that arrived. A test builds or takes a
 * device model, connects, then either edits the model or tells a named call to fail before it
 * awaits the next operation. Reads and commands answer differently to a failed call: a read still
 * delivers a result with a fallback in the affected field, while a command reports code 7 with the
 * operation's German name and the HRESULT. A missing feature gives code 4 for both. Injected
 * failures and the call log persist within a test, so the order of its steps matters.
 */
#include "BridgeTestSupport.h"

using namespace velvorn;
using namespace velvorn::test;

namespace {

// Tail of the message expected when a call is made to fail with E_FAIL. The leading space belongs
// to it, because the tests append it directly to the operation name, as in "Streaming starten"
// followed by this text.
const QString kFailed = QStringLiteral(" fehlgeschlagen (HRESULT 0x80000008).");

// Awaits one status read that must succeed. EXPECT_FALSE does not end the test, so value_or
// supplies a default status if no value came, and the caller's comparisons can still run.
ATEMBridgeStreamStatus streamStatus(ATEMBridgeConnection& connection)
{
    const auto outcome = awaitRead<ATEMBridgeStreamStatus>([&](auto d) { connection.fetchStreamStatusWithCompletion(d); });
    EXPECT_FALSE(outcome.error);
    return outcome.value.value_or(ATEMBridgeStreamStatus{});
}

// Recording counterpart of streamStatus, with the same default when no value arrives. Callers that
// inject a failure rely on the inner check too: an unreadable status must not turn into an error.
ATEMBridgeRecordStatus recordStatus(ATEMBridgeConnection& connection)
{
    const auto outcome = awaitRead<ATEMBridgeRecordStatus>([&](auto d) { connection.fetchRecordStatusWithCompletion(d); });
    EXPECT_FALSE(outcome.error);
    return outcome.value.value_or(ATEMBridgeRecordStatus{});
}

} // namespace

// Both features are removed from the model before connecting, and five operations per feature are
// then tried. A status read has to fail here, unlike on a switcher that has the feature but cannot
// read it.
TEST_F(BridgeTest, WithoutStreamingOrRecorderEveryOperationOfThatKindIsUnavailable)
{
    auto model = studioModel();
    model.streaming.reset();
    model.recording.reset();
    connectTo(model);
    const QString noStreaming = QStringLiteral("Dieser Switcher unterstützt „Streaming“ nicht.");
    const QString noRecorder = QStringLiteral("Dieser Switcher unterstützt „Aufnahme“ nicht.");
    auto& c = *connection;
    // The braced list runs its entries from top to bottom, and each operation is awaited before
    // the next starts. Reads contribute only their error; commands already return an optional
    // error, so both fit the same pair type.
    const std::vector<std::pair<QString, std::optional<ATEMBridgeError>>> outcomes = {
        {noStreaming, awaitRead<ATEMBridgeStreamSettings>([&](auto d) { c.fetchStreamSettingsWithCompletion(d); }).error},
        {noStreaming, awaitCommand([&](auto d) { c.setStreamServiceName("a", "b", "c", 1, 2, 3, 4, d); })},
        {noStreaming, awaitCommand([&](auto d) { c.startStreamingWithCompletion(d); })},
        {noStreaming, awaitCommand([&](auto d) { c.stopStreamingWithCompletion(d); })},
        {noStreaming, awaitRead<ATEMBridgeStreamStatus>([&](auto d) { c.fetchStreamStatusWithCompletion(d); }).error},
        {noRecorder, awaitRead<QString>([&](auto d) { c.fetchRecordFilenameWithCompletion(d); }).error},
        {noRecorder, awaitCommand([&](auto d) { c.setRecordFilename("x", d); })},
        {noRecorder, awaitCommand([&](auto d) { c.startRecordingWithCompletion(d); })},
        {noRecorder, awaitCommand([&](auto d) { c.stopRecordingWithCompletion(d); })},
        {noRecorder, awaitRead<ATEMBridgeRecordStatus>([&](auto d) { c.fetchRecordStatusWithCompletion(d); }).error},
    };
    // Code 4 marks a missing feature. The text names the feature, not the operation, so starting
    // and stopping share one message.
    for (const auto& [text, error] : outcomes)
        EXPECT_EQ(codeAndText(error), std::pair(4, text));
}

// The steps build on each other: the first write leaves values in the model that the last read
// depends on, and the refused write in between changes only the service name.
TEST_F(BridgeTest, StreamingSettingsAreReadAndWrittenInOrderUpToTheFirstRefusal)
{
    auto device = connectTo();
    const auto settings = awaitRead<ATEMBridgeStreamSettings>([&](auto d) { connection->fetchStreamSettingsWithCompletion(d); });
    ASSERT_TRUE(settings.value);
    EXPECT_EQ(settings.value->serviceName, QStringLiteral("YouTube"));
    EXPECT_EQ(settings.value->url, QStringLiteral("rtmp://a.example/live"));
    EXPECT_EQ(settings.value->streamKey, QStringLiteral("key-1"));
    // Comparing the four rates as one array also pins their order: low before high, video before
    // audio. A swapped pair would show up because all four numbers differ.
    EXPECT_EQ((std::array{settings.value->lowVideoBitrate, settings.value->highVideoBitrate,
                          settings.value->lowAudioBitrate, settings.value->highAudioBitrate}),
              (std::array{4000000u, 6000000u, 96000u, 128000u}));

    // The rates 1 to 4 are passed as low video, high video, low audio and high audio, so the model
    // must hold 4 as its high audio rate afterwards.
    EXPECT_FALSE(awaitCommand([&](auto d) { connection->setStreamServiceName("Twitch", "rtmp://b", "k2", 1, 2, 3, 4, d); }));
    EXPECT_EQ(device->model().streaming->url, "rtmp://b");
    EXPECT_EQ(device->model().streaming->highAudioBitrate, 4u);

    // Drops the calls of the successful write, so that the log compared below holds the refused
    // attempt alone.
    device->clearCalls();
    device->failCall("Stream.SetUrl", E_INVALIDARG);
    const auto refused = awaitCommand([&](auto d) { connection->setStreamServiceName("Vimeo", "bad", "k3", 5, 6, 7, 8, d); });
    EXPECT_EQ(codeAndText(refused),
              std::pair(7, QStringLiteral("Streaming-Einstellungen setzen fehlgeschlagen (HRESULT 0x80000003).")));
    // The refused SetUrl is logged as well, but nothing follows it: the key and the bit rates 5 to
    // 8 are never sent.
    EXPECT_EQ(device->calls(), (std::vector<std::string>{"Stream.SetServiceName(Vimeo)", "Stream.SetUrl(bad)"}));
    EXPECT_EQ(device->model().streaming->serviceName, "Vimeo");  // the write before the refusal stays

    // Only the video rates become unreadable. They read as 0, while the high audio rate still
    // comes back as the 4 from the first write, so one failed getter does not spoil the rest of
    // the result.
    device->failCall("Stream.GetVideoBitrates", E_FAIL);
    const auto unreadable = awaitRead<ATEMBridgeStreamSettings>([&](auto d) { connection->fetchStreamSettingsWithCompletion(d); });
    EXPECT_EQ(unreadable.value->highVideoBitrate, 0u);
    EXPECT_EQ(unreadable.value->highAudioBitrate, 4u);
}

// Checks how four-character codes become texts, then what remains when the getters fail.
TEST_F(BridgeTest, StreamStatusTexts)
{
    auto device = connectTo();
    // Columns are state code, error code, expected state text and expected error text. An
    // unrecognised code such as "zzzz" falls back to "idle" and "none"; the error text "unknown"
    // has its own code, "rteu".
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        {"rtsi", "rten", "idle", "none"},        {"rtsc", "rten", "connecting", "none"},
        {"rtss", "rtei", "streaming", "invalidState"}, {"rtst", "rteu", "stopping", "unknown"},
        {"zzzz", "zzzz", "idle", "none"},
    };
    for (const auto& [state, error, stateText, errorText] : cases) {
        SCOPED_TRACE(stateText);
        device->update([&](auto& m) {
            m.streaming->state = fourCC(state);
            m.streaming->error = fourCC(error);
            // 3725 seconds is 1 h 2 min 5 s. The bridge must pass it on as plain seconds, whatever
            // the state is.
            m.streaming->durationSeconds = 3725;
            m.streaming->encodingBitrate = 5800000;
        });
        const ATEMBridgeStreamStatus status = streamStatus(*connection);
        EXPECT_EQ(status.state, QString::fromLatin1(stateText));
        EXPECT_EQ(status.errorCode, QString::fromLatin1(errorText));
        EXPECT_EQ(status.durationSeconds, 3725u);
        EXPECT_EQ(status.encodingBitrate, 5800000u);
    }
    // The last case left a code that already reads as "idle". Setting a streaming state first
    // makes the "idle" below prove that the failed read, not the model, decided the result.
    device->update([](auto& m) { m.streaming->state = bmdFourCC("rtss"); });
    device->failCall("Stream.GetStatus", E_FAIL);
    device->failCall("Stream.GetDuration", E_FAIL);
    device->failCall("Stream.GetEncodingBitrate", E_FAIL);
    const ATEMBridgeStreamStatus unreadable = streamStatus(*connection);
    EXPECT_EQ(unreadable.state, QStringLiteral("idle"));
    EXPECT_EQ(unreadable.errorCode, QStringLiteral("none"));
    EXPECT_EQ(unreadable.durationSeconds, 0u);
    EXPECT_EQ(unreadable.encodingBitrate, 0u);
}

// Covers status texts, the file name, and the shared error format of the start, stop and file name
// commands.
TEST_F(BridgeTest, RecordStatusTextsFilenameAndTransportCommands)
{
    auto device = connectTo();
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        {"rasi", "renn", "idle", "none"},        {"rasr", "renm", "recording", "noMedia"},
        {"rass", "remf", "stopping", "mediaFull"}, {"rasr", "reme", "recording", "mediaError"},
        {"rasr", "remu", "recording", "mediaUnformatted"}, {"rasr", "redf", "recording", "droppingFrames"},
        {"rasr", "reuk", "recording", "unknown"}, {"zzzz", "zzzz", "idle", "none"},
    };
    for (const auto& [state, error, stateText, errorText] : cases) {
        // The error text labels the case because "recording" appears in several rows and would not
        // tell them apart.
        SCOPED_TRACE(errorText);
        device->update([&](auto& m) {
            m.recording->state = fourCC(state);
            m.recording->error = fourCC(error);
            m.recording->durationSeconds = 61;
        });
        const ATEMBridgeRecordStatus status = recordStatus(*connection);
        EXPECT_EQ(status.state, QString::fromLatin1(stateText));
        EXPECT_EQ(status.errorCode, QString::fromLatin1(errorText));
        EXPECT_EQ(status.durationSeconds, 61u);
    }
    device->failCall("Record.GetStatus", E_FAIL);
    EXPECT_EQ(recordStatus(*connection).state, QStringLiteral("idle"));

    EXPECT_EQ(awaitRead<QString>([&](auto d) { connection->fetchRecordFilenameWithCompletion(d); }).value, QStringLiteral("Show"));
    EXPECT_FALSE(awaitCommand([&](auto d) { connection->setRecordFilename(QStringLiteral("Gottesdienst 12/24"), d); }));
    EXPECT_EQ(device->model().recording->filename, "Gottesdienst 12/24");
    // A file name that cannot be read arrives as a present but empty string, not as a missing
    // value.
    device->failCall("Record.GetFilename", E_FAIL);
    const auto unreadable = awaitRead<QString>([&](auto d) { connection->fetchRecordFilenameWithCompletion(d); });
    ASSERT_TRUE(unreadable.value);
    EXPECT_TRUE(unreadable.value->isEmpty());

    // One row per command: the device call to break, the operation name expected at the start of
    // the message, and a function that starts the command. The function is run twice, once for
    // success and once for failure.
    struct Command {
        const char* call;
        const char* operation;
        std::function<void(ATEMBridgeCommandCompletion)> start;
    };
    const Command commands[] = {
        {"Stream.StartStreaming", "Streaming starten", [&](auto d) { connection->startStreamingWithCompletion(d); }},
        {"Stream.StopStreaming", "Streaming stoppen", [&](auto d) { connection->stopStreamingWithCompletion(d); }},
        {"Record.StartRecording", "Aufnahme starten", [&](auto d) { connection->startRecordingWithCompletion(d); }},
        {"Record.StopRecording", "Aufnahme stoppen", [&](auto d) { connection->stopRecordingWithCompletion(d); }},
        {"Record.SetFilename", "Dateiname setzen", [&](auto d) { connection->setRecordFilename(QStringLiteral("x"), d); }},
    };
    for (const Command& command : commands) {
        SCOPED_TRACE(command.call);
        // The successful run must come first, since the failure injected next would make it fail
        // as well.
        EXPECT_FALSE(awaitCommand(command.start));
        device->failCall(command.call, E_FAIL);
        EXPECT_EQ(codeAndText(awaitCommand(command.start)), std::pair(7, QString::fromUtf8(command.operation) + kFailed));
    }
}
