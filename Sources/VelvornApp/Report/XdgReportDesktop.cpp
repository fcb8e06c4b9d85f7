#include "Report/XdgReportDesktop.h"

#include "Desktop/DesktopEntry.h"
#include "UI/SaveFileDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <set>

namespace velvorn {

namespace {

constexpr int processWait = 5000;

// The output of a helper program that must end quickly; empty when it is missing or fails.
QString outputOf(const QString& program, const QStringList& arguments)
{
    if (QStandardPaths::findExecutable(program).isEmpty())
        return {};
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(processWait) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// The application folders of the XDG data directories, most important first.
std::optional<DesktopEntry> readEntry(const QString& id)
{
    for (const QString& folder : DesktopEntry::applicationFolders()) {
        // Entries in subfolders are named with dashes for the slashes.
        QFile file(QDir(folder).filePath(id));
        if (!file.exists())
            file.setFileName(QDir(folder).filePath(QString(id).replace(u'-', u'/')));
        if (file.open(QIODevice::ReadOnly)) {
            DesktopEntry entry = DesktopEntry::parse(QString::fromUtf8(file.readAll()));
            return entry.isListed() ? std::optional(std::move(entry)) : std::nullopt;
        }
    }
    return std::nullopt;
}

// The desktop entries that say they open PDF files: the user's default first, then the
// rest of every folder's MIME cache.
QStringList pdfApplicationIds()
{
    QStringList ids;
    const QString preferred = outputOf(QStringLiteral("xdg-mime"),
                                       {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("application/pdf")});
    if (!preferred.isEmpty())
        ids << preferred;
    for (const QString& folder : DesktopEntry::applicationFolders()) {
        QFile cache(QDir(folder).filePath(QStringLiteral("mimeinfo.cache")));
        if (!cache.open(QIODevice::ReadOnly))
            continue;
        for (const QString& line : QString::fromUtf8(cache.readAll()).split(u'\n')) {
            if (!line.startsWith(QStringLiteral("application/pdf=")))
                continue;
            for (const QString& id : line.mid(16).split(u';', Qt::SkipEmptyParts))
                if (!ids.contains(id))
                    ids << id;
        }
    }
    return ids;
}

} // namespace

bool XdgReportDesktop::copyFileToClipboard(const QString& path)
{
    QClipboard* clipboard = QApplication::clipboard();
    if (!clipboard)
        return false;
    const QUrl url = QUrl::fromLocalFile(path);
    auto* data = new QMimeData;
    data->setUrls({url});
    // What GNOME's and KDE's file managers paste as a copied file.
    data->setData(QStringLiteral("x-special/gnome-copied-files"), "copy\n" + url.toEncoded());
    clipboard->setMimeData(data);
    const QMimeData* held = clipboard->mimeData();
    return held && held->urls().contains(url);
}

bool XdgReportDesktop::hasWhatsApp()
{
    return !outputOf(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                                  QStringLiteral("x-scheme-handler/whatsapp")})
                .isEmpty();
}

bool XdgReportDesktop::openWhatsApp()
{
    if (!hasWhatsApp())
        return false;
    // A fixed link of WhatsApp's own scheme; the desktop starts the registered application.
    return QDesktopServices::openUrl(QUrl(QStringLiteral("whatsapp://")));
}

bool XdgReportDesktop::canShare()
{
    // Which programs are offered does not depend on the file, only their arguments do.
    return !shareServices(QStringLiteral("/dev/null")).empty();
}

std::vector<ShareService> XdgReportDesktop::shareServices(const QString& path)
{
    std::vector<ShareService> services;
    if (!QStandardPaths::findExecutable(QStringLiteral("xdg-email")).isEmpty())
        services.push_back({QStringLiteral("E-Mail"), QStringLiteral("xdg-email"), {QStringLiteral("--attach"), path}});
    std::set<QString> titles;
    for (const QString& id : pdfApplicationIds()) {
        const auto entry = readEntry(id);
        if (!entry || !titles.insert(entry->name).second)
            continue;
        const auto command = entry->commandFor(path);
        if (!command)
            continue;
        services.push_back({entry->name, command->first(), command->mid(1)});
    }
    return services;
}

bool XdgReportDesktop::share(const ShareService& service)
{
    return QProcess::startDetached(service.program, service.arguments);
}

std::optional<QString> XdgReportDesktop::askSavePath(QWidget* parent, const QString& title, const QString& fileName)
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString start = desktop.isEmpty() ? fileName : QDir(desktop).filePath(fileName);
    return askSaveFileName(parent, title, start, QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"));
}

void XdgReportDesktop::reveal(const QString& path)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, processWait);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

} // namespace velvorn
