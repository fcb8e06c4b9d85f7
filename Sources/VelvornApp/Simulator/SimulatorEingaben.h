#pragma once

#include "Simulator/AtemAusstattung.h"
#include "Simulator/AtemModell.h"
#include "Simulator/HyperDeckModell.h"
#include "Simulator/PanelModell.h"
#include "Simulator/VideohubModell.h"

#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>
#include <vector>

namespace velvorn {

class ATEMSession;
class Localization;

// What the four creation sheets make of what the user typed and chose. Pure, so that the
// sheets stay thin.
namespace SimulatorEingaben {

// A typed count: blanks and tabs around it are ignored (line breaks are not), then an
// optional sign and decimal digits 0-9 within 64 bits; anything else counts as 1.
std::int64_t zahl(const QString& text);

// A name or short code as it is handed over: without white space and line breaks around it.
QString getrimmt(const QString& text);

// The model "Anlegen" hands over: the chosen one, or the typed size while `freieEingabe`.
VideohubModell videohubModell(bool freieEingabe, const VideohubModell& modell, const QString& eingaenge,
                              const QString& ausgaenge);
PanelModell panelModell(bool freieEingabe, const PanelModell& modell, const QString& quer, const QString& hoch);

// The switchers whose equipment a new simulator can take: real and connected, in list order.
std::vector<ATEMSession*> atemVorlagen(const std::vector<ATEMSession*>& atems);

// The equipment "Anlegen" hands over: the list model's while no template is chosen or the
// chosen one is no longer offered, else what the template gives (possibly none).
std::optional<AtemAusstattung> atemAusstattung(const std::vector<ATEMSession*>& vorlagen,
                                               const std::optional<QUuid>& vonGeraetID, const AtemModell& modell);

// The summary lines and menu entries, translated and filled.
QString atemZusammenfassung(const AtemAusstattung& ausstattung, const Localization& texte);
QString hyperDeckZusammenfassung(const HyperDeckModell& modell, const Localization& texte);
QString videohubZusammenfassung(const VideohubModell& modell, const Localization& texte);
QString panelZusammenfassung(const PanelModell& modell, const Localization& texte);
QString videohubEintrag(const VideohubModell& modell, const Localization& texte);

} // namespace SimulatorEingaben

} // namespace velvorn
