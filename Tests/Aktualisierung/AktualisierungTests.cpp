/*
 * Runs the update check against a feed held in memory, then the real network fetch against a local
 * HTTPS server. In the fixture a test publishes a signed feed, builds the check and waits for its
 * round to end. It then reads the outcome from the check's state, from the dialog and from two
 * records, the addresses requested and the pages opened. With a usable feed address the first
 * round starts during construction, so the documents have to be published before the event loop
 * next runs. The later tests use no fixture and look only at which addresses are fetched and how
 * much of a reply is read.
 */
#include "FeedSignatur.h"
#include "LokalerHttpsServer.h"

#include "Aktualisierung/Aktualisierung.h"
#include "Aktualisierung/AktualisierungsAnzeige.h"
#include "Aktualisierung/AktualisierungsDialog.h"
#include "Aktualisierung/AktualisierungsFehler.h"
#include "Aktualisierung/NetzFeedAbruf.h"
#include "Preferences/MemoryPreferencesStore.h"
#include "Sprache/Localization.h"

#include "Support/AsyncTest.h"

#include <QCoroTimer>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <map>

using namespace velvorn;
using namespace velvorn::test;
using namespace std::chrono_literals;

namespace {

const QUrl feedAdresse(QStringLiteral("https://updates.velvorn.example/feed.json"));
const QUrl signaturAdresse(QStringLiteral("https://updates.velvorn.example/feed.json.sig"));

// Serves documents from memory, a moment later, as the network would.
class FakeFeedAbruf final : public FeedAbruf {
public:
    // Shared by the test and the fetcher: the fetcher is handed over to the check, so this is how
    // the test still changes what is served and sees what was asked for.
    struct Log {
        std::map<QUrl, QByteArray> documents;
        QList<QUrl> requested;
    };

    explicit FakeFeedAbruf(std::shared_ptr<Log> log) : m_log(std::move(log)) {}

    // An address with no document ends in the exception a failed download would raise. The lookup
    // comes after the wait, so what counts is what is published by then.
    QCoro::Task<QByteArray> abrufen(QUrl adresse) override
    {
        // The coroutine frame holds its own reference, because the fetcher may be destroyed during
        // the sleep and m_log could then no longer be reached.
        const auto log = m_log;
        // Noted before the wait, so a request counts even when its check ends before the answer
        // comes.
        log->requested << adresse;
        co_await QCoro::sleepFor(5ms);
        const auto it = log->documents.find(adresse);
        if (it == log->documents.end())
            throw AktualisierungsFehler(QStringLiteral("Server replied: Not Found"));
        co_return QByteArray(it->second);
    }

private:
    std::shared_ptr<Log> m_log;
};

// The version is pasted into the JSON unescaped, so it must hold no quotes or backslashes.
QByteArray feedMit(const char* fassung)
{
    return QByteArray(R"({"fassung": ")") + fassung + R"(", "downloadSeite": "https://velvorn.example/neu"})";
}

// The check refers to the localization and to this fixture's members, so each test keeps it in a
// local variable, which goes before the fixture does.
class AktualisierungTest : public ::testing::Test {
protected:
    // The check, shown by the window's dialog as in the application.
    std::unique_ptr<Aktualisierung> make(QUrl feed)
    {
        // The installed version is 1.0, and every expected outcome below is measured against it.
        // The last argument stands in for the browser: it records the page and reports success.
        auto aktualisierung = std::make_unique<Aktualisierung>(
            AktualisierungsEinstellungen {std::move(feed), maker.oeffentlicherSchluessel()},
            std::make_unique<FakeFeedAbruf>(log), QStringLiteral("1.0"), localization, [this](const QUrl& url) {
                geoeffnet << url;
                return true;
            });
        // Not leaked: the display becomes a child of the check, which is how dialogOf() finds it,
        // and is deleted with it.
        new AktualisierungsAnzeige(*aktualisierung, localization);
        return aktualisierung;
    }

    // Null as long as nothing was shown, which the tests use to tell a quiet round from one that
    // spoke up.
    static AktualisierungsDialog* dialogOf(const Aktualisierung& aktualisierung)
    {
        return aktualisierung.findChild<AktualisierungsAnzeige*>()->dialog();
    }

    // The maker publishes `feed`, signed by `signer`.
    void publish(const QByteArray& feed, const FeedSignatur& signer)
    {
        log->documents[feedAdresse] = feed;
        log->documents[signaturAdresse] = signer.signatur(feed);
    }

    // Returns at once if no check is running. ASSERT_TRUE needs a void function, and on a timeout
    // it leaves only this helper, not the calling test.
    static void waitForCheck(Aktualisierung& aktualisierung)
    {
        ASSERT_TRUE(waitUntil([&] { return aktualisierung.kannPruefen(); }));
    }

    FeedSignatur maker;
    std::shared_ptr<FakeFeedAbruf::Log> log = std::make_shared<FakeFeedAbruf::Log>();
    Localization localization {std::make_shared<MemoryPreferencesStore>(), {QStringLiteral("de-DE")}};
    QList<QUrl> geoeffnet;
};

TEST_F(AktualisierungTest, WithoutAFeedItSaysSoAndFetchesNothing)
{
    auto aktualisierung = make(QUrl());
    EXPECT_TRUE(aktualisierung->kannPruefen());
    aktualisierung->jetztPruefen();
    // Read without waiting: with no address the result is there as soon as the call returns.
    EXPECT_EQ(aktualisierung->pruefstand().kind, Pruefstand::Kind::nichtEingerichtet);
    ASSERT_NE(dialogOf(*aktualisierung), nullptr);
    EXPECT_EQ(dialogOf(*aktualisierung)->stand()->text(),
              QStringLiteral("Für diese Fassung ist keine Aktualisierung eingerichtet."));
    EXPECT_TRUE(log->requested.isEmpty());
}

TEST_F(AktualisierungTest, AFeedAddressOtherThanHttpsIsRefused)
{
    for (const char* adresse : {"http://updates.velvorn.example/feed.json", "file:///tmp/feed.json", "ftp://x/feed"}) {
        auto aktualisierung = make(QUrl(QString::fromLatin1(adresse)));
        aktualisierung->jetztPruefen();
        EXPECT_EQ(aktualisierung->pruefstand().kind, Pruefstand::Kind::fehlgeschlagen) << adresse;
        EXPECT_EQ(dialogOf(*aktualisierung)->stand()->text(),
                  QStringLiteral("Konnte nicht nachsehen — Aktualisierungen werden nur über HTTPS geholt."));
    }
    // Looked at after the loop, so it covers all three addresses, the automatic rounds as well as
    // those asked for.
    EXPECT_TRUE(log->requested.isEmpty());
}

TEST_F(AktualisierungTest, ANewerVersionOpensItsDownloadPageOnRequest)
{
    publish(feedMit("1.2"), maker);
    auto aktualisierung = make(feedAdresse);
    EXPECT_FALSE(aktualisierung->kannPruefen()) << "the first check starts at once";
    waitForCheck(*aktualisierung);
    // Compares order as well as number: the feed first, then its signature, each once.
    EXPECT_EQ(log->requested, QList<QUrl>({feedAdresse, signaturAdresse}));
    EXPECT_EQ(aktualisierung->pruefstand().kind, Pruefstand::Kind::liegtBereit);

    // Found on the automatic round: the dialog shows it.
    AktualisierungsDialog* dialog = dialogOf(*aktualisierung);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->stand()->text(), QStringLiteral("Fassung 1.2 liegt bereit — Sie haben 1.0."));
    EXPECT_TRUE(geoeffnet.isEmpty()) << "nothing opens by itself";
    EXPECT_FALSE(dialog->downloadSeite()->isHidden());
    dialog->downloadSeite()->click();
    EXPECT_EQ(geoeffnet, QList<QUrl>({QUrl(QStringLiteral("https://velvorn.example/neu"))}));

    // The open dialog takes on the new language without another check.
    localization.setLanguage(AppLanguage::en);
    EXPECT_EQ(dialog->stand()->text(), QStringLiteral("Version 1.2 is available — you have 1.0."));
}

// The address is the button's title: every "&" in it is shown, none marks a shortcut.
TEST_F(AktualisierungTest, TheDownloadAddressIsShownAsItStands)
{
    // Holds both a single "&" and a double one, so a title that escaped only one of the two forms
    // would be caught.
    publish(R"({"fassung": "1.2", "downloadSeite": "https://velvorn.example/neu?von=1.0&nach=1.2&&x"})", maker);
    auto aktualisierung = make(feedAdresse);
    waitForCheck(*aktualisierung);
    const QPushButton* knopf = dialogOf(*aktualisierung)->downloadSeite();
    QString gezeigt;
    // Reads the title as a button paints it. From "a&&b" the loop takes "a", skips the first "&"
    // and keeps the second, then takes "b", giving "a&b". The second bounds check covers a title
    // that ends in a lone "&".
    for (qsizetype i = 0; i < knopf->text().size(); ++i) {
        if (knopf->text()[i] == u'&')
            ++i; // "&&" shows one "&"; a single one marks the next character
        if (i < knopf->text().size())
            gezeigt += knopf->text()[i];
    }
    EXPECT_EQ(gezeigt, QStringLiteral("https://velvorn.example/neu?von=1.0&nach=1.2&&x"));
    EXPECT_TRUE(QKeySequence::mnemonic(knopf->text()).isEmpty());
}

TEST_F(AktualisierungTest, TheSameOrAnOlderVersionIsTheNewest)
{
    // "1.0.0" equals 1.0 because a missing part counts as zero; "0.9.12" is older by its first
    // part, however large the later ones are.
    for (const char* fassung : {"1.0", "1.0.0", "0.9.12"}) {
        publish(feedMit(fassung), maker);
        auto aktualisierung = make(feedAdresse);
        waitForCheck(*aktualisierung);
        EXPECT_EQ(aktualisierung->pruefstand().kind, Pruefstand::Kind::neueste) << fassung;
        EXPECT_EQ(dialogOf(*aktualisierung), nullptr) << "the automatic round shows nothing when all is well";
        // The same result, now asked for by hand, does open the dialog.
        aktualisierung->jetztPruefen();
        waitForCheck(*aktualisierung);
        EXPECT_EQ(dialogOf(*aktualisierung)->stand()->text(), QStringLiteral("Fassung 1.0 ist die neueste.")) << fassung;
    }
}

TEST_F(AktualisierungTest, ABadSignatureShowsNothingOfTheFeedAndCanBeRetried)
{
    // A key pair of its own, while the check knows only the maker's public key. The feed itself is
    // well formed, so the signature alone decides.
    const FeedSignatur fremder;
    publish(feedMit("7.0"), fremder);
    auto aktualisierung = make(feedAdresse);
    waitForCheck(*aktualisierung);
    EXPECT_EQ(dialogOf(*aktualisierung), nullptr) << "a failed automatic round stays quiet";

    aktualisierung->jetztPruefen();
    waitForCheck(*aktualisierung);
    AktualisierungsDialog* dialog = dialogOf(*aktualisierung);
    EXPECT_EQ(dialog->stand()->text(),
              QStringLiteral("Konnte nicht nachsehen — Die Signatur der Aktualisierungsliste stimmt nicht."));
    EXPECT_TRUE(dialog->downloadSeite()->isHidden());
    // Called directly, past the hidden button: with no verified feed there is no page to open.
    aktualisierung->downloadSeiteOeffnen();
    EXPECT_TRUE(geoeffnet.isEmpty());

    // Wrapped onto more lines in French, the text still has all the height it needs.
    localization.setLanguage(AppLanguage::fr);
    // Lets the layout settle on the longer text before it is measured.
    QCoreApplication::processEvents();
    QLabel* stand = dialog->stand();
    EXPECT_GE(stand->height(), stand->heightForWidth(stand->width()));
    // The text must not start above the dialog's upper edge either.
    EXPECT_GE(stand->mapTo(dialog, QPoint()).y(), 0);
    localization.setLanguage(AppLanguage::de);

    // The maker fixes the feed; "Wiederholen" finds it.
    publish(feedMit("7.0"), maker);
    // The feed text is the same as the one refused before; only the signature differs now.
    ASSERT_FALSE(dialog->wiederholen()->isHidden());
    EXPECT_EQ(dialog->wiederholen()->text(), QStringLiteral("Wiederholen"));
    dialog->wiederholen()->click();
    waitForCheck(*aktualisierung);
    EXPECT_EQ(aktualisierung->pruefstand().kind, Pruefstand::Kind::liegtBereit);
    EXPECT_EQ(aktualisierung->pruefstand().angeboteneFassung, QStringLiteral("7.0"));
}

TEST_F(AktualisierungTest, KannPruefenIsObservedFromItsCurrentValue)
{
    publish(feedMit("1.0"), maker);
    auto aktualisierung = make(feedAdresse);
    QObject context;
    std::vector<bool> gesehen;
    // The observer is tied to `context`, and `gesehen` is declared before the first call, since
    // that call comes during registration.
    aktualisierung->kannPruefenBeobachten(&context, [&](bool kann) { gesehen.push_back(kann); });
    EXPECT_EQ(gesehen, std::vector<bool>({false})) << "the current value at once";
    waitForCheck(*aktualisierung);

    aktualisierung->jetztPruefen();
    // The check counts as running as soon as jetztPruefen() returns, before any event is handled.
    EXPECT_FALSE(dialogOf(*aktualisierung)->wiederholen()->isEnabled());
    aktualisierung->jetztPruefen();  // while one runs: no second check
    waitForCheck(*aktualisierung);
    // False on registration, true after the automatic round, then false and true for the one asked
    // for. The call made in between adds nothing.
    EXPECT_EQ(gesehen, std::vector<bool>({false, true, false, true}));
    // Two rounds of two documents each; a second check running alongside would have made it six.
    EXPECT_EQ(log->requested.size(), 4);
}

TEST_F(AktualisierungTest, ACheckOutlivedByNothing)
{
    publish(feedMit("2.0"), maker);
    auto aktualisierung = make(feedAdresse);
    aktualisierung.reset();
    // Ten times the fake's 5 ms delay, enough for a surviving check to go on and request the
    // signature, which would make the count two.
    spinFor(50ms);
    EXPECT_EQ(log->requested.size(), 1) << "the check ended with its object";
}

} // namespace

namespace {

TEST(NetzFeedAbruf, FetchesNothingButHttps)
{
    NetzFeedAbruf abruf;
    for (const char* adresse : {"http://127.0.0.1:9/feed.json", "file:///etc/hostname", "ftp://127.0.0.1/feed"}) {
        try {
            runTask(abruf.abrufen(QUrl(QString::fromLatin1(adresse))));
            ADD_FAILURE() << adresse << " was fetched";
        } catch (const AktualisierungsFehler& fehler) {
            // The text tells a refusal from a failed attempt: a connection error or an unreadable
            // file would not carry this message.
            EXPECT_EQ(fehler.message(), QStringLiteral("Aktualisierungen werden nur über HTTPS geholt.")) << adresse;
        }
    }
}

TEST(NetzFeedAbruf, ReadsAFeedUpToItsLimit)
{
    // A body of exactly the limit must still pass, so the limit is inclusive. The server fills it
    // with 'x', hence the expected bytes.
    LokalerHttpsServer server(NetzFeedAbruf::hoechstens);
    ASSERT_TRUE(server.bereit());
    NetzFeedAbruf abruf;
    EXPECT_EQ(runTask(abruf.abrufen(server.adresse())), QByteArray(NetzFeedAbruf::hoechstens, 'x'));
}

TEST(NetzFeedAbruf, AReplyPastTheLimitEndsThereWithAClearText)
{
    // The first case is the nearest length past the limit. The last announces no length, so only
    // counting the bytes as they arrive can end it.
    const struct {
        const char* was;
        std::optional<qint64> laenge;
    } faelle[] = {
        {"one byte too many", NetzFeedAbruf::hoechstens + 1},
        {"a large body", 256 * 1024 * 1024},
        {"a body without end", std::nullopt},
    };
    for (const auto& fall : faelle) {
        // Made before the fetch, because its constructor is what makes this process trust the
        // certificate.
        LokalerHttpsServer server(fall.laenge);
        ASSERT_TRUE(server.bereit());
        NetzFeedAbruf abruf;
        try {
            runTask(abruf.abrufen(server.adresse()));
            ADD_FAILURE() << fall.was << " was read";
        } catch (const AktualisierungsFehler& fehler) {
            EXPECT_EQ(fehler.message(), QStringLiteral("Die Aktualisierungsliste ist zu groß.")) << fall.was;
        }
    }
}

} // namespace
