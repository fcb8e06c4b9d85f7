/*
 * Classifies a path from the result and errno of a single stat().
 */
#include "Files/FileKind.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace velvorn {

FileKind fileKind(const QString& path)
{
    struct stat status {};
    // A dangling link counts as absent; other failures, such as denied access, never pass for a
    // free path.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return errno == ENOENT || errno == ENOTDIR ? FileKind::absent : FileKind::other;
    return S_ISREG(status.st_mode) ? FileKind::regular : FileKind::other;
}

QString notARegularFileReason()
{
    return QStringLiteral("Not a regular file");
}

} // namespace velvorn
