#include "Verbindungen/NetworkSettings.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace velvorn {

namespace {

struct SettingsProgram {
    const char* program;
    QStringList arguments;
};

} // namespace

bool openNetworkSettings()
{
    // The network page of the common desktops' settings first, then the plain connection editor.
    const SettingsProgram candidates[] = {
        {"gnome-control-center", {QStringLiteral("network")}},
        {"systemsettings", {QStringLiteral("kcm_networkmanagement")}},
        {"systemsettings5", {QStringLiteral("kcm_networkmanagement")}},
        {"nm-connection-editor", {}},
    };
    for (const SettingsProgram& candidate : candidates) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(candidate.program));
        if (!path.isEmpty() && QProcess::startDetached(path, candidate.arguments))
            return true;
    }
    return false;
}

} // namespace velvorn
