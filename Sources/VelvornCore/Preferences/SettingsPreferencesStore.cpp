#include "Preferences/SettingsPreferencesStore.h"

#include "Files/FileKind.h"
#include "Files/ScratchReplace.h"
#include "Preferences/PreferencesWriter.h"
#include "Preferences/SettingsFileContents.h"
#include "Preferences/SettingsForm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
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

// The whole file for `values`, written and checked, landing only through `gate`; none when
// it worked. Needs nothing of the store: a write given up may end after it.
std::optional<QString> writeSettingsFile(const QString& path, bool readable,
                                         const SettingsPreferencesStore::ReplaceFile& replaceFile,
                                         const PreferenceValues::Map& values, CommitGate& gate)
{
    if (fileKind(path) == FileKind::other)
        return notARegularFileReason();
    // Replacing a file that could not be read would lose what it holds.
    if (!readable)
        return QStringLiteral("The settings file could not be read");
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QStringLiteral("Cannot make the folder");
    // The store holds only what comes back equal; a value that would not anyway is never
    // written, and the file keeps what it had.
    SettingsForm::Written written;
    if (auto failure = SettingsForm::write(values, [&path] { return scratchPathBeside(path); }, written))
        return failure;
    if (!written.unequal.isEmpty())
        return QStringLiteral("%1 values do not read back as they were written").arg(written.unequal.size());
    if (auto failure = replaceFile(path, written.text, gate))
        return failure;
    markNewerThanLastWrite(path);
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
    , m_replaceFile(options.replaceFile ? std::move(options.replaceFile)
                                        : ReplaceFile([](const QString& path, const QByteArray& data, CommitGate& gate) {
                                              return replaceThroughScratch(path, data, &gate);
                                          }))
{
    SettingsFileContents contents = SettingsFileContents::read(m_path);
    m_readable = contents.readable;
    m_values = std::make_shared<PreferenceValues>(std::move(contents.values));
    // Made before the store, so that it is still there when a store that lasts to the end of
    // the program writes (and may log) a last time.
    settingsFileLog();
    writeStatus().setHangAfter(options.hangNotice);
    m_writer = std::make_unique<PreferencesWriter>(
        m_values,
        [path = m_path, readable = m_readable, replaceFile = m_replaceFile](const PreferenceValues::Map& values,
                                                                             CommitGate& gate) {
            return writeSettingsFile(path, readable, replaceFile, values, gate);
        },
        [this] { writeStatus().writeBegins(m_path); },
        [this](const std::optional<QString>& failure, bool everythingWritten) {
            // Only the reason is logged, once while it stays the same: a value may be something
            // the user would not want in a log, and the writer tries again and again.
            if (failure && failure != m_loggedFailure)
                qCWarning(settingsFileLog) << "Could not write the settings to" << m_path << ":" << *failure;
            m_loggedFailure = failure;
            writeStatus().writeEnds(failure ? std::optional<QString>(m_path) : std::nullopt, everythingWritten);
        },
        options.retryInterval);
    writeStatus().setWaiting([writer = m_writer.get()] { return writer->waiting(); });
    keepOtherLinesAside(contents);
}

void SettingsPreferencesStore::keepOtherLinesAside(const SettingsFileContents& contents)
{
    if (contents.otherLines.isEmpty())
        return;
    // Added to what an earlier start kept there: nothing kept aside is lost.
    QByteArray kept = bytes(otherLinesKey).value_or(QByteArray());
    if (!kept.contains(contents.otherLines))
        kept += contents.otherLines;
    if (keepAside(otherLinesKey, kept))
        writeStatus().setKeptAside(contents.otherKeys, otherLinesKey);
}

SettingsPreferencesStore::~SettingsPreferencesStore()
{
    writeStatus().setWaiting({});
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

SettingsPreferencesStore::End SettingsPreferencesStore::finishWriting(std::chrono::milliseconds limit)
{
    return m_writer->stop(limit);
}

SettingsPreferencesStore::End SettingsPreferencesStore::giveUpWriting()
{
    return m_writer->giveUp();
}

bool SettingsPreferencesStore::writingEnded()
{
    return m_writer->threadEnded();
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

} // namespace velvorn
