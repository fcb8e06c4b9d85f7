#pragma once

#include <QString>

#include <memory>

namespace velvorn {

class SettingsPreferencesStore;

// The user's own preferences (`~/.config/Quorvel/Velvorn.conf`): one store for the whole
// process, so that the language, the device list, the simulators' states and the takeover
// all write through the same checks and report to the same write status.
const std::shared_ptr<SettingsPreferencesStore>& userPreferences();

// The file that store keeps, where QSettings puts the user's settings of this application;
// worked out without opening anything, so that the start can guard it first.
QString userPreferencesFile();

} // namespace velvorn
