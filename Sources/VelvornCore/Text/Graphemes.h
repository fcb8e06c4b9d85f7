#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace velvorn {

// "Characters" in the system's length limits are user-perceived characters: extended
// grapheme clusters by the Unicode rules (UAX #29), found with ICU's character break
// iterator. "e" + combining accent, a flag, a family emoji or a Hangul syllable written as
// jamo each count as one. Every count and every cut of such a limit goes through here.
int graphemeCount(const QString& text);

// The first `maxCount` grapheme clusters of `text` (all of it when it is shorter).
QString truncatedToGraphemes(const QString& text, int maxCount);

// The grapheme clusters of `text` in order, as views into it.
std::vector<QStringView> graphemeClusters(QStringView text);

} // namespace velvorn
