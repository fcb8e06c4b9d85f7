/*
 * Checks how typed bitrates become bits per second, how stored rates become field texts, and how
 * status lines and Stop buttons follow the state of streaming and recording. The functions are
 * called directly, without a page or session. An entry that a parser cannot use is no error but
 * gives a default, 6,000,000 for video and 128,000 for audio. The two directions also run one
 * after the other, since a rate that is shown and saved again loses what the field does not show.
 */
#include "ATEM/Pages/StreamingEntries.h"
#include "Preferences/MemoryPreferencesStore.h"
#include "Sprache/Localization.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace velvorn;
using namespace velvorn::StreamingEntries;

namespace {

struct EntryCase {
    const char* entry;
    std::int64_t bitsPerSecond;
};

} // namespace

TEST(StreamingEntries, VideoEntriesBecomeTruncatedBitsPerSecond)
{
    // The entry counts in Mbit/s, with comma or point as the decimal sign, and the product with
    // 1,000,000 is cut, not rounded. "9000000000000" gives 9e18 and still fits below the 64-bit
    // limit of about 9.22e18, while "1e13" would give 1e19 and falls back. The last case is
    // exactly 2^63, the first positive value that no longer fits.
    const EntryCase cases[] = {
        {"4,5", 4'500'000},
        {"4.1", 4'099'999}, // 4.1 * 1e6 lies just below 4,100,000
        {"1e1", 10'000'000},
        {"0.0000001", 0},
        {"-2", -2'000'000}, // reaches the client, which refuses it
        {"+3.5", 3'500'000},
        {".5", 500'000},
        {"5.", 5'000'000},
        {"1e-400", 0}, // underflows to nothing
        {"9000000000000", 9'000'000'000'000'000'000},
        // Not a plain decimal number: the default.
        {"", 6'000'000},
        {"abc", 6'000'000},
        {" 5", 6'000'000},
        {"5 ", 6'000'000},
        {"\t5", 6'000'000},
        {"5x", 6'000'000},
        {"1e", 6'000'000},
        {".", 6'000'000},
        {"inf", 6'000'000},
        {"-infinity", 6'000'000},
        {"nan", 6'000'000},
        {"0x10", 6'000'000},
        {"4,5,0", 6'000'000},
        // Finite numbers whose rate would not fit 64 bits, and infinity: the default, not UB.
        {"1e400", 6'000'000},
        {"-1e400", 6'000'000},
        {"1e13", 6'000'000},
        {"-1e13", 6'000'000},
        {"9223372036854.775808", 6'000'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(videoBitsPerSecond(QString::fromUtf8(c.entry)), c.bitsPerSecond);
    }
}

TEST(StreamingEntries, AudioEntriesAreWholeKilobitsOrTheDefault)
{
    // The entry counts in whole kbit/s, so "96.5" is refused and not cut to 96. 9223372036854775
    // times 1,000 ends in 775,000, just under the limit ending in 775,807; one more would end in
    // 776,000. The range has to be known before multiplying, because signed overflow is undefined.
    const EntryCase cases[] = {
        {"96", 96'000},
        {"+64", 64'000},
        {"-5", -5'000},
        {"0", 0},
        {"9223372036854775", 9'223'372'036'854'775'000},
        {"-9223372036854775", -9'223'372'036'854'775'000},
        // Beyond what 64 bits hold once multiplied, or beyond 64 bits at all.
        {"9223372036854776", 128'000},
        {"-9223372036854776", 128'000},
        {"99999999999999999999999", 128'000},
        {"96.5", 128'000},
        {" 96", 128'000},
        {"96 ", 128'000},
        {"", 128'000},
        {"+", 128'000},
        {"abc", 128'000},
        {"1e3", 128'000},
        {"\u0661\u0662", 128'000}, // digits of another script
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(audioBitsPerSecond(QString::fromUtf8(c.entry)), c.bitsPerSecond);
    }
}

TEST(StreamingEntries, StoredRatesShowAsFieldTexts)
{
    // One decimal is written even for a whole rate, and 4,550,000 comes out as 4.5.
    EXPECT_EQ(videoEntry(6'000'000, AppLanguage::en), QStringLiteral("6.0"));
    EXPECT_EQ(videoEntry(4'550'000, AppLanguage::en), QStringLiteral("4.5"));
    EXPECT_EQ(videoEntry(-2'000'000, AppLanguage::en), QStringLiteral("-2.0"));
    // German and French write a decimal comma, and no thousands separator.
    EXPECT_EQ(videoEntry(6'000'000, AppLanguage::de), QStringLiteral("6,0"));
    EXPECT_EQ(videoEntry(1'234'500'000, AppLanguage::fr), QStringLiteral("1234,5"));
    EXPECT_EQ(audioEntry(128'000), QStringLiteral("128"));
    // Whole kilobits are cut towards zero, so -1,500 gives -1 and not -2.
    EXPECT_EQ(audioEntry(127'500), QStringLiteral("127"));
    EXPECT_EQ(audioEntry(-1'500), QStringLiteral("-1"));
    // Shown and saved unchanged, the rates come back normalised, in every language.
    for (const AppLanguage language : allAppLanguages) {
        EXPECT_EQ(videoBitsPerSecond(videoEntry(4'550'000, language)), 4'500'000);
        EXPECT_EQ(videoBitsPerSecond(videoEntry(1'234'500'000, language)), 1'234'500'000);
    }
    EXPECT_EQ(audioBitsPerSecond(audioEntry(127'500)), 127'000);
}

TEST(StreamingEntries, StatusLinesAndButtons)
{
    Localization german(std::make_shared<MemoryPreferencesStore>(), {QStringLiteral("de")});
    const Localization english(std::make_shared<MemoryPreferencesStore>(), {QStringLiteral("en")});
    const Localization french(std::make_shared<MemoryPreferencesStore>(), {QStringLiteral("fr")});
    // The values are state, seconds, dropped frames and bits per second, so 65 reads 01:05 and
    // 5,800,000 reads 5.8 Mbit/s.
    StreamingStatus stream{MediaTransportState::active, 65, 0, 5'800'000};
    EXPECT_EQ(streamingStatusLine(stream, english), QStringLiteral("01:05 · 5.8 Mbit/s · 0 frames dropped"));
    EXPECT_EQ(streamingStatusLine(stream, german), QStringLiteral("01:05 · 5,8 Mbit/s · 0 Frames verworfen"));
    // From one hour on, the hours lead without a padding zero: 3725 is 3600 + 2 * 60 + 5 and reads
    // 1:02:05.
    stream.durationSeconds = 3725;
    stream.droppedFrames = 12;
    EXPECT_EQ(streamingStatusLine(stream, french), QStringLiteral("1:02:05 · 5,8 Mbit/s · 12 images perdues"));
    // One frame takes the singular in each of the three languages.
    stream.droppedFrames = 1;
    EXPECT_EQ(streamingStatusLine(stream, english), QStringLiteral("1:02:05 · 5.8 Mbit/s · 1 frame dropped"));
    EXPECT_EQ(streamingStatusLine(stream, french), QStringLiteral("1:02:05 · 5,8 Mbit/s · 1 image perdue"));
    EXPECT_EQ(streamingStatusLine(stream, german), QStringLiteral("1:02:05 · 5,8 Mbit/s · 1 Frame verworfen"));

    // A negative duration counts as zero, and without a remaining time that part of the line is
    // left out.
    RecordingStatus recording{MediaTransportState::active, -4, std::nullopt};
    EXPECT_EQ(recordingStatusLine(recording, german), QStringLiteral("00:00"));
    recording.remainingRecordMinutes = 95;
    EXPECT_EQ(recordingStatusLine(recording, german), QStringLiteral("00:00  · noch 95 min"));

    using S = MediaTransportState;
    // A stream can already be stopped while it connects, a recording only once it is active.
    // Neither offers Stop while it is stopping.
    EXPECT_TRUE(streamingOffersStop(S::connecting));
    EXPECT_TRUE(streamingOffersStop(S::active));
    EXPECT_FALSE(streamingOffersStop(S::stopping));
    EXPECT_FALSE(recordingOffersStop(S::connecting));
    EXPECT_TRUE(recordingOffersStop(S::active));
    EXPECT_FALSE(recordingOffersStop(S::stopping));
}
