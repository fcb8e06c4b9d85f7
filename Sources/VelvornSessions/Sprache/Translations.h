#pragma once

#include <QHash>
#include <QString>

#include <span>
#include <string_view>

namespace velvorn {

// One row of the translation table: the German text a page passes to the lookup, and
// its English and French display texts with the same placeholders.
struct TranslationRow {
    std::u16string_view german;
    std::u16string_view english;
    std::u16string_view french;
};

namespace Translations {

// A text of the table as a QString.
QString toQString(std::u16string_view text);

// The rows compiled into the program, in table order.
std::span<const TranslationRow> table();

// German text → translation. Each map is built on its first use, once per process (safe
// under concurrent first use), and kept until the process ends.
const QHash<QString, QString>& english();
const QHash<QString, QString>& french();

} // namespace Translations

} // namespace velvorn
