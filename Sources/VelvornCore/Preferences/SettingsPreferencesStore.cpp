#include "Preferences/SettingsPreferencesStore.h"

#include <QLoggingCategory>

namespace velvorn {

namespace {

Q_LOGGING_CATEGORY(preferencesLog, "velvorn.preferences")

} // namespace

SettingsPreferencesStore::SettingsPreferencesStore(QString organization, QString application)
    : m_organization(std::move(organization))
    , m_application(std::move(application))
{
}

SettingsPreferencesStore::SettingsPreferencesStore(QString iniFilePath)
    : m_iniFilePath(std::move(iniFilePath))
{
}

std::unique_ptr<QSettings> SettingsPreferencesStore::open() const
{
    if (!m_iniFilePath.isEmpty())
        return std::make_unique<QSettings>(m_iniFilePath, QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, m_organization,
                                       m_application);
}

// Only the key is logged: a value may be something the user would not want in a log.
void SettingsPreferencesStore::flush(QSettings& settings, const QString& key)
{
    settings.sync();
    if (settings.status() != QSettings::NoError)
        qCWarning(preferencesLog) << "Could not write the preference" << key << "to" << settings.fileName();
}

bool SettingsPreferencesStore::contains(const QString& key) const
{
    return open()->contains(key);
}

void SettingsPreferencesStore::remove(const QString& key)
{
    // QSettings reads an empty key as "every key": that must never wipe the whole store.
    if (key.isEmpty())
        return;
    const auto settings = open();
    settings->remove(key);
    flush(*settings, key);
}

QVariant SettingsPreferencesStore::value(const QString& key) const
{
    return open()->value(key);
}

void SettingsPreferencesStore::setValue(const QString& key, const QVariant& value)
{
    const auto settings = open();
    settings->setValue(key, value);
    flush(*settings, key);
}

} // namespace velvorn
