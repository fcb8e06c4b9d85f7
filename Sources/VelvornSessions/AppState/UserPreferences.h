#pragma once

#include <memory>

namespace velvorn {

class SettingsPreferencesStore;

// The user's own preferences (`~/.config/Quorvel/Velvorn.conf`): one store for the whole
// process, so that the language, the device list, the simulators' states and the takeover
// all write through the same checks and report to the same write status.
const std::shared_ptr<SettingsPreferencesStore>& userPreferences();

} // namespace velvorn
