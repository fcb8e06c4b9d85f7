#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace velvorn {

class CommitGate;

// Replacing a file through a scratch file in its own folder, named after it:
// "<name>.scratch-XXXXXX" (six letters or digits), so that what a killed process left can
// be told from anything else and removed.

// A free name for a scratch file beside `path` (behind a link, beside the file it leads to).
QString scratchPathBeside(const QString& path);

// Writes `data` into a new scratch file beside `path`, syncs it, reads it back and compares
// it byte for byte, and only then renames it over the file; a failure at any step leaves
// the file as it was and removes the scratch file. Only a regular file is replaced: a link
// to one is followed and stays a link, anything else at the path fails. The file keeps its
// permissions; a new one gets the usual ones. With a `gate`, the rename happens only if it
// passes the gate; a shut gate fails the write and leaves the file as it was. Nothing on
// success, else why not.
std::optional<QString> replaceThroughScratch(const QString& path, const QByteArray& data,
                                             CommitGate* gate = nullptr);

// Removes the scratch files beside `path` that a killed process left: regular files of this
// user with a scratch name of that file (QSettings' lock file of one included), nothing else.
void removeLeftoverScratchFiles(const QString& path);

} // namespace velvorn
