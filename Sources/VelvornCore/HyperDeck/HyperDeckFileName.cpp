/*
 * Turns free text into clip names by replacing forbidden characters, folding blanks and cutting
 * the length.
 */
#include "HyperDeck/HyperDeckFileName.h"

#include "Text/Graphemes.h"
#include "Text/Whitespace.h"

#include <QStringList>

namespace velvorn {

namespace HyperDeckFileName {

bool isForbidden(QChar c)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    return forbidden.contains(c);
}

QString clean(const QString& text)
{
    QString replaced = text;
    for (QChar& c : replaced) {
        if (isForbidden(c))
            c = u'-';
    }

    // Blanks and line breaks all lie in the Basic Multilingual Plane.
    QStringList words;
    QString word;
    for (QChar c : std::as_const(replaced)) {
        if (isWhitespaceOrNewline(c.unicode())) {
            // Hands the finished word over and leaves word empty for the next one. An empty word
            // is skipped, which folds runs of blanks: " A/B  C:1 " ends as "A-B C-1".
            if (!word.isEmpty())
                words << std::exchange(word, QString());
        } else {
            word.append(c);
        }
    }
    if (!word.isEmpty())
        words << word;

    // Cut last, so that surplus blanks do not use up the limit.
    return truncatedToGraphemes(words.join(u' '), maxLength);
}

QString compose(const QString& occasion, const QString& shortLabel)
{
    // Each part is cleaned before it is tested, so a label of blanks adds no stray underscore. The
    // limit holds per part: a joined name can reach 90 + 1 + 90 = 181 characters.
    const QString cleanOccasion = clean(occasion);
    const QString cleanLabel = clean(shortLabel);
    if (!cleanOccasion.isEmpty() && !cleanLabel.isEmpty())
        return cleanOccasion + u'_' + cleanLabel;
    if (!cleanOccasion.isEmpty())
        return cleanOccasion;
    return cleanLabel;
}

} // namespace HyperDeckFileName

} // namespace velvorn
