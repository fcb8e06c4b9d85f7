/*
 * Finds a desktop entry and starts the program it names. The search tries the desktop id first and
 * the name second, going through the folders in their given order; open takes a path, reads the
 * entry anew and starts its command detached. A search without a match gives an empty result,
 * while a failed start is thrown as LaunchError.
 */
#include "ATEM/Pages/XdgApplicationLauncher.h"

#include "Desktop/DesktopEntry.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>

namespace velvorn {

namespace {

bool launchable(const QString& path)
{
    const auto entry = DesktopEntry::read(path);
    return entry && entry->isLaunchable();
}

} // namespace

// Only nullopt brings in the default folders; an empty list passed in is kept and finds nothing.
XdgApplicationLauncher::XdgApplicationLauncher(QString desktopId, QString name,
                                               std::optional<QStringList> applicationFolders)
    : m_desktopId(std::move(desktopId))
    , m_name(std::move(name))
    , m_folders(applicationFolders ? std::move(*applicationFolders) : DesktopEntry::applicationFolders())
{
}

std::optional<QString> XdgApplicationLauncher::locate() const
{
    if (!m_desktopId.isEmpty()) {
        for (const QString& folder : m_folders) {
            const QString path = folder + QLatin1Char('/') + m_desktopId + QStringLiteral(".desktop");
            // The first file with this id decides: if it is not launchable, neither later folders
            // nor the name search are tried.
            if (QFileInfo::exists(path))
                return launchable(path) ? std::optional(path) : std::nullopt;
        }
    }
    if (m_name.isEmpty())
        return std::nullopt;
    for (const QString& folder : m_folders) {
        QDirIterator files(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            const auto entry = DesktopEntry::read(path);
            if (entry && entry->isLaunchable() && entry->name == m_name)
                return path;
        }
    }
    return std::nullopt;
}

QCoro::Task<void> XdgApplicationLauncher::open(QString location)
{
    const auto entry = DesktopEntry::read(location);
    if (!entry || !entry->isLaunchable())
        throw LaunchError(Message(QStringLiteral("Der Eintrag %@ lässt sich nicht starten."), {location}));
    QStringList arguments = DesktopEntry::execArguments(entry->exec);
    if (arguments.isEmpty())
        throw LaunchError(Message(QStringLiteral("Der Eintrag %@ nennt kein Programm."), {location}));
    QProcess process;
    // takeFirst also removes the program from the list, so it must run before setArguments: "app",
    // "-x" gives program "app" and argument "-x".
    process.setProgram(arguments.takeFirst());
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // A detached process outlives the local QProcess, which is destroyed when open ends.
    if (!process.startDetached())
        throw LaunchError(Message::verbatim(process.errorString()));
    co_return;
}

} // namespace velvorn
