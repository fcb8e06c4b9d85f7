#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace velvorn {

// The part of an XDG desktop entry file that starting an application needs.
struct DesktopEntry {
    QString name;  // the untranslated Name
    QString exec;  // the Exec line as written (string escapes resolved)
    bool isApplication = false;
    bool hidden = false; // Hidden=true: counts as not installed

    // Whether this entry can be started.
    bool isLaunchable() const { return isApplication && !hidden && !exec.trimmed().isEmpty(); }

    // The keys of the "[Desktop Entry]" group of a file's text.
    static DesktopEntry parse(const QString& text);
    // None when the file cannot be read.
    static std::optional<DesktopEntry> read(const QString& path);

    // The Exec line split into program and arguments: blanks separate, double quotes group
    // (with "\" escaping " ` $ and \ inside), and the field codes (%f, %U, %i, ...) are
    // dropped, since the application is opened without files. "%%" stands for "%". Nothing
    // goes through a shell.
    static QStringList execArguments(const QString& exec);
};

} // namespace velvorn
