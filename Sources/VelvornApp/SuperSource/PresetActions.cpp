/*
 * Pure functions that turn a preset, its stored or suggested sources and the switcher's inputs
 * into the values and texts the action panel shows. Source choices travel by value:
 * currentAssignment yields the starting entry, and withBackground or withBox returns a changed
 * copy, leaving any saving to the caller. The texts are looked up through the Localization passed
 * in, except for applyNote, which hands back a Message.
 */
#include "SuperSource/PresetActions.h"

#include "ATEM/ATEMSession.h"
#include "Sprache/CountText.h"
#include "Sprache/Localization.h"
#include "SuperSource/PresetSourceStore.h"
#include "Text/FormatString.h"

#include <algorithm>

namespace velvorn::PresetActions {

PresetSourceAssignment currentAssignment(const PresetSourceStore& store, const ATEMSession& session,
                                         const PresetLayout& preset)
{
    if (auto stored = store.stored(preset.id))
        return *stored;
    // The background stays unset in a suggestion; only the boxes come from the session.
    PresetSourceAssignment suggestion;
    suggestion.boxes = session.sourceIds(preset);
    return suggestion;
}

std::vector<SourceEntry> sourceEntries(std::optional<std::int64_t> current, const std::vector<SwitcherInput>& inputs,
                                       const Localization& texts)
{
    std::vector<SourceEntry> entries{{std::nullopt, texts.text(QStringLiteral("unverändert"))}};
    const bool offered = current && std::any_of(inputs.begin(), inputs.end(),
                                                [&](const SwitcherInput& input) { return input.id == *current; });
    // Without this extra entry a current id missing from the inputs would match nothing in the
    // list, and the picker could not show it.
    if (current && !offered)
        entries.push_back({current, formatted(texts.text(QStringLiteral("Eingang %@")), {QString::number(*current)})});
    for (const SwitcherInput& input : inputs)
        entries.push_back({input.id, QString::number(input.id) + QStringLiteral(" — ") + input.longName});
    return entries;
}

PresetSourceAssignment withBackground(PresetSourceAssignment current, std::optional<std::int64_t> background)
{
    current.background = background;
    return current;
}

PresetSourceAssignment withBox(PresetSourceAssignment current, std::int64_t boxIndex, std::optional<std::int64_t> input)
{
    if (input)
        current.boxes[boxIndex] = *input;
    else
        current.boxes.erase(boxIndex);
    return current;
}

QString beschreibung(const PresetLayout& preset, bool animiert, const Localization& texts)
{
    const QString count =
        countText(preset.activeBoxCount(), {QStringLiteral("1 Fenster"), QStringLiteral("%@ Fenster")}, texts);
    if (!animiert || !preset.macros)
        return count;
    // Macros of 90 and 120 frames give 120; a list that is present but empty gives 0.
    std::int64_t longest = 0;
    for (const SuperSourceMacro& macro : *preset.macros)
        longest = std::max(longest, macro.totalFrames());
    return formatted(texts.text(QStringLiteral("%1$@ · %2$@ Bewegungen · längste %3$@ Frames")),
                     {count, QString::number(preset.macros->size()), QString::number(longest)});
}

QString anlegenTitel(const std::optional<PresetLayout>& preset, bool animiert, const Localization& texts)
{
    if (!preset || !animiert)
        return texts.text(QStringLiteral("Als Macro anlegen"));
    // A moving preset with a missing or empty macro list counts as one macro, so its title takes
    // the singular form.
    const std::size_t count = preset->macros && !preset->macros->empty() ? preset->macros->size() : 1;
    return countText(std::int64_t(count), {QStringLiteral("Als Macro anlegen"), QStringLiteral("Als %@ Macros anlegen")},
                     texts);
}

std::optional<Message> applyNote(bool succeeded, bool animiert)
{
    if (!succeeded)
        return std::nullopt;
    return Message(animiert ? QStringLiteral("Grundstellung des Layouts liegt am Mischer.")
                            : QStringLiteral("Layout liegt am Mischer."));
}

} // namespace velvorn::PresetActions
