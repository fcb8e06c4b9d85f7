#include "AppState/UserPreferences.h"

#include "Preferences/SettingsPreferencesStore.h"

namespace velvorn {

const std::shared_ptr<SettingsPreferencesStore>& userPreferences()
{
    static const std::shared_ptr<SettingsPreferencesStore> store =
        std::make_shared<SettingsPreferencesStore>(QStringLiteral("Quorvel"), QStringLiteral("Velvorn"));
    return store;
}

} // namespace velvorn
