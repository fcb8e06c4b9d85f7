#pragma once

#include <QJsonValue>
#include <QString>
#include <QUuid>

namespace velvorn {

// The canonical text of an identity: 36 hyphenated hexadecimal characters, upper case.
QString uuidText(const QUuid& uuid);

// Reads that text (either letter case); anything else, braces included, is refused.
QUuid jsonToUuid(const QJsonValue& value, const QString& where);

} // namespace velvorn
