#pragma once

#include "Discovery/BrowserState.h"

#include <QString>

namespace velvorn {

// How the network search is going, in the one value the connections page needs.
// `dienstFehlt`: the system's search service is not running, so nothing can be found.
enum class Suchzustand { sucht, gefunden, freigabeVerweigert, nichtsGefunden, dienstFehlt };

// The case name, for logs and test output.
QString rawValue(Suchzustand zustand);

namespace suchzustand {

// A missing search service outweighs everything (what was found before can no longer be
// seen to come or go); a found service outweighs a refusal, a refusal outweighs the
// time-out. A count of zero or below is nothing found.
Suchzustand bewerten(bool dienstFehlt, bool freigabeVerweigert, int anzahlGefunden, bool wartezeitAbgelaufen);

// True for a browser that is waiting or has failed with the DNS-service error of a
// refused local-network access.
bool istAbsageDerFreigabe(const BrowserState& state);

// True for a browser that failed because the system's search service is not running.
bool istDienstAusgefallen(const BrowserState& state);

} // namespace suchzustand

} // namespace velvorn
