#pragma once

#include "Discovery/DeviceDiscovery.h"

#include <QUuid>

#include <functional>

class QDialog;
class QWidget;

namespace velvorn {

class AppState;
class Localization;
class VideohubSession;

// The simulator sheets as the pages present them. Each returns a window-modal dialog owned
// by `parent` that the caller opens (open()) and deletes once it has finished
// (QDialog::finished -> deleteLater). The creation sheets hand their result to the matching
// add of `appState` (the new entry is appended, selected and saved).
QDialog* makeAtemSimulatorSheet(AppState& appState, const Localization& texte, QWidget* parent);
QDialog* makeVideohubSimulatorSheet(AppState& appState, const Localization& texte, QWidget* parent);
QDialog* makePanelSimulatorSheet(AppState& appState, const Localization& texte, QWidget* parent);
QDialog* makeHyperDeckSimulatorSheet(AppState& appState, const Localization& texte, QWidget* parent);
// The creation sheet of a device kind, as the connections page's simulator entries ask for it.
QDialog* makeSimulatorSheet(DeviceDiscovery::Kind kind, AppState& appState, const Localization& texte,
                            QWidget* parent);

// The transfer sheets. The switcher one takes the simulated switcher's id and gives none
// when no such switcher is listed.
QDialog* makeAtemTransferSheet(AppState& appState, const Localization& texte, const QUuid& quelle, QWidget* parent);
QDialog* makeVideohubTransferSheet(AppState& appState, const Localization& texte, VideohubSession& quelle,
                                   QWidget* parent);

// The same, in the shapes of the hooks: ATEMScreen::TransferSheet and the router page's
// VideohubTransferSheet.
std::function<QDialog*(const QUuid& quelle, QWidget* parent)> atemTransferSheets(AppState& appState,
                                                                                 const Localization& texte);
std::function<QDialog*(VideohubSession& quelle, QWidget* parent)> videohubTransferSheets(AppState& appState,
                                                                                        const Localization& texte);

} // namespace velvorn
