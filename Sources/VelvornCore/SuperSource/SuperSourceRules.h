#pragma once

#include "Models/SwitcherInput.h"
#include "SuperSource/PresetCatalog.h"
#include "SuperSource/PresetSourceAssignment.h"
#include "SuperSource/SuperSourceModels.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace velvorn {

// The pure rules behind the switcher session's SuperSource operations: which inputs a
// preset suggests, how presets become recording steps, which key goes with a fill.
namespace SuperSourceRules {

// A source per box of the preset, from the boxes' source names: "camera" (any case)
// followed by a decimal integer is that input number as it stands; any other name is the
// first input whose long or short name equals it, ignoring case. Boxes whose name
// matches nothing, or that have none, are left out.
std::map<std::int64_t, std::int64_t> suggestedSourceIds(const PresetLayout& preset,
                                                        const std::vector<SwitcherInput>& inputs);

// The single step that records a static preset: every box in full, with the assigned
// input where there is one, and the assigned art fill; no pause.
SuperSourceRecordingStep staticRecordingStep(const PresetLayout& preset, const PresetSourceAssignment& assignment);

// One recording step per step of a movement, with the same changes and pause, no sources
// and no fill.
std::vector<SuperSourceRecordingStep> recordingSteps(const SuperSourceMacro& macro);

// The assignment put into the first step: each assigned box's change gets its input (a
// change that sets only the input is added for a box the step does not touch), and the
// step's fill becomes the assigned background. Nothing changes without steps or with an
// empty assignment.
std::vector<SuperSourceRecordingStep> withSources(std::vector<SuperSourceRecordingStep> steps,
                                                  const PresetSourceAssignment& assignment);

// The key source for an art fill: the media player's cut beside its fill (fill + 1), or
// else the fill itself.
std::int64_t keySourceFor(std::int64_t fillInputId, const std::vector<SwitcherInput>& inputs);

// The fill input of a media player (counted from 0 in the order of their ids), if the
// switcher has that media player.
std::optional<std::int64_t> mediaPlayerFill(std::int64_t mediaPlayer, const std::vector<SwitcherInput>& inputs);

} // namespace SuperSourceRules

} // namespace velvorn
