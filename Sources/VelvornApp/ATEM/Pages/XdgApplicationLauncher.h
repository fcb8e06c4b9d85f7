#pragma once

#include "ATEM/Pages/ApplicationLauncher.h"

#include <QStringList>

namespace velvorn {

// An application installed for the XDG desktop: the entry "<desktopId>.desktop", else the
// first launchable entry whose Name is `name`, in the "applications" folders of the data
// directories (the user's first). It is started from its Exec line, without a shell.
class XdgApplicationLauncher final : public ApplicationLauncher {
public:
    // `applicationFolders` replaces the XDG folders (for tests).
    XdgApplicationLauncher(QString desktopId, QString name, std::optional<QStringList> applicationFolders = {});

    std::optional<QString> locate() const override;
    QCoro::Task<void> open(QString location) override;

private:
    QString m_desktopId;
    QString m_name;
    QStringList m_folders;
};

} // namespace velvorn
