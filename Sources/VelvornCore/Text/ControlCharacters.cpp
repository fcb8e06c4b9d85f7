#include "Text/ControlCharacters.h"

#include <algorithm>

namespace velvorn {

bool isControlCharacter(char32_t c)
{
    return c <= 0x1F || c == 0x7F || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool containsControlCharacter(const QString& text)
{
    // All of them lie in the Basic Multilingual Plane, so single UTF-16 units suffice.
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return isControlCharacter(c.unicode()); });
}

} // namespace velvorn
