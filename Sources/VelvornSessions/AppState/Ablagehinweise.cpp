#include "AppState/Ablagehinweise.h"

#include "Preferences/PreferencesWriteStatus.h"
#include "Sprache/Localization.h"

namespace velvorn {

Ablagehinweise::Ablagehinweise(PreferencesWriteStatus* schreibstand, QObject* parent)
    : QObject(parent)
    , m_schreibstand(schreibstand)
{
    // A write on another thread reports there; the window hears of it on its own.
    if (schreibstand)
        connect(schreibstand, &PreferencesWriteStatus::changed, this, &Ablagehinweise::changed);
}

std::optional<QString> Ablagehinweise::nichtGespeichertIn() const
{
    return m_schreibstand ? m_schreibstand->failedAt() : std::nullopt;
}

void Ablagehinweise::setNichtWiederhergestellt(QStringList namen)
{
    if (namen == m_nichtWiederhergestellt)
        return;
    m_nichtWiederhergestellt = std::move(namen);
    emit changed();
}

void Ablagehinweise::setListeUnlesbar(bool unlesbar)
{
    if (unlesbar == m_listeUnlesbar)
        return;
    m_listeUnlesbar = unlesbar;
    emit changed();
}

std::vector<Message> Ablagehinweise::meldungen() const
{
    std::vector<Message> meldungen;
    const std::optional<QString> pfad = nichtGespeichertIn();
    if (pfad)
        meldungen.push_back(nichtGespeichert(*pfad));
    // A copy kept aside is in the file only once a write of everything has worked.
    if (m_listeUnlesbar)
        meldungen.push_back(pfad ? listeUnlesbarWartetMeldung() : listeUnlesbarMeldung());
    for (const QString& simulator : m_nichtWiederhergestellt)
        meldungen.push_back(pfad ? nichtWiederhergestelltWartetMeldung(simulator)
                                 : nichtWiederhergestelltMeldung(simulator));
    return meldungen;
}

QStringList Ablagehinweise::texte(const Localization& localization) const
{
    QStringList texte;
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

Message Ablagehinweise::beimBeendenNichtGespeichert(const QString& pfad)
{
    return Message(QStringLiteral("Die Einstellungen konnten beim Beenden nicht gespeichert werden (versucht: %@). "
                                  "Die Änderungen seit dem letzten Speichern gehen verloren."),
                   {pfad});
}

} // namespace velvorn
