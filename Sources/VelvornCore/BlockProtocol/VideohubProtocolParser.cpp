#include "BlockProtocol/VideohubProtocolParser.h"

#include "Text/CanonicalText.h"
#include "Text/StrictInteger.h"
#include "Text/Whitespace.h"

#include <algorithm>

namespace velvorn {

bool operator==(const VideohubBlock& a, const VideohubBlock& b)
{
    return canonicallyEqual(a.header, b.header) && a.lines == b.lines;
}

namespace VideohubProtocolParser {

namespace {

// An LF that is not the second half of a CR LF pair.
bool isLineFeedAt(QStringView text, qsizetype i)
{
    return text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r');
}

} // namespace

qsizetype findBlockEnd(QStringView text, qsizetype from)
{
    for (qsizetype i = text.indexOf(u'\n', std::max<qsizetype>(from, 0)); i >= 0 && i + 1 < text.size();
         i = text.indexOf(u'\n', i + 1)) {
        if (text[i + 1] == u'\n' && isLineFeedAt(text, i))
            return i;
    }
    return -1;
}

VideohubExtraction extractBlocks(const QString& text)
{
    VideohubExtraction result;
    const qsizetype consumed = cutBlocks(text, 0, [&result](QStringView piece) {
        if (auto block = parseBlock(piece))
            result.blocks.push_back(std::move(*block));
    });
    result.remainder = text.sliced(consumed);
    return result;
}

namespace {

// parseBlock() with the content lines either copied into a text of their own or, given
// `owner`, left where they lie in it.
std::optional<VideohubBlock> parsePiece(QStringView piece, const QString& knownHeader, const QString* owner)
{
    // The end of the line that starts at `from`: the next line feed, or the end of the piece.
    const auto lineEnd = [piece](qsizetype from) {
        for (qsizetype i = piece.indexOf(u'\n', from); i >= 0; i = piece.indexOf(u'\n', i + 1)) {
            if (isLineFeedAt(piece, i))
                return i;
        }
        return piece.size();
    };
    qsizetype end = lineEnd(0);
    QStringView headerText = trimmingWhitespaceView(piece.first(end));
    if (headerText.isEmpty())
        return std::nullopt;
    if (headerText.endsWith(u':'))
        headerText.chop(1);
    QString header = headerText == knownHeader && !knownHeader.isEmpty() ? knownHeader : headerText.toString();

    // The content lines stay in one text, from the first line that is not blank to the end
    // of the last one; a block of one line holds just that line.
    std::vector<BlockLines::Span> spans;
    qsizetype first = -1;
    while (end < piece.size()) {
        const qsizetype start = end + 1;
        end = lineEnd(start);
        const QStringView line = piece.sliced(start, end - start);
        if (trimmingWhitespaceView(line).isEmpty())
            continue;
        if (first < 0)
            first = start;
        spans.push_back({start - first, end - start});
    }
    if (spans.empty())
        return VideohubBlock{std::move(header), {}};
    if (owner) {
        const qsizetype offset = piece.data() - owner->constData() + first;
        for (BlockLines::Span& span : spans)
            span.start += offset;
        return VideohubBlock{std::move(header), BlockLines(*owner, std::move(spans))};
    }
    const qsizetype textSize = spans.back().start + spans.back().size;
    return VideohubBlock{std::move(header), BlockLines(piece.sliced(first, textSize).toString(), std::move(spans))};
}

} // namespace

std::optional<VideohubBlock> parseBlock(QStringView piece, const QString& knownHeader)
{
    return parsePiece(piece, knownHeader, nullptr);
}

std::optional<VideohubBlock> parseBlockIn(const QString& owner, QStringView piece, const QString& knownHeader)
{
    return parsePiece(piece, knownHeader, &owner);
}

std::optional<VideohubIndexedLine> splitIndexedLine(QStringView line)
{
    if (const auto split = splitIndexedLineView(line))
        return VideohubIndexedLine{split->index, split->value.toString()};
    return std::nullopt;
}

std::optional<IndexedLineView> splitIndexedLineView(QStringView line)
{
    const qsizetype space = line.indexOf(u' ');
    if (space < 0) {
        if (auto index = parseStrictInteger(line))
            return IndexedLineView{*index, QStringView()};
        return std::nullopt;
    }
    if (auto index = parseStrictInteger(line.first(space)))
        return IndexedLineView{*index, line.sliced(space + 1)};
    return std::nullopt;
}

} // namespace VideohubProtocolParser

} // namespace velvorn
