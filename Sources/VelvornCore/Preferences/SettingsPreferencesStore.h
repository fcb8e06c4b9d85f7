#pragma once

#include "Preferences/PreferencesStore.h"

#include <QSettings>

#include <memory>

namespace velvorn {

// The preferences store on QSettings: the user's own settings of an application, or one
// INI file (tests use a file in a temporary directory). Every call opens its own
// QSettings, which the platform allows from any thread; writes are flushed at once.
class SettingsPreferencesStore final : public PreferencesStore {
public:
    SettingsPreferencesStore(QString organization, QString application);
    explicit SettingsPreferencesStore(QString iniFilePath);

    bool contains(const QString& key) const override;
    void remove(const QString& key) override;

protected:
    QVariant value(const QString& key) const override;
    void setValue(const QString& key, const QVariant& value) override;

private:
    std::unique_ptr<QSettings> open() const;
    static void flush(QSettings& settings, const QString& key);

    QString m_organization;
    QString m_application;
    QString m_iniFilePath;
};

} // namespace velvorn
