#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace velvorn {

// One row of the switcher model catalogue: the sizes from which a simulated switcher's
// equipment is built. Identified by its name.
struct AtemModell {
    QString name;
    std::int64_t externalInputs = 0;
    std::int64_t meCount = 0;
    std::int64_t auxCount = 0;
    std::int64_t superSourceCount = 0;
    std::int64_t multiviewCount = 0;
    std::int64_t mediaPlayerCount = 0;
    std::int64_t mediaPoolSlots = 0;
    std::int64_t frameWidth = 0;
    std::int64_t frameHeight = 0;

    const QString& id() const { return name; }

    // All ten fields, the name canonically: two rows of one name but other counts differ.
    friend bool operator==(const AtemModell& a, const AtemModell& b);
};

// The name (in its canonical form) first, then the nine counts in field order.
std::size_t qHash(const AtemModell& modell, std::size_t seed = 0) noexcept;

} // namespace velvorn

template <>
struct std::hash<velvorn::AtemModell> {
    std::size_t operator()(const velvorn::AtemModell& modell) const noexcept { return velvorn::qHash(modell); }
};
