#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace velvorn {

// Two texts are equal when they are canonically equivalent Unicode: a letter followed by
// a combining accent equals the precomposed letter.
bool canonicallyEqual(const QString& a, const QString& b);
bool canonicallyEqual(QStringView a, QStringView b);

// The same equality carried over to optional texts and text lists: absent equals only
// absent, lists compare element by element in order.
bool canonicallyEqual(const std::optional<QString>& a, const std::optional<QString>& b);
bool canonicallyEqual(const std::vector<QString>& a, const std::vector<QString>& b);

} // namespace velvorn
