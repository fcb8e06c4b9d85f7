/*
 * Names the quadrant masks, counts the windows they show and converts them to and from a bare JSON
 * number.
 */
#include "Models/MultiviewLayoutStyle.h"

#include "Json/JsonValues.h"

#include <bit>

namespace velvorn {

const std::array<MultiviewLayoutStyle, 5>& MultiviewLayoutStyle::named()
{
    static constexpr std::array<MultiviewLayoutStyle, 5> styles{programTop, programBottom, programLeft, programRight,
                                                               quadrant};
    return styles;
}

QString MultiviewLayoutStyle::displayName() const
{
    // A set bit means small windows, so the name tells where the unsplit quadrants lie: 3 splits
    // both top quadrants and leaves the large ones at the bottom.
    switch (m_rawValue) {
    case 3:
        return QStringLiteral("Groß unten");
    case 5:
        return QStringLiteral("Groß rechts");
    case 10:
        return QStringLiteral("Groß links");
    case 12:
        return QStringLiteral("Groß oben");
    case 15:
        return QStringLiteral("Alle gleich groß");
    default:
        return QStringLiteral("Eigene Aufteilung");
    }
}

int MultiviewLayoutStyle::visibleWindowCount() const
{
    // Splitting a quadrant replaces one window by four, a gain of three: mask 0 gives 4, mask 12
    // gives 4 + 3 * 2 = 10 and mask 15 gives 16.
    return 4 + 3 * std::popcount(m_rawValue & 15u);
}

QJsonValue MultiviewLayoutStyle::toJson() const
{
    return qint64(m_rawValue);
}

MultiviewLayoutStyle MultiviewLayoutStyle::fromJson(const QJsonValue& value, const QString& where)
{
    return MultiviewLayoutStyle(jsonToInteger<std::uint32_t>(value, where));
}

} // namespace velvorn
