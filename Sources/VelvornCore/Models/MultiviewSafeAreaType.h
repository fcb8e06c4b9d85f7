#pragma once

#include <QJsonValue>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace velvorn {

// The safe-area marker a multiview window shows; the raw value is what the switcher and
// the stored files use.
enum class MultiviewSafeAreaType : std::uint32_t {
    off = 0,
    aspect16x9 = 1,
    aspect9x16 = 2,
};

// The three cases in order.
const std::array<MultiviewSafeAreaType, 3>& allMultiviewSafeAreaTypes();

inline std::uint32_t rawValue(MultiviewSafeAreaType type) { return static_cast<std::uint32_t>(type); }

// 0, 1 and 2 give a case; every other number gives none.
std::optional<MultiviewSafeAreaType> multiviewSafeAreaTypeFromRawValue(std::uint32_t raw);

// "Aus", "16:9", "9:16".
QString displayName(MultiviewSafeAreaType type);

// A bare number 0, 1 or 2.
QJsonValue toJson(MultiviewSafeAreaType type);
MultiviewSafeAreaType multiviewSafeAreaTypeFromJson(const QJsonValue& value, const QString& where);

} // namespace velvorn
