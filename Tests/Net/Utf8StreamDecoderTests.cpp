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
    const Case cases[] = {
        {"twoByteLetterSplit", {"S\xc3", "\xbc" "d"}, {"S", QString::fromUtf8("\xc3\xbc" "d"), ""}},
        {"fourByteEmojiOverThreeReads", {"a\xf0\x9f", "\x8e", "\xa5z"}, {"a", "", QString::fromUtf8("\xf0\x9f\x8e\xa5z"), ""}},
        {"invalidBytesAreReplaced", {"a\xff" "b\x80"}, {"a" + replacement + "b" + replacement, ""}},
        {"leadFollowedByNonContinuation", {"\xe2\x82", "A"}, {"", replacement + replacement + "A", ""}},
        {"surrogateEncodingIsNeverHeld", {"x\xed\xa0"}, {"x" + replacement + replacement, ""}},
        {"unfinishedAtTheEndBecomesReplacement", {"ok\xe2\x82"}, {"ok", replacement + replacement}},
        {"plainAscii", {"VIDEOHUB DEVICE:\n", "\n"}, {"VIDEOHUB DEVICE:\n", "\n", ""}},
    };
    for (const Case& c : cases) {
        Utf8StreamDecoder decoder;
        std::vector<QString> texts;
        for (const QByteArray& read : c.reads)
            texts.push_back(decoder.decode(read));
        texts.push_back(decoder.finish());
        EXPECT_EQ(texts, c.texts) << c.name;
    }
}

} // namespace
