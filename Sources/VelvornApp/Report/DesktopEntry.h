#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace velvorn {

// The part of a desktop entry (a .desktop file) that is needed to start it with a file.
struct DesktopEntry {
    QString name;
    QString exec;

    // The [Desktop Entry] group of `text`; none for an entry that is hidden, not shown, not
    // an application, or has no name or command.
    static std::optional<DesktopEntry> parse(const QString& text);

    // The program and its arguments for one file, taken from Exec: quoted arguments are
    // unquoted, %f %F %u %U become the file (as a separate argument, never through a shell),
    // %% a percent sign, other field codes are dropped. None when Exec cannot be read.
    std::optional<QStringList> commandFor(const QString& filePath) const;
};

} // namespace velvorn
