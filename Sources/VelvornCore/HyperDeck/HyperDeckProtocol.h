#pragma once

#include <QString>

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
// the non-blank body lines as received.
struct HyperDeckResponse {
    std::int64_t code = 0;
    QString text;
    std::vector<QString> lines;

    struct IndexedLine {
        std::int64_t number = 0;
        QString value;
        friend bool operator==(const IndexedLine& a, const IndexedLine& b);
    };

    bool isFailure() const { return code < 200; }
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

// Cuts all received, not yet consumed text into complete messages. A status line that
// ends in ":" waits for the empty line that ends its body.
Extraction extractResponses(const QString& text);

// Reads a status line ("NNN text" or "NNN text:"); none when it does not start with a number.
std::optional<HyperDeckResponse> parseHeader(const QString& line, std::vector<QString> lines);

} // namespace HyperDeckProtocolParser

} // namespace velvorn
