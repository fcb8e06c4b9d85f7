#include "AppState/Einstellungsuebernahme.h"

#include <QCoreApplication>
#include <QFileInfo>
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

void einmaligUebernehmen(QSettings& ziel, const QuelleOeffnen& quelleOeffnen)
{
    if (gesetzt(ziel.value(flagKey)))
        return;
    // Set first, so that a takeover cut short is not repeated at the next start.
    ziel.setValue(flagKey, QStringLiteral("true"));
    ziel.sync();

    const std::unique_ptr<QSettings> quelle = quelleOeffnen ? quelleOeffnen() : nullptr;
    if (!quelle)
        return;
    const QStringList keys = quelle->allKeys();
    for (const QString& key : keys) {
        if (ausgenommen(key) || ziel.contains(key))
            continue;
        ziel.setValue(key, quelle->value(key));
    }
    ziel.sync();
}

void einmaligUebernehmen()
{
    QSettings ziel(QSettings::NativeFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                   QCoreApplication::applicationName());
    ziel.setFallbacksEnabled(false);
    einmaligUebernehmen(ziel, []() -> std::unique_ptr<QSettings> {
        auto quelle = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                  QStringLiteral(VELVORN_PREDECESSOR_ORGANIZATION),
                                                  QStringLiteral(VELVORN_PREDECESSOR_APPLICATION));
        // Only what the predecessor stored for its user, not the system-wide defaults.
        quelle->setFallbacksEnabled(false);
        if (!QFileInfo::exists(quelle->fileName()))
            return nullptr;
        return quelle;
    });
}

} // namespace velvorn::Einstellungsuebernahme
