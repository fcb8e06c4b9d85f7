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

std::vector<Message> Ablagehinweise::meldungen() const
{
    std::vector<Message> meldungen;
    if (const std::optional<QString> pfad = nichtGespeichertIn())
        meldungen.push_back(nichtGespeichert(*pfad));
    for (const QString& simulator : m_nichtWiederhergestellt)
        meldungen.push_back(nichtWiederhergestelltMeldung(simulator));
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

} // namespace velvorn
