#include "ATEMBridgeError.h"
#include "HyperDeck/HyperDeckClientError.h"
#include "HyperDeck/HyperDeckProtocol.h"
#include "Json/JsonError.h"
#include "Json/JsonValues.h"
#include "Net/ChannelError.h"
#include "Net/DeviceLinkBase.h"
#include "Panel/PanelClient.h"
#include "Panel/PanelModels.h"
#include "Preferences/MemoryPreferencesStore.h"
#include "Sprache/Localization.h"
#include "Sprache/Translations.h"
#include "SuperSource/PresetSourceAssignment.h"
#include "Switcher/SwitcherClientError.h"
#include "Text/FormatString.h"
#include "Videohub/VideohubClient.h"

#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace velvorn;

namespace {

std::unique_ptr<Localization> errorLocalization(const char* language)
{
    return std::make_unique<Localization>(std::make_shared<MemoryPreferencesStore>(),
                                          QStringList {QString::fromLatin1(language)});
}

// An error's message as the window shows it in English and in French.
struct ShownError {
    Error error;
    QString english;
    QString french;
};

// The message of what `read` throws.
template <typename Read>
Message readFailure(Read read)
{
    try {
        read();
    } catch (const JsonReadError& error) {
        return error.messageValue();
    }
    ADD_FAILURE() << "the reader took what it should have refused";
    return {};
}

// How many values a format takes: its "%@" in turn, or its highest "%N$@".
qsizetype valueCount(const QString& format)
{
    static const QRegularExpression placeholder(QStringLiteral(R"(%(?:(\d+)\$)?@)"));
    qsizetype inTurn = 0;
    qsizetype highest = 0;
    for (const auto& found : placeholder.globalMatch(format)) {
        if (found.hasCaptured(1))
            highest = std::max(highest, qsizetype(found.captured(1).toInt()));
        else
            ++inTurn;
    }
    return std::max(inTurn, highest);
}

} // namespace

// Messages as the errors build them: each reads in English and French, and in German
// exactly as message() gives it.
TEST(ErrorTexts, EveryKindOfMessageReadsInTheChosenLanguage)
{
    const ShownError cases[] = {
        // The simulated switcher's refusals.
        {SwitcherClientError::operationFailed(QStringLiteral("Ein Simulator kann nicht streamen.")),
         QStringLiteral("A simulator cannot stream."), QStringLiteral("Un simulateur ne peut pas diffuser en streaming.")},
        {SwitcherClientError::operationFailed(QStringLiteral("Ein Simulator kann nicht aufnehmen.")),
         QStringLiteral("A simulator cannot record."), QStringLiteral("Un simulateur ne peut pas enregistrer.")},
        {Error(QStringLiteral("Ein Simulator kann keine Macros aufzeichnen — das geht nur am echten Mischer.")),
         QStringLiteral("A simulator cannot record macros — that only works on a real switcher."),
         QStringLiteral("Un simulateur ne peut pas enregistrer de macros — cela ne fonctionne que sur un vrai mélangeur.")},
        {Error(QStringLiteral("Ein Simulator hat keine Macros — er kann keine aufzeichnen und keine abspielen.")),
         QStringLiteral("A simulator has no macros — it can neither record nor run them."),
         QStringLiteral("Un simulateur n’a pas de macros — il ne peut ni en enregistrer ni en exécuter.")},
        // A switcher's connect failure: the frame and the library's reason.
        {SwitcherClientError::connectionFailed(ATEMConnectFailureText(bmdConnectFailureNoResponse)),
         QStringLiteral("Connection failed: No response from the switcher"),
         QStringLiteral("Échec de la connexion : Aucune réponse du mélangeur")},
        {SwitcherClientError::connectionFailed(ATEMConnectFailureText(bmdFourCC("cfst"))),
         QStringLiteral("Connection failed: State synchronization took too long"),
         QStringLiteral("Échec de la connexion : La synchronisation de l’état a pris trop de temps")},
        // Values filled in, and values that are messages themselves.
        {SwitcherClientError::unknownInput(3010), QStringLiteral("Unknown input (3010)."),
         QStringLiteral("Entrée inconnue (3010).")},
        {SwitcherClientError::unknownMacro(7), QStringLiteral("Unknown macro number (7)."),
         QStringLiteral("Numéro de macro inconnu (7).")},
        {ATEMErrorFromHRESULT(E_FAIL, QStringLiteral("Streaming starten")),
         QStringLiteral("“Start streaming” failed (HRESULT 0x80000008)."),
         QStringLiteral("Échec de «\u00A0Démarrer le streaming\u00A0» (HRESULT 0x80000008).")},
        {ATEMErrorFeatureUnavailable(QStringLiteral("Aufnahme")),
         QStringLiteral("This switcher does not support “Recording”."),
         QStringLiteral("Ce mélangeur ne prend pas en charge «\u00A0Enregistrement\u00A0».")},
        {ATEMErrorNotConnected(), QStringLiteral("Not connected to the switcher."),
         QStringLiteral("Non connecté au mélangeur.")},
        {SwitcherClientError::invalidLabel(SwitcherLabelValidationError::tooLong(20, 25)),
         QStringLiteral("The name is too long (25 of at most 20 characters)."),
         QStringLiteral("Le nom est trop long (25 caractères sur 20 au maximum).")},
        // Recorders, routers and panels.
        {HyperDeckClientError::commandRejected(120, QStringLiteral("busy")),
         QStringLiteral("The HyperDeck rejected the command (120 busy)."),
         QStringLiteral("Le HyperDeck a refusé la commande (120 busy).")},
        {HyperDeckClientError::noDisk(), QStringLiteral("No disk in the slot (105)."),
         QStringLiteral("Aucun disque dans le logement (105).")},
        {HyperDeckClientError::connectionFailed(Message(DeviceLinkBase::timeoutText())),
         QStringLiteral("Connection failed: Timed out while connecting."),
         QStringLiteral("Échec de la connexion : Délai dépassé lors de l’établissement de la connexion.")},
        {VideohubClientError::unknownPort(12), QStringLiteral("Unknown port (12)."), QStringLiteral("Port inconnu (12).")},
        {PanelClientError::unknownButton(4), QStringLiteral("Unknown button (4)."), QStringLiteral("Touche inconnue (4).")},
        // A stored file: the frame and what is wrong inside.
        {JsonReadError(Message(QStringLiteral("„%@“ fehlt"), {QStringLiteral("inputs")})),
         QStringLiteral("The data could not be read: “inputs” is missing."),
         QStringLiteral("Impossible de lire les données : «\u00A0inputs\u00A0» est manquant.")},
        // A platform's own description inside the frame stays as the platform gave it.
        {VideohubClientError::connectionFailed(ChannelError::platform(QStringLiteral("Connection refused %@")).messageValue()),
         QStringLiteral("Connection failed: Connection refused %@"),
         QStringLiteral("Échec de la connexion : Connection refused %@")},
    };
    const auto german = errorLocalization("de");
    const auto english = errorLocalization("en");
    const auto french = errorLocalization("fr");
    for (const ShownError& each : cases) {
        const Message& message = each.error.messageValue();
        SCOPED_TRACE(each.error.message().toStdString());
        EXPECT_EQ(message.german(), each.error.message());
        EXPECT_EQ(german->render(message), each.error.message());
        EXPECT_EQ(english->render(message), each.english);
        EXPECT_EQ(french->render(message), each.french);
    }
}

// Every message a recorder's reply or a switcher's failed connect can give has its rows.
TEST(ErrorTexts, EveryRecorderReplyAndConnectFailureHasItsRows)
{
    std::vector<Message> messages;
    for (const std::int64_t code : {100, 104, 105, 106, 107, 111, 112, 150, 160, 161, 162}) {
        HyperDeckResponse response;
        response.code = code;
        response.text = QStringLiteral("x");
        messages.push_back(HyperDeckClientError::from(response).messageValue());
    }
    messages.push_back(HyperDeckClientError::notConnected().messageValue());
    messages.push_back(HyperDeckClientError::unsafeText().messageValue());
    messages.push_back(
        HyperDeckClientError::connectionFailed(QStringLiteral("Der HyperDeck hat die Verbindung geschlossen.")).messageValue());
    for (const char* code : {"cfnr", "cfif", "cfcd", "cfss", "cfst", "????"}) {
        const char fourCC[5] = {code[0], code[1], code[2], code[3], 0};
        messages.push_back(SwitcherClientError::connectionFailed(ATEMConnectFailureText(bmdFourCC(fourCC))).messageValue());
    }
    messages.push_back(VideohubClientError::notConnected().messageValue());
    messages.push_back(VideohubClientError::commandRejected().messageValue());
    messages.push_back(PanelClientError::notConnected().messageValue());
    messages.push_back(PanelClientError::commandRejected().messageValue());
    const auto english = errorLocalization("en");
    const auto french = errorLocalization("fr");
    for (const Message& message : messages) {
        EXPECT_NE(english->render(message), message.german()) << message.german().toStdString();
        EXPECT_NE(french->render(message), message.german()) << message.german().toStdString();
    }
}

// Every format of the table, filled with values that look like formats and like words of
// the table: the format is translated, and every value comes out exactly as it went in.
TEST(ErrorTexts, EveryFormatOfTheTableShowsItsValuesVerbatimInEnglishAndFrench)
{
    const QStringList lookAlikes = {
        QStringLiteral("%@"),
        QStringLiteral("„%1$@“ ist kein %2$@"),
        QStringLiteral("Kreis"),
        QStringLiteral("Verbindung fehlgeschlagen: %@"),
        QStringLiteral("%2$@ %%"),
    };
    const auto english = errorLocalization("en");
    const auto french = errorLocalization("fr");
    int formats = 0;
    for (const TranslationRow& row : Translations::table()) {
        const QString format = Translations::toQString(row.german);
        const qsizetype count = valueCount(format);
        // Texts without values, and keys that carry a context, are no message formats.
        if (count == 0 || format.contains(QChar(u'\u0004')))
            continue;
        ++formats;
        std::vector<MessageValue> values;
        QStringList filled;
        for (qsizetype i = 0; i < count; ++i) {
            const QString value = lookAlikes.at(i % lookAlikes.size());
            values.emplace_back(value);
            filled.append(value);
        }
        const Message message(format, values);
        SCOPED_TRACE(format.toStdString());
        EXPECT_EQ(message.german(), formatted(format, filled));
        EXPECT_EQ(english->render(message), formatted(Translations::toQString(row.english), filled));
        EXPECT_EQ(french->render(message), formatted(Translations::toQString(row.french), filled));
    }
    EXPECT_GT(formats, 100) << "the walk found the formats of the table";
}

// A value that is a message is shown in the window's language, inside a translated frame,
// however deep; a value that is text is not, even where it equals a word of the table.
TEST(ErrorTexts, NestedMessagesAreTranslatedAndTextsAreNot)
{
    const auto english = errorLocalization("en");
    const Message word(QStringLiteral("Kreis"));
    EXPECT_EQ(english->render(word), QStringLiteral("Circle"));
    const Message framed(QStringLiteral("Verbindung fehlgeschlagen: %@"),
                         {Message(QStringLiteral("Verbindung fehlgeschlagen: %@"), {word})});
    EXPECT_EQ(english->render(framed), QStringLiteral("Connection failed: Connection failed: Circle"));
    EXPECT_EQ(english->render(Message::verbatim(QStringLiteral("Kreis"))), QStringLiteral("Kreis"));
    EXPECT_EQ(Message::verbatim(QStringLiteral("Kreis %@")).german(), QStringLiteral("Kreis %@"));
}

// What a stored file holds is quoted as the file holds it, in every language, also where
// it equals a word of the table ("Kreis" is the name of a shape).
TEST(ErrorTexts, AStoredFilesKeysAndValuesStayAsTheFileHoldsThem)
{
    const struct {
        Message message;
        QString english;
    } cases[] = {
        {readFailure([] {
             PanelButton::fromJson(QJsonObject {{QStringLiteral("index"), 0},
                                                {QStringLiteral("kind"), QStringLiteral("Kreis")},
                                                {QStringLiteral("label"), QStringLiteral("A")}},
                                   QStringLiteral("buttons[0]"));
         }),
         QStringLiteral("The data could not be read: “buttons[0].kind” has the unknown value “Kreis”.")},
        {readFailure([] { jsonToInt64(QJsonValue(1.5), QStringLiteral("Kreis")); }),
         QStringLiteral("The data could not be read: “Kreis” is not a whole number.")},
        {readFailure([] {
             PresetSourceAssignment::fromJson(
                 QJsonObject {{QStringLiteral("boxes"), QJsonObject {{QStringLiteral("Kreis"), 1}}}},
                 QStringLiteral("Herz"));
         }),
         {}},
    };
    const auto english = errorLocalization("en");
    const auto french = errorLocalization("fr");
    for (const auto& each : cases) {
        SCOPED_TRACE(each.message.german().toStdString());
        const QString inEnglish = english->render(each.message);
        const QString inFrench = french->render(each.message);
        if (!each.english.isEmpty()) {
            EXPECT_EQ(inEnglish, each.english);
        }
        EXPECT_TRUE(inEnglish.contains(QStringLiteral("“Kreis”"))) << inEnglish.toStdString();
        EXPECT_TRUE(inFrench.contains(QStringLiteral("«\u00A0Kreis\u00A0»"))) << inFrench.toStdString();
        for (const QString& word : {QStringLiteral("Circle"), QStringLiteral("Heart"), QStringLiteral("Cercle"),
                                    QStringLiteral("Cœur")}) {
            EXPECT_FALSE(inEnglish.contains(word)) << inEnglish.toStdString();
            EXPECT_FALSE(inFrench.contains(word)) << inFrench.toStdString();
        }
    }
}

// A device's text that reads like one of our frames is the device's, and stays as sent.
TEST(ErrorTexts, ADevicesTextThatLooksLikeAFrameStaysAsSent)
{
    const QString sent = QStringLiteral("Aufnahme starten fehlgeschlagen (HRESULT 0x80000008).");
    const auto english = errorLocalization("en");
    const auto french = errorLocalization("fr");
    const HyperDeckClientError refused = HyperDeckClientError::commandRejected(120, sent);
    EXPECT_EQ(refused.message(), QStringLiteral("Der HyperDeck hat den Befehl abgelehnt (120 ") + sent + QStringLiteral(")."));
    EXPECT_EQ(english->render(refused.messageValue()),
              QStringLiteral("The HyperDeck rejected the command (120 ") + sent + QStringLiteral(")."));
    EXPECT_EQ(french->render(refused.messageValue()),
              QStringLiteral("Le HyperDeck a refusé la commande (120 ") + sent + QStringLiteral(")."));
    // The platform's description of a failed connection as well.
    const Message lost = PanelClientError::connectionFailed(ChannelError::platform(sent).messageValue()).messageValue();
    EXPECT_EQ(english->render(lost), QStringLiteral("Connection failed: ") + sent);
}

// A recorder's refusal as long as a line may be, its text repeating the frame of a failed
// operation: shown whole and exactly, with the frame of the refusal translated once.
TEST(ErrorTexts, ARefusalAsLongAsALineMayBeIsShownWhole)
{
    const QString frame = QStringLiteral("… fehlgeschlagen (HRESULT 0x1).");
    QString sent;
    while (sent.size() + frame.size() <= DeviceLinkBase::kUnfinishedLineLimit)
        sent += frame;
    const Message refusal = HyperDeckClientError::commandRejected(120, sent).messageValue();
    const QString shown = errorLocalization("en")->render(refusal);
    EXPECT_EQ(shown.size(), sent.size() + QStringLiteral("The HyperDeck rejected the command (120 ).").size());
    EXPECT_TRUE(shown == QStringLiteral("The HyperDeck rejected the command (120 ") + sent + QStringLiteral(")."));
    EXPECT_TRUE(refusal.german() == QStringLiteral("Der HyperDeck hat den Befehl abgelehnt (120 ") + sent + QStringLiteral(")."));
}

// A message that is text alone, or a format without a row, shows as it is.
TEST(ErrorTexts, TextsWithoutARowStayAsTheyCame)
{
    const auto english = errorLocalization("en");
    for (const QString& text : {QStringLiteral("Connection refused"), QStringLiteral("Unbekannter Eingang (5"),
                                QStringLiteral("Fehlgeschlagen (Keine Antwort vom Switcher)"), QString()}) {
        EXPECT_EQ(english->render(Message(text)), text) << text.toStdString();
        EXPECT_EQ(english->render(Message::verbatim(text)), text) << text.toStdString();
    }
}
