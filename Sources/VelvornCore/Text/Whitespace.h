#pragma once

#include <QString>
#include <QStringView>

namespace velvorn {

// "Whitespace" is the Unicode space separators (Zs) and TAB, without any line break.
// QString::trimmed() uses another set and must not be used where this rule applies.
bool isWhitespace(char32_t c);

// Whitespace plus line breaks: Zs, Zl, Zp, TAB, U+000A to U+000D and U+0085.
bool isWhitespaceOrNewline(char32_t c);

QString trimmingWhitespace(const QString& text);
// The same without a copy: the part of `text` that remains.
QStringView trimmingWhitespaceView(QStringView text);
QString trimmingWhitespaceAndNewlines(const QString& text);

} // namespace velvorn
