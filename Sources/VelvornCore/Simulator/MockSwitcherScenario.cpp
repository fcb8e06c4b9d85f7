/*
 * Builds the demonstration content from literals, returning new values on each call, so a caller
 * may change its copy freely. The three functions are tied together only by the input ids they
 * use.
 */
#include "Simulator/MockSwitcherScenario.h"

#include "Simulator/SimulierterMultiview.h"

namespace velvorn {

std::vector<SwitcherInput> MockSwitcherScenario::inputs() const
{
    using T = SwitcherPortType;
    // multiviewLayout() repeats these ids, so an id changed here must be changed there too.
    return {
        {1, QStringLiteral("Kamera 1 Totale"), QStringLiteral("Cam1"), T::external, true},
        {2, QStringLiteral("Kamera 2 Nah"), QStringLiteral("Cam2"), T::external, true},
        {3, QStringLiteral("Kamera 3 Podium"), QStringLiteral("Cam3"), T::external, true},
        {4, QStringLiteral("Laptop Bühne"), QStringLiteral("PC"), T::external, true},
        {2001, QStringLiteral("Media Player 1"), QStringLiteral("MP1"), T::mediaPlayerFill, true},
        {3010, QStringLiteral("Color Bars"), QStringLiteral("Bars"), T::colorBars, true},
    };
}

std::vector<MacroDescriptor> MockSwitcherScenario::macros() const
{
    // The empty slot keeps its index 2, so readers must not take every entry for a macro that can
    // run.
    return {
        {0, QStringLiteral("Show-Start"), QStringLiteral("Intro + Logo einblenden"), true, false},
        {1, QStringLiteral("Kamera-Rundgang"), QStringLiteral("Cam1→Cam2→Cam3 Auto-Transition"), true, false},
        {2, QString(), QString(), false, false},
    };
}

MultiviewLayout MockSwitcherScenario::multiviewLayout() const
{
    // Program on 1 and preview on 2, then the four cameras, the media player and the bars.
    return simulierterMultiview(0, {1, 2, 1, 2, 3, 4, 2001, 3010});
}

} // namespace velvorn
