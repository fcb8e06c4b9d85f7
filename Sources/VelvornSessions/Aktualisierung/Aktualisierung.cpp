/*
 * Fetches a signed feed and then its signature, has both verified, and compares the offered
 * version with the running one in a single coroutine, pruefen(). The outcome goes into
 * m_pruefstand, and the signals tell listeners to read it again. m_kannPruefen also serves as the
 * lock: both callers test it before they start a check, and pruefen() holds it at false while the
 * fetches are awaited.
 */
#include "Aktualisierung/Aktualisierung.h"

#include "Aktualisierung/AktualisierungsFehler.h"
#include "Aktualisierung/Aktualisierungsfeed.h"
#include "Aktualisierung/NetzFeedAbruf.h"
#include "Concurrency/CancellationError.h"
#include "Sprache/Localization.h"

#include <QDesktopServices>

namespace velvorn {

namespace {

QUrl signaturAdresse(QUrl feed)
{
    // Only the path grows, so a query stays behind it: "/feed.json?k=1" becomes
    // "/feed.json.sig?k=1".
    feed.setPath(feed.path() + QStringLiteral(".sig"));
    return feed;
}

} // namespace

Aktualisierung& Aktualisierung::shared()
{
    // Never destroyed: its timer belongs to the whole run.
    static Aktualisierung* const instance = new Aktualisierung(
        AktualisierungsEinstellungen::ausDemBuild(), std::make_unique<NetzFeedAbruf>(),
        AktualisierungsEinstellungen::eigeneFassung(), Localization::shared(),
        [](const QUrl& url) { return QDesktopServices::openUrl(url); });
    return *instance;
}

Aktualisierung::Aktualisierung(AktualisierungsEinstellungen einstellungen, std::unique_ptr<FeedAbruf> abruf,
                               QString eigeneFassung, Localization& localization, SeiteOeffnen seiteOeffnen,
                               QObject* parent)
    : QObject(parent)
    , m_einstellungen(std::move(einstellungen))
    , m_abruf(std::move(abruf))
    , m_eigeneFassung(std::move(eigeneFassung))
    , m_localization(localization)
    , m_seiteOeffnen(std::move(seiteOeffnen))
{
    // Set even when no feed is set up, so that jetztPruefen() still reaches pruefen(), which then
    // reports nichtEingerichtet.
    m_kannPruefen = true;
    if (!m_einstellungen.eingerichtet())
        return;
    m_taeglich.setInterval(std::chrono::duration_cast<std::chrono::milliseconds>(pruefabstand));
    connect(&m_taeglich, &QTimer::timeout, this, [this] {
        if (m_kannPruefen)
            pruefen(false);
    });
    m_taeglich.start();
    // Runs inside the constructor up to its first wait, before anyone can connect; listeners must
    // read the current state once themselves.
    pruefen(false);
}

Aktualisierung::~Aktualisierung() = default;

QMetaObject::Connection Aktualisierung::kannPruefenBeobachten(QObject* context, std::function<void(bool)> beobachter)
{
    // Must come before the connect, which moves the callback away.
    beobachter(m_kannPruefen);
    return connect(this, &Aktualisierung::kannPruefenGeaendert, context, std::move(beobachter));
}

void Aktualisierung::jetztPruefen()
{
    // Emitted even while a check runs, so that the user gets to see that one instead of starting a
    // second.
    emit anzeigen();
    if (m_kannPruefen)
        pruefen(true);
}

void Aktualisierung::downloadSeiteOeffnen()
{
    if (m_pruefstand.kind == Pruefstand::Kind::liegtBereit && m_seiteOeffnen)
        m_seiteOeffnen(m_pruefstand.downloadSeite);
}

QCoro::Task<void> Aktualisierung::pruefen(bool vomBenutzer)
{
    // Both early exits lie before setKannPruefen(false), so they have no lock to release.
    if (!m_einstellungen.eingerichtet()) {
        setPruefstand({Pruefstand::Kind::nichtEingerichtet, {}, {}, {}});
        co_return;
    }
    const QUrl feedAdresse = m_einstellungen.feedAdresse;
    if (!feedAdresse.isValid() || feedAdresse.scheme() != QLatin1String("https") || feedAdresse.host().isEmpty()) {
        setPruefstand({Pruefstand::Kind::fehlgeschlagen, {}, {},
                       Message(QStringLiteral("Aktualisierungen werden nur über HTTPS geholt."))});
        co_return;
    }

    // Taken before the first co_await: from there on the event loop runs, and the timer or the
    // user may ask again.
    setKannPruefen(false);
    setPruefstand({Pruefstand::Kind::wirdNachgesehen, {}, {}, {}});
    const auto alive = m_lifetime.token();
    Pruefstand ergebnis;
    try {
        const QByteArray feed = co_await alive(m_abruf->abrufen(feedAdresse));
        const QByteArray signatur = co_await alive(m_abruf->abrufen(signaturAdresse(feedAdresse)));
        const Aktualisierungsfeed gelesen =
            Aktualisierungsfeed::gepruefterFeed(feed, signatur, m_einstellungen.oeffentlicherSchluessel);
        // An equal or older version on offer counts as neueste: with 1.9 running, 1.10 is on
        // offer, 1.9.0 is not.
        if (vergleicheFassungen(gelesen.fassung, m_eigeneFassung) > 0)
            ergebnis = {Pruefstand::Kind::liegtBereit, gelesen.fassung, gelesen.downloadSeite, {}};
        else
            ergebnis = {Pruefstand::Kind::neueste, {}, {}, {}};
    } catch (const CancellationError&) {
        // Leaves without touching a member, unlike the failure below, whose message is stored.
        co_return;
    } catch (const Error& error) {
        ergebnis = {Pruefstand::Kind::fehlgeschlagen, {}, {}, error.messageValue()};
    }
    // Stored before the lock is released, so that whoever reacts to kannPruefenGeaendert already
    // finds the outcome in pruefstand().
    setPruefstand(ergebnis);
    setKannPruefen(true);
    // A newer version found on the daily round is shown as well.
    if (!vomBenutzer && ergebnis.kind == Pruefstand::Kind::liegtBereit)
        emit anzeigen();
}

void Aktualisierung::setPruefstand(Pruefstand stand)
{
    if (stand == m_pruefstand)
        return;
    m_pruefstand = std::move(stand);
    emit changed();
}

void Aktualisierung::setKannPruefen(bool kannPruefen)
{
    if (kannPruefen == m_kannPruefen)
        return;
    // Set before both signals, as their listeners may read kannPruefen() instead of the argument.
    m_kannPruefen = kannPruefen;
    emit kannPruefenGeaendert(m_kannPruefen);
    emit changed();
}

} // namespace velvorn
