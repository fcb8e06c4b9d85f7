/*
 * Creates the switcher pages and returns them as plain QWidget pointers, so a caller needs none of
 * the page classes. Four pages take a session; the bridge page takes an application launcher
 * instead. A page made without a parent belongs to the caller until it is given one.
 */
#include "ATEM/Pages/SwitcherPages.h"

#include "ATEM/Pages/ApplicationLauncher.h"
#include "ATEM/Pages/InputsPage.h"
#include "ATEM/Pages/MacrosPage.h"
#include "ATEM/Pages/StreamingBridgePage.h"
#include "ATEM/Pages/StreamingRecordingPage.h"
#include "ATEM/Pages/TallyPage.h"

namespace velvorn {

QWidget* makeInputsPage(ATEMSession& session, const Localization& localization, const LinkedRouterLookup* lookup,
                        RoutingPanelMaker makePanel, QWidget* parent)
{
    return new InputsPage(session, localization, lookup, std::move(makePanel), parent);
}

QWidget* makeMacrosPage(ATEMSession& session, const Localization& localization, QWidget* parent)
{
    return new MacrosPage(session, localization, parent);
}

QWidget* makeTallyPage(ATEMSession& session, const Localization& localization, QWidget* parent)
{
    return new TallyPage(session, localization, parent);
}

QWidget* makeStreamingRecordingPage(ATEMSession& session, const Localization& localization, QWidget* parent)
{
    return new StreamingRecordingPage(session, localization, parent);
}

QWidget* makeStreamingBridgePage(const Localization& localization, std::shared_ptr<ApplicationLauncher> launcher,
                                 QWidget* parent)
{
    // A launcher passed in is kept; null is replaced here, before the pointer moves on to the
    // page.
    if (!launcher)
        launcher = makeAtemSetupLauncher();
    return new StreamingBridgePage(std::move(launcher), localization, parent);
}

} // namespace velvorn
