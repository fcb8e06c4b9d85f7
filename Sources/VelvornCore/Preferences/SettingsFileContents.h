#pragma once

#include "Preferences/PreferenceValues.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace velvorn {

// What a settings file holds, as a store takes it when it starts: the values QSettings reads
// that it gives back equal once written, and, byte for byte, the lines it would not write
// back equal (a key with a doubled, leading or trailing slash, a value read in another form,
// a text that starts like a byte-order mark, a line without "="), so that they can be kept
// aside instead of being lost with the next write.
struct SettingsFileContents {
    PreferenceValues::Map values;
    // False when the file is there but cannot be read: then nothing may replace it.
    bool readable = true;
    // Those lines, each under the line of its group, in the file's order.
    QByteArray otherLines;
    // Their keys as QSettings reads them; the line itself for one it reads no key from.
    QStringList otherKeys;

    static SettingsFileContents read(const QString& path);
};

} // namespace velvorn
