#pragma once

#include "Models/MultiviewLayout.h"
#include "Models/SwitcherInput.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace velvorn {

class Localization;

// The name a window card shows for an input: its long name as it is (even empty), or
// "Eingang %@" with the number when the switcher has no such input.
QString windowSourceName(const std::vector<SwitcherInput>& inputs, std::int64_t inputId, const Localization& texts);
// The text of an input in the source menu: its long name, or "Eingang %@" with its number
// when the name is empty.
QString sourceMenuTitle(const SwitcherInput& input, const Localization& texts);

// The safe-area marker a window shows: its type while the marker is on, else off.
MultiviewSafeAreaType shownSafeArea(const MultiviewWindow& window);
// Whether the safe-area menu has the "on" look.
bool safeAreaLooksOn(const MultiviewWindow& window);
// The entries of the safe-area menu: the multiview's types (all three without a multiview),
// with "off" put first when they lack it.
std::vector<MultiviewSafeAreaType> safeAreaChoices(const std::optional<MultiviewLayout>& multiview);

} // namespace velvorn
