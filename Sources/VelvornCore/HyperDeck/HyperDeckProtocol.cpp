#include "HyperDeck/HyperDeckProtocol.h"

#include "Text/CanonicalText.h"
#include "Text/StrictInteger.h"
#include "Text/Whitespace.h"

#include <QStringList>

namespace velvorn {

namespace {

const QString keyValueSeparator = QStringLiteral(": ");

} // namespace

bool operator==(const HyperDeckResponse::IndexedLine& a, const HyperDeckResponse::IndexedLine& b)
{
    return a.number == b.number && canonicallyEqual(a.value, b.value);
}

bool operator==(const HyperDeckResponse& a, const HyperDeckResponse& b)
{
    return a.code == b.code && canonicallyEqual(a.text, b.text) && canonicallyEqual(a.lines, b.lines);
}

std::map<QString, QString> HyperDeckResponse::fields() const
{
    std::map<QString, QString> result;
    for (const QString& line : lines) {
        const qsizetype separator = line.indexOf(keyValueSeparator);
        if (separator < 0)
            continue;
        const QString key = trimmingWhitespace(line.left(separator));
        if (key.isEmpty() || parseStrictInteger(key))
            continue;
        result[key] = trimmingWhitespace(line.mid(separator + keyValueSeparator.size()));
    }
    return result;
}

std::vector<HyperDeckResponse::IndexedLine> HyperDeckResponse::indexedLines() const
{
    std::vector<IndexedLine> result;
    for (const QString& line : lines) {
        const QString trimmed = trimmingWhitespace(line);
        const qsizetype separator = trimmed.indexOf(keyValueSeparator);
        if (separator < 0)
            continue;
        // The number is not trimmed again: "3 : x" is no numbered line.
        const auto number = parseStrictInteger(QStringView(trimmed).left(separator));
        if (!number)
            continue;
        result.push_back({*number, trimmed.mid(separator + keyValueSeparator.size())});
    }
    return result;
}

namespace HyperDeckProtocolParser {

Extraction extractResponses(const QString& input)
{
    QString text = input;
    // A CR at the very end may be the first half of a CR LF split between chunks; it
    // waits in the remainder so that the pair counts as one line end.
    const bool heldBackCarriageReturn = text.endsWith(u'\r');
    if (heldBackCarriageReturn)
        text.chop(1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');

    Extraction result;
    qsizetype position = 0;
    while (true) {
        const qsizetype lineEnd = text.indexOf(u'\n', position);
        if (lineEnd < 0)
            break;
        const QString line = text.mid(position, lineEnd - position);
        const QString trimmed = trimmingWhitespace(line);
        if (trimmed.isEmpty()) {
            position = lineEnd + 1;
            continue;
        }
        if (trimmed.endsWith(u':')) {
            // Only a truly empty line ends a body; the search starts at the status
            // line's own line feed so that an empty body is found as well.
            const qsizetype bodyEnd = text.indexOf(QStringLiteral("\n\n"), lineEnd);
            if (bodyEnd < 0)
                break;
            std::vector<QString> body;
            if (bodyEnd > lineEnd) {
                const QString bodyText = text.mid(lineEnd + 1, bodyEnd - lineEnd - 1);
                for (const QString& piece : bodyText.split(u'\n')) {
                    if (!trimmingWhitespace(piece).isEmpty())
                        body.push_back(piece);
                }
            }
            if (auto response = parseHeader(line, std::move(body)))
                result.responses.push_back(std::move(*response));
            position = bodyEnd + 2;
            continue;
        }
        if (auto response = parseHeader(line, {}))
            result.responses.push_back(std::move(*response));
        position = lineEnd + 1;
    }

    result.remainder = text.mid(position);
    if (heldBackCarriageReturn)
        result.remainder.append(u'\r');
    return result;
}

std::optional<HyperDeckResponse> parseHeader(const QString& line, std::vector<QString> lines)
{
    QString header = trimmingWhitespace(line);
    if (header.endsWith(u':'))
        header.chop(1);

    const qsizetype space = header.indexOf(u' ');
    const QStringView number = space < 0 ? QStringView(header) : QStringView(header).left(space);
    const auto code = parseStrictInteger(number);
    if (!code)
        return std::nullopt;
    QString text = space < 0 ? QString() : trimmingWhitespace(header.mid(space + 1));
    return HyperDeckResponse{*code, std::move(text), std::move(lines)};
}

} // namespace HyperDeckProtocolParser

} // namespace velvorn
