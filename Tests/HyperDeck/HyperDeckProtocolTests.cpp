#include "HyperDeck/HyperDeckClientError.h"
#include "HyperDeck/HyperDeckCommandEncoder.h"
#include "HyperDeck/HyperDeckProtocol.h"
#include "HyperDeck/HyperDeckStateBuilder.h"
#include "Net/Utf8StreamDecoder.h"

#include <gtest/gtest.h>

#include <numeric>

namespace velvorn {
namespace {

using Lines = std::vector<QString>;

struct FramingCase {
    const char* name;
    std::vector<QString> chunks; // fed one after another, each joined to the remainder
    std::vector<HyperDeckResponse> expected;
    QString remainder;
};

class FramingTest : public ::testing::TestWithParam<FramingCase> {};

TEST_P(FramingTest, CutsReceivedTextIntoMessages)
{
    const FramingCase& c = GetParam();
    std::vector<HyperDeckResponse> responses;
    QString buffer;
    for (const QString& chunk : c.chunks) {
        auto extraction = HyperDeckProtocolParser::extractResponses(buffer + chunk);
        responses.insert(responses.end(), extraction.responses.begin(), extraction.responses.end());
        buffer = extraction.remainder;
    }
    EXPECT_EQ(responses, c.expected);
    EXPECT_EQ(buffer, c.remainder);
}

TEST_P(FramingTest, OneReaderGivesTheSame)
{
    const FramingCase& c = GetParam();
    HyperDeckResponseReader reader;
    std::vector<HyperDeckResponse> responses;
    for (const QString& chunk : c.chunks) {
        auto complete = reader.feed(chunk);
        responses.insert(responses.end(), complete.begin(), complete.end());
    }
    EXPECT_EQ(responses, c.expected);
    // What it holds is the unconsumed end of what it received.
    const QString received = std::accumulate(c.chunks.begin(), c.chunks.end(), QString());
    const auto held = HyperDeckProtocolParser::extractResponses(QStringView(received).last(reader.heldLength()));
    EXPECT_TRUE(held.responses.empty());
    EXPECT_EQ(held.remainder, c.remainder);
    EXPECT_EQ(reader.unfinishedLength() == 0, c.remainder.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Parser, FramingTest,
    ::testing::Values(
        FramingCase{"simple_reply", {"200 ok\r\n"}, {{200, "ok", {}}}, ""},
        FramingCase{"crlf_split_between_chunks",
                    {"200 ok\r", "\n201 more\r\n"},
                    {{200, "ok", {}}, {201, "more", {}}},
                    ""},
        FramingCase{"carriage_return_travels_in_remainder", {"200 ok\r"}, {}, "200 ok\r"},
        FramingCase{"body_split_inside_crlf_of_empty_line",
                    {"500 connection info:\r\nprotocol version: 1.11\r\n\r", "\n200 o"},
                    {{500, "connection info", {"protocol version: 1.11"}}},
                    "200 o"},
        FramingCase{"lone_carriage_return_ends_a_line", {"200 ok\r201 two\n"}, {{200, "ok", {}}, {201, "two", {}}}, ""},
        FramingCase{"partial_line_stays", {"200 ok\n208 trans"}, {{200, "ok", {}}}, "208 trans"},
        FramingCase{"body_whose_empty_line_comes_later",
                    {"208 transport info:\nstatus: play\n", "speed: 100\n", "\n"},
                    {{208, "transport info", {"status: play", "speed: 100"}}},
                    ""},
        FramingCase{"empty_and_blank_lines_between_messages",
                    {"\n  \t\n200 ok\n\n\u3000\n201 x\n"},
                    {{200, "ok", {}}, {201, "x", {}}},
                    ""},
        FramingCase{"status_line_without_number_dropped", {"hello world\n200 ok\n"}, {{200, "ok", {}}}, ""},
        FramingCase{"unnumbered_body_dropped_whole",
                    {"oops here:\nstatus: play\n\n210 remote info:\nenabled: true\n\n"},
                    {{210, "remote info", {"enabled: true"}}},
                    ""},
        FramingCase{"only_a_number", {"200\n200   \n"}, {{200, "", {}}, {200, "", {}}}, ""},
        FramingCase{"empty_body", {"208 transport info:\n\n"}, {{208, "transport info", {}}}, ""},
        FramingCase{"empty_clip_list", {"205 clips info:\n\n"}, {{205, "clips info", {}, HyperDeckClipList()}}, ""},
        FramingCase{"blank_line_inside_body_neither_ends_nor_kept",
                    {"202 slot info:\nslot id: 1\n \t \nstatus: mounted\n\n"},
                    {{202, "slot info", {"slot id: 1", "status: mounted"}}},
                    ""},
        FramingCase{"body_lines_kept_untrimmed",
                    {"206 disk list:\n  1: a b  \n\n"},
                    {{206, "disk list", {"  1: a b  "}}},
                    ""},
        // A clip list's numbered lines are read into its clips as they arrive; an
        // unfinished list stays in the remainder as it was received.
        FramingCase{"clip_lines_read_into_clips",
                    {"205 clips info:\nclip count: 2\n  1: a b  \n", "2:  A  B  00:00:00:00 00:00:01:00 \n\n"},
                    {{205, "clips info", {"clip count: 2"},
                      HyperDeckClipList{{1, "a b", "", ""}, {2, "A B", "00:00:00:00", "00:00:01:00"}}}},
                    ""},
        FramingCase{"unfinished_clip_list_remainder_as_received",
                    {"205 clips info:\r\nclip count: 3\r\n01: A\r\n",
                     "2:  Take  2  00:00:00:00 00:00:01:00 \r\nno clip\r\n \t \r\n3: C"},
                    {},
                    "205 clips info:\nclip count: 3\n01: A\n2:  Take  2  00:00:00:00 00:00:01:00 \nno clip\n \t \n3: C"},
        FramingCase{"clip_list_completed_after_its_remainder",
                    {"205 clips info:\r\n01: A\r\nno clip\r", "\n2:  Take  2  00:00:00:00 00:00:01:00 \r\n\r\n"},
                    {{205, "clips info", {"no clip"},
                      HyperDeckClipList{{1, "A", "", ""}, {2, "Take 2", "00:00:00:00", "00:00:01:00"}}}},
                    ""},
        FramingCase{"signed_code", {"-5 weird\n+7 plus\n"}, {{-5, "weird", {}}, {7, "plus", {}}}, ""},
        FramingCase{"tab_is_no_separator_in_status", {"200\tok\n"}, {}, ""},
        FramingCase{"message_after_waiting_body_also_waits",
                    {"208 transport info:\nstatus: play\n200 ok\n"},
                    {},
                    "208 transport info:\nstatus: play\n200 ok\n"}),
    [](const auto& info) { return std::string(info.param.name); });

std::vector<HyperDeckResponse> readInPieces(const QString& text, const std::vector<qsizetype>& cuts)
{
    HyperDeckResponseReader reader;
    std::vector<HyperDeckResponse> responses;
    qsizetype from = 0;
    for (qsizetype cut : cuts) {
        auto complete = reader.feed(QStringView(text).sliced(from, cut - from));
        responses.insert(responses.end(), complete.begin(), complete.end());
        from = cut;
    }
    auto complete = reader.feed(QStringView(text).sliced(from));
    responses.insert(responses.end(), complete.begin(), complete.end());
    return responses;
}

// However the network cuts a text, the reader gives what it gives for the whole text.
TEST(HyperDeckResponseReader, PiecesGiveWhatTheWholeTextGives)
{
    const QStringList texts{
        "500 connection info:\r\nprotocol version: 1.11\r\nmodel: Deck\r\n\r\n200 ok\r\n",
        "208 transport info:\rstatus: play\r\rspeed: 100\r\n",
        "205 clips info:\n \t\n1: A 00:00:00:00 00:00:01:00\n\n\u3000\n-5 odd\n+7\nwords only\n210 x:\n\n",
        "202 slot info:\r\n\r\n\r\n200\r\r\n\n\r\r\n201 S\u00fcd\r\n"};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        const std::vector<HyperDeckResponse> whole = readInPieces(text, {});
        ASSERT_FALSE(whole.empty());
        for (qsizetype cut = 1; cut < text.size(); ++cut)
            EXPECT_EQ(readInPieces(text, {cut}), whole) << "cut at " << cut;
        std::vector<qsizetype> everyUnit(std::size_t(text.size() - 1));
        std::iota(everyUnit.begin(), everyUnit.end(), 1);
        EXPECT_EQ(readInPieces(text, everyUnit), whole);
    }
}

// A long body is held in parts; the reply and the held text keep every line in order.
TEST(HyperDeckResponseReader, LongBodyKeepsEveryLineInOrder)
{
    const int count = 10'000; // more lines than one part of the body holds
    QString body;
    std::vector<QString> expected;
    for (int i = 1; i <= count; ++i) {
        // One line longer than a part of the body's text.
        expected.push_back(i == count / 2 ? QStringLiteral("%1: ").arg(i) + QString(40'000, u'x')
                                          : QStringLiteral("%1: Clip %1").arg(i));
        body += expected.back() + QStringLiteral("\r\n");
    }
    HyperDeckResponseReader reader;
    EXPECT_TRUE(reader.feed(u"206 disk list:\r\n").empty());
    for (qsizetype at = 0; at < body.size(); at += 1460)
        EXPECT_TRUE(reader.feed(QStringView(body).sliced(at, std::min<qsizetype>(1460, body.size() - at))).empty());
    EXPECT_EQ(reader.heldLength(), QStringLiteral("206 disk list:\r\n").size() + body.size());
    const std::vector<HyperDeckResponse> replies = reader.feed(u"\r\n");
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies.front().code, 206);
    EXPECT_EQ(replies.front().lines, expected);
    EXPECT_EQ(reader.unfinishedLength(), 0);

    EXPECT_EQ(reader.feed(u"206 disk list:\r\n1: a\r\n\r\n").front().lines, std::vector<QString>{"1: a"})
        << "the next body starts empty";
}

// Text of recorder replies: each is its status line and body lines, and a status line that
// ends in ":" gets the empty line that ends its body. A last LF ends the text also where a
// lone CR ends its lines (a CR at the end may be the first half of a CR LF).
struct ReplyText {
    const char* name;
    std::vector<std::vector<QString>> replies;
    QString lineEnd;

    QByteArray bytes() const
    {
        QString text;
        for (const std::vector<QString>& reply : replies) {
            for (const QString& line : reply)
                text += line + lineEnd;
            if (reply.front().endsWith(u':'))
                text += lineEnd;
        }
        return (text + u'\n').toUtf8();
    }

    // Each clip list as reading its lines gives it: the lines of a reply written out by hand.
    std::vector<HyperDeckClipList> clipLists() const
    {
        std::vector<HyperDeckClipList> lists;
        for (const std::vector<QString>& reply : replies) {
            if (reply.front().startsWith(u"205 "))
                lists.push_back(HyperDeckStateBuilder::clips({205, {}, std::vector(reply.begin() + 1, reply.end())}));
        }
        return lists;
    }
};

// Receives `pieces` as a connection does: decoded as one stream, read as they arrive.
std::vector<HyperDeckResponse> receive(HyperDeckResponseReader& reader, const std::vector<QByteArray>& pieces)
{
    Utf8StreamDecoder decoder;
    std::vector<HyperDeckResponse> responses;
    for (const QByteArray& piece : pieces) {
        auto complete = reader.feed(decoder.decode(piece));
        responses.insert(responses.end(), complete.begin(), complete.end());
    }
    return responses;
}

std::vector<QByteArray> cutEvery(const QByteArray& bytes, qsizetype size)
{
    std::vector<QByteArray> pieces;
    for (qsizetype at = 0; at < bytes.size(); at += size)
        pieces.push_back(bytes.mid(at, size));
    return pieces;
}

// A clip list is read clip by clip as its pieces arrive. However the text is cut (inside
// a character's bytes, inside CR LF, inside the empty line that ends the list, a byte at a
// time), whatever comes before or after a list in the same piece, and when a connection
// ends half-way through it, each reply is what the whole text gives and each list is what
// reading its lines gives.
TEST(HyperDeckResponseReader, ClipListsReadInPiecesAreTheListsOfTheirLines)
{
    const std::vector<ReplyText> texts{
        {"every kind of clip line, CR LF",
         {{"205 clips info:", "clip count: 6", QStringLiteral("1: S\u00fcd  Kamera \U0001F3AC 00:00:00:00 00:00:10:00"),
           "  2:   Nur ein Name  ", " \t ", "3: 00:00:00:00 00:00:01:00", "4: Name 00:00:00:00 kein:timecode",
           "x: kein Clip", QStringLiteral("-5: \u65e5\u672c 01:02:03:04 00;00;01;00"), "+6: A\tB 00:00:00:00 00:00:02:00"}},
         "\r\n"},
        {"several lists among other replies, LF",
         {{"208 transport info:", "status: play"},
          {"205 clips info:", "clip count: 1", "1: A 00:00:00:00 00:00:01:00"},
          {"205 clips info:", "clip count: 2", "7: B", "8: C  D 00:00:00:00 00:00:02:00"},
          {"200 ok"}},
         "\n"},
        {"a list followed by other replies, lone CR",
         {{"205 clips info:", QStringLiteral("1: Take \u00dc 00:00:00:00 00:00:03:00")},
          {"202 slot info:", "slot id: 1", "1: no clip"},
          {"508 transport info:", "clip id: 1"}},
         "\r"},
        {"empty lists, the last one without a body",
         {{"205 clips info:"}, {"205 clips info:", "clip count: 0"}, {"205 clips info"}},
         "\r\n"},
        {"numbered lines of other replies stay lines",
         {{"206 disk list:", "slot id: 1", "1: Clip.mov QuickTime 1080i50 00:00:10:00"}, {"205 clips info:", "3: X"}},
         "\r\n"},
    };
    for (const ReplyText& text : texts) {
        SCOPED_TRACE(text.name);
        const QByteArray bytes = text.bytes();
        HyperDeckResponseReader reader;
        const std::vector<HyperDeckResponse> whole = receive(reader, {bytes});
        ASSERT_EQ(whole.size(), text.replies.size());
        EXPECT_EQ(reader.unfinishedLength(), 0);

        std::vector<HyperDeckClipList> lists;
        for (const HyperDeckResponse& response : whole) {
            if (response.code != 205)
                continue;
            lists.push_back(HyperDeckStateBuilder::clips(response));
            for (const QStringView line : response.lines)
                EXPECT_FALSE(HyperDeckProtocolParser::splitNumberedLine(line)) << "a clip is held once, as a clip";
        }
        const std::vector<HyperDeckClipList> expectedLists = text.clipLists();
        EXPECT_EQ(lists, expectedLists);
        EXPECT_EQ(HyperDeckSnapshot().applying(whole).clips, expectedLists.back()) << "the last list of a text holds";

        for (const qsizetype size : {1, 2, 3, 5, 7})
            EXPECT_EQ(receive(reader, cutEvery(bytes, size)), whole) << size << "-byte pieces";
        for (qsizetype cut = 1; cut < bytes.size(); ++cut) {
            EXPECT_EQ(receive(reader, {bytes.first(cut), bytes.sliced(cut)}), whole) << "cut at byte " << cut;
            // The connection ends there: what was held is dropped, the next one starts afresh.
            HyperDeckResponseReader ended;
            receive(ended, {bytes.first(cut)});
            ended.reset();
            EXPECT_EQ(receive(ended, {bytes}), whole) << "connection ended at byte " << cut;
        }
        // What a reader holds of an unfinished list reads the same in a new reader.
        const QString decoded = QString::fromUtf8(bytes);
        for (qsizetype cut = 1; cut < decoded.size(); ++cut) {
            auto first = HyperDeckProtocolParser::extractResponses(QStringView(decoded).first(cut));
            const auto second = HyperDeckProtocolParser::extractResponses(first.remainder + decoded.sliced(cut));
            first.responses.insert(first.responses.end(), second.responses.begin(), second.responses.end());
            EXPECT_EQ(first.responses, whole) << "held text after unit " << cut;
            EXPECT_TRUE(second.remainder.isEmpty());
        }
    }
}

// What a peer can make the reader hold is reported, so that the connection can bound it;
// a complete reply leaves nothing held.
TEST(HyperDeckResponseReader, ReportsWhatItHolds)
{
    HyperDeckResponseReader reader(HyperDeckResponseReader::Limits{.maxLineLength = 10, .maxBodyLength = 200});
    EXPECT_TRUE(reader.feed(u"200 ok\r\n208 tr").size() == 1);
    EXPECT_EQ(reader.unfinishedLength(), 6);
    EXPECT_FALSE(reader.isRunaway());
    reader.feed(u"ansport info:\r\nstatus: play\r\n");
    EXPECT_FALSE(reader.isRunaway()) << "a complete line of any length is no runaway";
    EXPECT_GT(reader.unfinishedLength(), 30);
    EXPECT_EQ(reader.feed(u"\r\n").size(), 1u);
    EXPECT_EQ(reader.unfinishedLength(), 0);

    reader.feed(u"0123456789a");
    EXPECT_TRUE(reader.isRunaway()) << "an unfinished line beyond the limit";
    reader.reset();
    EXPECT_EQ(reader.unfinishedLength(), 0);
    EXPECT_FALSE(reader.isRunaway());

    // A body of short lines counts what its lines take to keep, not only their text.
    reader.feed(u"206 disk list:\n1: a\n");
    EXPECT_FALSE(reader.isRunaway());
    int lines = 1;
    for (; lines < 10 && !reader.isRunaway(); ++lines)
        reader.feed(u"1: a\n");
    EXPECT_TRUE(reader.isRunaway()) << "a body beyond the limit";
    EXPECT_LT(lines, 10) << "short lines count more than their five units each";
    EXPECT_GT(reader.unfinishedLength(), 200);
}

TEST(HyperDeckResponse, NamedAndNumberedLines)
{
    const HyperDeckResponse response{
        205,
        "x",
        {"name: first", "name:  second ", "3: word", "4 : spaced", "5:  two blanks", "no separator", ": empty key",
         "  7: trimmed line  ", "3: again", "speed:100"}};

    const auto fields = response.fields();
    EXPECT_EQ(fields.at("name"), "second");
    EXPECT_EQ(fields.count("3"), 0u);
    EXPECT_EQ(fields.count(""), 0u);
    EXPECT_EQ(fields.count("speed:100"), 0u);
    // "4 " trims to a number only for fields; it is left out there as well.
    EXPECT_EQ(fields.count("4"), 0u);
    EXPECT_EQ(fields.size(), 1u);

    const std::vector<HyperDeckResponse::IndexedLine> expected{
        {3, "word"}, {5, " two blanks"}, {7, "trimmed line"}, {3, "again"}};
    EXPECT_EQ(response.indexedLines(), expected);
}

TEST(HyperDeckResponse, CodeClasses)
{
    EXPECT_TRUE((HyperDeckResponse{199, {}, {}}.isFailure()));
    EXPECT_FALSE((HyperDeckResponse{200, {}, {}}.isFailure()));
    EXPECT_FALSE((HyperDeckResponse{499, {}, {}}.isAsynchronous()));
    EXPECT_TRUE((HyperDeckResponse{500, {}, {}}.isAsynchronous()));
}

struct EncoderCase {
    const char* name;
    QString line;
    QString expected;
};

class EncoderTest : public ::testing::TestWithParam<EncoderCase> {};

TEST_P(EncoderTest, BuildsTheLine)
{
    EXPECT_EQ(GetParam().line, GetParam().expected);
}

namespace E = HyperDeckCommandEncoder;

INSTANTIATE_TEST_SUITE_P(
    Encoder, EncoderTest,
    ::testing::Values(
        EncoderCase{"device_info", E::deviceInfo(), "device info\n"},
        EncoderCase{"transport_info", E::transportInfo(), "transport info\n"},
        EncoderCase{"slot_info", E::slotInfo(), "slot info\n"},
        EncoderCase{"slot_info_id", E::slotInfo(2), "slot info: slot id: 2\n"},
        EncoderCase{"clips_get", E::clipsGet(), "clips get\n"},
        EncoderCase{"disk_list", E::diskList(), "disk list\n"},
        EncoderCase{"disk_list_id", E::diskList(-1), "disk list: slot id: -1\n"},
        EncoderCase{"remote", E::remoteInfo(), "remote\n"},
        EncoderCase{"set_remote", E::setRemote(false), "remote: enable: false\n"},
        EncoderCase{"notify", E::notify("transport", true), "notify: transport: true\n"},
        EncoderCase{"play_plain", E::play(std::nullopt, std::nullopt, std::nullopt), "play\n"},
        EncoderCase{"play_loop_only", E::play(std::nullopt, true, std::nullopt), "play: loop: true\n"},
        EncoderCase{"play_all", E::play(3, false, true), "play: clip id: 3 loop: false single clip: true\n"},
        EncoderCase{"stop", E::stop(), "stop\n"},
        EncoderCase{"goto", E::gotoClip(12), "goto: clip id: 12\n"},
        EncoderCase{"record_none", E::record(std::nullopt), "record\n"},
        EncoderCase{"record_blanks", E::record(QString(" \t\u00A0")), "record\n"},
        EncoderCase{"record_name_trimmed", E::record(QString("  Show_A1 ")), "record: name: Show_A1\n"},
        EncoderCase{"select_slot", E::selectSlot(1), "slot select: slot id: 1\n"},
        EncoderCase{"prepare_hfs", E::prepareFormat(2, HyperDeckFileSystem::hfsPlus, " Disk "),
                    "format: slot id: 2 prepare: HFS+ name: Disk\n"},
        EncoderCase{"prepare_empty_name", E::prepareFormat(1, HyperDeckFileSystem::exFAT, ""),
                    "format: slot id: 1 prepare: exFAT name: \n"},
        EncoderCase{"confirm", E::confirmFormat("a1b2"), "format: confirm: a1b2\n"},
        EncoderCase{"identify", E::identify(true), "identify: enable: true\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Text that goes into a line must not be able to end it and start another command.
TEST(HyperDeckCommandEncoder, RefusesTextThatCouldEndTheLine)
{
    const QStringList hostile{"Show\nformat: confirm: x", "Show\r", QString::fromLatin1("a\0b", 3), "a\x1b" "b",
                              "a\x7f" "b", "a\tb"};
    for (const QString& text : hostile) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_THROW(E::record(text), HyperDeckClientError);
        EXPECT_THROW(E::prepareFormat(1, HyperDeckFileSystem::exFAT, text), HyperDeckClientError);
        EXPECT_THROW(E::confirmFormat(text), HyperDeckClientError);
        EXPECT_THROW(E::notify(text, true), HyperDeckClientError);
    }
    try {
        E::record(QString("x\ny"));
        FAIL() << "no error";
    } catch (const HyperDeckClientError& error) {
        EXPECT_EQ(error.kind(), HyperDeckClientError::Kind::unsafeText);
        EXPECT_FALSE(error.message().isEmpty());
    }
    // A name value must not add a parameter to its line; a token or key may hold ':'.
    for (const QString& text : {QString("Disk slot id: 2"), QString("a:b")}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_THROW(E::record(text), HyperDeckClientError);
        EXPECT_THROW(E::prepareFormat(1, HyperDeckFileSystem::exFAT, text), HyperDeckClientError);
    }
    EXPECT_EQ(E::confirmFormat("a:b"), "format: confirm: a:b\n");
    // Blanks at the ends are trimmed away before the check; other characters pass.
    EXPECT_EQ(E::record(QString("\tÜbung – Probe\t")), "record: name: Übung – Probe\n");
}

} // namespace
} // namespace velvorn
