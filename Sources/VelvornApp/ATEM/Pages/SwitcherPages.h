#pragma once

#include "ATEM/Pages/LinkedRouter.h"

#include <memory>

class QWidget;

namespace velvorn {

class ApplicationLauncher;
class ATEMSession;
class Localization;

// The content of the switcher pages for one session, for the ATEM page container. Each
// page keeps `session` (and the other arguments) by reference: they must outlive it.

// "Eingänge & Ausgänge". `lookup` finds the router built into the switcher (none: no router
// section); `makePanel` makes that router's routing panel under the given title.
QWidget* makeInputsPage(ATEMSession& session, const Localization& localization, const LinkedRouterLookup* lookup,
                        RoutingPanelMaker makePanel, QWidget* parent = nullptr);
QWidget* makeMacrosPage(ATEMSession& session, const Localization& localization, QWidget* parent = nullptr);
QWidget* makeTallyPage(ATEMSession& session, const Localization& localization, QWidget* parent = nullptr);
QWidget* makeStreamingRecordingPage(ATEMSession& session, const Localization& localization,
                                    QWidget* parent = nullptr);
// "Streaming Bridge" needs no device; `launcher` defaults to the installed ATEM Setup.
QWidget* makeStreamingBridgePage(const Localization& localization,
                                 std::shared_ptr<ApplicationLauncher> launcher = nullptr, QWidget* parent = nullptr);

} // namespace velvorn
