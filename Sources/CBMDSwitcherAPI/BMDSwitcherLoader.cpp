/*
 * Opens the switcher library on first demand and hands out discovery objects from its exported
 * entry. Path, load flag and entry share one process-wide state behind a mutex. Any change of path
 * must come before the first creation, which settles the outcome for good.
 */
#include "BMDSwitcherLoader.h"

#include <dlfcn.h>

#include <mutex>

#ifndef VELVORN_SWITCHER_SDK_BUNDLE
#error "VELVORN_SWITCHER_SDK_BUNDLE must name the switcher library's bundle folder"
#endif

namespace velvorn {

namespace {

struct LoaderState {
    std::mutex mutex;
    std::string bundlePath = VELVORN_SWITCHER_SDK_BUNDLE;
    // Kept apart from `entry`, because a null entry alone could not tell "not tried yet" from
    // "tried and failed".
    bool tried = false;
    BMDSwitcherDiscoveryEntry entry = nullptr;
};

LoaderState& loaderState()
{
    // Built on first use, which C++ makes thread-safe, so callers during static initialization
    // find it ready.
    static LoaderState state;
    return state;
}

// Called with the mutex held, once per process.
BMDSwitcherDiscoveryEntry loadEntry(const std::string& bundlePath)
{
    const std::string libraryPath = bundlePath + "/" + kBMDSwitcherLibraryFileName;
    // Kept open for the life of the process: objects from it may live until exit.
    void* library = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return nullptr;
    void* symbol = dlsym(library, kBMDSwitcherDiscoveryEntry);
    if (!symbol)
        return nullptr;
    return reinterpret_cast<BMDSwitcherDiscoveryEntry>(symbol);
}

} // namespace

bool setBMDSwitcherBundlePath(const std::string& bundlePath)
{
    LoaderState& state = loaderState();
    std::lock_guard lock(state.mutex);
    if (state.tried)
        return false;
    state.bundlePath = bundlePath;
    return true;
}

std::string bmdSwitcherBundlePath()
{
    LoaderState& state = loaderState();
    std::lock_guard lock(state.mutex);
    return state.bundlePath;
}

IBMDSwitcherDiscovery* CreateBMDSwitcherDiscoveryInstance()
{
    LoaderState& state = loaderState();
    BMDSwitcherDiscoveryEntry entry = nullptr;
    {
        std::lock_guard lock(state.mutex);
        if (!state.tried) {
            state.tried = true;
            state.entry = loadEntry(state.bundlePath);
        }
        // Copied out so that the library's code runs without the mutex held.
        entry = state.entry;
    }
    return entry ? entry() : nullptr;
}

} // namespace velvorn
