/*
 * Works out input numbers and recording steps from presets, movements and a list of inputs,
 * without talking to a switcher. suggestedSourceIds yields a map of the same shape as
 * PresetSourceAssignment::boxes. A static preset takes its assignment directly in
 * staticRecordingStep, whereas a movement goes through recordingSteps and then withSources,
 * because the former leaves sources and fill absent. keySourceFor and mediaPlayerFill instead
 * search the inputs by port type.
 */
#include "SuperSource/SuperSourceRules.h"

#include "Text/StrictInteger.h"

#include <algorithm>
#include <limits>

namespace velvorn::SuperSourceRules {

namespace {

std::optional<std::int64_t> sourceForName(const QString& name, const std::vector<SwitcherInput>& inputs)
{
    static const QString cameraTag = QStringLiteral("camera");
    if (name.startsWith(cameraTag, Qt::CaseInsensitive)) {
        // The number wins before any name is compared and is not looked up in the inputs:
        // "Camera7" gives 7 even if an input of that name has id 12. A name such as "Camera left"
        // has no number and falls through to the search below.
        if (const auto number = parseStrictInteger(QStringView(name).mid(cameraTag.size())))
            return number;
    }
    const auto sameName = [&](const QString& other) { return QString::compare(other, name, Qt::CaseInsensitive) == 0; };
    // List order decides, not the kind of name: a short name on an earlier input beats a long name
    // on a later one.
    const auto input = std::find_if(inputs.begin(), inputs.end(), [&](const SwitcherInput& candidate) {
        return sameName(candidate.longName) || sameName(candidate.shortName);
    });
    if (input == inputs.end())
        return std::nullopt;
    return input->id;
}

// Both conditions must hold for the same input; an id found with another port type does not count.
bool hasInput(const std::vector<SwitcherInput>& inputs, std::int64_t id, SwitcherPortType type)
{
    return std::any_of(inputs.begin(), inputs.end(),
                       [&](const SwitcherInput& input) { return input.id == id && input.portType == type; });
}

} // namespace

std::map<std::int64_t, std::int64_t> suggestedSourceIds(const PresetLayout& preset,
                                                        const std::vector<SwitcherInput>& inputs)
{
    std::map<std::int64_t, std::int64_t> result;
    for (const SuperSourceBox& box : preset.boxes) {
        if (!box.sourceName)
            continue;
        // emplace keeps the first entry, so if two boxes share an index, the earlier one with a
        // resolved source wins.
        if (const auto source = sourceForName(*box.sourceName, inputs))
            result.emplace(box.index, *source);
    }
    return result;
}

SuperSourceRecordingStep staticRecordingStep(const PresetLayout& preset, const PresetSourceAssignment& assignment)
{
    SuperSourceRecordingStep step;
    step.fillInputId = assignment.background;
    // Goes by the preset's boxes, so disabled boxes are recorded too and an assignment for an
    // index the preset lacks is dropped. withSources, in contrast, adds a change for such a box.
    for (const SuperSourceBox& box : preset.boxes) {
        const auto assigned = assignment.boxes.find(box.index);
        step.changes.push_back(SuperSourceRecordingStep::BoxChange::full(
            box, assigned == assignment.boxes.end() ? std::nullopt : std::optional(assigned->second)));
    }
    return step;
}

std::vector<SuperSourceRecordingStep> recordingSteps(const SuperSourceMacro& macro)
{
    std::vector<SuperSourceRecordingStep> steps;
    steps.reserve(macro.steps.size());
    // Order is kept, so the front element stays the opening step, which is where withSources puts
    // the sources.
    for (const SuperSourceStep& step : macro.steps) {
        SuperSourceRecordingStep recorded;
        recorded.pauseFrames = step.pauseFrames;
        for (const SuperSourceBoxChange& change : step.changes) {
            recorded.changes.push_back({
                .index = change.index,
                .isEnabled = change.isEnabled,
                .inputId = std::nullopt,
                .size = change.size,
                .x = change.x,
                .y = change.y,
                .isCropped = change.isCropped,
                .cropLeft = change.cropLeft,
                .cropRight = change.cropRight,
                .cropTop = change.cropTop,
                .cropBottom = change.cropBottom,
            });
        }
        steps.push_back(std::move(recorded));
    }
    return steps;
}

std::vector<SuperSourceRecordingStep> withSources(std::vector<SuperSourceRecordingStep> steps,
                                                  const PresetSourceAssignment& assignment)
{
    // Also guards front() below, which is undefined on an empty vector.
    if (steps.empty() || assignment.isEmpty())
        return steps;
    SuperSourceRecordingStep& first = steps.front();
    for (const auto& [boxIndex, inputId] : assignment.boxes) {
        // Searched afresh for each box, because the push_back below can invalidate iterators. Only
        // the first change with that index gets the input; later ones for the same box stay as
        // they are.
        const auto change = std::find_if(first.changes.begin(), first.changes.end(),
                                         [&](const auto& c) { return c.index == boxIndex; });
        if (change != first.changes.end()) {
            change->inputId = inputId;
        } else {
            // The other members stay absent, so the box keeps its geometry. With a change for box
            // 0 and the assignment {0: 1, 2: 5}, box 0 gets input 1 and a new change for box 2
            // carries just input 5.
            SuperSourceRecordingStep::BoxChange onlySource;
            onlySource.index = boxIndex;
            onlySource.inputId = inputId;
            first.changes.push_back(onlySource);
        }
    }
    // Assigned even when absent, so an assignment with boxes alone clears a fill the step already
    // had.
    first.fillInputId = assignment.background;
    return steps;
}

std::int64_t keySourceFor(std::int64_t fillInputId, const std::vector<SwitcherInput>& inputs)
{
    // The limit is tested first because adding 1 to the largest value would overflow. Fill 20
    // gives 21 only if 20 is a media player fill and 21 a media player cut; otherwise 20 comes
    // back and serves as its own key.
    if (fillInputId < std::numeric_limits<std::int64_t>::max()
        && hasInput(inputs, fillInputId, SwitcherPortType::mediaPlayerFill)
        && hasInput(inputs, fillInputId + 1, SwitcherPortType::mediaPlayerCut))
        return fillInputId + 1;
    return fillInputId;
}

std::optional<std::int64_t> mediaPlayerFill(std::int64_t mediaPlayer, const std::vector<SwitcherInput>& inputs)
{
    std::vector<std::int64_t> fills;
    for (const SwitcherInput& input : inputs) {
        if (input.portType == SwitcherPortType::mediaPlayerFill)
            fills.push_back(input.id);
    }
    // Sorting makes the result independent of the order of the inputs. Fills listed as 30, 10 give
    // 10 for player 0, 30 for player 1 and nothing for player 2 or a negative number.
    std::sort(fills.begin(), fills.end());
    if (mediaPlayer < 0 || std::uint64_t(mediaPlayer) >= fills.size())
        return std::nullopt;
    return fills[std::size_t(mediaPlayer)];
}

} // namespace velvorn::SuperSourceRules
