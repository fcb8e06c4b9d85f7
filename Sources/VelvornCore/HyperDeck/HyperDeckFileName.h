#pragma once

#include <QString>

namespace velvorn {

// Clip names made from the recording occasion and a recorder's short label.
namespace HyperDeckFileName {

inline constexpr int maxLength = 90; // user-perceived characters per cleaned part

// The nine characters that file systems refuse: / \ : * ? " < > |
bool isForbidden(QChar c);

// Forbidden characters become "-", runs of blanks and line breaks one space (ends
// trimmed), then the first 90 characters are kept.
QString clean(const QString& text);

// "occasion_label", or whichever part is not empty after cleaning.
QString compose(const QString& occasion, const QString& shortLabel);

} // namespace HyperDeckFileName

} // namespace velvorn
