#include "Files/AtomicFile.h"

#include "Files/FileKind.h"

#include <QSaveFile>

#include <cerrno>
#include <unistd.h>

namespace velvorn {

std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& data)
{
    // A device, pipe or folder at the path (or at the end of a link) is never replaced by a
    // file; a link to a regular file keeps pointing at it, and the file behind it is replaced.
    if (fileKind(path) == FileKind::other)
        return notARegularFileReason();
    QSaveFile file(path);
    // Unbuffered, so that a write the disk cuts short shows at once and never commits.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    if (file.write(data) != data.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    // The save file syncs on commit but ignores a failure there: every byte must be on the
    // disk before the old file goes.
    if (::fsync(file.handle()) != 0) {
        const QString error = qt_error_string(errno);
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

} // namespace velvorn
