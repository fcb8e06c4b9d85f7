/*
 * Sets up a folder for one user and writes files into it. write runs prepare each time, so a
 * folder that was removed or opened up in between is put right or refused before any data goes in.
 */
#include "Report/PrivateFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace velvorn {

namespace {

QString systemError(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

} // namespace

PrivateFolder PrivateFolder::forSharedFiles()
{
    return PrivateFolder(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                         QStringLiteral("/velvorn-teilen"));
}

std::optional<QString> PrivateFolder::prepare() const
{
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath()))
        return QStringLiteral("%1: der Ordner lässt sich nicht anlegen").arg(info.absolutePath());
    const QByteArray native = QFile::encodeName(m_path);
    // The mode is given at creation, so a new folder is at no moment open to others. EEXIST is no
    // failure here; what already has the name is examined below.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return QStringLiteral("%1: %2").arg(m_path, systemError(errno));
    struct stat status {};
    // lstat describes a symbolic link itself and not its target, so a link fails the directory
    // test.
    if (::lstat(native.constData(), &status) != 0)
        return QStringLiteral("%1: %2").arg(m_path, systemError(errno));
    if (!S_ISDIR(status.st_mode) || status.st_uid != ::getuid())
        return QStringLiteral("%1: kein eigener Ordner").arg(m_path);
    // 077 covers the rights of group and others: 0755 leaves 055 and is set to 0700, while 0700
    // leaves 0 and needs no change.
    if ((status.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return QStringLiteral("%1: %2").arg(m_path, systemError(errno));
    return std::nullopt;
}

PrivateFolder::Written PrivateFolder::write(const QString& fileName, const QByteArray& data) const
{
    const QString path = QDir(m_path).filePath(fileName);
    if (auto error = prepare())
        return {path, std::move(error)};
    return {path, writeFileAtomically(path, data)};
}

} // namespace velvorn
