#pragma once

#include "Json/JsonError.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace velvorn {

// Strict readers of single JSON values. `where` names the value in the error text.
QString jsonToString(const QJsonValue& value, const QString& where);
bool jsonToBool(const QJsonValue& value, const QString& where);
double jsonToDouble(const QJsonValue& value, const QString& where);
QJsonObject jsonToObject(const QJsonValue& value, const QString& where);
QJsonArray jsonToArray(const QJsonValue& value, const QString& where);

// A whole number within signed 64 bits: an integer literal, or a whole number below 2^53 in
// magnitude written with a fraction or an exponent ("3.0", "1e3"). 1.5, 1.0000000000000001,
// 9007199254740993.0, 1e20 or "1" are refused, never rounded or truncated.
std::int64_t jsonToInt64(const QJsonValue& value, const QString& where);

// A whole number within the range of T.
template <std::integral T>
T jsonToInteger(const QJsonValue& value, const QString& where)
{
    const std::int64_t wide = jsonToInt64(value, where);
    if constexpr (std::is_same_v<T, bool>) {
        static_assert(!std::is_same_v<T, bool>, "use jsonToBool");
    } else if constexpr (std::is_signed_v<T>) {
        if (wide < std::int64_t(std::numeric_limits<T>::min()) || wide > std::int64_t(std::numeric_limits<T>::max()))
            throw JsonReadError(Message(QStringLiteral("„%@“ liegt außerhalb des erlaubten Bereichs"), {where}));
    } else {
        if (wide < 0 || std::uint64_t(wide) > std::uint64_t(std::numeric_limits<T>::max()))
            throw JsonReadError(Message(QStringLiteral("„%@“ liegt außerhalb des erlaubten Bereichs"), {where}));
    }
    return T(wide);
}

// Writing: a non-finite double has no JSON form (Qt would write null); it is refused.
QJsonValue jsonFromDouble(double value, const QString& where = QStringLiteral("Zahl"));

// Whole documents. Read every document through these: they keep the numbers that Qt's
// parser would turn into integers apart from real integers (see JsonNumberMarks).
QJsonObject parseJsonObject(const QByteArray& document);
QJsonArray parseJsonArray(const QByteArray& document);

} // namespace velvorn
