/*
 * Takes the few keys needed to start an application from a desktop entry and splits its Exec line
 * into arguments. The work is done in layers whose order matters: parse resolves the string
 * escapes of a value, then execArguments resolves the quotes, and field codes come last. The
 * results are plain values, and nothing is started here.
 */
#include "ATEM/Pages/DesktopEntry.h"

#include <QFile>

namespace velvorn {

namespace {

// The string escapes of a value: \s \n \t \r and \\.
QString unescapedValue(const QString& value)
{
    QString result;
    for (qsizetype at = 0; at < value.size(); ++at) {
        const QChar c = value.at(at);
        // A backslash at the very end has nothing to escape and is kept.
        if (c != QLatin1Char('\\') || at + 1 == value.size()) {
            result += c;
            continue;
        }
        const QChar next = value.at(++at);
        switch (next.unicode()) {
        case 's': result += QLatin1Char(' '); break;
        case 'n': result += QLatin1Char('\n'); break;
        case 't': result += QLatin1Char('\t'); break;
        case 'r': result += QLatin1Char('\r'); break;
        case '\\': result += QLatin1Char('\\'); break;
        default:
            // Unknown escapes keep both characters, so \" is still there when execArguments reads
            // the quotes.
            result += c;
            result += next;
        }
    }
    return result;
}

// One argument with its field codes resolved; none when it was a code standing alone.
std::optional<QString> withoutFieldCodes(const QString& argument, bool quoted)
{
    QString result;
    bool droppedCode = false;
    for (qsizetype at = 0; at < argument.size(); ++at) {
        const QChar c = argument.at(at);
        // A percent sign at the very end is no code and stays.
        if (quoted || c != QLatin1Char('%') || at + 1 == argument.size()) {
            result += c;
            continue;
        }
        const QChar code = argument.at(++at);
        if (code == QLatin1Char('%'))
            result += code;
        else
            droppedCode = true;
    }
    // "%U" alone gives no argument, "--file=%f" gives "--file=" and "%%" gives "%".
    if (droppedCode && result.isEmpty())
        return std::nullopt;
    return result;
}

} // namespace

DesktopEntry DesktopEntry::parse(const QString& text)
{
    DesktopEntry entry;
    bool inMainGroup = false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        // Trimming also removes the carriage return of files with Windows line ends.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // Other groups, such as those for actions, have a Name and Exec of their own that must
            // not replace the main ones.
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inMainGroup || equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        // Only the first "=" splits, so "Exec=app --x=1" keeps "app --x=1". Trimming comes before
        // the escapes, so a blank written as \s at either end survives.
        const QString value = unescapedValue(line.mid(equals + 1).trimmed());
        // Keys are compared whole, so a translated "Name[de]" is passed over. If a key is
        // repeated, the last one counts.
        if (key == QLatin1String("Name"))
            entry.name = value;
        else if (key == QLatin1String("Exec"))
            entry.exec = value;
        else if (key == QLatin1String("Type"))
            entry.isApplication = value == QLatin1String("Application");
        else if (key == QLatin1String("Hidden"))
            entry.hidden = value == QLatin1String("true");
    }
    return entry;
}

std::optional<DesktopEntry> DesktopEntry::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parse(QString::fromUtf8(file.readAll()));
}

QStringList DesktopEntry::execArguments(const QString& exec)
{
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    bool anyQuoted = false;
    const auto finish = [&] {
        // Several blanks in a row do not make empty arguments, but a pair of quotes with nothing
        // inside makes one.
        if (inArgument) {
            // Field codes are resolved only in arguments without quotes.
            if (anyQuoted)
                arguments.append(current);
            else if (auto resolved = withoutFieldCodes(current, false))
                arguments.append(*resolved);
        }
        current.clear();
        inArgument = false;
        anyQuoted = false;
    };
    for (qsizetype at = 0; at < exec.size(); ++at) {
        const QChar c = exec.at(at);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                quoted = false;
            } else if (c == QLatin1Char('\\') && at + 1 < exec.size()) {
                // The escaped character is taken as it is, so \" does not end the quoted part.
                current += exec.at(++at);
            } else {
                current += c;
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            // Quotes do not end an argument: a"b c"d becomes the single argument ab cd.
            quoted = true;
            anyQuoted = true;
            inArgument = true;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            finish();
        } else {
            current += c;
            inArgument = true;
        }
    }
    // The last argument has no blank after it to end it. For example, "my app" %U --x gives my app
    // and --x.
    finish();
    return arguments;
}

} // namespace velvorn
