#include "ATEMBridgeError.h"
#include "HyperDeck/HyperDeckClientError.h"
#include "HyperDeck/HyperDeckProtocol.h"
#include "Json/JsonError.h"
#include "Panel/PanelClient.h"
#include "Preferences/MemoryPreferencesStore.h"
#include "Sprache/ErrorFormats.h"
#include "Sprache/Localization.h"
#include "Sprache/Translations.h"
#include "Switcher/SwitcherClientError.h"
#include "Videohub/VideohubClient.h"

#include <gtest/gtest.h>

using namespace velvorn;

namespace {

std::unique_ptr<Localization> errorLocalization(const char* language)
{
    return std::make_unique<Localization>(std::make_shared<MemoryPreferencesStore>(),
                                          QStringList {QString::fromLatin1(language)});
}

// A German message as the window shows it in English and in French.
struct ShownError {
    QString german;
    QString english;
    QString french;
};

} // namespace

// Messages as the errors build them, values filled in: each reads in English and French,
// and in German exactly as built.
TEST(ErrorTexts, EveryKindOfMessageReadsInTheChosenLanguage)
{
    const ShownError cases[] = {
        // The simulated switcher's refusals.
        {SwitcherClientError::operationFailed(QStringLiteral("Ein Simulator kann nicht streamen.")).message(),
         QStringLiteral("A simulator cannot stream."), QStringLiteral("Un simulateur ne peut pas diffuser en streaming.")},
        {SwitcherClientError::operationFailed(QStringLiteral("Ein Simulator kann nicht aufnehmen.")).message(),
         QStringLiteral("A simulator cannot record."), QStringLiteral("Un simulateur ne peut pas enregistrer.")},
        {QStringLiteral("Ein Simulator kann keine Macros aufzeichnen — das geht nur am echten Mischer."),
         QStringLiteral("A simulator cannot record macros — that only works on a real switcher."),
         QStringLiteral("Un simulateur ne peut pas enregistrer de macros — cela ne fonctionne que sur un vrai mélangeur.")},
        {QStringLiteral("Ein Simulator hat keine Macros — er kann keine aufzeichnen und keine abspielen."),
         QStringLiteral("A simulator has no macros — it can neither record nor run them."),
         QStringLiteral("Un simulateur n’a pas de macros — il ne peut ni en enregistrer ni en exécuter.")},
        // A switcher's connect failure: the frame and the library's reason.
        {SwitcherClientError::connectionFailed(ATEMConnectFailureText(bmdConnectFailureNoResponse)).message(),
         QStringLiteral("Connection failed: No response from the switcher"),
         QStringLiteral("Échec de la connexion : Aucune réponse du mélangeur")},
        {SwitcherClientError::connectionFailed(ATEMConnectFailureText(bmdFourCC("cfst"))).message(),
         QStringLiteral("Connection failed: State synchronization took too long"),
         QStringLiteral("Échec de la connexion : La synchronisation de l’état a pris trop de temps")},
        // Values filled in, and values that are messages themselves.
        {SwitcherClientError::unknownInput(3010).message(), QStringLiteral("Unknown input (3010)."),
         QStringLiteral("Entrée inconnue (3010).")},
        {SwitcherClientError::unknownMacro(7).message(), QStringLiteral("Unknown macro number (7)."),
         QStringLiteral("Numéro de macro inconnu (7).")},
        {ATEMErrorFromHRESULT(E_FAIL, QStringLiteral("Streaming starten")).message(),
         QStringLiteral("“Start streaming” failed (HRESULT 0x80000008)."),
         QStringLiteral("Échec de « Démarrer le streaming » (HRESULT 0x80000008).")},
        {ATEMErrorFeatureUnavailable(QStringLiteral("Aufnahme")).message(),
         QStringLiteral("This switcher does not support “Recording”."),
         QStringLiteral("Ce mélangeur ne prend pas en charge « Enregistrement ».")},
        {ATEMErrorNotConnected().message(), QStringLiteral("Not connected to the switcher."),
         QStringLiteral("Non connecté au mélangeur.")},
        {SwitcherClientError::invalidLabel(SwitcherLabelValidationError::tooLong(20, 25)).message(),
         QStringLiteral("The name is too long (25 of at most 20 characters)."),
         QStringLiteral("Le nom est trop long (25 caractères sur 20 au maximum).")},
        // Recorders, routers and panels.
        {HyperDeckClientError::commandRejected(120, QStringLiteral("busy")).message(),
         QStringLiteral("The HyperDeck rejected the command (120 busy)."),
         QStringLiteral("Le HyperDeck a refusé la commande (120 busy).")},
        {HyperDeckClientError::noDisk().message(), QStringLiteral("No disk in the slot (105)."),
         QStringLiteral("Aucun disque dans le logement (105).")},
        {VideohubClientError::unknownPort(12).message(), QStringLiteral("Unknown port (12)."),
         QStringLiteral("Port inconnu (12).")},
        {PanelClientError::unknownButton(4).message(), QStringLiteral("Unknown button (4)."),
         QStringLiteral("Touche inconnue (4).")},
        // A stored file: the frame and what is wrong inside.
        {JsonReadError(QStringLiteral("„inputs“ fehlt")).message(),
         QStringLiteral("The data could not be read: “inputs” is missing."),
         QStringLiteral("Impossible de lire les données : « inputs » est manquant.")},
    };
    const auto german = errorLocalization("de");
    const auto english = errorLocalization("en");
    const auto french = errorLocalization("fr");
    for (const ShownError& each : cases) {
        SCOPED_TRACE(each.german.toStdString());
        EXPECT_EQ(german->errorText(each.german), each.german);
        EXPECT_EQ(english->errorText(each.german), each.english);
        EXPECT_EQ(french->errorText(each.german), each.french);
    }
}

// Every message a recorder's reply or a switcher's failed connect can give has its rows.
TEST(ErrorTexts, EveryRecorderReplyAndConnectFailureHasItsRows)
{
    QStringList messages;
    for (const std::int64_t code : {100, 104, 105, 106, 107, 111, 112, 150, 160, 161, 162}) {
        HyperDeckResponse response;
        response.code = code;
        response.text = QStringLiteral("x");
        messages.append(HyperDeckClientError::from(response).message());
    }
    messages.append(HyperDeckClientError::notConnected().message());
    messages.append(HyperDeckClientError::unsafeText().message());
    messages.append(HyperDeckClientError::connectionFailed(QStringLiteral("Der HyperDeck hat die Verbindung geschlossen.")).message());
    for (const char* code : {"cfnr", "cfif", "cfcd", "cfss", "cfst", "????"}) {
        const char fourCC[5] = {code[0], code[1], code[2], code[3], 0};
        messages.append(SwitcherClientError::connectionFailed(ATEMConnectFailureText(bmdFourCC(fourCC))).message());
    }
    messages.append(VideohubClientError::notConnected().message());
    messages.append(VideohubClientError::commandRejected().message());
    messages.append(PanelClientError::notConnected().message());
    messages.append(PanelClientError::commandRejected().message());
    const auto english = errorLocalization("en");
    const auto french = errorLocalization("fr");
    for (const QString& message : messages) {
        EXPECT_NE(english->errorText(message), message) << message.toStdString();
        EXPECT_NE(french->errorText(message), message) << message.toStdString();
    }
}

// A format the errors build from is looked up like any text: without its row the lookup
// would find the format but show it German.
TEST(ErrorTexts, EveryErrorFormatHasItsRowAndIsFoundAgainWithItsValues)
{
    const auto& english = Translations::english();
    for (const std::u16string_view text : ErrorFormats::all()) {
        const QString format = Translations::toQString(text);
        EXPECT_TRUE(english.contains(format)) << format.toStdString();
        EXPECT_TRUE(Translations::french().contains(format)) << format.toStdString();
        // Filled with marked values, the message is found as this format with those values.
        QString message = format;
        message.replace(QStringLiteral("%1$@"), QStringLiteral("«eins»")).replace(QStringLiteral("%2$@"), QStringLiteral("«zwei»"));
        message.replace(QStringLiteral("%@"), QStringLiteral("«eins»"));
        const auto found = ErrorFormats::match(message);
        ASSERT_TRUE(found.has_value()) << message.toStdString();
        EXPECT_EQ(found->format, format);
        EXPECT_EQ(found->arguments.value(0), QStringLiteral("«eins»")) << format.toStdString();
    }
}

// Device texts and texts without a row stay as they came.
TEST(ErrorTexts, TextsWithoutARowStayAsTheyCame)
{
    const auto english = errorLocalization("en");
    for (const QString& text : {QStringLiteral("Connection refused"), QStringLiteral("Unbekannter Eingang (5"),
                                QStringLiteral("Fehlgeschlagen (Keine Antwort vom Switcher)"), QString()}) {
        EXPECT_EQ(english->errorText(text), text) << text.toStdString();
    }
}
