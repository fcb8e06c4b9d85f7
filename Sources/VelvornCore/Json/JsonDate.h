#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QString>

namespace velvorn {

// A moment as an ISO 8601 internet date-time text in UTC with "Z", to whole seconds
// ("2025-03-14T09:26:53Z"); a fraction of a second is dropped. Throws JsonWriteError for
// an invalid date or one outside the years 1 to 9999 in UTC.
QJsonValue jsonFromDateTime(const QDateTime& moment);

// Reads the form written above: date, "T", time to whole seconds, then "Z" or an offset
// such as "+01:00". A date alone, a fraction of a second, a moment outside the years 1 to
// 9999 in UTC or any other text throws JsonReadError. The result is in UTC.
QDateTime jsonToDateTime(const QJsonValue& value, const QString& where);

} // namespace velvorn
