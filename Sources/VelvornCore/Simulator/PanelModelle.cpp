/*
 * Supplies panel models: shared constants, built on first use and valid until the program's static
 * objects are destroyed, and custom grids returned by value.
 */
#include "Simulator/PanelModelle.h"

#include <algorithm>

namespace velvorn::PanelModelle {

const PanelModell& smartControlPro()
{
    static const PanelModell modell{QStringLiteral("Videohub Smart Control Pro"), 8, 6};
    return modell;
}

const std::vector<PanelModell>& alle()
{
    // Holds a copy of the model, so compare entries by value, not by address.
    static const std::vector<PanelModell> modelle{smartControlPro()};
    return modelle;
}

const PanelModell& voreinstellung()
{
    return smartControlPro();
}

PanelModell freieEingabe(std::int64_t quer, std::int64_t hoch)
{
    // Clamping comes before naming, so name and grid agree: 0 by 20 becomes 1 by 16, named "Smart
    // Control 1×16".
    const std::int64_t q = std::clamp<std::int64_t>(quer, 1, groesstesRaster);
    const std::int64_t h = std::clamp<std::int64_t>(hoch, 1, groesstesRaster);
    return {QStringLiteral("Smart Control %1×%2").arg(q).arg(h), q, h};
}

} // namespace velvorn::PanelModelle
