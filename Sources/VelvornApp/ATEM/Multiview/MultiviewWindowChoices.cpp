/*
 * Works out the names and choices a window card offers, from the window, the inputs and the
 * multiview. Both name functions share one numbered fallback text, and the safe-area functions
 * build on shownSafeArea, so that chip, text and tick agree.
 */
#include "ATEM/Multiview/MultiviewWindowChoices.h"

#include "Sprache/Localization.h"
#include "Text/FormatString.h"

#include <algorithm>

namespace velvorn {

namespace {

QString fallbackInputName(std::int64_t inputId, const Localization& texts)
{
    // The number replaces the placeholder after translation: input 7 reads "Eingang 7" in the
    // German text.
    return formatted(texts.text(QStringLiteral("Eingang %@")), {QString::number(inputId)});
}

} // namespace

QString windowSourceName(const std::vector<SwitcherInput>& inputs, std::int64_t inputId, const Localization& texts)
{
    const auto found = std::find_if(inputs.begin(), inputs.end(),
                                    [&](const SwitcherInput& input) { return input.id == inputId; });
    return found == inputs.end() ? fallbackInputName(inputId, texts) : found->longName;
}

QString sourceMenuTitle(const SwitcherInput& input, const Localization& texts)
{
    return input.longName.isEmpty() ? fallbackInputName(input.id, texts) : input.longName;
}

MultiviewSafeAreaType shownSafeArea(const MultiviewWindow& window)
{
    // The stored type counts only while the flag is set.
    return window.showsSafeArea ? window.safeAreaType : MultiviewSafeAreaType::off;
}

bool safeAreaLooksOn(const MultiviewWindow& window)
{
    return shownSafeArea(window) != MultiviewSafeAreaType::off;
}

std::vector<MultiviewSafeAreaType> safeAreaChoices(const std::optional<MultiviewLayout>& multiview)
{
    std::vector<MultiviewSafeAreaType> choices;
    // Without a multiview there is no list of supported types, so all known ones are offered.
    if (multiview)
        choices = multiview->supportedSafeAreaTypes;
    else
        choices.assign(allMultiviewSafeAreaTypes().begin(), allMultiviewSafeAreaTypes().end());
    // Off must be there to remove a marking; it is added in front only if missing, so it is not
    // listed twice.
    if (std::find(choices.begin(), choices.end(), MultiviewSafeAreaType::off) == choices.end())
        choices.insert(choices.begin(), MultiviewSafeAreaType::off);
    return choices;
}

} // namespace velvorn
