#include "AppState/UserPreferences.h"

#include "Preferences/SettingsPreferencesStore.h"

#include <QDir>
#include <QStandardPaths>

namespace velvorn {

const std::shared_ptr<SettingsPreferencesStore>& userPreferences()
{
    static const std::shared_ptr<SettingsPreferencesStore> store =
        std::make_shared<SettingsPreferencesStore>(userPreferencesFile());
    return store;
}

QString userPreferencesFile()
{
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                           + QStringLiteral("/Quorvel/Velvorn.conf"));
}

} // namespace velvorn
