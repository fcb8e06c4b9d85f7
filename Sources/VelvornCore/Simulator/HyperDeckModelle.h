#pragma once

#include "Simulator/HyperDeckModell.h"

#include <vector>

namespace velvorn {

// The recorder models that can be simulated, in their fixed order.
namespace HyperDeckModelle {

const std::vector<HyperDeckModell>& aktuell();
const std::vector<HyperDeckModell>& aelter();
const std::vector<HyperDeckModell>& shuttle();
// aktuell, then aelter, then shuttle.
const std::vector<HyperDeckModell>& alle();
// The first of aktuell.
const HyperDeckModell& voreinstellung();

} // namespace HyperDeckModelle

} // namespace velvorn
