/*
 * Checks how the interface language is chosen, stored and applied. A Localization takes its start
 * language from the preferences store or else from the system's list, looks German texts up
 * exactly, and renders messages whose parts are translated separately. Choosing another language
 * writes to the store, notifies and takes effect at once, and QtOwnTranslations has to follow it
 * by swapping Qt's own texts. The tests share just the key and the helpers below; each store is
 * fresh and in memory, so no choice leaks from one test to the next.
 */
#include "Preferences/MemoryPreferencesStore.h"
#include "Sprache/AppLanguage.h"
#include "Sprache/Localization.h"
#include "Sprache/QtOwnTranslations.h"
#include "Switcher/SwitcherClientError.h"
#include "Text/FormatString.h"

#include "Support/ChangeSpy.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace velvorn;

namespace {

// Tests read and write this key in the store directly, so it has to be the one Localization uses;
// a mismatch would make the stored choices look absent.
const QString languageKey = QStringLiteral("app.sprache");

// nullopt leaves the key absent, which is a different start from a stored value that Localization
// cannot use.
std::shared_ptr<MemoryPreferencesStore> storeWith(std::optional<QString> stored)
{
    auto store = std::make_shared<MemoryPreferencesStore>();
    if (stored)
        store->setString(languageKey, *stored);
    return store;
}

// A localization in `language` over a store that holds that choice.
std::unique_ptr<Localization> localizationIn(AppLanguage language)
{
    // The system list is empty, so the language can come from nowhere but the stored raw value.
    return std::make_unique<Localization>(storeWith(rawValue(language)), QStringList());
}

} // namespace

TEST(AppLanguage, NamesAndRawValues)
{
    struct Expected {
        AppLanguage language;
        const char* raw;
        QString name;
        const char* locale;
    };
    const Expected table[] = {
        {AppLanguage::de, "de", QStringLiteral("Deutsch"), "de_DE"},
        {AppLanguage::en, "en", QStringLiteral("English"), "en_US"},
        {AppLanguage::fr, "fr", QStringLiteral("Français"), "fr_FR"},
    };
    // The loop below indexes allAppLanguages by the table's positions, so unequal sizes must stop
    // the test: a longer table would read past the end and a shorter one would leave a language
    // unchecked.
    ASSERT_EQ(std::size(table), allAppLanguages.size());
    for (size_t index = 0; index < std::size(table); ++index) {
        const Expected& expected = table[index];
        EXPECT_EQ(allAppLanguages[index], expected.language);
        EXPECT_EQ(rawValue(expected.language), QLatin1String(expected.raw));
        EXPECT_EQ(displayName(expected.language), expected.name);
        EXPECT_EQ(localeIdentifier(expected.language), QLatin1String(expected.locale));
        EXPECT_EQ(appLanguageFromRawValue(QLatin1String(expected.raw)), expected.language);
    }
    // Raw values match exactly, without folding case or trimming blanks.
    for (const char* other : {"EN", "De", " fr", "fr ", "english", "", "it"})
        EXPECT_EQ(appLanguageFromRawValue(QLatin1String(other)), std::nullopt) << other;
}

TEST(Localization, StartLanguageComesFromTheStoredChoiceOrElseTheSystem)
{
    struct Case {
        std::optional<QString> stored;
        QStringList system;
        AppLanguage expected;
    };
    // Without a usable stored value, the first system entry decides alone: "it-IT" before "fr-FR"
    // gives German, not French. The region is dropped and case does not matter there, so "EN-us"
    // gives English, whereas a stored "EN" counts as no choice at all and leaves "fr-FR" to
    // decide.
    const Case cases[] = {
        {std::nullopt, {"en-GB", "de-DE"}, AppLanguage::en},
        {std::nullopt, {"fr-CA"}, AppLanguage::fr},
        {std::nullopt, {"de-AT", "en-US"}, AppLanguage::de},
        {std::nullopt, {"it-IT", "fr-FR"}, AppLanguage::de},
        {std::nullopt, {"zh-Hans-CN"}, AppLanguage::de},
        {std::nullopt, {"EN-us"}, AppLanguage::en},
        {std::nullopt, {}, AppLanguage::de},
        {QStringLiteral("en"), {"de-DE"}, AppLanguage::en},
        {QStringLiteral("fr"), {"en-US"}, AppLanguage::fr},
        {QStringLiteral("de"), {"fr-FR"}, AppLanguage::de},
        // Anything but the three raw values is ignored, and left as it is.
        {QStringLiteral("EN"), {"fr-FR"}, AppLanguage::fr},
        {QStringLiteral("english"), {"de-CH"}, AppLanguage::de},
        {QStringLiteral(""), {"en-AU"}, AppLanguage::en},
        {QStringLiteral(" en"), {}, AppLanguage::de},
    };
    for (const Case& c : cases) {
        const std::string label = c.stored.value_or(QStringLiteral("<absent>")).toStdString() + " / "
            + c.system.join(u',').toStdString();
        const auto store = storeWith(c.stored);
        const Localization localization(store, c.system);
        EXPECT_EQ(localization.language(), c.expected) << label;
        // Compared against the optional itself, so an absent key must stay absent and "EN" must
        // stay "EN".
        EXPECT_EQ(store->string(languageKey), c.stored) << label << ": the start rule must not write";
    }
}

TEST(Localization, ChoosingALanguageStoresOnlyARealChange)
{
    const auto store = storeWith(std::nullopt);
    Localization localization(store, {"en-GB"});
    test::ChangeSpy spy(&localization);

    // Asking for the language already in use is no change: nothing is written and nobody is
    // notified, so a later start still follows the system.
    localization.setLanguage(AppLanguage::en);
    EXPECT_FALSE(store->contains(languageKey));
    EXPECT_EQ(spy.count(), 0);

    localization.setLanguage(AppLanguage::fr);
    EXPECT_EQ(localization.language(), AppLanguage::fr);
    EXPECT_EQ(store->string(languageKey), QStringLiteral("fr"));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(localization.text(QStringLiteral("Verbinden")), QStringLiteral("Connecter"));

    localization.setLanguage(AppLanguage::de);
    EXPECT_EQ(store->string(languageKey), QStringLiteral("de"));
    EXPECT_EQ(spy.count(), 2);

    // The choice is what the next start reads.
    const Localization restarted(store, {"fr-FR"});
    // The stored "de" outranks the French system, although the first localization still exists
    // beside this one on the same store.
    EXPECT_EQ(restarted.language(), AppLanguage::de);
}

TEST(Localization, ChoosingTheSameLanguageLeavesAnIgnoredStoredValueAlone)
{
    const auto store = storeWith(QStringLiteral("EN"));
    // "EN" is ignored, so French already comes from the system, and choosing French is therefore
    // no change that would overwrite the old value.
    Localization localization(store, {"fr-FR"});
    localization.setLanguage(AppLanguage::fr);
    EXPECT_EQ(store->string(languageKey), QStringLiteral("EN"));
}

TEST(Localization, LookupIsExact)
{
    struct Case {
        AppLanguage language;
        QString german;
        QString expected;
    };
    // One blank or one letter's case makes another key: "Verbinden " misses the row of
    // "Verbinden", while "Art" and "ART" have a row each with different translations. A miss gives
    // the text back unchanged. Formats are looked up with their placeholders still in them, so the
    // translated row carries them too.
    const Case cases[] = {
        {AppLanguage::en, QStringLiteral("Verbinden"), QStringLiteral("Connect")},
        {AppLanguage::en, QStringLiteral("Verbinden "), QStringLiteral("Verbinden ")},
        {AppLanguage::en, QStringLiteral("verbinden"), QStringLiteral("verbinden")},
        {AppLanguage::en, QStringLiteral("Übersprungen: "), QStringLiteral("Skipped: ")},
        {AppLanguage::en, QStringLiteral("Übersprungen:"), QStringLiteral("Übersprungen:")},
        {AppLanguage::fr, QStringLiteral(" (Loop)"), QStringLiteral(" (boucle)")},
        {AppLanguage::fr, QStringLiteral("(Loop)"), QStringLiteral("(Loop)")},
        {AppLanguage::en, QStringLiteral("Platz %1$@ — %2$@"), QStringLiteral("Slot %1$@ — %2$@")},
        {AppLanguage::en, QStringLiteral("Art"), QStringLiteral("Kind")},
        {AppLanguage::en, QStringLiteral("ART"), QStringLiteral("TYPE")},
        {AppLanguage::en, QStringLiteral("Sprache der Oberfläche"), QStringLiteral("Interface language")},
        {AppLanguage::fr, QStringLiteral("Sprache der Oberfläche"), QStringLiteral("Langue de l’interface")},
        {AppLanguage::fr, QStringLiteral("Kein Text mit einer Zeile"), QStringLiteral("Kein Text mit einer Zeile")},
        {AppLanguage::de, QStringLiteral("Verbinden"), QStringLiteral("Verbinden")},
        {AppLanguage::de, QStringLiteral("Frei"), QStringLiteral("Frei")},
        {AppLanguage::en, QString(), QString()},
    };
    for (const Case& c : cases) {
        const auto localization = localizationIn(c.language);
        EXPECT_EQ(localization->text(c.german), c.expected)
            << rawValue(c.language).toStdString() << ": " << c.german.toStdString();
    }
}

// "Beenden" stops a recording; in the application menu it quits the program.
TEST(Localization, ATextWithAContextHasItsOwnRow)
{
    const QString menu = QStringLiteral("Anwendungsmenü");
    struct Case {
        AppLanguage language;
        QString plain;
        QString inMenu;
    };
    for (const Case& c : {Case {AppLanguage::de, QStringLiteral("Beenden"), QStringLiteral("Beenden")},
                          Case {AppLanguage::en, QStringLiteral("Stop"), QStringLiteral("Quit")},
                          Case {AppLanguage::fr, QStringLiteral("Arrêter"), QStringLiteral("Quitter")}}) {
        const auto localization = localizationIn(c.language);
        // The same German word gives two results in English, Stop and Quit, so leaving out the
        // context in the menu would show the wrong one.
        EXPECT_EQ(localization->text(QStringLiteral("Beenden")), c.plain);
        // English has a row for plain "Verbinden", yet the lookup with a context does not fall
        // back to it.
        EXPECT_EQ(localization->text(QStringLiteral("Beenden"), menu), c.inMenu);
        // Without a row in that context the German text stays, as for any missing row.
        EXPECT_EQ(localization->text(QStringLiteral("Verbinden"), menu), QStringLiteral("Verbinden"));
    }
}

// A German key written with a decomposed "ü" is another text: the lookup compares exactly.
TEST(Localization, LookupDoesNotNormalizeTheCallersText)
{
    const auto localization = localizationIn(AppLanguage::en);
    // U followed by U+0308 looks like the "Ü" of a key that has an English row, but it is two
    // characters and misses it.
    const QString decomposed = QStringLiteral("U\u0308bersprungen: ");
    EXPECT_EQ(localization->text(decomposed), decomposed);
}

TEST(Localization, FormatsAreLookedUpFirstAndFilledAfterwards)
{
    struct Case {
        AppLanguage language;
        QString format;
        QStringList arguments;
        QString expected;
    };
    const Case cases[] = {
        // An argument that looks like a placeholder is shown as it is.
        {AppLanguage::en, QStringLiteral("Platz %1$@ — %2$@"), {"3", "Logo %2$@"}, QStringLiteral("Slot 3 — Logo %2$@")},
        {AppLanguage::fr, QStringLiteral("%1$@: %2$@ %3$@"), {"Entrée 1", "Caméra", "CAM1"},
         QStringLiteral("Entrée 1 : Caméra CAM1")},
        {AppLanguage::de, QStringLiteral("Wird geladen … %@ %%"), {"42"}, QStringLiteral("Wird geladen … 42 %")},
        {AppLanguage::en, QStringLiteral("Wird geladen … %@ %%"), {"42"}, QStringLiteral("Downloading … 42 %")},
        {AppLanguage::en, QStringLiteral("Fassung %1$@ liegt bereit — Sie haben %2$@."), {"2.1", "2.0"},
         QStringLiteral("Version 2.1 is available — you have 2.0.")},
        {AppLanguage::fr, QStringLiteral(" … und %@ weitere"), {"4"}, QStringLiteral(" … et 4 de plus")},
    };
    for (const Case& c : cases) {
        const auto localization = localizationIn(c.language);
        // Order matters: once 3 has replaced %1$@, the text is no longer a key and would stay
        // German. Filled values are not scanned again, so the %2$@ inside "Logo %2$@" survives.
        EXPECT_EQ(formatted(localization->text(c.format), c.arguments), c.expected) << c.format.toStdString();
    }
}

TEST(Localization, MessagesTranslateTheFrameOfAFailedConnectionAndItsReason)
{
    const QString frame = QStringLiteral("Verbindung fehlgeschlagen: %@");
    // The reason is itself a Message and so gets its own lookup; the plain string below it is a
    // value and is shown untouched.
    const Message timeout(frame, {Message(QStringLiteral("Zeitüberschreitung beim Verbindungsaufbau."))});
    const Message unknown(frame, {QStringLiteral("Connection refused %@")});
    EXPECT_EQ(localizationIn(AppLanguage::de)->render(timeout), timeout.german());
    EXPECT_EQ(timeout.german(), QStringLiteral("Verbindung fehlgeschlagen: Zeitüberschreitung beim Verbindungsaufbau."));
    EXPECT_EQ(localizationIn(AppLanguage::en)->render(timeout),
              QStringLiteral("Connection failed: Timed out while connecting."));
    EXPECT_EQ(localizationIn(AppLanguage::fr)->render(timeout),
              QStringLiteral("Échec de la connexion : Délai dépassé lors de l’établissement de la connexion."));
    // A reason the system gave stays as it gave it, placeholders included.
    EXPECT_EQ(localizationIn(AppLanguage::en)->render(unknown), QStringLiteral("Connection failed: Connection refused %@"));
    // A message without values is looked up whole.
    EXPECT_EQ(localizationIn(AppLanguage::en)->render(Message(QStringLiteral("Aus"))), QStringLiteral("Off"));
}

// The switcher library missing: the bridge's reason is worded for this computer where the
// window shows it, in the window's language, inside the same frame as every other failed
// connection; the message itself stays as the bridge made it.
TEST(Localization, AMissingSwitcherLibraryReadsAsThisDesktopsReasonInEveryLanguage)
{
    // This wording speaks of a Mac, and it is the key under which the wording for this platform is
    // found, so it must match the bridge's text character by character.
    const Message reason(QStringLiteral("Die ATEM-Switcher-Treiber (Desktop Video) sind auf diesem Mac nicht installiert."));
    const Message missing = SwitcherClientError::connectionFailed(reason).messageValue();
    // German is replaced here as well, so rendering in German does not simply return german() for
    // this message.
    const struct {
        AppLanguage language;
        QString shown;
    } cases[] = {
        {AppLanguage::de, QStringLiteral("Verbindung fehlgeschlagen: Die Switcher-Bibliothek für ATEM "
                                         "(libBMDSwitcherAPI.so) ist auf diesem Rechner nicht installiert.")},
        {AppLanguage::en, QStringLiteral("Connection failed: The ATEM switcher library (libBMDSwitcherAPI.so) is not "
                                         "installed on this computer.")},
        {AppLanguage::fr, QStringLiteral("Échec de la connexion : La bibliothèque des mélangeurs ATEM "
                                         "(libBMDSwitcherAPI.so) n’est pas installée sur cet ordinateur.")},
    };
    for (const auto& each : cases) {
        const auto localization = localizationIn(each.language);
        EXPECT_EQ(localization->render(missing), each.shown);
        // Without the frame, as the connection state names it.
        EXPECT_TRUE(each.shown.endsWith(localization->render(reason))) << rawValue(each.language).toStdString();
    }
    EXPECT_EQ(missing.german(), QStringLiteral("Verbindung fehlgeschlagen: ") + reason.format());
    // A key given as a value is a verbatim text, and stays one.
    const Message framed(QStringLiteral("%@"), {QStringLiteral("Systemeinstellungen öffnen")});
    EXPECT_EQ(localizationIn(AppLanguage::de)->render(framed), QStringLiteral("Systemeinstellungen öffnen"));
}

// Qt's own dialogs follow the window's language, also when it changes while running.
TEST(QtOwnTranslations, QtsOwnTextsFollowTheChosenLanguage)
{
    // Asks Qt the way its own dialogs do. With no translator installed, translate returns the
    // source text, "Look in:", which is why the English checks expect exactly that.
    const auto lookInLabel = [] { return QCoreApplication::translate("QFileDialog", "Look in:"); };
    // Declared outside the block because both QtOwnTranslations objects below are built on it and
    // it has to outlive them.
    const auto localization = localizationIn(AppLanguage::de);
    {
        QtOwnTranslations qtTexts(*localization);
        ASSERT_TRUE(qtTexts.isInstalled()) << "Qt's translations are missing: "
                                           << QtOwnTranslations::defaultFolder().toStdString();
        EXPECT_EQ(lookInLabel(), QStringLiteral("Suchen in:"));

        // Nothing is called on qtTexts: the change of language has to reach it by itself.
        localization->setLanguage(AppLanguage::fr);
        EXPECT_TRUE(qtTexts.isInstalled());
        EXPECT_EQ(lookInLabel(), QStringLiteral("Voir dans :"));

        localization->setLanguage(AppLanguage::en);
        // False is the right state for English, whose texts are Qt's source texts and need no
        // translator.
        EXPECT_FALSE(qtTexts.isInstalled());
        EXPECT_EQ(lookInLabel(), QStringLiteral("Look in:"));

        localization->setLanguage(AppLanguage::de);
        EXPECT_EQ(lookInLabel(), QStringLiteral("Suchen in:"));
    }
    EXPECT_EQ(lookInLabel(), QStringLiteral("Look in:")) << "gone with its object";

    // Without Qt's files the texts stay English and nothing breaks.
    QtOwnTranslations missing(*localization, QStringLiteral("/nonexistent/velvorn-qt-translations"));
    // The language is still German, so it is the missing folder and not the choice of language
    // that leaves nothing installed.
    EXPECT_FALSE(missing.isInstalled());
    EXPECT_EQ(lookInLabel(), QStringLiteral("Look in:"));
}
