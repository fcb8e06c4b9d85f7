#pragma once

#include <QString>

namespace velvorn {

// "Characters" in the system's length limits are user-perceived characters (grapheme
// clusters): "e" + combining accent, a flag or a family emoji each count as one.
int graphemeCount(const QString& text);

// The first `maxCount` grapheme clusters of `text` (all of it when it is shorter).
QString truncatedToGraphemes(const QString& text, int maxCount);

} // namespace velvorn
