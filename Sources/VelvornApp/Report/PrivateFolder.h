#pragma once

#include "Files/AtomicFile.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace velvorn {

// A folder only its user can enter, for files handed to other applications: made with
// mode 0700 when missing; an existing one must be a real directory (not a symbolic link)
// owned by the user, and is closed to others again when it was opened up.
class PrivateFolder {
public:
    explicit PrivateFolder(QString path) : m_path(std::move(path)) {}

    // Where the overview's shared files go: a folder in the user's cache.
    static PrivateFolder forSharedFiles();

    const QString& path() const { return m_path; }

    // Nothing when the folder is ready, else why it is not.
    std::optional<QString> prepare() const;

    // Writes `data` whole into `fileName` inside the folder, replacing an earlier file at
    // once (a failed write leaves the earlier one). The file's path, or the reason it failed.
    struct Written {
        QString path;
        std::optional<QString> error;
    };
    Written write(const QString& fileName, const QByteArray& data) const;

private:
    QString m_path;
};

} // namespace velvorn
