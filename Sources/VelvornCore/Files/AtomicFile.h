#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace velvorn {

// Writes `data` whole to `path`: the file is replaced only once everything was written and
// synced to the disk, so a failed write (a full disk, a folder without rights) leaves an
// earlier file intact. Only a regular file is replaced (a link to one is followed and stays
// a link); anything else at the path is left alone and the write fails.
// Nothing on success, else the system's description of the failure.
std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& data);

} // namespace velvorn
