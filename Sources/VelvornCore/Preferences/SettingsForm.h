#pragma once

#include "Preferences/PreferenceValues.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace velvorn {

// QSettings' own INI form of values: written by its writer and read again by its reader,
// as a restart reads them. Its rules are its own (escapes, groups, types a line reads back
// as), so it is asked, never imitated.
class SettingsForm {
public:
    // The INI text QSettings writes for some values, and the keys among them that a restart
    // would not read back equal (or not at all).
    struct Written {
        QByteArray text;
        QStringList unequal;
    };

    // Writes `values` through QSettings into scratch files named by `freshPath` (a free name
    // in the folder it stands for on every call) and reads them back; the scratch files go.
    // None when that worked, else why not. QSettings renames a file it cut short (a full
    // disk) into place without a word: a text that ends early fails here.
    static std::optional<QString> write(const PreferenceValues::Map& values,
                                        const std::function<QString()>& freshPath, Written& written);

    // Of `values`, the keys a restart would not read back equal, worked out in a folder that
    // lives in memory: no disk is waited for. Empty also when they cannot be worked out.
    static QStringList notComingBack(const PreferenceValues::Map& values);
    // Whether `value` under `key` comes back equal from QSettings' form.
    static bool comesBack(const QString& key, const QVariant& value);

    // Whether `read` is what was meant: the same type and equal, or (a NaN in it) the same
    // in every bit.
    static bool sameValue(const QVariant& read, const QVariant& meant);

    // The folder the checks use: a memory file system (/dev/shm, the user's runtime folder)
    // where one is found, else the temporary folder.
    static const QString& memoryFolder();
};

} // namespace velvorn
