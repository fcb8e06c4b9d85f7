#pragma once

#include <QString>

namespace velvorn {

// Characters that end or split a line of text somewhere: the C0 controls U+0000 to
// U+001F, DEL, NEL (U+0085) and the Unicode line and paragraph separators. A name that
// holds one could end a line of a text protocol or file, so names that travel on to
// devices refuse them.
bool isControlCharacter(char32_t c);

bool containsControlCharacter(const QString& text);

} // namespace velvorn
