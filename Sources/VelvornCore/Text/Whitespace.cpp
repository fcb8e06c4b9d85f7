#include "Text/Whitespace.h"

#include <QChar>

namespace velvorn {

bool isWhitespace(char32_t c)
{
    // The only space separator below U+0080 is the plain space; received lines are
    // mostly ASCII, so the table is asked only beyond it.
    if (c < 0x80)
        return c == U' ' || c == U'\t';
    return QChar::category(c) == QChar::Separator_Space;
}

bool isWhitespaceOrNewline(char32_t c)
{
    if (isWhitespace(c) || (c >= 0x0A && c <= 0x0D) || c == 0x85)
        return true;
    const auto category = QChar::category(c);
    return category == QChar::Separator_Line || category == QChar::Separator_Paragraph;
}

namespace {

// Every character of both sets lies in the Basic Multilingual Plane, so looking at
// single UTF-16 units is exact: a surrogate is never trimmed.
template <typename Predicate>
QStringView trimming(QStringView text, Predicate isTrimmed)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmed(text[begin].unicode()))
        ++begin;
    while (end > begin && isTrimmed(text[end - 1].unicode()))
        --end;
    return text.sliced(begin, end - begin);
}

// A text that needs no trimming is returned as it is, without a copy.
template <typename Predicate>
QString trimmingCopy(const QString& text, Predicate isTrimmed)
{
    const QStringView kept = trimming(text, isTrimmed);
    return kept.size() == text.size() ? text : kept.toString();
}

} // namespace

QString trimmingWhitespace(const QString& text)
{
    return trimmingCopy(text, isWhitespace);
}

QStringView trimmingWhitespaceView(QStringView text)
{
    // A lambda, not the function's address, so that the test of each unit is inlined:
    // every received line is trimmed.
    return trimming(text, [](char32_t c) { return isWhitespace(c); });
}

QString trimmingWhitespaceAndNewlines(const QString& text)
{
    return trimmingCopy(text, isWhitespaceOrNewline);
}

} // namespace velvorn
