#pragma once

#include "DeviceClientEvent.h"
#include "HyperDeck/HyperDeckModels.h"
#include "Models/SwitcherConnectionState.h"

namespace velvorn {

// What a recorder client announces on its stream. A snapshot event carries the whole
// new state, never a difference.
using HyperDeckClientEvent = DeviceClientEvent<HyperDeckSnapshot>;

} // namespace velvorn
