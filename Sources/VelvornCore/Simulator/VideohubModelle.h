#pragma once

#include "Simulator/VideohubModell.h"

#include <vector>

namespace velvorn {

struct VideohubDevice;

// The routers that can be simulated: six catalogue models and any size up to 288 × 288.
namespace VideohubModelle {

inline constexpr std::int64_t groesstePortzahl = 288;

const std::vector<VideohubModell>& alle();
// "Blackmagic Videohub 12G 20x20".
const VideohubModell& voreinstellung();

// Each count clamped to 1...288, named "Videohub <inputs>x<outputs>".
VideohubModell freieEingabe(std::int64_t inputs, std::int64_t outputs);

// The first catalogue model with the device's counts, else a free model of them.
VideohubModell passend(const VideohubDevice& device);

} // namespace VideohubModelle

} // namespace velvorn
