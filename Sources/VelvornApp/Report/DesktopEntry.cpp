/*
 * Reads the launch data from the text of a desktop entry and turns its Exec value into an argument
 * list for one file. parse collects the keys, and commandFor splits Exec first and replaces field
 * codes afterwards, argument by argument. In that order a file path with blanks or quotes stays
 * one argument.
 */
#include "Report/DesktopEntry.h"

#include <QUrl>

namespace velvorn {

namespace {

// Splits Exec into arguments: blanks separate, double quotes group, and inside quotes a
// backslash escapes the next character.
std::optional<QStringList> splitExec(const QString& exec)
{
    QStringList arguments;
    QString current;
    // Kept apart from whether current is empty, because a pair of quotes alone is an argument too:
    // a "" b splits into three, the middle one empty.
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == u'\\' && i + 1 < exec.size())
                current += exec[++i];
            else if (c == u'"')
                quoted = false;
            else
                current += c;
        } else if (c == u'"') {
            quoted = true;
            inArgument = true;
        } else if (c == u' ' || c == u'\t') {
            if (inArgument)
                arguments << current;
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    // With a quote left open, the end of the last argument is unknown, so the whole value is
    // refused.
    if (quoted)
        return std::nullopt;
    if (inArgument)
        arguments << current;
    return arguments;
}

} // namespace

std::optional<DesktopEntry> DesktopEntry::parse(const QString& text)
{
    DesktopEntry entry;
    bool inMainGroup = false;
    bool isApplication = false;
    bool hidden = false;
    for (const QString& rawLine : text.split(u'\n')) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(u'[')) {
            // Any other group header switches reading off again, so that the Name and Exec of a
            // later action group do not replace those of the entry.
            inMainGroup = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        if (!inMainGroup || line.startsWith(u'#'))
            continue;
        // Only the first equals sign separates key and value; later ones, as in Exec=env A=1
        // viewer, stay in the value.
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        // Keys must match exactly, so a translated Name[de] is passed over.
        if (key == QStringLiteral("Name"))
            entry.name = value;
        else if (key == QStringLiteral("Exec"))
            entry.exec = value;
        else if (key == QStringLiteral("Type"))
            isApplication = value == QStringLiteral("Application");
        else if ((key == QStringLiteral("Hidden") || key == QStringLiteral("NoDisplay")) && value == QStringLiteral("true"))
            hidden = true;
    }
    if (!isApplication || hidden || entry.name.isEmpty() || entry.exec.isEmpty())
        return std::nullopt;
    return entry;
}

std::optional<QStringList> DesktopEntry::commandFor(const QString& filePath) const
{
    const auto split = splitExec(exec);
    if (!split || split->isEmpty())
        return std::nullopt;
    QStringList command;
    bool fileGiven = false;
    for (const QString& argument : *split) {
        if (argument == QStringLiteral("%f") || argument == QStringLiteral("%F")) {
            command << filePath;
            fileGiven = true;
            continue;
        }
        if (argument == QStringLiteral("%u") || argument == QStringLiteral("%U")) {
            // The URL form is percent-encoded: a blank in the path becomes %20.
            command << QString::fromUtf8(QUrl::fromLocalFile(filePath).toEncoded());
            fileGiven = true;
            continue;
        }
        QString plain;
        // Handles codes inside longer text: 50%% becomes 50%, and a lone percent sign at the end
        // is kept. An argument that consisted only of a dropped code ends up empty and is left
        // out.
        for (qsizetype i = 0; i < argument.size(); ++i) {
            if (argument[i] != u'%' || i + 1 >= argument.size()) {
                plain += argument[i];
                continue;
            }
            if (argument[++i] == u'%')
                plain += u'%';
            // Any other field code inside an argument is dropped.
        }
        if (!plain.isEmpty())
            command << plain;
    }
    // Must come before the file is appended, or the file itself would stand in the place of the
    // program.
    if (command.isEmpty())
        return std::nullopt;
    if (!fileGiven)
        command << filePath;
    return command;
}

} // namespace velvorn
