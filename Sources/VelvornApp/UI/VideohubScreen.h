#pragma once

#include "UI/DeviceScreen.h"

namespace velvorn {

// The frame of the router page. No band: the router page shows its own notice for a
// simulated router. Routers are added on the connections page.
class VideohubScreen final : public DeviceScreen {
    Q_OBJECT

public:
    VideohubScreen(DeviceList& videohubs, Content content, QWidget* parent = nullptr);
};

} // namespace velvorn
