#pragma once

#include "UI/DeviceScreen.h"

#include <functional>

namespace velvorn {

// The frame of the Smart Control page. A simulated panel gets the band without transfer;
// with no panel the empty state offers to add one.
class PanelScreen final : public DeviceScreen {
    Q_OBJECT

public:
    // `addPanel` adds a real panel with an empty address and names (which selects it).
    PanelScreen(DeviceList& panels, std::function<void()> addPanel, Content content, QWidget* parent = nullptr);
};

} // namespace velvorn
