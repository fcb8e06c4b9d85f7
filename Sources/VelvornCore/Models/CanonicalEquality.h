#pragma once

#include "Text/CanonicalText.h"

#include <QString>

#include <algorithm>
#include <optional>
#include <vector>

namespace velvorn {

// The model's text equality carried over to optional texts and text lists: absent equals
// only absent, lists compare element by element in order.
inline bool canonicallyEqual(const std::optional<QString>& a, const std::optional<QString>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || canonicallyEqual(*a, *b);
}

inline bool canonicallyEqual(const std::vector<QString>& a, const std::vector<QString>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const QString& x, const QString& y) { return canonicallyEqual(x, y); });
}

} // namespace velvorn
