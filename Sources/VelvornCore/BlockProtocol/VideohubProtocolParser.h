#pragma once

#include "BlockProtocol/BlockLines.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

namespace velvorn {

// The text format that routers and Smart Control panels share: blocks of a header line,
// content lines and an empty line. LF separates lines; a CR LF pair is one character
// that is not a line feed; "whitespace" is Zs and TAB only.

// One received block: the trimmed header without its trailing ':' and the non-blank
// content lines exactly as received.
struct VideohubBlock {
    QString header;
    BlockLines lines;

    friend bool operator==(const VideohubBlock& a, const VideohubBlock& b);
};

struct VideohubIndexedLine {
    std::int64_t index = 0;
    QString value;

    friend bool operator==(const VideohubIndexedLine&, const VideohubIndexedLine&) = default;
};

struct VideohubExtraction {
    std::vector<VideohubBlock> blocks;
    QString remainder; // the text after the last complete block, kept for the next read
};

namespace VideohubProtocolParser {

// Every complete block of `text` in order, and the unfinished rest.
VideohubExtraction extractBlocks(const QString& text);

// Position of the first block end ("\n\n", the first LF not part of a CR LF pair) at or
// after `from`, or -1.
qsizetype findBlockEnd(QStringView text, qsizetype from = 0);

// Hands the text of every complete block of `text` to `piece`, in order, without its
// terminating empty line; returns how much of `text` those blocks take. The search for
// the first block end starts at `searchFrom`: the caller knows no block ends before it.
template <typename Piece>
qsizetype cutBlocks(QStringView text, qsizetype searchFrom, Piece&& piece)
{
    qsizetype start = 0;
    for (qsizetype end = findBlockEnd(text, searchFrom); end >= 0; end = findBlockEnd(text, start)) {
        piece(text.sliced(start, end - start));
        start = end + 2;
    }
    return start;
}

// One block's text without its terminating empty line; nothing when the header is blank.
// A header equal to `knownHeader` shares that text instead of making its own: a device
// that streams changes sends one header over and over.
std::optional<VideohubBlock> parseBlock(QStringView piece, const QString& knownHeader = {});

// parseBlock() of a `piece` of `owner`, whose lines stay in `owner` (which the block then
// shares) instead of being copied: for a reader that has the received text at hand.
std::optional<VideohubBlock> parseBlockIn(const QString& owner, QStringView piece, const QString& knownHeader = {});

// "<integer> <value>": the index before the first space and everything after it as is;
// a line that is an integer as a whole gives an empty value.
std::optional<VideohubIndexedLine> splitIndexedLine(QStringView line);

struct IndexedLineView {
    std::int64_t index = 0;
    QStringView value;
};

// splitIndexedLine() with the value as a view into `line`, for a reader that keeps no text.
std::optional<IndexedLineView> splitIndexedLineView(QStringView line);

} // namespace VideohubProtocolParser

} // namespace velvorn
