#include "Preferences/SettingsPreferencesStore.h"

#include "Files/FileKind.h"
#include "Files/ScratchReplace.h"
#include "Preferences/PreferencesWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velvorn {

namespace {

Q_LOGGING_CATEGORY(settingsFileLog, "velvorn.preferences")

// QSettings keeps what it parsed of a file and reads it again only when the file's size or
// modification time (in milliseconds) changed. Two files of the same size written within
// one millisecond would leave a later store on the same file with the older contents, so
// every file written here gets a later time than the one before.
void markNewerThanLastWrite(const QString& path)
{
    static std::mutex mutex;
    static qint64 lastStamp = 0;
    std::lock_guard lock(mutex);
    struct stat status {};
    const QByteArray encoded = QFile::encodeName(path);
    if (::stat(encoded.constData(), &status) != 0)
        return;
    qint64 stamp = qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000;
    if (stamp <= lastStamp) {
        stamp = lastStamp + 1;
        const timespec times[2] = {{0, UTIME_OMIT}, {time_t(stamp / 1000), long(stamp % 1000) * 1000000}};
        ::utimensat(AT_FDCWD, encoded.constData(), times, 0);
    }
    lastStamp = stamp;
}

// What the file holds; `readable` turns false when it is there but cannot be read (then
// nothing may replace it). A line QSettings cannot parse is left out and does not count.
PreferenceValues::Map readSettings(const QString& path, bool& readable)
{
    // A pipe in its place would hold QSettings' open() for good; a device would be read as
    // settings.
    PreferenceValues::Map values;
    readable = true;
    if (fileKind(path) == FileKind::other)
        return values;
    // Made also when there is no file yet: QSettings' own caches then come to be before the
    // store and outlive one that lasts to the end of the program and writes once more there.
    const QSettings settings(path, QSettings::IniFormat);
    readable = settings.status() != QSettings::AccessError;
    for (const QString& key : settings.allKeys())
        values.emplace(key, settings.value(key));
    return values;
}

// A scratch file removed when this goes, whatever happened to it.
struct ScratchName {
    QString path;
    ~ScratchName() { ::unlink(QFile::encodeName(path).constData()); }
};

// The INI text QSettings writes for `values`: its own writer makes it, in scratch files
// beside the settings file, so that the format stays exactly its own. That writer renames a
// file it cut short (a full disk) into place without a word; a cut always ends the text
// early, so a complete one ends a line and holds every key.
std::optional<QString> iniText(const PreferenceValues::Map& values, const QString& beside, QByteArray& text)
{
    const ScratchName written{scratchPathBeside(beside)};
    {
        QSettings settings(written.path, QSettings::IniFormat);
        for (const auto& [key, value] : values)
            settings.setValue(key, value);
        settings.sync();
        if (settings.status() != QSettings::NoError)
            return QStringLiteral("The settings could not be written");
    }
    text.clear();
    if (values.empty() && fileKind(written.path) == FileKind::absent)
        return std::nullopt;
    // Read under a name QSettings has never seen: it would answer from what it kept.
    const ScratchName checked{scratchPathBeside(beside)};
    if (::rename(QFile::encodeName(written.path).constData(), QFile::encodeName(checked.path).constData()) != 0)
        return qt_error_string(errno);
    QFile file(checked.path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    text = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    const qsizetype keys = QSettings(checked.path, QSettings::IniFormat).allKeys().size();
    if (keys != qsizetype(values.size()) || (!text.isEmpty() && !text.endsWith('\n')))
        return QStringLiteral("The settings were cut short");
    return std::nullopt;
}

} // namespace

SettingsPreferencesStore::SettingsPreferencesStore(const QString& organization, const QString& application)
    : SettingsPreferencesStore(userFilePath(organization, application))
{
}

SettingsPreferencesStore::SettingsPreferencesStore(QString iniFilePath)
    : SettingsPreferencesStore(std::move(iniFilePath), Options{})
{
}

SettingsPreferencesStore::SettingsPreferencesStore(QString iniFilePath, Options options)
    : m_path(std::move(iniFilePath))
    , m_replaceFile(options.replaceFile ? std::move(options.replaceFile) : ReplaceFile(replaceThroughScratch))
    , m_values(std::make_shared<PreferenceValues>(readSettings(m_path, m_readable)))
{
    // Made before the store, so that it is still there when a store that lasts to the end of
    // the program writes (and may log) a last time.
    settingsFileLog();
    m_writer = std::make_unique<PreferencesWriter>(
        m_values, [this](const PreferenceValues::Map& values) { return writeFile(values); },
        [this](const std::optional<QString>& failure) {
            // Only the reason is logged, once while it stays the same: a value may be something
            // the user would not want in a log, and the writer tries again and again.
            if (failure && failure != m_loggedFailure)
                qCWarning(settingsFileLog) << "Could not write the settings to" << m_path << ":" << *failure;
            m_loggedFailure = failure;
            writeStatus().record(failure ? std::optional<QString>(m_path) : std::nullopt);
        },
        options.retryInterval);
}

SettingsPreferencesStore::~SettingsPreferencesStore()
{
    m_writer.reset();
}

QString SettingsPreferencesStore::userFilePath(const QString& organization, const QString& application)
{
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/'
                           + organization + u'/' + application + QStringLiteral(".conf"));
}

void SettingsPreferencesStore::removeOldScratchCopies(const QString& folder)
{
    static const QRegularExpression earlierName(QStringLiteral("^velvorn-settings-[A-Za-z0-9]{6}\\.ini$"));
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("velvorn-settings-*.ini")}, QDir::Files | QDir::System)) {
        if (!earlierName.match(name).hasMatch())
            continue;
        const QByteArray encoded = QFile::encodeName(dir.filePath(name));
        struct stat status {};
        if (::lstat(encoded.constData(), &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid())
            ::unlink(encoded.constData());
    }
}

void SettingsPreferencesStore::removeScratchFilesOfAKilledCopy() const
{
    removeLeftoverScratchFiles(m_path);
}

bool SettingsPreferencesStore::writeWaiting(std::chrono::milliseconds limit)
{
    return m_writer->writeNow(limit);
}

void SettingsPreferencesStore::finishWriting()
{
    m_writer->stop();
}

bool SettingsPreferencesStore::changesWaiting() const
{
    return m_writer->waiting();
}

bool SettingsPreferencesStore::hasKey(const QString& key) const
{
    return m_values->contains(key);
}

QVariant SettingsPreferencesStore::storedValue(const QString& key) const
{
    return m_values->value(key);
}

void SettingsPreferencesStore::storeValue(const QString& key, const QVariant& value)
{
    m_values->set(key, value);
    m_writer->changed();
}

void SettingsPreferencesStore::removeKey(const QString& key)
{
    m_values->remove(key);
    m_writer->changed();
}

std::optional<QString> SettingsPreferencesStore::writeFile(const PreferenceValues::Map& values) const
{
    if (fileKind(m_path) == FileKind::other)
        return notARegularFileReason();
    // Replacing a file that could not be read would lose what it holds.
    if (!m_readable)
        return QStringLiteral("The settings file could not be read");
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return QStringLiteral("Cannot make the folder");
    QByteArray text;
    if (auto failure = iniText(values, m_path, text))
        return failure;
    if (auto failure = m_replaceFile(m_path, text))
        return failure;
    markNewerThanLastWrite(m_path);
    return std::nullopt;
}

} // namespace velvorn
