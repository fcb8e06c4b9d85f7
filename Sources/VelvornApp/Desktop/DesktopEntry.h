#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace velvorn {

// The part of an XDG desktop entry file that starting an application needs.
struct DesktopEntry {
    QString name; // the untranslated Name
    QString exec; // the Exec line as written (string escapes resolved)
    bool isApplication = false;
    bool hidden = false;    // Hidden=true: counts as not installed
    bool noDisplay = false; // NoDisplay=true: installed, but not offered to the user

    // Whether this entry can be started.
    bool isLaunchable() const { return isApplication && !hidden && !exec.trimmed().isEmpty(); }
    // Whether it may be offered to the user by its name.
    bool isListed() const { return isLaunchable() && !noDisplay && !name.isEmpty(); }

    // The keys of the "[Desktop Entry]" group of a file's text.
    static DesktopEntry parse(const QString& text);
    // None when the file cannot be read.
    static std::optional<DesktopEntry> read(const QString& path);

    // The folders that hold the user's and the system's desktop entries, the user's first.
    static QStringList applicationFolders();

    // The Exec line split into program and arguments for starting without files: blanks
    // separate, double quotes group (with "\" escaping inside), the field codes (%f, %U,
    // %i, ...) are dropped and "%%" stands for "%". The program is the first word that is
    // not a field code. Empty when the line cannot be read or names no program. Nothing
    // goes through a shell.
    static QStringList execArguments(const QString& exec);

    // The program and its arguments for opening one file: %f %F %u %U standing alone after
    // the program become the file (as its own argument), other field codes are dropped, and
    // the file is appended when no argument holds it. A field code never becomes the
    // program. The file is given as an absolute path, so that no name reads as an option.
    // None when Exec cannot be read or names no program.
    std::optional<QStringList> commandFor(const QString& filePath) const;
};

} // namespace velvorn
