/*
 * Lists the safe-area types, gives their display texts and converts them to and from their raw
 * numbers, in JSON as well.
 */
#include "Models/MultiviewSafeAreaType.h"

#include "Json/JsonValues.h"

namespace velvorn {

const std::array<MultiviewSafeAreaType, 3>& allMultiviewSafeAreaTypes()
{
    static constexpr std::array<MultiviewSafeAreaType, 3> all{
        MultiviewSafeAreaType::off, MultiviewSafeAreaType::aspect16x9, MultiviewSafeAreaType::aspect9x16};
    return all;
}

std::optional<MultiviewSafeAreaType> multiviewSafeAreaTypeFromRawValue(std::uint32_t raw)
{
    // The search runs over the list above, so a new enumerator is recognised only once it is added
    // there.
    for (const MultiviewSafeAreaType type : allMultiviewSafeAreaTypes()) {
        if (rawValue(type) == raw)
            return type;
    }
    return std::nullopt;
}

QString displayName(MultiviewSafeAreaType type)
{
    switch (type) {
    case MultiviewSafeAreaType::off:
        return QStringLiteral("Aus");
    case MultiviewSafeAreaType::aspect16x9:
        return QStringLiteral("16:9");
    case MultiviewSafeAreaType::aspect9x16:
        return QStringLiteral("9:16");
    }
    // Reached only by a value cast from a number that has no enumerator, and gives a null string.
    return {};
}

QJsonValue toJson(MultiviewSafeAreaType type)
{
    return qint64(rawValue(type));
}

MultiviewSafeAreaType multiviewSafeAreaTypeFromJson(const QJsonValue& value, const QString& where)
{
    // Unlike a layout style, which masks off extra bits, an unknown number is refused here: 3
    // throws.
    if (const auto type = multiviewSafeAreaTypeFromRawValue(jsonToInteger<std::uint32_t>(value, where)))
        return *type;
    throw JsonReadError(Message(QStringLiteral("„%@“ ist keine bekannte Schutzbereich-Art"), {where}));
}

} // namespace velvorn
