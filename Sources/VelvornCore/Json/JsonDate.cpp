#include "Json/JsonDate.h"

#include "Json/JsonValues.h"

#include <QRegularExpression>

namespace velvorn {

namespace {

// The written form has four digits for the year, so only years 1 to 9999 in UTC have one
// (an offset can carry a read moment across either end).
bool hasInternetForm(const QDateTime& moment)
{
    if (!moment.isValid())
        return false;
    const int year = moment.toUTC().date().year();
    return year >= 1 && year <= 9999;
}

} // namespace

QJsonValue jsonFromDateTime(const QDateTime& moment)
{
    if (!hasInternetForm(moment))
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
    if (!hasInternetForm(moment))
        throw JsonReadError(Message(QStringLiteral("„%@“ ist kein Zeitpunkt nach ISO 8601"), {where}));
    return moment.toUTC();
}

} // namespace velvorn
