/*
 * Builds the English and French lookup maps from the rows compiled into the program, both keyed by
 * the German text. english() and french() share buildMap(), which is told by a member pointer
 * which column to take.
 */
#include "Sprache/Translations.h"

#include <QLoggingCategory>

namespace velvorn::Translations {

namespace {

Q_LOGGING_CATEGORY(translationsLog, "velvorn.translations")

QHash<QString, QString> buildMap(std::u16string_view TranslationRow::*column)
{
    const auto rows = table();
    QHash<QString, QString> map;
    // Room for every row at once, so the map does not rehash while it fills.
    map.reserve(qsizetype(rows.size()));
    for (const TranslationRow& row : rows) {
        const QString key = toQString(row.german);
        // A repeated key is a fault in the table; the first row keeps its place.
        if (map.contains(key)) {
            qCWarning(translationsLog) << "Repeated key in the translation table:" << key;
            continue;
        }
        map.insert(key, toQString(row.*column));
    }
    return map;
}

} // namespace

QString toQString(std::u16string_view text)
{
    // Copies the characters. The cast relies on QChar being laid out like a char16_t.
    return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

const QHash<QString, QString>& english()
{
    static const QHash<QString, QString> map = buildMap(&TranslationRow::english);
    return map;
}

const QHash<QString, QString>& french()
{
    static const QHash<QString, QString> map = buildMap(&TranslationRow::french);
    return map;
}

} // namespace velvorn::Translations
