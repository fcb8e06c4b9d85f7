#include "AppState/UserPreferences.h"

#include "Preferences/SettingsPreferencesStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace velvorn {

namespace {

// The store outlives the application (the texts keep it to the very end): its writer ends
// with the application object, before the program's own end tears down what it uses.
void finishUserPreferences()
{
    userPreferences()->finishWriting();
}

} // namespace

const std::shared_ptr<SettingsPreferencesStore>& userPreferences()
{
    static const std::shared_ptr<SettingsPreferencesStore> store = [] {
        auto made = std::make_shared<SettingsPreferencesStore>(userPreferencesFile());
        qAddPostRoutine(finishUserPreferences);
        return made;
    }();
    return store;
}

QString userPreferencesFile()
{
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                           + QStringLiteral("/Quorvel/Velvorn.conf"));
}

} // namespace velvorn
