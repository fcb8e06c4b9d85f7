/*
 * Turns session data into the words and choices that the switcher pages show, and keeps nothing
 * between calls. Where the wording carries a number, a format is looked up in the current language
 * and filled puts the number in. An output without a name and an input that is not listed are
 * described by their number instead.
 */
#include "ATEM/Pages/SwitcherPageTexts.h"

#include "Sprache/Localization.h"

#include <algorithm>

namespace velvorn::SwitcherPageTexts {

QString filled(const QString& format, const QString& value)
{
    // replace edits in place and swaps every "%@", hence the copy of the const format.
    return QString(format).replace(QStringLiteral("%@"), value);
}

std::vector<AuxSourceChoice> auxSourceChoices(const std::vector<SwitcherInput>& inputs,
                                              const SwitcherAuxOutput& aux, const Localization& localization)
{
    std::vector<AuxSourceChoice> choices;
    for (const SwitcherInput& input : inputs) {
        if (input.portType == SwitcherPortType::auxOutput)
            continue;
        choices.push_back({input.id, QString::number(input.id) + QStringLiteral(" \u2014 ") + input.longName});
    }
    // Searches the choices, not the inputs, so a source that is itself an aux output also gets the
    // extra entry. With choices 1 and 2 and source 9, "Eingang 9" is appended as the third.
    const bool listed = std::any_of(choices.begin(), choices.end(),
                                    [&](const AuxSourceChoice& choice) { return choice.inputId == aux.sourceId; });
    if (!listed)
        choices.push_back(
            {aux.sourceId, filled(localization.text(QStringLiteral("Eingang %@")), QString::number(aux.sourceId))});
    return choices;
}

QString auxOutputName(const SwitcherAuxOutput& aux, const Localization& localization)
{
    if (!aux.longName.isEmpty())
        return aux.longName;
    return filled(localization.text(QStringLiteral("Ausgang %@")), QString::number(aux.id));
}

QString macroPlaybackText(const MacroPlaybackState& playback, const Localization& localization)
{
    // Only an empty runningIndex means that nothing runs; index 0 is a set value and counts as
    // running.
    if (!playback.runningIndex)
        return localization.text(QStringLiteral("Kein Macro aktiv"));
    const QString index = QString::number(*playback.runningIndex);
    // Waiting is tested first, so a looping macro that waits shows no " (Loop)".
    if (playback.isWaitingForUser)
        return filled(localization.text(QStringLiteral("Macro %@ wartet auf Bedienereingabe")), index);
    QString text = filled(localization.text(QStringLiteral("Macro %@ läuft")), index);
    if (playback.isLooping)
        text += localization.text(QStringLiteral(" (Loop)"));
    return text;
}

QString macroTitle(const MacroDescriptor& macro, const Localization& localization)
{
    const QString name = macro.name.isEmpty() ? localization.text(QStringLiteral("Ohne Namen")) : macro.name;
    return QString::number(macro.index) + QStringLiteral(": ") + name;
}

bool macroIsRunning(const MacroDescriptor& macro, const MacroPlaybackState& playback)
{
    // An empty runningIndex equals no index, so no macro counts as running then.
    return playback.runningIndex == macro.index;
}

bool macroCanRun(const MacroDescriptor& macro, const MacroPlaybackState& playback)
{
    // The running macro is ruled out too, even while it waits for the user.
    return macro.isValid && !macro.isUnsupported && !macroIsRunning(macro, playback);
}

QString tallyInputName(const std::vector<SwitcherInput>& inputs, std::int64_t inputId,
                       const Localization& localization)
{
    const auto found = std::find_if(inputs.begin(), inputs.end(),
                                    [&](const SwitcherInput& input) { return input.id == inputId; });
    if (found != inputs.end())
        return found->longName;
    return filled(localization.text(QStringLiteral("Eingang %@")), QString::number(inputId));
}

} // namespace velvorn::SwitcherPageTexts
