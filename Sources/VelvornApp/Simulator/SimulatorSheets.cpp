/*
 * Builds the simulator dialogs and wires them to the application state, so that the pages need not
 * know the dialog classes. A creation sheet receives a callback that passes the user's result to
 * the matching add of AppState. A transfer sheet instead receives its source session, AppState and
 * the shared GeraeteSchreiber, through which sheets see each other's writes. The callbacks and
 * hooks capture references, so `appState` and `texte` must outlive the dialogs and the returned
 * functions.
 */
#include "Simulator/SimulatorSheets.h"

#include "AppState/AppState.h"
#include "Simulator/AtemSimulatorAnlegen.h"
#include "Simulator/AtemSimulatorUebertragen.h"
#include "Simulator/GroessenAnlegen.h"
#include "Simulator/HyperDeckSimulatorAnlegen.h"
#include "Session/GeraeteSchreiber.h"
#include "Simulator/VideohubSimulatorUebertragen.h"

namespace velvorn {

// The session an add returns is not needed here: the new entry is selected in the lists.

QDialog* makeAtemSimulatorSheet(AppState& appState, const Localization& texte, QWidget* parent)
{
    // The switcher sheet takes `appState` itself besides the callback, unlike the other three
    // creation sheets, which get the callback alone.
    return new AtemSimulatorAnlegen(
        appState,
        [&appState](const AtemAusstattung& ausstattung, const QString& name) {
            appState.addATEMSimulator(ausstattung, name);
        },
        texte, parent);
}

QDialog* makeVideohubSimulatorSheet(AppState& appState, const Localization& texte, QWidget* parent)
{
    return makeVideohubSimulatorAnlegen(
        [&appState](const VideohubModell& modell, const QString& name) { appState.addVideohubSimulator(modell, name); },
        texte, parent);
}

QDialog* makePanelSimulatorSheet(AppState& appState, const Localization& texte, QWidget* parent)
{
    return makePanelSimulatorAnlegen(
        [&appState](const PanelModell& modell, const QString& name) { appState.addPanelSimulator(modell, name); },
        texte, parent);
}

QDialog* makeHyperDeckSimulatorSheet(AppState& appState, const Localization& texte, QWidget* parent)
{
    // The callback here has a third value, the short code `kuerzel`, which the other kinds don't
    // have.
    return new HyperDeckSimulatorAnlegen(
        [&appState](const HyperDeckModell& modell, const QString& name, const QString& kuerzel) {
            appState.addHyperDeckSimulator(modell, name, kuerzel);
        },
        texte, parent);
}

// Chooses the sheet by device kind and passes the remaining arguments through unchanged, so the
// dialog has the same owner as with a direct call.
QDialog* makeSimulatorSheet(DeviceDiscovery::Kind kind, AppState& appState, const Localization& texte,
                            QWidget* parent)
{
    switch (kind) {
    case DeviceDiscovery::Kind::atem:
        return makeAtemSimulatorSheet(appState, texte, parent);
    case DeviceDiscovery::Kind::videohub:
        return makeVideohubSimulatorSheet(appState, texte, parent);
    case DeviceDiscovery::Kind::panel:
        return makePanelSimulatorSheet(appState, texte, parent);
    // Leaves the switch rather than returning, so that the function ends in a return on every
    // path. With no default label, compilers can still warn when a new kind is added without a
    // case; until it has one, it would open the HyperDeck sheet.
    case DeviceDiscovery::Kind::hyperdeck:
        break;
    }
    return makeHyperDeckSimulatorSheet(appState, texte, parent);
}

QDialog* makeAtemTransferSheet(AppState& appState, const Localization& texte, const QUuid& quelle, QWidget* parent)
{
    // Looked up at the moment of the call, because the id may come from a page that still shows a
    // switcher already removed. Callers have to check the result for null before opening it.
    ATEMSession* session = appState.atem(quelle);
    if (!session)
        return nullptr;
    return new AtemSimulatorUebertragen(*session, appState, GeraeteSchreiber::shared(), texte, parent);
}

QDialog* makeVideohubTransferSheet(AppState& appState, const Localization& texte, VideohubSession& quelle,
                                   QWidget* parent)
{
    // Takes the session by reference, so there is no lookup that could fail and no null result;
    // the caller vouches that the session exists at this point.
    return new VideohubSimulatorUebertragen(quelle, appState, GeraeteSchreiber::shared(), texte, parent);
}

std::function<QDialog*(const QUuid& quelle, QWidget* parent)> atemTransferSheets(AppState& appState,
                                                                                 const Localization& texte)
{
    // The id is resolved when the hook runs, not when it is made, so one hook serves whichever
    // switcher is current. `texte` is held by reference, so a temporary must not be passed in.
    return [&appState, &texte](const QUuid& quelle, QWidget* parent) {
        return makeAtemTransferSheet(appState, texte, quelle, parent);
    };
}

std::function<QDialog*(VideohubSession& quelle, QWidget* parent)> videohubTransferSheets(AppState& appState,
                                                                                        const Localization& texte)
{
    // Same lifetime rule as for the switcher hook: both captured references are used at each later
    // call.
    return [&appState, &texte](VideohubSession& quelle, QWidget* parent) {
        return makeVideohubTransferSheet(appState, texte, quelle, parent);
    };
}

} // namespace velvorn
