#pragma once

#include <QString>
#include <QStringList>

namespace velvorn {

// The resource folder that the build puts beside the executable.
inline constexpr auto applicationBundleFolder = "Velvorn_VelvornApp.bundle";

// Where the application's data files (the preset catalogue) are looked for, in this order:
// 1. the resource folder "Velvorn_VelvornApp.bundle" beside the executable (the build tree),
// 2. the executable's own folder,
// 3. the installed data folder found from the executable (`installedFromExecutable`,
//    relative to the executable's folder, so a moved prefix still finds its data),
// 4. "velvorn" in each of the desktop's data folders, in their order.
// Each folder once, the first place kept.
QStringList applicationDataFolders(const QString& executableFolder, const QString& installedFromExecutable,
                                   const QStringList& desktopDataFolders);

// The installed data folder relative to the executable's folder, as the build's install
// layout puts it (for example "../share/velvorn").
QString installedDataFromExecutable();

// The folders above for the running executable and the desktop's data folders
// (XDG_DATA_HOME, then XDG_DATA_DIRS).
QStringList applicationDataFolders();

} // namespace velvorn
