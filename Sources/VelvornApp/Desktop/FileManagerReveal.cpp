#include "Desktop/FileManagerReveal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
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
    const QDBusPendingCall pending = bus.asyncCall(call, int(limit.count()));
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
}

} // namespace velvorn
