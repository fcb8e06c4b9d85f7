/*
 * Gathers the notices about stored settings from two sources: the store's write status, which is
 * asked anew each time, and the unreadable simulators and device list, which are set from outside.
 * meldungen() builds the whole list on demand; m_gesagt keeps the list last announced, so that
 * changed() is emitted for a write status only when the notices differ. All notices about copies
 * share one latch, m_kopieGeschrieben, which decides between the "is set aside" and the "will be
 * set aside" wording.
 */
#include "AppState/Ablagehinweise.h"

#include "Preferences/PreferencesWriteStatus.h"
#include "Sprache/Localization.h"

namespace velvorn {

Ablagehinweise::Ablagehinweise(PreferencesWriteStatus* schreibstand, QObject* parent)
    : QObject(parent)
    , m_schreibstand(schreibstand)
{
    // A write on another thread reports there; the window hears of it on its own.
    m_haengtNachsehen.setSingleShot(true);
    connect(&m_haengtNachsehen, &QTimer::timeout, this, &Ablagehinweise::schreibstandGeaendert);
    if (schreibstand) {
        connect(schreibstand, &PreferencesWriteStatus::changed, this, &Ablagehinweise::schreibstandGeaendert);
        connect(schreibstand, &PreferencesWriteStatus::writing, this, &Ablagehinweise::schreibstandGeaendert);
        // Kept aside as the store started: in the file once everything is.
        m_kopieGeschrieben = schreibstand->keptAside().isEmpty();
    }
    // What is found at the start counts as said and emits nothing; the window has to read the
    // notices once itself.
    m_gesagt = meldungen();
}

void Ablagehinweise::schreibstandGeaendert()
{
    if (const auto ab = m_schreibstand ? m_schreibstand->hangingFrom() : std::nullopt) {
        // Rounded up, so that the timer does not fire before the moment: 0.4 ms left gives 1 ms,
        // where rounding down would give 0 and no further look at all. Once the moment has passed,
        // no timer is needed, as the list below is built from the current status.
        const auto bis = std::chrono::ceil<std::chrono::milliseconds>(*ab - PreferencesWriteStatus::Clock::now());
        if (bis.count() > 0) {
            m_haengtNachsehen.start(bis);
        }
    } else {
        // No write is left that could come to hang, so a look planned for an earlier one is
        // dropped.
        m_haengtNachsehen.stop();
    }
    std::vector<Message> jetzt = meldungen();
    if (jetzt == m_gesagt)
        return;
    // Stored before the signal, so that a listener that leads back here finds nothing new and the
    // signal is not repeated.
    m_gesagt = std::move(jetzt);
    emit changed();
}

// Learns of the finished write only when asked. Each report of the write status leads here through
// meldungen(), except while a path has failed, since the wording is settled then. Without a write
// status the copies count as written.
bool Ablagehinweise::kopieGeschrieben() const
{
    // Latched: a later change waiting does not take the copy out of the file again.
    if (!m_kopieGeschrieben && (!m_schreibstand || m_schreibstand->everythingWritten()))
        m_kopieGeschrieben = true;
    return m_kopieGeschrieben;
}

std::optional<QString> Ablagehinweise::nichtGespeichertIn() const
{
    // The pointer clears itself when the status object is destroyed; from then on no failure is
    // reported.
    return m_schreibstand ? m_schreibstand->failedAt() : std::nullopt;
}

// Call it after the copies have been handed to the store: meldungen() asks everythingWritten() at
// once, and a yes from before the copies would latch.
void Ablagehinweise::setNichtWiederhergestellt(QStringList namen)
{
    // The same names again must not reset the latch, or a copy already written could be announced
    // as waiting once more.
    if (namen == m_nichtWiederhergestellt)
        return;
    m_nichtWiederhergestellt = std::move(namen);
    // The copies were kept aside just now: they are in the file once everything is.
    m_kopieGeschrieben = false;
    m_gesagt = meldungen();
    emit changed();
}

void Ablagehinweise::setListeUnlesbar(bool unlesbar)
{
    if (unlesbar == m_listeUnlesbar)
        return;
    m_listeUnlesbar = unlesbar;
    // The latch is shared, so the notices about lines and simulators also return to the waiting
    // wording until everything is written.
    m_kopieGeschrieben = false;
    // Renewed here too, so that the next report of the write status compares with what is
    // announced now.
    m_gesagt = meldungen();
    emit changed();
}

// With a failed path, an unreadable list and two simulators this gives four notices: the path
// first, then the list and one for each simulator, these three in the waiting wording.
std::vector<Message> Ablagehinweise::meldungen() const
{
    std::vector<Message> meldungen;
    const std::optional<QString> pfad = nichtGespeichertIn();
    if (pfad)
        meldungen.push_back(nichtGespeichert(*pfad));
    // A copy kept aside is in the file only once a write of everything has worked.
    const bool wartet = pfad || !kopieGeschrieben();
    if (m_schreibstand && !m_schreibstand->keptAside().isEmpty()) {
        const QStringList& schluessel = m_schreibstand->keptAside();
        const QString& unter = m_schreibstand->keptAsideUnder();
        meldungen.push_back(wartet ? zeilenBeiseiteWartetMeldung(schluessel, unter)
                                   : zeilenBeiseiteMeldung(schluessel, unter));
    }
    if (m_listeUnlesbar)
        meldungen.push_back(wartet ? listeUnlesbarWartetMeldung() : listeUnlesbarMeldung());
    for (const QString& simulator : m_nichtWiederhergestellt)
        meldungen.push_back(wartet ? nichtWiederhergestelltWartetMeldung(simulator)
                                   : nichtWiederhergestelltMeldung(simulator));
    return meldungen;
}

QStringList Ablagehinweise::texte(const Localization& localization) const
{
    QStringList texte;
    // Translated on each call. m_gesagt holds the untranslated messages, so a change of language
    // alone emits no changed().
    for (const Message& meldung : meldungen())
        texte.append(localization.render(meldung));
    return texte;
}

Message Ablagehinweise::nichtGespeichert(const QString& pfad)
{
    return Message(QStringLiteral("Einstellungen können nicht gespeichert werden (versucht: %@)."), {pfad});
}

Message Ablagehinweise::nichtWiederhergestelltMeldung(const QString& simulator)
{
    return Message(QStringLiteral("Der gespeicherte Zustand von „%@“ war unlesbar: Der Simulator beginnt mit den "
                                  "Vorgaben seines Modells, der alte Zustand ist beiseitegelegt."),
                   {simulator});
}

// Differs from the notice above only in its end: the copy is promised, not reported, because no
// write has stored it yet.
Message Ablagehinweise::nichtWiederhergestelltWartetMeldung(const QString& simulator)
{
    return Message(QStringLiteral("Der gespeicherte Zustand von „%@“ war unlesbar: Der Simulator beginnt mit den "
                                  "Vorgaben seines Modells, der alte Zustand wird beiseitegelegt, sobald die "
                                  "Einstellungen gespeichert werden können."),
                   {simulator});
}

Message Ablagehinweise::listeUnlesbarMeldung()
{
    return Message(QStringLiteral("Die gespeicherte Geräteliste war unlesbar: Die Liste beginnt leer, die alte Liste "
                                  "ist beiseitegelegt."));
}

Message Ablagehinweise::listeUnlesbarWartetMeldung()
{
    return Message(QStringLiteral("Die gespeicherte Geräteliste war unlesbar: Die Liste beginnt leer, die alte Liste "
                                  "wird beiseitegelegt, sobald die Einstellungen gespeichert werden können."));
}

// The first place takes all keys joined, such as "a, b", the second the one key they are kept
// under.
Message Ablagehinweise::zeilenBeiseiteMeldung(const QStringList& schluessel, const QString& unter)
{
    return Message(QStringLiteral("Einige Zeilen der Einstellungen ließen sich nicht unverändert zurückschreiben "
                                  "(%1$@): Sie sind unter „%2$@“ beiseitegelegt."),
                   {schluessel.join(QStringLiteral(", ")), unter});
}

Message Ablagehinweise::zeilenBeiseiteWartetMeldung(const QStringList& schluessel, const QString& unter)
{
    return Message(QStringLiteral("Einige Zeilen der Einstellungen ließen sich nicht unverändert zurückschreiben "
                                  "(%1$@): Sie werden unter „%2$@“ beiseitegelegt, sobald die Einstellungen "
                                  "gespeichert werden können."),
                   {schluessel.join(QStringLiteral(", ")), unter});
}

// States the loss as certain, so it fits only a write that has surely failed.
Message Ablagehinweise::beimBeendenNichtGespeichert(const QString& pfad)
{
    return Message(QStringLiteral("Die Einstellungen konnten beim Beenden nicht gespeichert werden (versucht: %@). "
                                  "Die Änderungen seit dem letzten Speichern gehen verloren."),
                   {pfad});
}

// Leaves the outcome open, because the file may hold either the old or the new settings.
Message Ablagehinweise::beimBeendenUngewiss(const QString& pfad)
{
    return Message(QStringLiteral("Die Einstellungen ließen sich beim Beenden nicht zu Ende speichern (versucht: %@). "
                                  "Ob die Änderungen seit dem letzten Speichern erhalten sind, zeigt erst der nächste "
                                  "Start."),
                   {pfad});
}

} // namespace velvorn
