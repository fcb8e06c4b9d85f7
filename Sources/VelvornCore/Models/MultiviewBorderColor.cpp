/*
 * Converts a border colour to and from a JSON object with one number per component.
 */
#include "Models/MultiviewBorderColor.h"

#include "Json/JsonObjectReader.h"

namespace velvorn {

QJsonObject MultiviewBorderColor::toJson() const
{
    // JSON has no form for NaN or infinity, so each component passes through jsonFromDouble
    // instead of being stored directly.
    return {
        {QStringLiteral("red"), jsonFromDouble(red, QStringLiteral("red"))},
        {QStringLiteral("green"), jsonFromDouble(green, QStringLiteral("green"))},
        {QStringLiteral("blue"), jsonFromDouble(blue, QStringLiteral("blue"))},
        {QStringLiteral("alpha"), jsonFromDouble(alpha, QStringLiteral("alpha"))},
    };
}

MultiviewBorderColor MultiviewBorderColor::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader r(value, where);
    // Designated initialisers must follow the order in which the struct declares its fields.
    return {
        .red = r.number(QStringLiteral("red")),
        .green = r.number(QStringLiteral("green")),
        .blue = r.number(QStringLiteral("blue")),
        .alpha = r.number(QStringLiteral("alpha")),
    };
}

} // namespace velvorn
