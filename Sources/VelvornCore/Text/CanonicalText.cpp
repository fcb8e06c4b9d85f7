/*
 * Compares texts by their composed normal form (NFC), so different encodings of the same
 * characters count as equal. The optional and list overloads settle presence or length themselves
 * and leave the texts to the QString overload.
 */
#include "Text/CanonicalText.h"

#include <algorithm>

namespace velvorn {

bool canonicallyEqual(const QString& a, const QString& b)
{
    // Identical texts are settled here without the cost of normalising both.
    if (a == b)
        return true;
    return a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

bool canonicallyEqual(QStringView a, QStringView b)
{
    return a == b || canonicallyEqual(a.toString(), b.toString());
}

bool canonicallyEqual(const std::optional<QString>& a, const std::optional<QString>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || canonicallyEqual(*a, *b);
}

bool canonicallyEqual(const std::vector<QString>& a, const std::vector<QString>& b)
{
    // The form with both end iterators also compares lengths, so a list is unequal to a longer one
    // that starts with it.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const QString& x, const QString& y) { return canonicallyEqual(x, y); });
}

} // namespace velvorn
