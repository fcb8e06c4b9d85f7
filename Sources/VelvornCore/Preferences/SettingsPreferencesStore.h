#pragma once

#include "Preferences/PreferencesStore.h"

#include <QSettings>

#include <functional>
#include <memory>
#include <optional>

namespace velvorn {

// The preferences store on QSettings' INI format: the user's own settings of an application,
// or one INI file (tests use a file in a temporary directory). Every call reads the file
// anew, from any thread; every write reaches the file at once.
//
// Only a regular file is read or replaced (a link to one is followed and stays a link).
// Anything else in its place is left alone: nothing is read from it and every write fails.
// A write never replaces the file unless the new one was written whole and synced to the
// disk, so a full disk or a size limit leaves the stored file as it was, byte for byte;
// QSettings' own writer would rename a file it cut short over the old one without a word.
class SettingsPreferencesStore final : public PreferencesStore {
public:
    // The file QSettings gives this application for its user settings.
    SettingsPreferencesStore(const QString& organization, const QString& application);
    explicit SettingsPreferencesStore(QString iniFilePath);

    const QString& filePath() const { return m_path; }

    bool contains(const QString& key) const override;
    void remove(const QString& key) override;

protected:
    QVariant value(const QString& key) const override;
    void setValue(const QString& key, const QVariant& value) override;

private:
    // Over the stored file; none when it is absent or not a regular file.
    std::unique_ptr<QSettings> reader() const;
    // Applies `edit` to the stored settings and replaces the file with the result; logs and
    // reports a failure.
    void store(const QString& key, const std::function<void(QSettings&)>& edit);
    // None when the file was replaced, else why not.
    std::optional<QString> replaceFile(const std::function<void(QSettings&)>& edit) const;

    QString m_path;
};

} // namespace velvorn
