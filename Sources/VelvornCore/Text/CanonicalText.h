#pragma once

#include <QString>

namespace velvorn {

// Two texts are equal when they are canonically equivalent Unicode: a letter followed by
// a combining accent equals the precomposed letter.
bool canonicallyEqual(const QString& a, const QString& b);

} // namespace velvorn
