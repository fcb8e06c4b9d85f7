#pragma once

#include "UI/RouteList.h"

namespace velvorn {

// Empties `menu` for a new filling with `current` ticked, or makes it when there is none yet;
// it belongs to `anchor`, which keeps it for all its openings, so that an opening leaves
// nothing behind.
RouteList* refilledMenu(RouteList*& menu, QWidget* anchor, std::optional<RouteList::Value> current);

} // namespace velvorn
