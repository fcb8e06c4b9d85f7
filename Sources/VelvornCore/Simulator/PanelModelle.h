#pragma once

#include "Simulator/PanelModell.h"

#include <vector>

namespace velvorn {

// The panels that can be simulated: one catalogue model and any grid up to 16 by 16.
namespace PanelModelle {

inline constexpr std::int64_t groesstesRaster = 16;

const PanelModell& smartControlPro();
const std::vector<PanelModell>& alle();
const PanelModell& voreinstellung();

// Each count clamped to 1...16, named "Smart Control <quer>×<hoch>".
PanelModell freieEingabe(std::int64_t quer, std::int64_t hoch);

} // namespace PanelModelle

} // namespace velvorn
