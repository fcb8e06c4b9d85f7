/*
 * Swaps texts that speak of macOS for wording that fits a Linux desktop. The German text itself
 * serves as the key: forThisDesktop looks it up in one fixed table and hands back either the
 * replacement or the key. A text without an entry therefore needs no registration and appears as
 * it was passed in.
 */
#include "Desktop/PlatformWording.h"

#include <QHash>

namespace velvorn::PlatformWording {

namespace {

// Key → what a Linux desktop offers. Linux has no permission for the local network: where
// the key speaks of one, the text speaks of the search service (Avahi) instead.
const QHash<QString, QString>& linuxTexts()
{
    // Keys match only as a whole and character for character, including the typographic quotes,
    // dashes, ellipses and the spaces at the ends of the joined string pieces. If a text is
    // reworded where it is used, its key here has to change with it; otherwise the lookup misses
    // and the macOS wording appears without an error. The table is built on the first call and
    // only read after that.
    static const QHash<QString, QString> texts {
        {QStringLiteral("macOS blockiert die Suche im Netzwerk. Velvorn braucht die Freigabe unter "
                        "Systemeinstellungen › Datenschutz & Sicherheit › Lokales Netzwerk — ohne sie "
                        "können auch eingetippte Adressen von ATEM und Videohub nicht erreicht werden."),
         QStringLiteral("Die Suche im Netzwerk wurde abgewiesen. Velvorn findet Geräte über den Suchdienst Avahi "
                        "(avahi-daemon) — eingetippte Adressen von ATEM und Videohub lassen sich auch ohne ihn "
                        "erreichen.")},
        {QStringLiteral("Im Netzwerk wurde nichts gefunden. Entweder fehlt Velvorn die Freigabe unter "
                        "Systemeinstellungen › Datenschutz & Sicherheit › Lokales Netzwerk, oder die "
                        "Geräte sind ausgeschaltet oder in einem anderen Netz."),
         QStringLiteral("Im Netzwerk wurde nichts gefunden. Entweder erreicht der Suchdienst Avahi die Geräte "
                        "nicht, oder sie sind ausgeschaltet oder in einem anderen Netz.")},
        {QStringLiteral("Systemeinstellungen öffnen"), QStringLiteral("Netzwerkeinstellungen öffnen")},
        {QStringLiteral("WhatsApp meldet sich unter macOS nicht als Teilen-Ziel an — eine Datei lässt sich ihm von "
                        "außen nicht übergeben. „Für WhatsApp kopieren“ legt das PDF deshalb in die Zwischenablage und "
                        "holt WhatsApp nach vorn; im Chat reicht dann ⌘V."),
         QStringLiteral("WhatsApp nimmt auf diesem Desktop keine Datei von anderen Programmen an. „Für WhatsApp "
                        "kopieren“ legt das PDF deshalb in die Zwischenablage und holt WhatsApp nach vorn; im Chat "
                        "reicht dann Strg+V.")},
        {QStringLiteral("„Teilen …“ öffnet Apples Teilen-Auswahl (Mail, Nachrichten, AirDrop). „Sichern …“ legt das PDF "
                        "ab und zeigt es im Finder — von dort lässt es sich auch in den Chat ziehen."),
         QStringLiteral("„Teilen …“ bietet die Programme dieses Desktops an, die ein PDF annehmen (etwa das "
                        "Mailprogramm). „Sichern …“ legt das PDF ab und zeigt es im Dateimanager — von dort lässt es "
                        "sich auch in den Chat ziehen.")},
        {QStringLiteral("In der Zwischenablage — im WhatsApp-Chat ⌘V drücken."),
         QStringLiteral("In der Zwischenablage — im WhatsApp-Chat Strg+V drücken.")},
        {QStringLiteral("In der Zwischenablage — im Chat ⌘V drücken. (WhatsApp wurde auf diesem Mac nicht gefunden.)"),
         QStringLiteral("In der Zwischenablage — im Chat Strg+V drücken. (WhatsApp wurde auf diesem Rechner nicht "
                        "gefunden.)")},
        {QStringLiteral("exFAT (Mac und Windows)"), QStringLiteral("exFAT (Linux, Mac und Windows)")},
        // Linux has no share sheet: the page offers the programs that take a PDF.
        {QStringLiteral("Die Teilen-Auswahl ließ sich nicht öffnen."),
         QStringLiteral("Auf diesem Rechner nimmt kein Programm das PDF an.")},
        {QStringLiteral("Zuletzt geprüft: WhatsApp war in der Teilen-Auswahl nicht dabei."),
         QStringLiteral("Zuletzt geprüft: WhatsApp war unter den Programmen zum Teilen nicht dabei.")},
        // The switcher library is looked for beside the program, not in a driver package.
        {QStringLiteral("Die ATEM-Switcher-Treiber (Desktop Video) sind auf diesem Mac nicht installiert."),
         QStringLiteral("Die Switcher-Bibliothek für ATEM (libBMDSwitcherAPI.so) ist auf diesem Rechner nicht "
                        "installiert.")},
    };
    return texts;
}

} // namespace

// The key doubles as the fallback value, so the result is empty only for an empty key. For
// example, "Systemeinstellungen öffnen" comes back as "Netzwerkeinstellungen öffnen", while
// "Abbrechen", which has no entry, comes back unchanged. Text with values already filled in would
// no longer equal its key, so the lookup has to come before any such filling in.
QString forThisDesktop(const QString& key)
{
    return linuxTexts().value(key, key);
}

} // namespace velvorn::PlatformWording
