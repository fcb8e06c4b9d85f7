#pragma once

#include "BlockProtocol/BlockLines.h"
#include "HyperDeck/HyperDeckClipList.h"
#include "Net/AppendOnlyList.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace velvorn {

namespace HyperDeckPorts {
inline constexpr int defaultPort = 9993;
} // namespace HyperDeckPorts

// One numbered reply or notification of a recorder: the status line's code and text and
// the non-blank body lines as received, all in one text however many there are.
struct HyperDeckResponse {
    static constexpr std::int64_t kClipListCode = 205;

    std::int64_t code = 0;
    QString text;
    BlockLines lines;
    // The clips of a clip list that HyperDeckResponseReader read, each from its numbered
    // line as it arrived; `lines` then holds only the body's other lines. None in a reply
    // written out line by line, whose clips are read from its lines.
    std::optional<HyperDeckClipList> clips = std::nullopt;

    struct IndexedLine {
        std::int64_t number = 0;
        QString value;
        friend bool operator==(const IndexedLine& a, const IndexedLine& b);
    };

    bool isFailure() const { return code < 200; }
    bool isClipList() const { return code == kClipListCode; }
    // Codes from 500 up are sent unasked.
    bool isAsynchronous() const { return code > 499; }

    // "key: value" body lines; a later key wins, numbered lines are left out.
    std::map<QString, QString> fields() const;
    // "N: value" body lines in order, repeated numbers kept.
    std::vector<IndexedLine> indexedLines() const;

    friend bool operator==(const HyperDeckResponse& a, const HyperDeckResponse& b);
};

namespace HyperDeckProtocolParser {

struct Extraction {
    std::vector<HyperDeckResponse> responses;
    // Unconsumed text; the caller puts it in front of the next received chunk.
    QString remainder;
};

// Cuts all received, not yet consumed text into complete messages, in one go. A status
// line that ends in ":" waits for the empty line that ends its body. The remainder is the
// unconsumed text as received, its line ends as LF; a CR at its very end stays, as the
// first half of a CR LF whose LF may come next. A connection reads with
// HyperDeckResponseReader instead, which never reads a text twice.
Extraction extractResponses(QStringView text);

// Reads a status line ("NNN text" or "NNN text:"); none when it does not start with a number.
std::optional<HyperDeckResponse> parseHeader(QStringView line, BlockLines lines);

struct NumberedLine {
    std::int64_t number = 0;
    QStringView value;
};

// A body line "N: value" (see HyperDeckResponse::indexedLines) as views into `line`.
std::optional<NumberedLine> splitNumberedLine(QStringView line);

} // namespace HyperDeckProtocolParser

// Cuts the text a recorder sends into responses as it arrives. Each received piece is
// read once, line by line: a body grows by its lines until the empty line that ends it.
// A clip list's numbered lines go straight into its clips (HyperDeckResponse::clips), so
// that each character of a long list is kept once and the piece that ends the list only
// hands it over.
// Line ends are LF, CR LF and a lone CR; a CR at the end of a piece waits for the next
// one, so that a CR LF pair split between two pieces ends one line. Feeding a text in
// pieces gives the same responses as feeding it whole.
//
// What the reader holds unfinished grows only with what the peer sends, so it reports
// its size: a line longer than `maxLineLength` without its end, or a body longer than
// `maxBodyLength`, is more than any recorder sends (isRunaway()).
class HyperDeckResponseReader {
public:
    struct Limits {
        qsizetype maxLineLength = qsizetype(64) << 10; // UTF-16 units of one unfinished line
        qsizetype maxBodyLength = qsizetype(64) << 20; // UTF-16 units of one unfinished reply
    };
    // What a kept body line costs beyond its text, in UTF-16 units, so that a body of
    // many short lines is bounded by the memory it takes and not only by its text.
    static constexpr qsizetype kKeptLineCost = 32;

    HyperDeckResponseReader();
    explicit HyperDeckResponseReader(Limits limits);

    // Reads the next received piece; returns the responses it completed, in order.
    std::vector<HyperDeckResponse> feed(QStringView text);

    // UTF-16 units received and held for a response that is not complete yet: the
    // unfinished line and, within a body, the status line and the body so far.
    qsizetype unfinishedLength() const;
    // The held text beyond the limits: the peer is not a recorder.
    bool isRunaway() const;
    // How many of the UTF-16 units fed last are not consumed yet: from there on, the text
    // received is what responses that are not complete yet have of it. A caller that kept
    // that text finds it there as it was received (extractResponses gives it back).
    qsizetype heldLength() const { return m_fed - m_consumed; }
    // Forgets everything held, for a new connection.
    void reset();

private:
    void takeLine(QStringView line, std::vector<HyperDeckResponse>& responses);
    void takeBodyLine(QStringView line);
    void endBody(std::vector<HyperDeckResponse>& responses);
    void holdBodyLine(QStringView line);
    // Everything fed before `offset` is consumed, unless a body is still being read.
    void consumedUpTo(qsizetype offset);
    BlockLines takeBody();
    QString bodyText() const;

    Limits m_limits;
    QString m_line;                  // the unfinished line
    bool m_heldCarriageReturn = false;
    std::optional<QString> m_header; // a status line ending in ":" whose body is being read
    // The body lines' text and where each line lies in it, held so that a piece costs the
    // same however long the body is so far. The body becomes one text when it ends.
    AppendOnlyList<char16_t> m_bodyText;
    AppendOnlyList<BlockLines::Span> m_bodySpans;
    qsizetype m_bodyLength = 0;      // units of the status line and every body line so far
    bool m_readsClips = false;       // the body is a clip list's
    HyperDeckClipList m_clips;       // its clips so far
    qsizetype m_fed = 0;             // units fed in all
    qsizetype m_consumed = 0;        // units fed before what is held
};

} // namespace velvorn
