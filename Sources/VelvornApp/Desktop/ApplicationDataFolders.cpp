/*
 * Builds the ordered list of folders to search for data files. The overload without arguments
 * supplies the running program's folder, the path compiled in by the build and Qt's generic data
 * locations; the other one does only path work on what it is given. Neither checks that a folder
 * exists, so callers must expect missing ones.
 */
#include "Desktop/ApplicationDataFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#ifndef VELVORN_DATA_FROM_EXECUTABLE
#error "VELVORN_DATA_FROM_EXECUTABLE must name the installed data folder relative to the executable"
#endif

namespace velvorn {

namespace {

constexpr auto dataFolderName = "velvorn";

} // namespace

QStringList applicationDataFolders(const QString& executableFolder, const QString& installedFromExecutable,
                                   const QStringList& desktopDataFolders)
{
    QStringList folders;
    // Cleaning comes before the comparison, so different spellings count once: from "/usr/bin",
    // "../share/velvorn" becomes "/usr/share/velvorn", and the same folder reached through
    // "/usr/share" is not added again.
    const auto add = [&folders](const QString& folder) {
        const QString clean = QDir::cleanPath(folder);
        if (!clean.isEmpty() && !folders.contains(clean))
            folders.append(clean);
    };
    if (!executableFolder.isEmpty()) {
        const QDir executable(executableFolder);
        add(executable.filePath(QLatin1String(applicationBundleFolder)));
        add(executable.path());
        if (!installedFromExecutable.isEmpty())
            add(executable.filePath(installedFromExecutable));
    }
    for (const QString& desktop : desktopDataFolders) {
        // Relative entries in XDG_DATA_DIRS are invalid and ignored.
        if (QDir::isAbsolutePath(desktop))
            add(QDir(desktop).filePath(QLatin1String(dataFolderName)));
    }
    return folders;
}

QString installedDataFromExecutable()
{
    return QStringLiteral(VELVORN_DATA_FROM_EXECUTABLE);
}

QStringList applicationDataFolders()
{
    return applicationDataFolders(QCoreApplication::applicationDirPath(), installedDataFromExecutable(),
                                  QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation));
}

} // namespace velvorn
