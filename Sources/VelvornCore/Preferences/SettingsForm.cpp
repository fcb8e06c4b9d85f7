#include "Preferences/SettingsForm.h"

#include "Files/FileKind.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QSettings>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace velvorn {

namespace {

// A file removed when this goes, whatever happened to it.
struct FormScratchFile {
    QString path;
    ~FormScratchFile() { ::unlink(QFile::encodeName(path).constData()); }
};

// A folder of this process's own in the memory folder, for one check, removed with what
// is left in it.
class FormScratchFolder {
public:
    FormScratchFolder()
    {
        QByteArray pattern = QFile::encodeName(SettingsForm::memoryFolder() + QStringLiteral("/velvorn-form-XXXXXX"));
        if (::mkdtemp(pattern.data()))
            m_path = QFile::decodeName(pattern);
    }
    ~FormScratchFolder()
    {
        if (!m_path.isEmpty() && ::rmdir(QFile::encodeName(m_path).constData()) != 0)
            QDir(m_path).removeRecursively();
    }
    FormScratchFolder(const FormScratchFolder&) = delete;
    FormScratchFolder& operator=(const FormScratchFolder&) = delete;

    bool made() const { return !m_path.isEmpty(); }
    QString freshPath() { return m_path + QStringLiteral("/%1.ini").arg(++m_files); }

private:
    QString m_path;
    int m_files = 0;
};

bool onAMemoryFileSystem(const QByteArray& folder)
{
    struct statfs status {};
    return !folder.isEmpty() && ::statfs(folder.constData(), &status) == 0
        && (status.f_type == TMPFS_MAGIC || status.f_type == RAMFS_MAGIC)
        && ::access(folder.constData(), W_OK | X_OK) == 0;
}

// A value as a data stream holds it; empty when it cannot be streamed.
QByteArray streamed(const QVariant& value)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << value;
    return stream.status() == QDataStream::Ok ? bytes : QByteArray();
}

} // namespace

const QString& SettingsForm::memoryFolder()
{
    static const QString folder = [] {
        for (const QByteArray& candidate : {QByteArray("/dev/shm"), qgetenv("XDG_RUNTIME_DIR")}) {
            if (onAMemoryFileSystem(candidate))
                return QFile::decodeName(candidate);
        }
        return QDir::tempPath();
    }();
    return folder;
}

bool SettingsForm::sameValue(const QVariant& read, const QVariant& meant)
{
    if (read.metaType() != meant.metaType())
        return false;
    if (read == meant)
        return true;
    // A NaN is not equal to itself, but comes back as it was.
    const QByteArray bytes = streamed(meant);
    return !bytes.isEmpty() && streamed(read) == bytes;
}

std::optional<QString> SettingsForm::write(const PreferenceValues::Map& values,
                                           const std::function<QString()>& freshPath, Written& written)
{
    written = {};
    const FormScratchFile made{freshPath()};
    {
        QSettings settings(made.path, QSettings::IniFormat);
        for (const auto& [key, value] : values)
            settings.setValue(key, value);
        settings.sync();
        if (settings.status() != QSettings::NoError)
            return QStringLiteral("The settings could not be written");
    }
    if (values.empty() && fileKind(made.path) == FileKind::absent)
        return std::nullopt;
    // Read under a name QSettings has never seen: it would answer from what it kept.
    const FormScratchFile checked{freshPath()};
    if (::rename(QFile::encodeName(made.path).constData(), QFile::encodeName(checked.path).constData()) != 0)
        return qt_error_string(errno);
    QFile file(checked.path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    written.text = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    if (!written.text.isEmpty() && !written.text.endsWith('\n'))
        return QStringLiteral("The settings were cut short");
    // The values as a restart reads them.
    const QSettings back(checked.path, QSettings::IniFormat);
    const QStringList keys = back.allKeys();
    QStringList missing;
    for (const auto& [key, value] : values) {
        if (!back.contains(key))
            missing.append(key);
        else if (!sameValue(back.value(key), value))
            written.unequal.append(key);
    }
    const qsizetype others = keys.size() - (qsizetype(values.size()) - missing.size());
    // Keys read back under another name take the place of as many missing ones; missing
    // keys without such a stand-in are a text cut short at the end of a line.
    if (missing.size() != others)
        return QStringLiteral("The settings were cut short");
    written.unequal += missing;
    return std::nullopt;
}

QStringList SettingsForm::notComingBack(const PreferenceValues::Map& values)
{
    FormScratchFolder folder;
    Written written;
    if (!folder.made() || write(values, [&folder] { return folder.freshPath(); }, written))
        return {};
    return written.unequal;
}

bool SettingsForm::comesBack(const QString& key, const QVariant& value)
{
    FormScratchFolder folder;
    Written written;
    return folder.made() && !write({{key, value}}, [&folder] { return folder.freshPath(); }, written)
        && written.unequal.isEmpty();
}

} // namespace velvorn
