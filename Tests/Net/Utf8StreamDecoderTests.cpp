/*
 * Checks that UTF-8 arriving in arbitrary reads decodes to the same text as one unbroken stream. A
 * table pins what each read gives and what finish() adds, including which bytes are held back and
 * which are replaced at once. A second test cuts one mixed stream at every possible place and
 * compares the joined result with the uncut one.
 */
#include "Net/Utf8StreamDecoder.h"

#include <gtest/gtest.h>

#include <vector>

using namespace velvorn;

namespace {

TEST(Utf8StreamDecoder, DecodesReadsAsOneStream)
{
    const QString replacement(QChar(0xFFFD));
    struct Case {
        const char* name;
        std::vector<QByteArray> reads;
        std::vector<QString> texts; // what each read gives, then what finish() gives
    };
    // The bytes e2 82 could still become a character, so they are held and the read gives nothing;
    // an "A" or the end of the stream then turns each of them into its own U+FFFD. After ed, a0
    // can never be valid, so both are replaced in the same read.
    const Case cases[] = {
        {"twoByteLetterSplit", {"S\xc3", "\xbc" "d"}, {"S", QString::fromUtf8("\xc3\xbc" "d"), ""}},
        {"fourByteEmojiOverThreeReads", {"a\xf0\x9f", "\x8e", "\xa5z"}, {"a", "", QString::fromUtf8("\xf0\x9f\x8e\xa5z"), ""}},
        {"invalidBytesAreReplaced", {"a\xff" "b\x80"}, {"a" + replacement + "b" + replacement, ""}},
        {"leadFollowedByNonContinuation", {"\xe2\x82", "A"}, {"", replacement + replacement + "A", ""}},
        {"surrogateEncodingIsNeverHeld", {"x\xed\xa0"}, {"x" + replacement + replacement, ""}},
        {"unfinishedAtTheEndBecomesReplacement", {"ok\xe2\x82"}, {"ok", replacement + replacement}},
        {"plainAscii", {"VIDEOHUB DEVICE:\n", "\n"}, {"VIDEOHUB DEVICE:\n", "\n", ""}},
        {"byteOrderMarkAtEveryReadStartIsText",
         {"\xef\xbb\xbf" "a", "\xef\xbb\xbf" "b"},
         {QStringLiteral(u"\uFEFFa"), QStringLiteral(u"\uFEFFb"), ""}},
    };
    for (const Case& c : cases) {
        Utf8StreamDecoder decoder;
        std::vector<QString> texts;
        for (const QByteArray& read : c.reads)
            texts.push_back(decoder.decode(read));
        // Adds one text even when nothing was held, so each case lists one more text than reads.
        texts.push_back(decoder.finish());
        EXPECT_EQ(texts, c.texts) << c.name;
    }
}

QString decodeInPieces(const std::vector<QByteArray>& pieces)
{
    Utf8StreamDecoder decoder;
    QString text;
    for (const QByteArray& piece : pieces)
        text += decoder.decode(piece);
    return text + decoder.finish();
}

TEST(Utf8StreamDecoder, HowTheStreamIsCutChangesNothing)
{
    // U+FEFF at the start and inside, characters of two, three and four bytes, and bytes
    // that belong to no character.
    const QByteArray stream = "\xef\xbb\xbf" "INPUT LABELS:\n"
                              "\xef\xbb\xbf" "0 S\xc3\xbc" "d \xf0\x9f\x8e\xa5 \xe2\x82\xac\n"
                              "1 \xff\xed\xa0\x80 x\xe2\x82" "A\xf0\x9f\n\n";
    const QString whole = decodeInPieces({stream});
    EXPECT_TRUE(whole.startsWith(QStringLiteral(u"\uFEFFINPUT LABELS:\n\uFEFF0 S\u00FCd \U0001F3A5 \u20AC\n1 \uFFFD")))
        << whole.toStdString();
    EXPECT_TRUE(whole.endsWith(QStringLiteral(u"\uFFFDA\uFFFD\uFFFD\n\n"))) << whole.toStdString();

    // Both ends are included, so empty pieces are decoded as well and must change nothing.
    for (qsizetype first = 0; first <= stream.size(); ++first) {
        EXPECT_EQ(decodeInPieces({stream.first(first), stream.sliced(first)}), whole) << "cut at " << first;
        for (qsizetype second = first; second <= stream.size(); ++second) {
            const std::vector<QByteArray> pieces{stream.first(first), stream.sliced(first, second - first),
                                                 stream.sliced(second)};
            // Stops at the first difference, as one decoding fault would otherwise be reported for
            // a great many pairs of cuts.
            ASSERT_EQ(decodeInPieces(pieces), whole) << "cuts at " << first << " and " << second;
        }
    }
    std::vector<QByteArray> bytes;
    for (const char byte : stream)
        bytes.emplace_back(1, byte);
    EXPECT_EQ(decodeInPieces(bytes), whole) << "one byte per read";
}

} // namespace
