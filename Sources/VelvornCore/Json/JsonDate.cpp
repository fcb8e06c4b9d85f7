#include "Json/JsonDate.h"

#include "Json/JsonValues.h"

#include <QRegularExpression>

namespace velvorn {

QJsonValue jsonFromDateTime(const QDateTime& moment)
{
    if (!moment.isValid())
        throw JsonWriteError(QStringLiteral("kein gültiger Zeitpunkt"));
    // Qt::ISODate leaves the milliseconds out.
    return moment.toUTC().toString(Qt::ISODate);
}

QDateTime jsonToDateTime(const QJsonValue& value, const QString& where)
{
    static const QRegularExpression internetDateTime(
        QStringLiteral(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(Z|[+-]\d{2}:\d{2})$)"));
    const QString text = jsonToString(value, where);
    // Qt's own ISO reader also takes a date alone or fractions; the pattern keeps it to one form.
    const QDateTime moment =
        internetDateTime.match(text).hasMatch() ? QDateTime::fromString(text, Qt::ISODate) : QDateTime();
    if (!moment.isValid())
        throw JsonReadError(QStringLiteral("„%1“ ist kein Zeitpunkt nach ISO 8601").arg(where));
    return moment.toUTC();
}

} // namespace velvorn
