/*
 * Answers what a transfer sheet may do and what it shows, as free functions that keep no state of
 * their own. The functions that take a Localization look their texts up by the German wording,
 * while the others return fixed German text or plain values. Both size hints share one helper for
 * their sentence, so routers and switchers are judged in the same words. Only the route filter
 * changes an argument; the rest just read theirs.
 */
#include "Simulator/UebertragungsRegeln.h"

#include "Project/ProjectReportTexts.h"
#include "Sprache/Localization.h"
#include "Text/FormatString.h"

namespace velvorn::UebertragungsRegeln {

namespace {

QString groessenText(bool gleich, const Localization& texte)
{
    return texte.text(gleich ? QStringLiteral("Gleiche Größe.")
                             : QStringLiteral("Verschiedene Größen — was am Ziel fehlt, steht hinterher unter „übersprungen“."));
}

} // namespace

// The order of the checks sets the priority: a report wins over a running transfer, and both win
// over the target list. A list that empties in the middle of a run therefore still yields laeuft,
// not keinZiel.
Zustand zustand(bool zieleLeer, bool laeuft, bool berichtDa)
{
    if (berichtDa)
        return Zustand::berichtet;
    if (laeuft)
        return Zustand::laeuft;
    return zieleLeer ? Zustand::keinZiel : Zustand::bereit;
}

bool uebertragenMoeglich(bool zielDa, bool zielEmpfaengt, bool abschnitteLeer, bool laeuft, bool berichtDa)
{
    return zielDa && !zielEmpfaengt && !abschnitteLeer && !laeuft && !berichtDa;
}

// A project restore blocks the sheet whatever eigeneLaeuft says; a transfer does so only when it
// is not the sheet's own. An empty `schreiber` equals neither value and ends in nullopt.
std::optional<QString> belegtText(std::optional<GeraeteSchreiber::Schreiber> schreiber, bool eigeneLaeuft)
{
    if (schreiber == GeraeteSchreiber::Schreiber::projekt)
        return QStringLiteral("In dieses Gerät wird gerade ein Projekt zurückgespielt. Übertragen geht wieder, "
                              "sobald das fertig ist.");
    if (schreiber == GeraeteSchreiber::Schreiber::uebertragung && !eigeneLaeuft)
        return QStringLiteral("In dieses Gerät wird gerade schon übertragen. Übertragen geht wieder, sobald das "
                              "fertig ist.");
    return std::nullopt;
}

FortschrittsZeile fortschrittZeile(const ProjectRunProgress& fortschritt, const Localization& texte)
{
    // The numbered placeholders let a translation put the two numbers in another order.
    return {formatted(texte.text(QStringLiteral("%1$@ von %2$@ gesendet")),
                      {QString::number(fortschritt.answered), QString::number(fortschritt.total)}),
            fortschritt.waiting ? texte.text(QStringLiteral("Wartet auf das Gerät …")) : QString()};
}

QString schliessenTitel(bool berichtDa)
{
    return berichtDa ? QStringLiteral("Schließen") : QStringLiteral("Abbrechen");
}

QString zielEintrag(const QString& displayName, const QString& host, const Localization& texte)
{
    return formatted(texte.text(QStringLiteral("%1$@ — %2$@")), {displayName, host});
}

Hinweis groessenHinweis(const VideohubDevice& quelle, const VideohubDevice& ziel, const Localization& texte)
{
    // Both counts have to match. A larger target counts as different too: 20×20 into 40×40 gives
    // the warning sign although every route fits.
    const bool gleich = quelle.inputCount == ziel.inputCount && quelle.outputCount == ziel.outputCount;
    return {gleich,
            formatted(texte.text(QStringLiteral("%1$@×%2$@ → %3$@×%4$@")),
                      {QString::number(quelle.inputCount), QString::number(quelle.outputCount),
                       QString::number(ziel.inputCount), QString::number(ziel.outputCount)}),
            groessenText(gleich, texte)};
}

Hinweis eingaengeHinweis(std::int64_t simulator, std::int64_t ziel, const Localization& texte)
{
    const bool gleich = simulator == ziel;
    return {gleich,
            formatted(texte.text(QStringLiteral("%1$@ → %2$@ Eingänge")),
                      {QString::number(simulator), QString::number(ziel)}),
            groessenText(gleich, texte)};
}

std::vector<Message> routenAusserhalbWeglassen(VideohubProject& projekt, const VideohubDevice& ziel)
{
    std::vector<Message> uebersprungen;
    // Leaves a project without routes as it is, so that "no routes given" does not turn into an
    // empty list.
    if (!projekt.routes)
        return uebersprungen;
    std::vector<VideohubRoute> passende;
    for (const VideohubRoute& route : *projekt.routes) {
        // Ports count from zero: a target with 20 outputs takes 0 to 19, and a route to output 20
        // is skipped. Negative numbers are skipped as well.
        if (route.output >= 0 && route.output < ziel.outputCount && route.input >= 0 && route.input < ziel.inputCount)
            passende.push_back(route);
        else
            uebersprungen.push_back(ProjectReportTexts::routeBeyondDevice(route.output, route.input));
    }
    // The kept routes stay in their old order; if none fits, the project holds an empty list.
    projekt.routes = std::move(passende);
    return uebersprungen;
}

std::int64_t externeEingaenge(const std::vector<SwitcherInput>& inputs)
{
    std::int64_t anzahl = 0;
    for (const SwitcherInput& input : inputs) {
        if (input.portType == SwitcherPortType::external || input.portType == SwitcherPortType::externalDirect)
            ++anzahl;
    }
    return anzahl;
}

std::vector<BerichtZeile> berichtZeilen(const ProjectApplyReport& bericht)
{
    std::vector<BerichtZeile> zeilen;
    // Rows keep the order they have within their list, and each takes its kind from the list it
    // came from.
    for (const Message& zeile : bericht.changed)
        zeilen.push_back({BerichtZeile::Art::geaendert, zeile});
    for (const Message& zeile : bericht.skipped)
        zeilen.push_back({BerichtZeile::Art::uebersprungen, zeile});
    for (const Message& zeile : bericht.problems)
        zeilen.push_back({BerichtZeile::Art::problem, zeile});
    return zeilen;
}

QString zeichen(BerichtZeile::Art art)
{
    switch (art) {
    case BerichtZeile::Art::geaendert:
        return QStringLiteral("checkmark");
    case BerichtZeile::Art::uebersprungen:
        return QStringLiteral("minus");
    // Leaves the switch for the return below, which also covers a value outside the enum, so the
    // function returns a symbol on every path.
    case BerichtZeile::Art::problem:
        break;
    }
    return QStringLiteral("exclamationmark.triangle");
}

} // namespace velvorn::UebertragungsRegeln
