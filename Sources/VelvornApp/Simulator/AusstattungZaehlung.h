#pragma once

#include "Sprache/CountText.h"

namespace velvorn::AusstattungZaehlung {

// How the parts of a switcher's equipment are counted in its summaries, so that one of
// them reads in the singular and the others in the plural in every language.
CountWording eingaenge();      // "1 Eingang", "%@ Eingänge"
CountWording mitEingaengen();  // after "mit": "1 Eingang", "%@ Eingängen"
CountWording auxAusgaenge();   // "1 Aux", "%@ Aux"
CountWording multiviews();     // "1 Multiview", "%@ Multiview"

} // namespace velvorn::AusstattungZaehlung
