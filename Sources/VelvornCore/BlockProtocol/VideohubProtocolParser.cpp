#include "BlockProtocol/VideohubProtocolParser.h"

#include "Text/CanonicalText.h"
#include "Text/StrictInteger.h"
#include "Text/Whitespace.h"

#include <algorithm>

namespace velvorn {

bool operator==(const VideohubBlock& a, const VideohubBlock& b)
{
    return canonicallyEqual(a.header, b.header)
        && canonicallyEqual(a.lines, b.lines);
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

std::optional<VideohubBlock> parseBlock(QStringView piece)
{
    std::vector<QStringView> lines;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < piece.size(); ++i) {
        if (isLineFeedAt(piece, i)) {
            lines.push_back(piece.sliced(lineStart, i - lineStart));
            lineStart = i + 1;
        }
    }
    lines.push_back(piece.sliced(lineStart));

    QString header = trimmingWhitespace(lines.front().toString());
    if (header.isEmpty())
        return std::nullopt;
    if (header.endsWith(u':'))
        header.chop(1);

    VideohubBlock block{std::move(header), {}};
    for (std::size_t i = 1; i < lines.size(); ++i) {
        QString line = lines[i].toString();
        if (!trimmingWhitespace(line).isEmpty())
            block.lines.push_back(std::move(line));
    }
    return block;
}

std::optional<VideohubIndexedLine> splitIndexedLine(QStringView line)
{
    const qsizetype space = line.indexOf(u' ');
    if (space < 0) {
        if (auto index = parseStrictInteger(line))
            return VideohubIndexedLine{*index, QString()};
        return std::nullopt;
    }
    if (auto index = parseStrictInteger(line.first(space)))
        return VideohubIndexedLine{*index, line.sliced(space + 1).toString()};
    return std::nullopt;
}

} // namespace VideohubProtocolParser

} // namespace velvorn
