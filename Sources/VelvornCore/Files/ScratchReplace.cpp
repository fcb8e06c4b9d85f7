/*
 * Replaces a file by filling a new one in the same folder and renaming it over the target.
 * replaceThroughScratch() resolves links, creates the scratch file, has fillScratch() write, sync,
 * close and compare it, looks at the target again, passes the gate and renames; the folder is
 * synced last. Each failure once the scratch file exists unlinks it before returning. Leftovers of
 * a killed process are found by their name alone, so the naming here and the clean-up pattern must
 * change together.
 */
#include "Files/ScratchReplace.h"

#include "Files/CommitGate.h"
#include "Files/FileKind.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velvorn {

namespace {

constexpr int scratchLetters = 6;
constexpr int namingTries = 100;

QString scratchPrefix(const QString& fileName)
{
    return fileName + QStringLiteral(".scratch-");
}

// The file a path stands for: a link followed to its end, as a link to a settings file is
// meant to stay a link.
QString linkEnd(const QString& path)
{
    QFileInfo info(path);
    // A cycle of links would never end, so after 128 steps the path is returned as given. A
    // dangling link yields its missing target, where a new file can then be made.
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.absoluteFilePath();
}

QString randomLetters()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString text;
    // The array's size counts the closing NUL: 63 - 1 = 62 gives indexes 0 to 61, which never pick
    // it.
    for (int i = 0; i < scratchLetters; ++i)
        text += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return text;
}

QString systemError(int error)
{
    return qt_error_string(error);
}

std::optional<QString> writeAll(int descriptor, const QByteArray& data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        // A short write is no failure: if 4 of 10 bytes go out, the next round offers 6 from
        // offset 4. An interrupted call counts nothing and is repeated.
        const ssize_t written = ::write(descriptor, data.constData() + done, size_t(data.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? systemError(errno) : QStringLiteral("The disk took no more");
        done += written;
    }
    return std::nullopt;
}

std::optional<QString> readBack(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    return std::nullopt;
}

// Writes, syncs and checks the scratch file on `descriptor`; closes it.
std::optional<QString> fillScratch(int descriptor, const QString& scratch, const QByteArray& data, const QString& target)
{
    struct stat existing {};
    // The old file's permissions are taken over, since the rename brings the scratch file's own;
    // without an old file, those from creation stay.
    if (::stat(QFile::encodeName(target).constData(), &existing) == 0
        && ::fchmod(descriptor, existing.st_mode & 07777) != 0) {
        const int error = errno;
        ::close(descriptor);
        return systemError(error);
    }
    std::optional<QString> failure = writeAll(descriptor, data);
    if (!failure && ::fsync(descriptor) != 0)
        failure = systemError(errno);
    if (::close(descriptor) != 0 && !failure)
        failure = systemError(errno);
    if (failure)
        return failure;
    QByteArray written;
    if (auto error = readBack(scratch, written))
        return error;
    if (written != data)
        return QStringLiteral("The scratch copy does not hold what was written");
    return std::nullopt;
}

void syncFolder(const QString& folder)
{
    // The sync makes the new name last on the disk; the rename has landed by now, so a failure is
    // not reported.
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

} // namespace

QString scratchPathBeside(const QString& path)
{
    const QFileInfo target(linkEnd(path));
    // The same folder keeps the later rename within one file system, which rename() requires.
    return target.absolutePath() + u'/' + scratchPrefix(target.fileName()) + randomLetters();
}

std::optional<QString> replaceThroughScratch(const QString& path, const QByteArray& data, CommitGate* gate)
{
    if (fileKind(path) == FileKind::other)
        return notARegularFileReason();
    const QString target = linkEnd(path);
    QString scratch;
    int descriptor = -1;
    for (int attempt = 0; attempt < namingTries && descriptor < 0; ++attempt) {
        scratch = scratchPathBeside(target);
        // O_EXCL refuses a name already taken, so no existing file is overwritten; only then is
        // another name tried.
        descriptor = ::open(QFile::encodeName(scratch).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0 && errno != EEXIST)
            return systemError(errno);
    }
    if (descriptor < 0)
        return QStringLiteral("No free name for a scratch file");
    const QByteArray scratchName = QFile::encodeName(scratch);
    if (auto failure = fillScratch(descriptor, scratch, data, target)) {
        ::unlink(scratchName.constData());
        return failure;
    }
    // Looked at again just before: whatever took the file's place meanwhile is left alone.
    if (fileKind(target) == FileKind::other) {
        ::unlink(scratchName.constData());
        return notARegularFileReason();
    }
    if (gate && !gate->enter()) {
        ::unlink(scratchName.constData());
        return QStringLiteral("The write was given up");
    }
    const int renamed = ::rename(scratchName.constData(), QFile::encodeName(target).constData());
    const int error = errno;
    // Called even if the rename failed, or the gate would stay occupied and refuse later writes.
    // The errno of the rename is saved before other calls can change it.
    if (gate)
        gate->passed();
    if (renamed != 0) {
        ::unlink(scratchName.constData());
        return systemError(error);
    }
    syncFolder(QFileInfo(target).absolutePath());
    return std::nullopt;
}

void removeLeftoverScratchFiles(const QString& path)
{
    const QFileInfo target(linkEnd(path));
    // A scratch name, the one QSettings' own writer may add behind it, and the lock file
    // QSettings guards a scratch file with.
    const QRegularExpression ours(QStringLiteral("^%1[A-Za-z0-9]{6}(\\.[A-Za-z0-9]{6}|\\.lock)?$")
                                      .arg(QRegularExpression::escape(scratchPrefix(target.fileName()))));
    const QDir folder(target.absolutePath());
    for (const QString& name : folder.entryList({scratchPrefix(target.fileName()) + u'*'},
                                                QDir::Files | QDir::Hidden | QDir::System)) {
        // The wildcard only narrows the listing; the escaped pattern decides. For "a.json",
        // "a.json.scratch-Ab3dE9.lock" matches and "a.json.scratch-old" does not.
        if (!ours.match(name).hasMatch())
            continue;
        const QByteArray encoded = QFile::encodeName(folder.filePath(name));
        struct stat status {};
        // lstat() does not follow links, so a link with a scratch name is left alone.
        if (::lstat(encoded.constData(), &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid())
            ::unlink(encoded.constData());
    }
}

} // namespace velvorn
