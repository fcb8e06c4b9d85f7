/*
 * Feeds German interface texts that speak of macOS through PlatformWording::forThisDesktop and
 * checks what comes back. The result must differ from the key and must itself be a key of the
 * English and French tables, since it is what gets translated next. All three texts are then
 * searched for words of the other system. One ordinary text shows that wording without a desktop
 * reference passes through untouched.
 */
#include "Desktop/PlatformWording.h"
#include "Sprache/Translations.h"

#include <gtest/gtest.h>

using namespace velvorn;

namespace {

// The keys the pages pass for texts that speak of the desktop.
const QString desktopKeys[] = {
    QStringLiteral("macOS blockiert die Suche im Netzwerk. Velvorn braucht die Freigabe unter "
                   "Systemeinstellungen › Datenschutz & Sicherheit › Lokales Netzwerk — ohne sie "
                   "können auch eingetippte Adressen von ATEM und Videohub nicht erreicht werden."),
    QStringLiteral("Im Netzwerk wurde nichts gefunden. Entweder fehlt Velvorn die Freigabe unter "
                   "Systemeinstellungen › Datenschutz & Sicherheit › Lokales Netzwerk, oder die "
                   "Geräte sind ausgeschaltet oder in einem anderen Netz."),
    QStringLiteral("Systemeinstellungen öffnen"),
    QStringLiteral("WhatsApp meldet sich unter macOS nicht als Teilen-Ziel an — eine Datei lässt sich ihm von "
                   "außen nicht übergeben. „Für WhatsApp kopieren“ legt das PDF deshalb in die Zwischenablage und "
                   "holt WhatsApp nach vorn; im Chat reicht dann ⌘V."),
    QStringLiteral("„Teilen …“ öffnet Apples Teilen-Auswahl (Mail, Nachrichten, AirDrop). „Sichern …“ legt das PDF "
                   "ab und zeigt es im Finder — von dort lässt es sich auch in den Chat ziehen."),
    QStringLiteral("In der Zwischenablage — im WhatsApp-Chat ⌘V drücken."),
    QStringLiteral("In der Zwischenablage — im Chat ⌘V drücken. (WhatsApp wurde auf diesem Mac nicht gefunden.)"),
    QStringLiteral("exFAT (Mac und Windows)"),
    QStringLiteral("Die ATEM-Switcher-Treiber (Desktop Video) sind auf diesem Mac nicht installiert."),
    QStringLiteral("Die Teilen-Auswahl ließ sich nicht öffnen."),
    QStringLiteral("Zuletzt geprüft: WhatsApp war in der Teilen-Auswahl nicht dabei."),
};

} // namespace

// What another system calls its keys, programs and settings never reaches the window, in
// any of the three languages; the Linux texts have their rows.
TEST(PlatformWording, DesktopTextsSpeakOfThisDesktopInEveryLanguage)
{
    // The list mixes all three languages because every shown text is searched for every word. The
    // match is a plain substring, case-sensitive: "Apple" also catches the German "Apples".
    const QString foreignWords[] = {
        QStringLiteral("macOS"), QStringLiteral("⌘"), QStringLiteral("Finder"), QStringLiteral("Apple"),
        QStringLiteral("Systemeinstellungen"), QStringLiteral("System Settings"), QStringLiteral("Réglages Système"),
        QStringLiteral("(Mac und Windows)"), QStringLiteral("(Mac and Windows)"), QStringLiteral("(Mac et Windows)"),
        QStringLiteral("AirDrop"), QStringLiteral("diesem Mac"), QStringLiteral("this Mac"), QStringLiteral("ce Mac"),
        QStringLiteral("Teilen-Auswahl"), QStringLiteral("share sheet"), QStringLiteral("menu de partage"),
    };
    for (const QString& key : desktopKeys) {
        const QString german = PlatformWording::forThisDesktop(key);
        // Getting the key back would mean that it has no wording of its own for this desktop.
        EXPECT_NE(german, key) << key.toStdString();
        // These two must be ASSERTs. value() gives an empty string for a missing key, and an empty
        // string contains no foreign word, so the search below would pass without having looked at
        // anything.
        ASSERT_TRUE(Translations::english().contains(german)) << german.toStdString();
        ASSERT_TRUE(Translations::french().contains(german)) << german.toStdString();
        for (const QString& shown : {german, Translations::english().value(german), Translations::french().value(german)}) {
            for (const QString& word : foreignWords)
                EXPECT_FALSE(shown.contains(word)) << shown.toStdString();
        }
    }
    // This text names nothing of the desktop, so it must come back as it went in.
    const QString plain = QStringLiteral("Erneut suchen");
    EXPECT_EQ(PlatformWording::forThisDesktop(plain), plain) << "every other text passes unchanged";
}
