#include "AppState/Einstellungsuebernahme.h"

#include "AppState/UserPreferences.h"
#include "Files/FileKind.h"
#include "Preferences/SettingsPreferencesStore.h"

#include <QSettings>
#include <QStringList>

#include <array>

#ifndef VELVORN_PREDECESSOR_ORGANIZATION
#define VELVORN_PREDECESSOR_ORGANIZATION "Quorvel"
#endif
#ifndef VELVORN_PREDECESSOR_APPLICATION
#define VELVORN_PREDECESSOR_APPLICATION "Tarnwell"
#endif

namespace velvorn::Einstellungsuebernahme {

namespace {

// Keys of the platform's own, not of the application.
bool ausgenommen(const QString& key)
{
    static const std::array<QString, 4> prefixes{QStringLiteral("NS"), QStringLiteral("Apple"),
                                                 QStringLiteral("com.apple"), QStringLiteral("WebKit")};
    for (const QString& prefix : prefixes) {
        if (key.startsWith(prefix, Qt::CaseSensitive))
            return true;
    }
    return false;
}

bool gesetzt(const QVariant& flag)
{
    if (flag.typeId() == QMetaType::Bool)
        return flag.toBool();
    return flag.typeId() == QMetaType::QString && flag.toString() == QLatin1String("true");
}

} // namespace

void einmaligUebernehmen(PreferencesStore& ziel, const QuelleOeffnen& quelleOeffnen)
{
    if (gesetzt(ziel.anyValue(flagKey)))
        return;
    // Set first, so that a takeover cut short is not repeated at the next start.
    ziel.setBool(flagKey, true);

    const std::unique_ptr<QSettings> quelle = quelleOeffnen ? quelleOeffnen() : nullptr;
    if (!quelle)
        return;
    const QStringList keys = quelle->allKeys();
    for (const QString& key : keys) {
        if (ausgenommen(key) || ziel.contains(key))
            continue;
        ziel.setAnyValue(key, quelle->value(key));
    }
}

void einmaligUebernehmen()
{
    einmaligUebernehmen(*userPreferences(), []() -> std::unique_ptr<QSettings> {
        // Only what the predecessor stored for its user, not the system-wide defaults, and
        // only from a regular file: a pipe there would hold the start for good.
        const QString datei = SettingsPreferencesStore::userFilePath(QStringLiteral(VELVORN_PREDECESSOR_ORGANIZATION),
                                                                     QStringLiteral(VELVORN_PREDECESSOR_APPLICATION));
        if (fileKind(datei) != FileKind::regular)
            return nullptr;
        return std::make_unique<QSettings>(datei, QSettings::IniFormat);
    });
}

} // namespace velvorn::Einstellungsuebernahme
