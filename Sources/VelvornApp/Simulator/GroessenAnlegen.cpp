/*
 * Describes the router sheet and the panel sheet as data for one shared template. Each function
 * fills an Art with texts, widths, models and the functions that label, choose and summarise a
 * model, then moves it into a new sheet. The caller's callback and parent pass straight through,
 * and the Localization is kept by reference, so it must outlive the sheet.
 */
#include "Simulator/GroessenAnlegen.h"

#include "Simulator/PanelModelle.h"
#include "Simulator/VideohubModelle.h"

namespace velvorn {

VideohubSimulatorAnlegen* makeVideohubSimulatorAnlegen(VideohubSimulatorAnlegen::Anlegen anlegen,
                                                       const Localization& texte, QWidget* parent)
{
    // Filled by position, so the order has to match the fields of Art; two neighbouring strings
    // swapped would still compile. The widths depend on each other: 460 less 2 x 20 for the sheet
    // and 2 x 14 for the panel leaves 392, enough for the 340 menu.
    VideohubSimulatorAnlegen::Art art{
        460,
        QStringLiteral("Videohub-Simulator anlegen"),
        QStringLiteral("Ein Router, den es nicht gibt — zum Vorbereiten ohne Hardware."),
        340,
        VideohubModelle::alle(),
        VideohubModelle::voreinstellung(),
        &SimulatorEingaben::videohubEintrag,
        QStringLiteral("Eingänge"),
        QStringLiteral("Ausgänge"),
        80,
        QStringLiteral("20"),
        QStringLiteral("20"),
        QStringLiteral("Portzahl selbst eintragen"),
        QStringLiteral("Leer gelassen, steht der Modellname im Reiter."),
        &SimulatorEingaben::videohubModell,
        &SimulatorEingaben::videohubZusammenfassung,
    };
    return new VideohubSimulatorAnlegen(std::move(art), std::move(anlegen), texte, parent);
}

PanelSimulatorAnlegen* makePanelSimulatorAnlegen(PanelSimulatorAnlegen::Anlegen anlegen, const Localization& texte,
                                                 QWidget* parent)
{
    PanelSimulatorAnlegen::Art art{
        480,
        QStringLiteral("Smart-Control-Simulator anlegen"),
        QStringLiteral("Tastenbelegung planen, ohne Panel — das hängt meist beim Kunden im Rack."),
        300,
        PanelModelle::alle(),
        PanelModelle::voreinstellung(),
        [](const PanelModell& modell, const Localization&) { return modell.name; },
        QStringLiteral("Tasten quer"),
        QStringLiteral("Tasten hoch"),
        70,
        QStringLiteral("8"),
        QStringLiteral("6"),
        QStringLiteral("Raster selbst eintragen"),
        QStringLiteral("Das Master Control Pro hat kein Tastenraster, sondern Drehknopf und Display — dort gibt es "
                       "keine Belegung zu planen."),
        &SimulatorEingaben::panelModell,
        &SimulatorEingaben::panelZusammenfassung,
    };
    return new PanelSimulatorAnlegen(std::move(art), std::move(anlegen), texte, parent);
}

} // namespace velvorn
