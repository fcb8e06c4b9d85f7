#pragma once

#include "BMDSwitcherInterfaces.h"

#include <string>

namespace velvorn {

// The switcher library lives in a bundle folder (a build setting, see
// VELVORN_SWITCHER_SDK_BUNDLE) as the shared library named here, and exports the
// discovery entry named here as a C function without arguments.
inline constexpr const char* kBMDSwitcherLibraryFileName = "libBMDSwitcherAPI.so";
inline constexpr const char* kBMDSwitcherDiscoveryEntry = "GetBMDSwitcherDiscoveryInstance_0013";
using BMDSwitcherDiscoveryEntry = IBMDSwitcherDiscovery* (*)();

// Chooses another bundle folder. Takes effect only before the first load attempt of the
// process; answers false (and changes nothing) once the library was tried.
bool setBMDSwitcherBundlePath(const std::string& bundlePath);
std::string bmdSwitcherBundlePath();

// A new discovery object (one reference for the caller), or null when the library or its
// entry is missing. The library is opened on the first call and stays open; a failed
// load is not repeated within the process.
IBMDSwitcherDiscovery* CreateBMDSwitcherDiscoveryInstance();

} // namespace velvorn
