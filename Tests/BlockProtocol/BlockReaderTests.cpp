#include "BlockProtocol/BlockReader.h"
#include "Net/DeviceLinkBase.h"

#include <gtest/gtest.h>

using namespace velvorn;

namespace velvorn {

inline void PrintTo(const VideohubBlock& block, std::ostream* os)
{
    *os << block.header.toStdString() << " [";
    for (const QStringView line : block.lines)
        *os << "'" << line.toString().toStdString() << "' ";
    *os << "]";
}

} // namespace velvorn

namespace {

// Everything a reader produced from a sequence of received texts.
struct Outcome {
    std::vector<VideohubBlock> stateBlocks;
    std::vector<bool> acknowledgements;
    QString unread;

    friend bool operator==(const Outcome&, const Outcome&) = default;
};

Outcome readAll(const std::vector<QString>& texts)
{
    BlockReader reader;
    Outcome outcome;
    for (const QString& text : texts) {
        BlockRead read = reader.read(text);
        for (VideohubBlock& block : read.stateBlocks)
            outcome.stateBlocks.push_back(std::move(block));
        outcome.acknowledgements.insert(outcome.acknowledgements.end(), read.acknowledgements.begin(),
                                        read.acknowledgements.end());
    }
    outcome.unread = QString(reader.unfinished().message, u'?');
    return outcome;
}

TEST(BlockReader, HowTheTextIsCutChangesNothing)
{
    // Replies plain and decorated, a CR LF that is no line feed, a blank line inside a
    // block, three line feeds in a row (which drop the block after them) and an
    // unfinished block at the end.
    const QString stream = QStringLiteral("ACK\n\nVIDEO OUTPUT ROUTING:\n0 5\n1 7\n\n  NAK:\n\nINPUT LABELS:\n0 a\r\n\n"
                                          "1 b\n \n2 c\n\n\nOUTPUT LABELS:\n0 x\n\nACK\n\nVIDEO OUTPUT LOCKS:\n0 O");
    const Outcome whole = readAll({stream});
    EXPECT_EQ(whole.acknowledgements, (std::vector{true, false, true}));
    ASSERT_EQ(whole.stateBlocks.size(), 2u);
    EXPECT_EQ(whole.stateBlocks[0], (VideohubBlock{"VIDEO OUTPUT ROUTING", {"0 5", "1 7"}}));
    EXPECT_EQ(whole.stateBlocks[1], (VideohubBlock{"INPUT LABELS", {"0 a\r\n", "1 b", "2 c"}}));
    EXPECT_EQ(whole.unread.size(), QStringLiteral("VIDEO OUTPUT LOCKS:\n0 O").size());

    for (qsizetype first = 0; first <= stream.size(); ++first) {
        for (qsizetype second = first; second <= stream.size(); ++second) {
            const std::vector<QString> pieces{stream.first(first), stream.sliced(first, second - first),
                                              stream.sliced(second)};
            ASSERT_EQ(readAll(pieces), whole) << "cuts at " << first << " and " << second;
        }
    }
}

// A device streaming changes repeats one header: the blocks share its text, across reads
// too, and a header that differs in anything but the trimmed spaces and the colon is its own.
TEST(BlockReader, BlocksWithOneHeaderShareItsText)
{
    BlockReader reader;
    const BlockRead first = reader.read(QStringLiteral("VIDEO OUTPUT ROUTING:\n0 1\n\n VIDEO OUTPUT ROUTING\n2 3\n\n"));
    const BlockRead second =
        reader.read(QStringLiteral("ACK\n\nVIDEO OUTPUT ROUTING:\n4 5\n\nVIDEO OUTPUT ROUTING::\n6 7\n\n"));
    ASSERT_EQ(first.stateBlocks.size(), 2u);
    ASSERT_EQ(second.stateBlocks.size(), 2u);
    const QString& header = first.stateBlocks[0].header;
    EXPECT_EQ(header, u"VIDEO OUTPUT ROUTING");
    for (const VideohubBlock* same : {&first.stateBlocks[1], &second.stateBlocks[0]}) {
        EXPECT_EQ(same->header, header);
        EXPECT_EQ(same->header.constData(), header.constData()) << "one text for one header";
    }
    EXPECT_EQ(second.stateBlocks[1].header, u"VIDEO OUTPUT ROUTING:");
    EXPECT_EQ(second.stateBlocks[1].lines, BlockLines({QStringLiteral("6 7")}));

    reader.clear();
    const BlockRead afterClear = reader.read(QStringLiteral("VIDEO OUTPUT ROUTING:\n8 9\n\n"));
    ASSERT_EQ(afterClear.stateBlocks.size(), 1u);
    EXPECT_NE(afterClear.stateBlocks[0].header.constData(), header.constData()) << "nothing kept past a clear";
}

TEST(BlockReader, CountsWhatItHoldsUnfinished)
{
    BlockReader reader;
    reader.read(QStringLiteral("INPUT LABELS:\n0 Kam"));
    EXPECT_EQ(reader.unfinished().line, 5);
    EXPECT_EQ(reader.unfinished().message, 19);
    reader.read(QStringLiteral("era"));
    EXPECT_EQ(reader.unfinished().line, 8);
    reader.read(QStringLiteral("\n1 Pult\n"));
    EXPECT_EQ(reader.unfinished().line, 0);
    EXPECT_EQ(reader.unfinished().message, 30);
    reader.read(QStringLiteral("\nACK\n\nVIDEO"));
    EXPECT_EQ(reader.unfinished().line, 5);
    EXPECT_EQ(reader.unfinished().message, 5);
    reader.clear();
    EXPECT_EQ(reader.unfinished().line, 0);
    EXPECT_EQ(reader.unfinished().message, 0);
}

} // namespace

// A block far longer than one received piece, with a CR LF inside lines and blank lines
// between them, reads the same however small its pieces; until its end the reader holds
// all of it, which is what the link bounds.
TEST(BlockReader, ReadsALongBlockFedInPieces)
{
    QString block = QStringLiteral("INPUT LABELS:\n");
    std::vector<QString> lines;
    for (int i = 0; i < 5'000; ++i) {
        lines.push_back(i % 7 == 0 ? QStringLiteral("%1 Kamera\r\n%1").arg(i) : QStringLiteral("%1 Kamera").arg(i));
        block += lines.back() + (i % 11 == 0 ? QStringLiteral("\n \n") : QStringLiteral("\n"));
    }
    const QString stream = block + QStringLiteral("\nACK\n\nINPUT LABELS:\n0 x");
    const qsizetype unfinishedTail = QStringLiteral("INPUT LABELS:\n0 x").size();

    for (const qsizetype size : {qsizetype(1), qsizetype(3), qsizetype(1460), qsizetype(4097)}) {
        BlockReader reader;
        std::vector<VideohubBlock> blocks;
        std::vector<bool> acknowledgements;
        for (qsizetype at = 0; at < stream.size(); at += size) {
            BlockRead read = reader.read(stream.sliced(at, std::min(size, stream.size() - at)));
            std::move(read.stateBlocks.begin(), read.stateBlocks.end(), std::back_inserter(blocks));
            acknowledgements.insert(acknowledgements.end(), read.acknowledgements.begin(),
                                    read.acknowledgements.end());
            const qsizetype received = std::min(at + size, stream.size());
            if (received < block.size()) {
                ASSERT_EQ(reader.unfinished().message, received) << "pieces of " << size;
            }
        }
        ASSERT_EQ(blocks.size(), 1u) << "pieces of " << size;
        EXPECT_EQ(blocks[0], (VideohubBlock{"INPUT LABELS", lines})) << "pieces of " << size;
        EXPECT_EQ(acknowledgements, std::vector{true}) << "pieces of " << size;
        EXPECT_EQ(reader.unfinished().message, unfinishedTail) << "pieces of " << size;
    }
}

// A block that never ends keeps counting as unfinished past the bound the link drops a
// peer at, and the reader then starts over cleanly.
TEST(BlockReader, ABlockWithoutEndPassesTheLinksBound)
{
    BlockReader reader;
    reader.read(QStringLiteral("INPUT LABELS:\n"));
    const QString piece = (QStringLiteral("0 ") + QString(1021, u'a') + u'\n').repeated(64);
    qsizetype held = QStringLiteral("INPUT LABELS:\n").size();
    while (held <= DeviceLinkBase::kUnfinishedMessageLimit) {
        const BlockRead read = reader.read(piece);
        ASSERT_TRUE(read.stateBlocks.empty() && read.acknowledgements.empty());
        held += piece.size();
    }
    EXPECT_EQ(reader.unfinished().message, held);
    EXPECT_EQ(reader.unfinished().line, 0);

    reader.clear();
    const BlockRead read = reader.read(QStringLiteral("OUTPUT LABELS:\n0 x\n\n"));
    ASSERT_EQ(read.stateBlocks.size(), 1u);
    EXPECT_EQ(read.stateBlocks[0], (VideohubBlock{"OUTPUT LABELS", {"0 x"}}));
    EXPECT_EQ(reader.unfinished().message, 0);
}
