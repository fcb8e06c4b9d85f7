#pragma once

#include "Error.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace velvorn {

// The text format of routers and Smart Control panels: blocks of a header line, content
// lines and an empty line. LF separates lines; a CR LF pair is one character that is not
// a line feed; "whitespace" is Zs and TAB only.

// One received block: the trimmed header without its trailing ':' and the non-blank
// content lines exactly as received.
struct VideohubBlock {
    QString header;
    std::vector<QString> lines;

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

// One block's text without its terminating empty line; nothing when the header is blank.
std::optional<VideohubBlock> parseBlock(QStringView piece);

// "<integer> <value>": the index before the first space and everything after it as is;
// a line that is an integer as a whole gives an empty value.
std::optional<VideohubIndexedLine> splitIndexedLine(QStringView line);

} // namespace VideohubProtocolParser

namespace VideohubLabelLimits {
inline constexpr int labelMaxLength = 32;
} // namespace VideohubLabelLimits

class VideohubLabelValidationError : public Error {
public:
    enum class Kind { tooLong, empty };

    static VideohubLabelValidationError tooLong(int maxLength, int actual);
    static VideohubLabelValidationError empty();

    Kind kind() const { return m_kind; }
    int maxLength() const { return m_maxLength; }
    int actual() const { return m_actual; }

    friend bool operator==(const VideohubLabelValidationError& a, const VideohubLabelValidationError& b)
    {
        return a.m_kind == b.m_kind && a.m_maxLength == b.m_maxLength && a.m_actual == b.m_actual;
    }

private:
    VideohubLabelValidationError(Kind kind, int maxLength, int actual, QString message);

    Kind m_kind;
    int m_maxLength;
    int m_actual;
};

namespace VideohubLabelValidator {

// The label to send (trimmed of whitespace and line breaks), or why it cannot be sent.
std::variant<QString, VideohubLabelValidationError> validate(const QString& label);

} // namespace VideohubLabelValidator

} // namespace velvorn
