#pragma once

#include "DeviceClientEvent.h"
#include "HyperDeck/HyperDeckModels.h"

namespace velvorn {

// What a recorder client announces on its stream. A snapshot event carries the whole
// new state, never a difference.
using HyperDeckClientEvent = DeviceClientEvent<HyperDeckSnapshot>;

} // namespace velvorn
