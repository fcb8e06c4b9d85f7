/*
 * Ranks four observations of a network search into one Suchzustand, and recognises in a
 * BrowserState the DNS-service errors for a refusal and for a service that is not running.
 */
#include "Discovery/Suchzustand.h"

namespace velvorn {

QString rawValue(Suchzustand zustand)
{
    switch (zustand) {
    case Suchzustand::sucht:
        return QStringLiteral("sucht");
    case Suchzustand::gefunden:
        return QStringLiteral("gefunden");
    case Suchzustand::freigabeVerweigert:
        return QStringLiteral("freigabeVerweigert");
    case Suchzustand::nichtsGefunden:
        return QStringLiteral("nichtsGefunden");
    case Suchzustand::dienstFehlt:
        return QStringLiteral("dienstFehlt");
    }
    return {};
}

namespace suchzustand {

Suchzustand bewerten(bool dienstFehlt, bool freigabeVerweigert, int anzahlGefunden, bool wartezeitAbgelaufen)
{
    if (dienstFehlt)
        return Suchzustand::dienstFehlt;
    // With 2 services found, a refusal and an expired wait, this still gives gefunden; a count of
    // -1 falls through to the tests below.
    if (anzahlGefunden >= 1)
        return Suchzustand::gefunden;
    if (freigabeVerweigert)
        return Suchzustand::freigabeVerweigert;
    if (wartezeitAbgelaufen)
        return Suchzustand::nichtsGefunden;
    return Suchzustand::sucht;
}

bool istAbsageDerFreigabe(const BrowserState& state)
{
    if (state.kind != BrowserState::Kind::waiting && state.kind != BrowserState::Kind::failed)
        return false;
    // A state without an error is no refusal; testing that first also guards the two reads through
    // it.
    return state.error && state.error->domain == BrowserError::Domain::dnsService
        && state.error->code == dnsServicePolicyDenied;
}

bool istDienstAusgefallen(const BrowserState& state)
{
    return state.kind == BrowserState::Kind::failed && state.error
        && state.error->domain == BrowserError::Domain::dnsService && state.error->code == dnsServiceNotRunning;
}

} // namespace suchzustand

} // namespace velvorn
