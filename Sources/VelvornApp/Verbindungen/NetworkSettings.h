#pragma once

namespace velvorn {

// Opens the desktop's network settings, where a settings program for them is installed.
// True when one was started.
bool openNetworkSettings();

} // namespace velvorn
