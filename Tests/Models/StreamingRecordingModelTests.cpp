/*
 * Checks the settings and status values of streaming and recording, mainly through their JSON
 * form. Literal documents are parsed and handed to the readers, while whole values are written to
 * text and read back. Streaming and recording status share one set of transport states, whose
 * texts must match exactly. Required keys must be present with the right type, the remaining
 * minutes may be absent or null, and an unknown key is ignored.
 */
#include "Models/JsonRoundTrip.h"

#include "Models/RecordingSettings.h"
#include "Models/RecordingStatus.h"
#include "Models/StreamingSettings.h"
#include "Models/StreamingStatus.h"

#include <gtest/gtest.h>

using namespace velvorn;
using velvorn::test::jsonObject;
using velvorn::test::throughJsonText;

TEST(MediaTransportState, ConvertsExactlyTheFiveTexts)
{
    for (const char* text : {"idle", "connecting", "active", "stopping", "error"}) {
        const auto state = mediaTransportStateFromRawValue(QString::fromUtf8(text));
        // The optional must hold a state before it is dereferenced below.
        ASSERT_TRUE(state.has_value()) << text;
        EXPECT_EQ(rawValue(*state), QString::fromUtf8(text));
    }
    // Near misses show that the text is neither trimmed nor folded to one case.
    for (const char* text : {"streaming", "", "Idle", "ACTIVE", " idle"})
        EXPECT_FALSE(mediaTransportStateFromRawValue(QString::fromUtf8(text)).has_value()) << text;
}

TEST(StreamingRecordingModel, StartingValuesAndTheirWrittenForm)
{
    const QJsonObject settings = StreamingSettings::startingValue().toJson();
    EXPECT_EQ(settings, jsonObject(R"({"serviceName":"","url":"","streamKey":"",
                                       "videoBitrateBitsPerSecond":6000000,"audioBitrateBitsPerSecond":128000})"));
    // Written as a plain integer: no scaling, fraction or exponent.
    const QByteArray text = QJsonDocument(settings).toJson(QJsonDocument::Compact);
    // Comparing JSON objects compares numbers by value and would not notice another spelling such
    // as 6e+06, so the text itself is searched.
    EXPECT_TRUE(text.contains("\"videoBitrateBitsPerSecond\":6000000")) << text.constData();

    EXPECT_EQ(RecordingSettings::startingValue().toJson(),
              jsonObject(R"({"filenamePrefix":"","targetDiskNames":[]})"));

    const RecordingStatus running{.state = MediaTransportState::active, .durationSeconds = 95,
                                  .remainingRecordMinutes = std::nullopt};
    // Unknown remaining minutes leave their key out instead of writing null.
    EXPECT_EQ(running.toJson(), jsonObject(R"({"state":"active","durationSeconds":95})"));
    EXPECT_EQ(StreamingStatus::startingValue(),
              (StreamingStatus{MediaTransportState::idle, 0, 0, 0}));
}

TEST(StreamingRecordingModel, JsonRoundTrips)
{
    // The video rate is 2^32 - 1, beyond a signed 32-bit integer, so a narrower step in writing or
    // reading would change it.
    const StreamingSettings settings{.serviceName = QStringLiteral("YouTube"), .url = QStringLiteral("rtmp://x/y"),
                                     .streamKey = QStringLiteral("k-1"), .videoBitrateBitsPerSecond = 4294967295,
                                     .audioBitrateBitsPerSecond = 0};
    EXPECT_EQ(throughJsonText(settings), settings);
    const StreamingStatus status{MediaTransportState::stopping, 3600, 12, 5'000'000};
    EXPECT_EQ(throughJsonText(status), status);
    const RecordingSettings recording{QStringLiteral("Show"), {QStringLiteral("Disk 1"), QStringLiteral("Disk 2")}};
    EXPECT_EQ(throughJsonText(recording), recording);
    // Zero minutes must come back as a held 0, not as an empty optional.
    const RecordingStatus withMinutes{MediaTransportState::error, 1, 0};
    EXPECT_EQ(throughJsonText(withMinutes), withMinutes);
}

TEST(StreamingRecordingModel, OptionalMinutes)
{
    const auto read = [](const char* json) { return RecordingStatus::fromJson(jsonObject(json)); };
    // An absent key and an explicit null both read as unknown, while 0 is a known amount and makes
    // the status differ from the starting value.
    EXPECT_FALSE(read(R"({"state":"idle","durationSeconds":0})").remainingRecordMinutes.has_value());
    EXPECT_FALSE(read(R"({"state":"idle","durationSeconds":0,"remainingRecordMinutes":null})")
                     .remainingRecordMinutes.has_value());
    const RecordingStatus zero = read(R"({"state":"idle","durationSeconds":0,"remainingRecordMinutes":0})");
    EXPECT_EQ(zero.remainingRecordMinutes, std::optional<std::int64_t>(0));
    EXPECT_NE(zero, RecordingStatus::startingValue());
    // Being optional does not excuse a wrong type: text is refused, not taken as absent.
    EXPECT_THROW(read(R"({"state":"idle","durationSeconds":0,"remainingRecordMinutes":"5"})"), JsonReadError);
}

TEST(StreamingRecordingModel, EqualityRules)
{
    StreamingSettings a = StreamingSettings::startingValue();
    StreamingSettings b = a;
    b.streamKey = QStringLiteral("secret");
    EXPECT_NE(a, b);
    a.serviceName = QStringLiteral("Caf\u00E9");
    // Copying again removes the stream key difference, so just the spelling of the name is left.
    // One has é as a single code point, the other as e plus a combining accent; a comparison by
    // code units would call them different.
    b = a;
    b.serviceName = QStringLiteral("Cafe\u0301");
    EXPECT_EQ(a, b);

    // The order of the target disks is part of the value.
    const RecordingSettings forward{QStringLiteral("Show"), {QStringLiteral("A"), QStringLiteral("B")}};
    const RecordingSettings backward{QStringLiteral("Show"), {QStringLiteral("B"), QStringLiteral("A")}};
    EXPECT_NE(forward, backward);
}

TEST(StreamingRecordingModel, UnreadableObjectsAreRefused)
{
    using Reader = void (*)(const QJsonValue&);
    // Lambdas without captures convert to one plain function pointer type, so a single table can
    // hold readers of different classes. Their results are dropped because only the exception
    // matters.
    const Reader streamingSettings = [](const QJsonValue& v) { StreamingSettings::fromJson(v); };
    const Reader streamingStatus = [](const QJsonValue& v) { StreamingStatus::fromJson(v); };
    const Reader recordingSettings = [](const QJsonValue& v) { RecordingSettings::fromJson(v); };
    const Reader recordingStatus = [](const QJsonValue& v) { RecordingStatus::fromJson(v); };
    // Each row has one fault in an otherwise readable object, so the exception can be traced to
    // it. A single number among the disk names is enough to refuse the whole list.
    const struct {
        const char* what;
        Reader read;
        const char* json;
    } cases[] = {
        {"a switcher word as state", streamingStatus,
         R"({"state":"streaming","durationSeconds":0,"droppedFrames":0,"currentBitrateBitsPerSecond":0})"},
        {"empty state", streamingStatus,
         R"({"state":"","durationSeconds":0,"droppedFrames":0,"currentBitrateBitsPerSecond":0})"},
        {"state in capitals", streamingStatus,
         R"({"state":"Active","durationSeconds":0,"droppedFrames":0,"currentBitrateBitsPerSecond":0})"},
        {"no streamKey", streamingSettings,
         R"({"serviceName":"","url":"","videoBitrateBitsPerSecond":1,"audioBitrateBitsPerSecond":1})"},
        {"bit rate as text", streamingSettings,
         R"({"serviceName":"","url":"","streamKey":"","videoBitrateBitsPerSecond":"6000000","audioBitrateBitsPerSecond":1})"},
        {"fractional bit rate", streamingSettings,
         R"({"serviceName":"","url":"","streamKey":"","videoBitrateBitsPerSecond":1.5,"audioBitrateBitsPerSecond":1})"},
        {"number as service name", streamingSettings,
         R"({"serviceName":1,"url":"","streamKey":"","videoBitrateBitsPerSecond":1,"audioBitrateBitsPerSecond":1})"},
        {"disk list with a number", recordingSettings, R"({"filenamePrefix":"","targetDiskNames":["A",2]})"},
        {"no disk list", recordingSettings, R"({"filenamePrefix":""})"},
        {"no duration", recordingStatus, R"({"state":"idle"})"},
    };
    for (const auto& c : cases)
        EXPECT_THROW(c.read(jsonObject(c.json)), JsonReadError) << c.what;

    // The extra key has no field to go to and does not stop the known ones from being read.
    const StreamingSettings stopping = StreamingSettings::fromJson(jsonObject(
        R"({"serviceName":"","url":"","streamKey":"","videoBitrateBitsPerSecond":1,"audioBitrateBitsPerSecond":2,
            "sixth":true})"));
    EXPECT_EQ(stopping.streamKey, QString());
    EXPECT_EQ(stopping.audioBitrateBitsPerSecond, 2);
    // Apart from the state text this is the same document as the refused status rows, which shows
    // that the state alone caused those refusals.
    EXPECT_EQ(StreamingStatus::fromJson(jsonObject(
                  R"({"state":"stopping","durationSeconds":0,"droppedFrames":0,"currentBitrateBitsPerSecond":0})"))
                  .state,
              MediaTransportState::stopping);
}
