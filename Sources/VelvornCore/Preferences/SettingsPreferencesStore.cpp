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
#include <cmath>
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
// nothing may replace it). A line QSettings cannot parse is left out and does not count, and
// so is one it gives a key or a value it would not give back as it is once written (an
// empty key, say): those go with the next write, and no other value waits for them.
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
    int dropped = 0;
    for (const QString& key : settings.allKeys()) {
        // A doubled slash ("[Videohub/]") is written back in its kept form; one that is
        // there already in that form keeps its own value.
        const QString kept = PreferencesStore::keptKey(key);
        const QVariant value = settings.value(key);
        if (!PreferencesStore::storableKey(kept) || !PreferencesStore::storableValue(value)
            || (kept != key && settings.contains(kept))) {
            ++dropped;
            continue;
        }
        values.emplace(kept, value);
    }
    if (dropped > 0)
        qCWarning(settingsFileLog) << "Left out" << dropped << "lines of" << path << "that cannot be written back";
    return values;
}

// A scratch file removed when this goes, whatever happened to it.
struct ScratchName {
    QString path;
    ~ScratchName() { ::unlink(QFile::encodeName(path).constData()); }
};

// Whether QSettings gives back `read` for a value written as `meant` (as a restart would
// read it). A NaN stays a NaN.
bool readsBackAs(const QVariant& read, const QVariant& meant)
{
    if (read == meant)
        return true;
    const bool numeric = meant.typeId() == QMetaType::Double || meant.typeId() == QMetaType::Float;
    return numeric && std::isnan(meant.toDouble()) && std::isnan(read.toDouble());
}

// The INI text QSettings writes for `values`: its own writer makes it, in scratch files
// beside the settings file, so that the format stays exactly its own. That writer renames a
// file it cut short (a full disk) into place without a word; a cut always ends the text
// early, so a complete one ends a line and holds every key. What it gives back otherwise
// than it was given is named in `unequal` (its keys), so that it stops no other value.
std::optional<QString> iniText(const PreferenceValues::Map& values, const QString& beside, QByteArray& text,
                               QStringList& unequal)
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
    if (!text.isEmpty() && !text.endsWith('\n'))
        return QStringLiteral("The settings were cut short");
    // The values as a restart reads them.
    const QSettings back(checked.path, QSettings::IniFormat);
    const QStringList keys = back.allKeys();
    QStringList missing;
    for (const auto& [key, value] : values) {
        if (!back.contains(key))
            missing.append(key);
        else if (!readsBackAs(back.value(key), value))
            unequal.append(key);
    }
    const qsizetype others = keys.size() - (qsizetype(values.size()) - missing.size());
    // Keys read back under another name take the place of as many missing ones; missing
    // keys without such a stand-in are a text cut short at the end of a line.
    if (missing.size() != others)
        return QStringLiteral("The settings were cut short");
    unequal += missing;
    return std::nullopt;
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
    QByteArray text;
    QStringList unequal;
    if (auto failure = iniText(values, path, text, unequal))
        return failure;
    // What would not come back as it was is left out, and the others are written all the
    // same; the write still counts as failed, as those values are not kept.
    if (!unequal.isEmpty()) {
        PreferenceValues::Map rest = values;
        for (const QString& key : unequal)
            rest.erase(key);
        QStringList again;
        if (auto failure = iniText(rest, path, text, again))
            return failure;
        if (!again.isEmpty())
            return QStringLiteral("Values do not read back as they were written");
    }
    if (auto failure = replaceFile(path, text, gate))
        return failure;
    markNewerThanLastWrite(path);
    if (!unequal.isEmpty())
        return QStringLiteral("%1 values do not read back as they were written").arg(unequal.size());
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
    , m_values(std::make_shared<PreferenceValues>(readSettings(m_path, m_readable)))
{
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
