/*
 * Recovers the format and the values from a German message that has already been filled in, so
 * that it can be looked up and filled again in another language. Each format is turned once into a
 * regular expression, and match() tries these in table order. The first one that fits the whole
 * message wins, which makes the order of the table part of the behaviour.
 */
#include "Sprache/ErrorFormats.h"

#include "Sprache/Translations.h"

#include <QRegularExpression>

#include <vector>

namespace velvorn::ErrorFormats {

namespace {

// Frames first: a frame's value may itself be a message of another format. A format that
// another one also matches comes after it.
constexpr std::u16string_view formats[] = {
    u"Verbindung fehlgeschlagen: %@",
    u"Die Daten konnten nicht gelesen werden: %@.",
    u"Die Daten konnten nicht geschrieben werden: %@.",
    u"Konnte nicht sichern: %@",
    u"%1$@ fehlgeschlagen (HRESULT 0x%2$@).",
    u"Dieser Switcher unterstützt „%@“ nicht.",
    u"Unbekannter Eingang (%@).",
    u"Unbekannte Macro-Nummer (%@).",
    u"Unbekanntes Multiview-Fenster (%@).",
    u"Unbekannter Port (%@).",
    u"Unbekannte Taste (%@).",
    u"Der Name ist zu lang (%1$@ von maximal %2$@ Zeichen).",
    u"Der HyperDeck hat den Befehl abgelehnt (%@).",
    u"Das Bild hat ungültige Maße (%1$@ × %2$@).",
    u"Das Bild hat %1$@ Bytes statt %2$@.",
    u"Das Bild passt nicht: %1$@ Bytes statt %2$@.",
    u"Die SuperSource-Box %@ gibt es nicht.",
    u"Der Switcher hat eine ungültige Zahl gemeldet (%@).",
    u"Dieser Switcher hat kein Multiview %@.",
    u"Das Makro %@ gibt es an diesem Mischer nicht.",
    u"Dieses Multiview hat kein Fenster %@.",
    u"Den Bildspeicher %@ gibt es im Media Pool nicht.",
    u"Die Bitrate %@ Bit/s liegt außerhalb von 0 bis 4294967295 Bit/s.",
    u"Eine Pause von %@ Bildern ist zu lang.",
    u"Die Aktualisierungsliste ist unlesbar (%@).",
    // What a stored file or a preset catalogue holds wrong, inside "Die Daten konnten nicht gelesen werden".
    u"„%@“ fehlt",
    u"„%@“ ist keine ganze Zahl",
    u"„%@“ ist keine endliche Zahl",
    u"„%@“ liegt außerhalb des erlaubten Bereichs",
    u"kein gültiges JSON (%@)",
    u"„%@“ ist kein Zeitpunkt nach ISO 8601",
    u"„%@“ ist kein bekannter Zustand",
    u"„%@“ ist keine bekannte Schutzbereich-Art",
    u"„%@“ ist keine bekannte Quellenart",
    u"„%@“ ist keine gültige Kennung",
    u"„%1$@.kind“ hat den unbekannten Wert „%2$@“",
    u"„%@“ ist kein Sperrzustand",
    u"„%@“ ist keine Ausgangsnummer",
    u"„diskContents.%@“ ist keine Einschubnummer",
    u"„%@.p“ ist eine längere Pause, als ein Mischer halten kann",
    u"„%1$@“ ist keine Fensternummer: „%2$@“",
    // Last: the more particular formats above read the same way.
    u"„%1$@“ ist kein %2$@",
};

// A format as a pattern: its text literally, each placeholder a group, and for each group
// the 0-based argument it fills.
struct Pattern {
    QString format;
    QRegularExpression expression;
    // Entry 0 belongs to capture group 1, since group 0 of a match is the whole text.
    std::vector<int> argumentOfGroup;
    // The highest argument index plus one: "%1$@ × %2$@" gives 2.
    int argumentCount = 0;
};

// Walks through the placeholders from left to right, copying the text between them in escaped form
// and putting a capture group in place of each placeholder.
Pattern patternOf(const QString& format)
{
    // Group 1 is the single digit of a numbered placeholder, so "%12$@" would not be recognised as
    // one.
    static const QRegularExpression placeholder(QStringLiteral(R"(%(?:(\d)\$)?@|%%)"));
    Pattern pattern{format, {}, {}, 0};
    QString regex;
    qsizetype from = 0;
    int next = 0;
    for (const auto& found : placeholder.globalMatch(format)) {
        // Escaped, because the full stops and parentheses of the formats would otherwise act as
        // regular expression syntax.
        regex += QRegularExpression::escape(format.mid(from, found.capturedStart() - from));
        from = found.capturedEnd();
        if (found.captured() == QLatin1String("%%")) {
            regex += QRegularExpression::escape(QStringLiteral("%"));
            continue;
        }
        // A numbered placeholder names its argument, so "%2$@" fills argument 1; plain "%@"
        // placeholders count up from 0 by themselves.
        const int argument = found.hasCaptured(1) ? found.captured(1).toInt() - 1 : next++;
        pattern.argumentOfGroup.push_back(argument);
        pattern.argumentCount = std::max(pattern.argumentCount, argument + 1);
        // Greedy, and content with an empty value. If a value contains the text that separates two
        // placeholders, the earlier group takes as much as it can.
        regex += QStringLiteral("(.*)");
    }
    regex += QRegularExpression::escape(format.mid(from));
    // Anchored at both ends: a format that fits only a part of a longer message must not match.
    pattern.expression.setPattern(QRegularExpression::anchoredPattern(regex));
    // A value may contain line breaks, where "." would otherwise stop.
    pattern.expression.setPatternOptions(QRegularExpression::DotMatchesEverythingOption);
    return pattern;
}

const std::vector<Pattern>& patterns()
{
    // Built on the first call and kept for the life of the process; the initialisation of a local
    // static is safe when several threads come first together.
    static const std::vector<Pattern> all = [] {
        std::vector<Pattern> made;
        for (const std::u16string_view format : formats)
            made.push_back(patternOf(Translations::toQString(format)));
        return made;
    }();
    return all;
}

} // namespace

std::span<const std::u16string_view> all()
{
    return formats;
}

std::optional<Match> match(const QString& message)
{
    for (const Pattern& pattern : patterns()) {
        const QRegularExpressionMatch found = pattern.expression.match(message);
        if (!found.hasMatch())
            continue;
        // Sized up front so that every argument can be written by its index, whatever the order of
        // the placeholders in the format.
        QStringList arguments(pattern.argumentCount);
        for (std::size_t group = 0; group < pattern.argumentOfGroup.size(); ++group)
            arguments[pattern.argumentOfGroup[group]] = found.captured(int(group) + 1);
        return Match{pattern.format, arguments};
    }
    return std::nullopt;
}

} // namespace velvorn::ErrorFormats
