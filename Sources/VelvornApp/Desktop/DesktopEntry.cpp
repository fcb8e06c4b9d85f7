/*
 * Reads desktop entry files and turns their Exec line into a program with arguments. Text passes
 * through two separate stages of unescaping: parse resolves the string escapes of each value, and
 * splitExec later handles quotes and the backslashes inside them. The resulting words then have
 * their field codes replaced or dropped, with a file for commandFor and without one for
 * execArguments. An Exec line with an open quote yields no command at all.
 */
#include "Desktop/DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace velvorn {

namespace {

// The string escapes of a value: \s \n \t \r and \\.
QString unescapedValue(const QString& value)
{
    // An unknown escape keeps its backslash, so that \" reaches splitExec intact. Four backslashes
    // in the file become two here and, inside quotes, one in the final argument. A lone backslash
    // at the end stays.
    QString result;
    for (qsizetype at = 0; at < value.size(); ++at) {
        const QChar c = value.at(at);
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
            result += c;
            result += next;
        }
    }
    return result;
}

// Splits Exec into words: blanks separate, double quotes group, and inside quotes a
// backslash escapes the next character. None for an unterminated quote.
std::optional<QStringList> splitExec(const QString& exec)
{
    QStringList words;
    QString current;
    // Kept apart from current, because "" is a word although it has no characters. Quotes may also
    // sit within a word: a" b"c gives the single word "a bc".
    bool inWord = false;
    bool quoted = false;
    for (qsizetype at = 0; at < exec.size(); ++at) {
        const QChar c = exec.at(at);
        if (quoted) {
            if (c == QLatin1Char('\\') && at + 1 < exec.size())
                current += exec.at(++at);
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                current += c;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            inWord = true;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (inWord)
                words.append(current);
            current.clear();
            inWord = false;
        } else {
            current += c;
            inWord = true;
        }
    }
    if (quoted)
        return std::nullopt;
    if (inWord)
        words.append(current);
    return words;
}

bool isFileCode(const QString& word)
{
    return word == QLatin1String("%f") || word == QLatin1String("%F") || word == QLatin1String("%u")
        || word == QLatin1String("%U");
}

// The words with their field codes resolved: a file code standing alone becomes `file`
// (or goes when there is none), any other code is dropped, "%%" is "%". A word that was
// only codes goes. The program is the first word left: a code before it goes as well, so
// that the file never becomes the program.
QStringList resolved(const QStringList& words, const std::optional<QString>& file, bool& fileGiven)
{
    QStringList arguments;
    for (const QString& word : words) {
        if (isFileCode(word)) {
            // An empty list means the program has not been seen yet, so "%f viewer %f" gives the
            // viewer and one file.
            if (file && !arguments.isEmpty()) {
                // %u and %U take an encoded file URL, %f and %F the plain path.
                const bool asUrl = word.endsWith(QLatin1Char('u'), Qt::CaseInsensitive);
                arguments.append(asUrl ? QString::fromUtf8(QUrl::fromLocalFile(*file).toEncoded()) : *file);
                fileGiven = true;
            }
            continue;
        }
        // Codes inside a longer word are cut out: "--name=%c" becomes "--name=" and "100%%"
        // becomes "100%". A file code inside a word, as in "--file=%f", is cut as well and leaves
        // fileGiven unset, so commandFor appends the file at the end.
        QString plain;
        bool droppedCode = false;
        for (qsizetype at = 0; at < word.size(); ++at) {
            if (word.at(at) != QLatin1Char('%') || at + 1 == word.size()) {
                plain += word.at(at);
                continue;
            }
            if (word.at(++at) == QLatin1Char('%'))
                plain += QLatin1Char('%');
            else
                droppedCode = true;
        }
        // Only a word emptied by dropping a code goes; a quoted empty argument is kept.
        if (!(droppedCode && plain.isEmpty()))
            arguments.append(plain);
    }
    return arguments;
}

} // namespace

DesktopEntry DesktopEntry::parse(const QString& text)
{
    DesktopEntry entry;
    // Other groups can carry their own Name and Exec, which must not overwrite those of the main
    // group. Within it, the last of several equal keys wins.
    bool inMainGroup = false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inMainGroup || equals < 0)
            continue;
        // Keys are compared whole, so a translated "Name[de]" does not match and the untranslated
        // name stays.
        const QString key = line.left(equals).trimmed();
        // Trimming comes before unescaping, so a blank written as \s at either end of the value
        // survives.
        const QString value = unescapedValue(line.mid(equals + 1).trimmed());
        if (key == QLatin1String("Name"))
            entry.name = value;
        else if (key == QLatin1String("Exec"))
            entry.exec = value;
        else if (key == QLatin1String("Type"))
            entry.isApplication = value == QLatin1String("Application");
        else if (key == QLatin1String("Hidden"))
            entry.hidden = value == QLatin1String("true");
        else if (key == QLatin1String("NoDisplay"))
            entry.noDisplay = value == QLatin1String("true");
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

QStringList DesktopEntry::applicationFolders()
{
    // For both variables an empty value counts as unset and gives way to the default.
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty())
        home = QDir::homePath() + QStringLiteral("/.local/share");
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty())
        dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    QStringList folders{home + QStringLiteral("/applications")};
    for (const QString& dir : dataDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders.append(dir + QStringLiteral("/applications"));
    return folders;
}

QStringList DesktopEntry::execArguments(const QString& exec)
{
    const auto words = splitExec(exec);
    if (!words)
        return {};
    // Required by resolved(), but without a file it stays false and has no use here.
    bool fileGiven = false;
    return resolved(*words, std::nullopt, fileGiven);
}

std::optional<QStringList> DesktopEntry::commandFor(const QString& filePath) const
{
    const auto words = splitExec(exec);
    if (!words)
        return std::nullopt;
    // An absolute path: a file named like an option ("-x.pdf") is never read as one.
    const QString file = QFileInfo(filePath).absoluteFilePath();
    bool fileGiven = false;
    QStringList command = resolved(*words, file, fileGiven);
    // A line made only of field codes ends here, before the file could be appended and take the
    // program's place.
    if (command.isEmpty())
        return std::nullopt;
    if (!fileGiven)
        command.append(file);
    return command;
}

} // namespace velvorn
