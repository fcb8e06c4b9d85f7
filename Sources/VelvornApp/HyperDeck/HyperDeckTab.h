#pragma once

#include <array>

namespace velvorn {

// The three tabs of the recorder page, in the order of the strip.
enum class HyperDeckTab { steuerung, einschuebe, alleGeraete };

inline constexpr std::array<HyperDeckTab, 3> allHyperDeckTabs {HyperDeckTab::steuerung, HyperDeckTab::einschuebe,
                                                               HyperDeckTab::alleGeraete};

} // namespace velvorn
