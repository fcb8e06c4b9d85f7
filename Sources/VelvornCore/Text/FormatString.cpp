/*
 * Fills placeholders in a single pass from left to right, copying the text between them. The
 * callback version holds the parser and writes straight into the result, while the string list
 * version only supplies a callback that appends the argument at the given index.
 */
#include "Text/FormatString.h"

namespace velvorn {

QString formatted(const QString& format, const QStringList& arguments)
{
    QString result;
    result.reserve(format.size());
    appendFormatted(result, format, arguments.size(),
                    [&arguments](QString& out, qsizetype argument) { out.append(arguments.at(argument)); });
    return result;
}

void appendFormatted(QString& result, QStringView format, qsizetype argumentCount,
                     const std::function<void(QString& out, qsizetype argument)>& appendArgument)
{
    qsizetype sequential = 0;
    const qsizetype n = format.size();
    qsizetype i = 0;
    while (i < n) {
        // Text up to the next '%' goes over in one piece.
        const qsizetype percent = format.indexOf(u'%', i);
        const qsizetype literalEnd = percent < 0 ? n : percent;
        if (literalEnd > i) {
            result.append(format.mid(i, literalEnd - i));
            i = literalEnd;
            continue;
        }
        const QChar c = format.at(i);
        // A '%' at the very end has no follower, so it is copied before at(i + 1) would read past
        // the format.
        if (i + 1 == n) {
            result.append(c);
            ++i;
            continue;
        }
        const QChar next = format.at(i + 1);
        if (next == u'%') {
            result.append(u'%');
            i += 2;
            continue;
        }
        if (next == u'@') {
            if (sequential < argumentCount)
                appendArgument(result, sequential);
            else
                result.append(format.mid(i, 2));
            // The counter moves on even when no argument was left, and positional placeholders
            // never touch it: with A and B, "%2$@ %@" gives "B A".
            ++sequential;
            i += 2;
            continue;
        }
        // Positional: digits, then "$@".
        qsizetype j = i + 1;
        qsizetype position = 0;
        // isDigit() also accepts digits of other scripts, hence the ASCII test. The bound keeps
        // position at 9999 or less, so it cannot overflow: "%12345$@" stops before the 5, finds no
        // '$' there and stays as it is.
        while (j < n && format.at(j).isDigit() && format.at(j).unicode() < 128 && position < 1000) {
            position = position * 10 + (format.at(j).unicode() - u'0');
            ++j;
        }
        if (j > i + 1 && j + 1 < n && format.at(j) == u'$' && format.at(j + 1) == u'@') {
            if (position >= 1 && position <= argumentCount)
                appendArgument(result, position - 1);
            else
                result.append(format.mid(i, j + 2 - i));
            i = j + 2;
            continue;
        }
        // Only the '%' is copied and scanning resumes right behind it, so in "%12%@" the "%@" is
        // still filled.
        result.append(c);
        ++i;
    }
}

} // namespace velvorn
