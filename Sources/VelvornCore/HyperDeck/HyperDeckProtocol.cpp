/*
 * Turns received text into HyperDeckResponse values, whatever the size of the pieces it comes in.
 * feed() finds the line ends and hands each complete line to takeLine(), which yields a one-line
 * response at once or, after a status line ending in a colon, gathers body lines until an empty
 * line makes endBody() build the response. An unfinished line, a held CR and an open body stay in
 * the reader between calls, so pieces must be fed in order. extractResponses() does the same for
 * one text with a fresh reader.
 */
#include "HyperDeck/HyperDeckProtocol.h"

#include "HyperDeck/HyperDeckStateBuilder.h"
#include "Text/CanonicalText.h"
#include "Text/StrictInteger.h"
#include "Text/Whitespace.h"

#include <algorithm>
#include <utility>

namespace velvorn {

namespace {

const QString keyValueSeparator = QStringLiteral(": ");

// Received text with its line ends as LF. A CR at the end stays: the LF that may follow it
// in the next piece makes one line end with it.
QString withLineFeeds(QStringView received)
{
    const bool endsInCarriageReturn = received.endsWith(u'\r');
    if (endsInCarriageReturn)
        received.chop(1);
    QString text = received.toString();
    // Pairs go first: were the lone CRs replaced before them, "a\r\nb" would become "a\n\nb" and
    // gain an empty line, which ends a body.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    if (endsInCarriageReturn)
        text += u'\r';
    return text;
}

} // namespace

bool operator==(const HyperDeckResponse::IndexedLine& a, const HyperDeckResponse::IndexedLine& b)
{
    return a.number == b.number && canonicallyEqual(a.value, b.value);
}

bool operator==(const HyperDeckResponse& a, const HyperDeckResponse& b)
{
    return a.code == b.code && canonicallyEqual(a.text, b.text) && a.lines == b.lines && a.clips == b.clips;
}

std::map<QString, QString> HyperDeckResponse::fields() const
{
    std::map<QString, QString> result;
    for (const QStringView line : lines) {
        // The first separator cuts, so "name: a: b" gives the key "name" and the value "a: b"; a
        // colon without a space after it does not count.
        const qsizetype separator = line.indexOf(keyValueSeparator);
        if (separator < 0)
            continue;
        const QStringView key = trimmingWhitespaceView(line.first(separator));
        if (key.isEmpty() || parseStrictInteger(key))
            continue;
        result[key.toString()] = trimmingWhitespaceView(line.sliced(separator + keyValueSeparator.size())).toString();
    }
    return result;
}

std::vector<HyperDeckResponse::IndexedLine> HyperDeckResponse::indexedLines() const
{
    std::vector<IndexedLine> result;
    for (const QStringView line : lines) {
        if (const auto numbered = HyperDeckProtocolParser::splitNumberedLine(line))
            result.push_back({numbered->number, numbered->value.toString()});
    }
    return result;
}

namespace HyperDeckProtocolParser {

Extraction extractResponses(QStringView text)
{
    HyperDeckResponseReader reader;
    Extraction result;
    result.responses = reader.feed(text);
    // The reader is new, so its held units all lie at the end of `text`. For "200 ok\r\n205
    // clips:\r\n" the first 8 units are consumed and the open status line's 12 come back, as "205
    // clips:\n".
    result.remainder = withLineFeeds(text.last(reader.heldLength()));
    return result;
}

std::optional<HyperDeckResponse> parseHeader(QStringView line, BlockLines lines)
{
    QStringView header = trimmingWhitespaceView(line);
    if (header.endsWith(u':'))
        header.chop(1);

    const qsizetype space = header.indexOf(u' ');
    // A status line may be a bare number. "205 clips info:" has lost its colon here and gives code
    // 205 and the text "clips info".
    const auto code = parseStrictInteger(space < 0 ? header : header.first(space));
    if (!code)
        return std::nullopt;
    QString text = space < 0 ? QString() : trimmingWhitespaceView(header.sliced(space + 1)).toString();
    return HyperDeckResponse{*code, std::move(text), std::move(lines)};
}

std::optional<NumberedLine> splitNumberedLine(QStringView line)
{
    const QStringView trimmed = trimmingWhitespaceView(line);
    const qsizetype separator = trimmed.indexOf(keyValueSeparator);
    if (separator < 0)
        return std::nullopt;
    // The number is not trimmed again: "3 : x" is no numbered line.
    const auto number = parseStrictInteger(trimmed.first(separator));
    if (!number)
        return std::nullopt;
    return NumberedLine{*number, trimmed.sliced(separator + keyValueSeparator.size())};
}

} // namespace HyperDeckProtocolParser

HyperDeckResponseReader::HyperDeckResponseReader()
    : HyperDeckResponseReader(Limits{})
{
}

HyperDeckResponseReader::HyperDeckResponseReader(Limits limits)
    : m_limits(limits)
{
}

std::vector<HyperDeckResponse> HyperDeckResponseReader::feed(QStringView text)
{
    std::vector<HyperDeckResponse> responses;
    const qsizetype fedBefore = m_fed;
    m_fed += text.size();
    qsizetype position = 0;
    if (m_heldCarriageReturn && !text.isEmpty()) {
        // The held CR ends the unfinished line, together with an LF that follows it.
        m_heldCarriageReturn = false;
        if (text.front() == u'\n')
            position = 1;
        takeLine(std::exchange(m_line, QString()), responses);
        consumedUpTo(fedBefore + position);
    }
    const qsizetype size = text.size();
    while (position < size) {
        qsizetype end = position;
        while (end < size && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        const QStringView piece = text.sliced(position, end - position);
        if (end == size) {
            m_line += piece;
            break;
        }
        if (text[end] == u'\r' && end + 1 == size) {
            // Perhaps the first half of a CR LF pair: the line ends with the next piece.
            m_line += piece;
            m_heldCarriageReturn = true;
            break;
        }
        // text[end + 1] exists: a CR in last place has left the loop above. CR LF moves on by 2, a
        // lone CR or LF by 1.
        position = end + (text[end] == u'\r' && text[end + 1] == u'\n' ? 2 : 1);
        if (m_line.isEmpty()) {
            takeLine(piece, responses);
        } else {
            m_line += piece;
            takeLine(std::exchange(m_line, QString()), responses);
        }
        consumedUpTo(fedBefore + position);
    }
    return responses;
}

void HyperDeckResponseReader::consumedUpTo(qsizetype offset)
{
    // While a body is open the mark stays before its status line, so heldLength() covers the whole
    // unfinished reply. endBody() drops m_header first, and the call after it then jumps past the
    // empty line.
    if (!m_header)
        m_consumed = offset;
}

void HyperDeckResponseReader::takeLine(QStringView line, std::vector<HyperDeckResponse>& responses)
{
    if (m_header) {
        // Only a truly empty line ends a body.
        if (line.isEmpty())
            endBody(responses);
        else
            takeBodyLine(line);
        return;
    }
    const QStringView trimmed = trimmingWhitespaceView(line);
    if (trimmed.isEmpty())
        return;
    auto response = HyperDeckProtocolParser::parseHeader(line, {});
    if (trimmed.endsWith(u':')) {
        // The status line is kept even when it has no code: its body must still be read to the
        // end, or its lines would be taken for status lines. endBody() then drops it all.
        m_header = line.toString();
        m_bodyLength = line.size() + 1;
        m_readsClips = response && response->isClipList();
        return;
    }
    if (response)
        responses.push_back(std::move(*response));
}

void HyperDeckResponseReader::takeBodyLine(QStringView line)
{
    m_bodyLength += line.size() + 1;
    // A line of blanks is dropped.
    if (trimmingWhitespaceView(line).isEmpty())
        return;
    // An 8-unit line such as "1: a.mov" adds 9 units with its line end and 32 more for being kept,
    // 41 in all.
    m_bodyLength += kKeptLineCost;
    // A clip list's line that appendClip() refuses has no number and is held as text, so no
    // non-blank line is lost.
    if (!m_readsClips || !HyperDeckStateBuilder::appendClip(m_clips, line))
        holdBodyLine(line);
}

void HyperDeckResponseReader::endBody(std::vector<HyperDeckResponse>& responses)
{
    // takeBody() runs before parseHeader() looks at the header, so the held text is emptied even
    // when no response results.
    if (auto response = HyperDeckProtocolParser::parseHeader(*m_header, takeBody())) {
        if (m_readsClips)
            response->clips = std::move(m_clips);
        responses.push_back(std::move(*response));
    }
    m_header.reset();
    m_bodyLength = 0;
    m_readsClips = false;
    m_clips.clear();
}

void HyperDeckResponseReader::holdBodyLine(QStringView line)
{
    // The span's start is the text length before this line is added, so it has to be noted first:
    // "ab" and "cde" give {0, 2} and {2, 3}.
    m_bodySpans.push_back({qsizetype(m_bodyText.size()), line.size()});
    m_bodyText.append(reinterpret_cast<const char16_t*>(line.utf16()), std::size_t(line.size()));
}

QString HyperDeckResponseReader::bodyText() const
{
    return joinedText(m_bodyText);
}

BlockLines HyperDeckResponseReader::takeBody()
{
    QString text = bodyText();
    m_bodyText.clear();
    return BlockLines(std::move(text), m_bodySpans.take());
}

qsizetype HyperDeckResponseReader::unfinishedLength() const
{
    return m_line.size() + (m_heldCarriageReturn ? 1 : 0) + (m_header ? m_bodyLength : 0);
}

bool HyperDeckResponseReader::isRunaway() const
{
    return m_line.size() > m_limits.maxLineLength || (m_header && m_bodyLength > m_limits.maxBodyLength);
}

void HyperDeckResponseReader::reset()
{
    m_line.clear();
    m_heldCarriageReturn = false;
    m_header.reset();
    m_bodyText.clear();
    m_bodySpans.clear();
    m_bodyLength = 0;
    m_readsClips = false;
    m_clips.clear();
    // m_fed keeps counting across connections; catching up with it makes heldLength() 0.
    m_consumed = m_fed;
}

} // namespace velvorn
