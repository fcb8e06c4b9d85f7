/*
 * Keeps lines as spans over one text, needing no separators between them. Text and spans must
 * change together, since a span is only an offset and a size. Appending copies a line to the end,
 * while the span constructor takes over a whole text.
 */
#include "BlockProtocol/BlockLines.h"

#include "Text/CanonicalText.h"

#include <algorithm>

namespace velvorn {

BlockLines::BlockLines(std::initializer_list<QString> lines) : BlockLines(std::vector<QString>(lines)) {}

BlockLines::BlockLines(const std::vector<QString>& lines)
{
    m_spans.reserve(lines.size());
    for (const QString& line : lines)
        push_back(line);
}

BlockLines::BlockLines(QString text, std::vector<Span> spans) : m_text(std::move(text)), m_spans(std::move(spans))
{
    for (Span& span : m_spans) {
        // Start is cut first, as the room for size depends on it: in 10 units, start 8 and size 5
        // become 8 and 2.
        span.start = std::clamp<qsizetype>(span.start, 0, m_text.size());
        span.size = std::clamp<qsizetype>(span.size, 0, m_text.size() - span.start);
    }
}

void BlockLines::push_back(QStringView line)
{
    m_spans.push_back({m_text.size(), line.size()});
    m_text += line;
}

QString BlockLines::takeOnlyLine(qsizetype skip)
{
    QString line;
    if (m_spans.size() == 1) {
        const Span span = m_spans.front();
        skip = std::clamp<qsizetype>(skip, 0, span.size);
        if (span.start == 0 && span.size == m_text.size()) {
            line = std::move(m_text);
            line.remove(0, skip);
        } else {
            line = QStringView(m_text).sliced(span.start + skip, span.size - skip).toString();
        }
    }
    // With no line or several, the lines are dropped too and the result is empty.
    m_text.clear();
    m_spans.clear();
    return line;
}

std::vector<QString> BlockLines::toVector() const
{
    std::vector<QString> result;
    result.reserve(size());
    for (const QStringView line : *this)
        result.push_back(line.toString());
    return result;
}

bool operator==(const BlockLines& a, const BlockLines& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](QStringView x, QStringView y) { return canonicallyEqual(x, y); });
}

} // namespace velvorn
