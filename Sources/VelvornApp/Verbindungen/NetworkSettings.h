#pragma once

namespace velvorn {

// Whether a settings program for the desktop's network is installed.
bool hasNetworkSettings();

// Opens the desktop's network settings, where a settings program for them is installed.
// True when one was started.
bool openNetworkSettings();

} // namespace velvorn
