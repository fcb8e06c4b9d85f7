#pragma once

#include <QString>
#include <QStringView>

namespace velvorn {

// "Whitespace" is the Unicode space separators (Zs) and TAB, without any line break.
// QString::trimmed() uses another set and must not be used where this rule applies.
bool isWhitespace(char32_t c);

// Whitespace plus line breaks: Zs, Zl, Zp, TAB, U+000A to U+000D and U+0085.
bool isWhitespaceOrNewline(char32_t c);

// Line breaks and other control characters: U+0000 to U+001F, U+007F, U+0085, U+2028 and
// U+2029. A name that holds one could end a line of a text protocol or file.
bool isLineBreakOrControlCharacter(char32_t c);
bool containsLineBreakOrControlCharacter(const QString& text);

QString trimmingWhitespace(const QString& text);
// The same without a copy: the part of `text` that remains.
QStringView trimmingWhitespaceView(QStringView text);
QString trimmingWhitespaceAndNewlines(const QString& text);

} // namespace velvorn
