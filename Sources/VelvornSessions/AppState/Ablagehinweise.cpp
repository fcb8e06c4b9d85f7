#include "AppState/Ablagehinweise.h"

#include "Preferences/PreferencesWriteStatus.h"
#include "Sprache/Localization.h"
#include "Text/FormatString.h"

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

QStringList Ablagehinweise::texte(const Localization& localization) const
{
    QStringList texte;
    if (const std::optional<QString> pfad = nichtGespeichertIn())
        texte.append(nichtGespeichertText(localization, *pfad));
    for (const QString& simulator : m_nichtWiederhergestellt)
        texte.append(nichtWiederhergestelltText(localization, simulator));
    return texte;
}

QString Ablagehinweise::nichtGespeichertText(const Localization& localization, const QString& pfad)
{
    return formatted(localization.text(QStringLiteral("Einstellungen können nicht gespeichert werden (versucht: %@).")),
                     {pfad});
}

QString Ablagehinweise::nichtWiederhergestelltText(const Localization& localization, const QString& simulator)
{
    return formatted(localization.text(QStringLiteral(
                         "Der gespeicherte Zustand von „%@“ war unlesbar: Der Simulator beginnt mit den Vorgaben "
                         "seines Modells, der alte Zustand ist beiseitegelegt.")),
                     {simulator});
}

} // namespace velvorn
