#pragma once

#include "Models/MacroDescriptor.h"
#include "Models/MacroPlaybackState.h"
#include "Models/SwitcherAuxOutput.h"
#include "Models/SwitcherInput.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace velvorn {

class Localization;

// The texts and choices that the switcher pages derive from the session's state.
namespace SwitcherPageTexts {

// Fills the single "%@" of a looked-up format.
QString filled(const QString& format, const QString& value);

// One entry of an aux output's source picker.
struct AuxSourceChoice {
    std::int64_t inputId;
    QString title;

    friend bool operator==(const AuxSourceChoice&, const AuxSourceChoice&) = default;
};

// Every input that is not itself an aux output, as "id — long name", in the session's
// order; then, when the current source is none of them, "Eingang %@" for it, so the
// picker always shows what is routed.
std::vector<AuxSourceChoice> auxSourceChoices(const std::vector<SwitcherInput>& inputs,
                                              const SwitcherAuxOutput& aux, const Localization& localization);

// The long name, or "Ausgang %@" with the number when it has none.
QString auxOutputName(const SwitcherAuxOutput& aux, const Localization& localization);

// "Kein Macro aktiv", "Macro %@ läuft" (with " (Loop)"), "Macro %@ wartet auf Bedienereingabe".
QString macroPlaybackText(const MacroPlaybackState& playback, const Localization& localization);
// "slot: name", "Ohne Namen" standing in for an empty name.
QString macroTitle(const MacroDescriptor& macro, const Localization& localization);
bool macroIsRunning(const MacroDescriptor& macro, const MacroPlaybackState& playback);
bool macroCanRun(const MacroDescriptor& macro, const MacroPlaybackState& playback);

// The long name of the first input with that number (even an empty one), else
// "Eingang %@" with the number.
QString tallyInputName(const std::vector<SwitcherInput>& inputs, std::int64_t inputId,
                       const Localization& localization);

} // namespace SwitcherPageTexts

} // namespace velvorn
