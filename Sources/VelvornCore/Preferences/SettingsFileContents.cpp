#include "Preferences/SettingsFileContents.h"

#include "Files/FileKind.h"
#include "Preferences/PreferencesStore.h"
#include "Preferences/SettingsForm.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSet>
#include <QSettings>

#include <algorithm>
#include <cstdlib>
#include <vector>
#include <unistd.h>

namespace velvorn {

namespace {

Q_LOGGING_CATEGORY(settingsContentsLog, "velvorn.preferences")

// One line of the file with the line of the group it is in.
struct FileLine {
    QByteArray group;
    QByteArray text;
};

// The lines that may hold a value: neither empty, nor a group's line, nor a comment.
std::vector<FileLine> valueLines(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    std::vector<FileLine> lines;
    QByteArray group;
    for (const QByteArray& line : bytes.split('\n')) {
        for (const QByteArray& part : line.split('\r')) {
            const QByteArray trimmed = part.trimmed();
            if (trimmed.isEmpty() || trimmed.startsWith(';'))
                continue;
            if (trimmed.startsWith('['))
                group = part;
            else
                lines.push_back({group, part});
        }
    }
    return lines;
}

// The keys QSettings reads from `line` alone, in a folder that lives in memory.
QStringList keysOf(const FileLine& line, const QString& folder, int number)
{
    const QString path = folder + QStringLiteral("/%1.ini").arg(number);
    QByteArray text = line.group.isEmpty() ? QByteArray() : line.group + '\n';
    text += line.text + '\n';
    QStringList keys;
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size()) {
            file.close();
            keys = QSettings(path, QSettings::IniFormat).allKeys();
        }
    }
    QFile::remove(path);
    return keys;
}

} // namespace

SettingsFileContents SettingsFileContents::read(const QString& path)
{
    SettingsFileContents contents;
    // A pipe in its place would hold QSettings' open() for good; a device would be read as
    // settings.
    if (fileKind(path) == FileKind::other)
        return contents;
    // Made also when there is no file yet: QSettings' own caches then come to be before the
    // store and outlive one that lasts to the end of the program and writes once more there.
    const QSettings settings(path, QSettings::IniFormat);
    contents.readable = settings.status() != QSettings::AccessError;
    QSet<QString> others;
    for (const QString& key : settings.allKeys()) {
        // QSettings gives no value for a key it keeps in another form than it reads it.
        if (key.isEmpty() || PreferencesStore::keptKey(key) != key)
            others.insert(key);
        else
            contents.values.emplace(key, settings.value(key));
    }
    for (const QString& key : SettingsForm::notComingBack(contents.values)) {
        contents.values.erase(key);
        others.insert(key);
    }

    QByteArray bytes;
    if (contents.readable && fileKind(path) == FileKind::regular) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
    }
    const std::vector<FileLine> lines = valueLines(bytes);
    const bool keyless = std::any_of(lines.begin(), lines.end(), [](const FileLine& line) {
        return !line.text.contains('=');
    });
    if (others.isEmpty() && !keyless)
        return contents;

    // Which lines give those keys: each is read alone.
    QByteArray folder = QFile::encodeName(SettingsForm::memoryFolder() + QStringLiteral("/velvorn-lines-XXXXXX"));
    const bool made = ::mkdtemp(folder.data()) != nullptr;
    QSet<QString> located;
    QByteArray group;
    int number = 0;
    for (const FileLine& line : lines) {
        QStringList keys;
        if (line.text.contains('=') && made)
            keys = keysOf(line, QFile::decodeName(folder), ++number);
        const bool other = keys.isEmpty() || std::any_of(keys.begin(), keys.end(), [&others](const QString& key) {
                               return others.contains(key);
                           });
        if (!other)
            continue;
        for (const QString& key : keys)
            located.insert(key);
        if (line.group != group || contents.otherLines.isEmpty()) {
            group = line.group;
            if (!group.isEmpty())
                contents.otherLines += group + '\n';
        }
        contents.otherLines += line.text + '\n';
        contents.otherKeys += keys.isEmpty() ? QStringList{QString::fromUtf8(line.text.trimmed())} : keys;
    }
    if (made)
        ::rmdir(folder.constData());
    // A value over several lines (in quotes, or after a backslash) is not found line by line:
    // then the whole file is kept.
    for (const QString& key : std::as_const(others)) {
        if (!located.contains(key)) {
            contents.otherLines = bytes;
            contents.otherKeys = QStringList(others.begin(), others.end());
            contents.otherKeys.sort();
            break;
        }
    }
    contents.otherKeys.removeDuplicates();
    qCWarning(settingsContentsLog) << "Kept aside" << contents.otherKeys.size() << "lines of" << path
                                   << "that cannot be written back as they are";
    return contents;
}

} // namespace velvorn
