#include "Desktop/FileManagerReveal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

namespace velvorn {

void revealInFileManager(const QDBusConnection& bus, const QString& path, QObject* context,
                         std::chrono::milliseconds limit)
{
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(path).absolutePath());
    const auto openFolder = [folder] { QDesktopServices::openUrl(folder); };
    if (!bus.isConnected()) {
        openFolder();
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    // The bus's own time-out comes after ours, so that only an answer ends the call as failed.
    const QDBusPendingCall pending = bus.asyncCall(call, int((limit + std::chrono::seconds(1)).count()));
    // A call that could not be sent at all is over already, and a watcher on it would never
    // report.
    if (pending.isFinished()) {
        if (pending.isError())
            openFolder();
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(pending, context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [openFolder](QDBusPendingCallWatcher* answered) {
        answered->deleteLater();
        if (answered->isError())
            openFolder();
    });
    // A slow file manager still shows the file: past the limit only the waiting ends.
    QTimer::singleShot(limit, watcher, [watcher] {
        watcher->disconnect();
        watcher->deleteLater();
    });
}

} // namespace velvorn
