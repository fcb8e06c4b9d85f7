#pragma once

#include <QJsonValue>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace velvorn {

// How a multiview's four quadrants are split: one bit per quadrant (top left 1, top right 2,
// bottom left 4, bottom right 8); a set bit splits that quadrant into four small windows.
class MultiviewLayoutStyle {
public:
    // No quadrant split.
    constexpr MultiviewLayoutStyle() = default;
    // Keeps only the low four bits, so any 32-bit number gives a valid style.
    constexpr explicit MultiviewLayoutStyle(std::uint32_t rawValue) : m_rawValue(rawValue & 15u) {}

    static const MultiviewLayoutStyle programTop;    // 12
    static const MultiviewLayoutStyle programBottom; // 3
    static const MultiviewLayoutStyle programLeft;   // 10
    static const MultiviewLayoutStyle programRight;  // 5
    static const MultiviewLayoutStyle quadrant;      // 15

    // The five named styles in menu order.
    static const std::array<MultiviewLayoutStyle, 5>& named();

    constexpr std::uint32_t rawValue() const { return m_rawValue; }
    constexpr std::uint32_t id() const { return m_rawValue; }

    // German name of a named style, "Eigene Aufteilung" for every other mask.
    QString displayName() const;

    // The quadrant is split into four small windows.
    constexpr bool isSmall(bool topRow, bool leftColumn) const { return (m_rawValue & bit(topRow, leftColumn)) != 0; }
    // A copy with that quadrant's split flipped; this style is left as it is.
    constexpr MultiviewLayoutStyle togglingQuadrant(bool topRow, bool leftColumn) const
    {
        return MultiviewLayoutStyle((m_rawValue & 15u) ^ bit(topRow, leftColumn));
    }
    // 1 window per whole quadrant, 4 per split one.
    int visibleWindowCount() const;

    // A bare unsigned number.
    QJsonValue toJson() const;
    // An unsigned 32-bit number whose low four bits are kept (28 reads as 12).
    static MultiviewLayoutStyle fromJson(const QJsonValue& value, const QString& where = QStringLiteral("style"));

    friend constexpr bool operator==(MultiviewLayoutStyle, MultiviewLayoutStyle) = default;

private:
    static constexpr std::uint32_t bit(bool topRow, bool leftColumn)
    {
        return topRow ? (leftColumn ? 1u : 2u) : (leftColumn ? 4u : 8u);
    }

    std::uint32_t m_rawValue = 0;
};

inline constexpr MultiviewLayoutStyle MultiviewLayoutStyle::programTop{12};
inline constexpr MultiviewLayoutStyle MultiviewLayoutStyle::programBottom{3};
inline constexpr MultiviewLayoutStyle MultiviewLayoutStyle::programLeft{10};
inline constexpr MultiviewLayoutStyle MultiviewLayoutStyle::programRight{5};
inline constexpr MultiviewLayoutStyle MultiviewLayoutStyle::quadrant{15};

inline std::size_t qHash(MultiviewLayoutStyle style, std::size_t seed = 0) noexcept
{
    return std::hash<std::uint32_t>{}(style.rawValue()) ^ seed;
}

} // namespace velvorn

template <>
struct std::hash<velvorn::MultiviewLayoutStyle> {
    std::size_t operator()(velvorn::MultiviewLayoutStyle style) const noexcept
    {
        return std::hash<std::uint32_t>{}(style.rawValue());
    }
};
