/*
 * Makes the launcher for ATEM Setup from the desktop id and the name defined by the build.
 */
#include "ATEM/Pages/XdgApplicationLauncher.h"

namespace velvorn {

std::shared_ptr<ApplicationLauncher> makeAtemSetupLauncher()
{
    return std::make_shared<XdgApplicationLauncher>(QStringLiteral(VELVORN_ATEM_SETUP_DESKTOP_ID),
                                                    QStringLiteral(VELVORN_ATEM_SETUP_NAME));
}

} // namespace velvorn
