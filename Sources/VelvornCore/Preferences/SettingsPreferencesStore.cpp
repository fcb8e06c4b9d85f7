#include "Preferences/SettingsPreferencesStore.h"

#include "Files/AtomicFile.h"
#include "Files/FileKind.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <mutex>
#include <fcntl.h>
#include <sys/stat.h>

namespace velvorn {

namespace {

Q_LOGGING_CATEGORY(preferencesLog, "velvorn.preferences")

// One read-change-write at a time in this process, whichever store object does it.
std::mutex& settingsWriteMutex()
{
    static std::mutex mutex;
    return mutex;
}

// QSettings keeps what it parsed of a file and reads it again only when the file's size or
// modification time (in milliseconds) changed. Two writes of the same size within one
// millisecond would leave it with the older contents, so every file written here gets a
// later time than the one before. Called under the write mutex.
void markNewerThanLastWrite(const QString& path)
{
    static qint64 lastStamp = 0;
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

std::optional<QString> readWhole(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    return std::nullopt;
}

// A scratch file of this process holding `bytes`; none when they could not be written whole.
std::unique_ptr<QTemporaryFile> scratchFile(const QByteArray& bytes, QString& error)
{
    auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/velvorn-settings-XXXXXX.ini"));
    if (!file->open()) {
        error = file->errorString();
        return nullptr;
    }
    if (file->write(bytes) != bytes.size() || !file->flush()) {
        error = QStringLiteral("A scratch copy was cut short");
        return nullptr;
    }
    file->close();
    return file;
}

QVariantMap everything(const QSettings& settings)
{
    QVariantMap values;
    for (const QString& key : settings.allKeys())
        values.insert(key, settings.value(key));
    return values;
}

} // namespace

SettingsPreferencesStore::SettingsPreferencesStore(const QString& organization, const QString& application)
    // Where QSettings puts an application's user settings on this platform, worked out
    // without opening anything there.
    : m_path(QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/'
                             + organization + u'/' + application + QStringLiteral(".conf")))
{
}

SettingsPreferencesStore::SettingsPreferencesStore(QString iniFilePath)
    : m_path(std::move(iniFilePath))
{
}

std::unique_ptr<QSettings> SettingsPreferencesStore::reader() const
{
    // A pipe in its place would hold QSettings' open() for good; a device would be read as
    // settings.
    if (fileKind(m_path) != FileKind::regular)
        return nullptr;
    return std::make_unique<QSettings>(m_path, QSettings::IniFormat);
}

bool SettingsPreferencesStore::contains(const QString& key) const
{
    const auto settings = reader();
    return settings && settings->contains(key);
}

QVariant SettingsPreferencesStore::value(const QString& key) const
{
    const auto settings = reader();
    return settings ? settings->value(key) : QVariant();
}

void SettingsPreferencesStore::remove(const QString& key)
{
    // QSettings reads an empty key as "every key": that must never wipe the whole store.
    if (key.isEmpty())
        return;
    store(key, [&key](QSettings& settings) { settings.remove(key); });
}

void SettingsPreferencesStore::setValue(const QString& key, const QVariant& value)
{
    store(key, [&key, &value](QSettings& settings) { settings.setValue(key, value); });
}

// Only the key is logged: a value may be something the user would not want in a log.
void SettingsPreferencesStore::store(const QString& key, const std::function<void(QSettings&)>& edit)
{
    std::optional<QString> failure;
    {
        std::lock_guard lock(settingsWriteMutex());
        failure = replaceFile(edit);
    }
    if (failure)
        qCWarning(preferencesLog) << "Could not write the preference" << key << "to" << m_path << ":" << *failure;
    writeStatus().record(failure ? std::optional<QString>(m_path) : std::nullopt);
}

std::optional<QString> SettingsPreferencesStore::replaceFile(const std::function<void(QSettings&)>& edit) const
{
    QByteArray stored;
    switch (fileKind(m_path)) {
    case FileKind::other:
        return notARegularFileReason();
    case FileKind::regular:
        if (auto error = readWhole(m_path, stored))
            return error;
        break;
    case FileKind::absent:
        break;
    }

    // QSettings writes the INI text, into a scratch file of this process: the format stays
    // exactly its own, and what it writes can be checked before anything replaces the file.
    QString error;
    const auto scratch = scratchFile(stored, error);
    if (!scratch)
        return error;
    QVariantMap meant;
    {
        QSettings settings(scratch->fileName(), QSettings::IniFormat);
        edit(settings);
        settings.sync();
        if (settings.status() != QSettings::NoError)
            return QStringLiteral("The settings could not be written");
        meant = everything(settings);
    }
    QByteArray written;
    if (auto readError = readWhole(scratch->fileName(), written))
        return readError;
    // Its writer reports no error when the disk cuts the file short: the text must read
    // back as everything that was meant, from a file of its own (QSettings would answer
    // from what it keeps of the scratch file).
    const auto check = scratchFile(written, error);
    if (!check)
        return error;
    if (everything(QSettings(check->fileName(), QSettings::IniFormat)) != meant)
        return QStringLiteral("The settings were cut short");

    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder))
        return QStringLiteral("Cannot make the folder");
    if (auto writeError = writeFileAtomically(m_path, written))
        return writeError;
    markNewerThanLastWrite(m_path);
    return std::nullopt;
}

} // namespace velvorn
