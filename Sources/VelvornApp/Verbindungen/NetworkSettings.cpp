/*
 * Looks for a settings program by trying a fixed list of names on the executable search path. Both
 * public functions run this search anew, so a program installed or removed in between is noticed.
 */
#include "Verbindungen/NetworkSettings.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <optional>

namespace velvorn {

namespace {

struct SettingsProgram {
    QString path;
    QStringList arguments;
};

// The network page of the common desktops' settings first, then the plain connection editor.
std::optional<SettingsProgram> installedSettingsProgram()
{
    const struct {
        const char* program;
        QStringList arguments;
    } candidates[] = {
        {"gnome-control-center", {QStringLiteral("network")}},
        {"systemsettings", {QStringLiteral("kcm_networkmanagement")}},
        {"systemsettings5", {QStringLiteral("kcm_networkmanagement")}},
        {"nm-connection-editor", {}},
    };
    // The first hit wins: with gnome-control-center and nm-connection-editor both installed, the
    // former is returned with the argument "network".
    for (const auto& candidate : candidates) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(candidate.program));
        if (!path.isEmpty())
            return SettingsProgram {path, candidate.arguments};
    }
    return std::nullopt;
}

} // namespace

bool hasNetworkSettings()
{
    return installedSettingsProgram().has_value();
}

bool openNetworkSettings()
{
    const std::optional<SettingsProgram> program = installedSettingsProgram();
    // Without a program, && stops before the optional is dereferenced. True means the process was
    // started, not that its page has appeared.
    return program && QProcess::startDetached(program->path, program->arguments);
}

} // namespace velvorn
