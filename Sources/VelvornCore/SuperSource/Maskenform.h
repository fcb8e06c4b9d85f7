#pragma once

#include <QString>

#include <array>
#include <optional>

namespace velvorn {

// The shapes a mask can cut out of its plate, in the order the designer offers them.
// The raw text equals the case name.
enum class Maskenform { herz, kreis, doppelkreis, sechseck, abgerundet, raute };

inline constexpr std::array<Maskenform, 6> alleMaskenformen{
    Maskenform::herz,     Maskenform::kreis,      Maskenform::doppelkreis,
    Maskenform::sechseck, Maskenform::abgerundet, Maskenform::raute,
};

QString rawValue(Maskenform form);
std::optional<Maskenform> maskenformFromRawValue(const QString& raw);

// The German display name ("Herz", "Kreis", "Zwei Kreise", ...): the key for the text
// lookup, and in the current language the name under which a mask still is uploaded.
QString deutscherName(Maskenform form);

} // namespace velvorn
