/*
 * Covers the client's streaming and recording side, from the mapping of state texts to the
 * commands that start and stop the encoder and the recorder. The mapping is tested by itself; the
 * other tests connect a client to a fake device, change its model through update or through client
 * calls, and compare the values read, the writes and the announced events. Starting and stopping
 * announce a status, while writing settings announces nothing.
 */
#include "ATEM/ATEMValueConversion.h"
#include "ClientTestSupport.h"

namespace velvorn::test {
namespace {

using Event = SwitcherClientEvent;
using MTS = MediaTransportState;

TEST(MediaStateMapping, AnErrorCodeWinsAndStateTextsCompareExactly)
{
    struct Case {
        const char* state;
        const char* error;
        MTS streaming;
        MTS recording;
    };
    // Every row runs through both mappings. With no error, \"streaming\" is active for the stream
    // and idle for the recorder, and \"recording\" the other way round. A text that matches
    // nothing, such as \"Streaming\" or an empty one, becomes idle. An error text other than
    // exactly \"none\" gives error whatever the state says, so \"None\" with a capital counts as
    // an error too.
    const std::vector<Case> cases{
        {"idle", "none", MTS::idle, MTS::idle},
        {"connecting", "none", MTS::connecting, MTS::idle}, // a recorder never connects
        {"streaming", "none", MTS::active, MTS::idle},
        {"recording", "none", MTS::idle, MTS::active},
        {"stopping", "none", MTS::stopping, MTS::stopping},
        {"Streaming", "none", MTS::idle, MTS::idle},
        {"", "none", MTS::idle, MTS::idle},
        {"streaming", "invalidState", MTS::error, MTS::error},
        {"recording", "mediaFull", MTS::error, MTS::error},
        {"idle", "None", MTS::error, MTS::error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " / " + c.error);
        EXPECT_EQ(streamingMediaState(QString::fromLatin1(c.state), QString::fromLatin1(c.error)), c.streaming);
        EXPECT_EQ(recordingMediaState(QString::fromLatin1(c.state), QString::fromLatin1(c.error)), c.recording);
    }
}

TEST_F(ClientTest, StreamingSettingsAreReadAtTheHighRateAndWrittenAsLowAndHigh)
{
    connectTo();
    // The settings have one video and one audio bitrate, while the device keeps a low and a high
    // value for each; the read returns the high one.
    EXPECT_EQ(runTask(client->fetchStreamingSettings()),
              (StreamingSettings{QStringLiteral("YouTube"), QStringLiteral("rtmp://a.example/live"),
                                 QStringLiteral("key-1"), 6000000, 128000}));

    // The one bitrate is sent as both low and high, so 6000000 becomes (6000000,6000000). The
    // spaces around the URL must reach the device as they are, since the client does not trim.
    runTask(client->setStreamingSettings({QStringLiteral("Twitch"), QStringLiteral(" rtmp://b "),
                                          QStringLiteral("k2"), 6000000, 128000}));
    EXPECT_EQ(takeWrites(),
              (std::vector<std::string>{"Stream.SetServiceName(Twitch)", "Stream.SetUrl( rtmp://b )", "Stream.SetKey(k2)",
                                        "Stream.SetVideoBitrates(6000000,6000000)",
                                        "Stream.SetAudioBitrates(128000,128000)"}));
    EXPECT_TRUE(takeEvents().empty()) << "writing settings announces nothing";
}

TEST_F(ClientTest, StreamingStatusMapsTheSwitchersStateAndReportsNoDroppedFrames)
{
    connectTo();
    // Changes the device behind the client's back; the next fetch has to show it without a new
    // connect.
    device->update([](FakeSwitcherModel& m) {
        m.streaming->state = bmdFourCC("rtss");
        m.streaming->durationSeconds = 95;
        m.streaming->encodingBitrate = 5800000;
    });
    // The third value is the dropped frame count, which is reported as 0; the others follow the
    // model set above.
    EXPECT_EQ(runTask(client->fetchStreamingStatus()), (StreamingStatus{MTS::active, 95, 0, 5800000}));
    // Only the error is set and the state stays as it was, so the change from active to error
    // comes from the error alone.
    device->update([](FakeSwitcherModel& m) { m.streaming->error = bmdFourCC("rtei"); });
    EXPECT_EQ(runTask(client->fetchStreamingStatus()).state, MTS::error);
}

TEST_F(ClientTest, StartingAndStoppingAnnounceTheStatusReadAfterTheCommand)
{
    connectTo();
    runTask(client->startStreaming());
    // The event carries what the device reports once the command has run, here connecting and not
    // yet active. It is also the sole event, so connecting the client leaves none behind in
    // takeEvents.
    EXPECT_EQ(takeEvents(), std::vector{Event::streamingStatusChanged({MTS::connecting, 0, 0, 0})});
    runTask(client->stopStreaming());
    EXPECT_EQ(takeEvents(), std::vector{Event::streamingStatusChanged({MTS::stopping, 0, 0, 0})});

    runTask(client->startRecording());
    // The recorder goes straight to active, as it has no connecting stage. The remaining time is
    // unknown and therefore empty, not 0.
    EXPECT_EQ(takeEvents(), std::vector{Event::recordingStatusChanged({MTS::active, 0, std::nullopt})});
    runTask(client->stopRecording());
    EXPECT_EQ(takeEvents(), std::vector{Event::recordingStatusChanged({MTS::stopping, 0, std::nullopt})});
    // Taken once for all four commands. The status reads between them leave no entry, so the list
    // holds the commands alone, in the order they were given.
    EXPECT_EQ(takeWrites(), (std::vector<std::string>{"Stream.StartStreaming()", "Stream.StopStreaming()",
                                                      "Record.StartRecording()", "Record.StopRecording()"}));

    // Without a streaming encoder the command fails as the bridge says, and nothing is announced.
    FakeSwitcherModel noEncoder = studioModel();
    // An empty streaming part stands for a device without an encoder.
    noEncoder.streaming.reset();
    connectTo(noEncoder);
    const auto error = errorOf<ATEMBridgeError>(client->startStreaming());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), ATEMBridgeErrorCodeFeatureUnavailable);
    EXPECT_TRUE(takeEvents().empty());
}

TEST_F(ClientTest, RecordingSettingsCarryOnlyTheFileName)
{
    connectTo();
    // The disk names are part of the settings but are not written; the file name is the one value
    // sent.
    runTask(client->setRecordingSettings({QStringLiteral("Probe"), {QStringLiteral("Disk 1"), QStringLiteral("Disk 2")}}));
    EXPECT_EQ(takeWrites(), std::vector<std::string>{"Record.SetFilename(Probe)"});
    // Disk names do not come back either, so a caller that wants to keep them must hold on to its
    // own copy.
    EXPECT_EQ(runTask(client->fetchRecordingSettings()), (RecordingSettings{QStringLiteral("Probe"), {}}));

    // State and error are set together; the error decides the state, while the duration of 12
    // seconds is still passed on.
    device->update([](FakeSwitcherModel& m) {
        m.recording->state = bmdFourCC("rasr");
        m.recording->error = bmdFourCC("remf");
        m.recording->durationSeconds = 12;
    });
    EXPECT_EQ(runTask(client->fetchRecordingStatus()), (RecordingStatus{MTS::error, 12, std::nullopt}));
}

} // namespace
} // namespace velvorn::test
