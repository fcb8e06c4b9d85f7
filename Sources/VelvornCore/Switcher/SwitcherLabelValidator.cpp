/*
 * Checks and shortens switcher names, measuring them in grapheme clusters rather than UTF-16
 * units. Both length checks pass their own limit to one private routine, which returns the trimmed
 * name or the reason for refusal. The control character rule is a separate step applied to such a
 * result.
 */
#include "Switcher/SwitcherLabelValidator.h"

#include "Text/ControlCharacters.h"
#include "Text/Graphemes.h"
#include "Text/Whitespace.h"

namespace velvorn {

SwitcherLabelValidationResult SwitcherLabelValidator::validateLongName(const QString& name)
{
    return validate(name, SwitcherLabelLimits::longNameMaxLength);
}

SwitcherLabelValidationResult SwitcherLabelValidator::validateShortName(const QString& name)
{
    return validate(name, SwitcherLabelLimits::shortNameMaxLength);
}

SwitcherLabelValidationResult SwitcherLabelValidator::refusingControlCharacters(SwitcherLabelValidationResult result)
{
    // An earlier refusal passes through unchanged, so its reason is the one reported.
    if (const auto* accepted = std::get_if<QString>(&result); accepted && containsControlCharacter(*accepted))
        return SwitcherLabelValidationError::controlCharacter();
    return result;
}

QString SwitcherLabelValidator::suggestShortName(const QString& fromLongName)
{
    const QString trimmed = trimmingWhitespaceAndNewlines(fromLongName);
    // "Kamera 1" gives "Kame"; a name of nothing but blanks gives an empty suggestion, which
    // validateShortName would refuse.
    if (graphemeCount(trimmed) < 5)
        return trimmed;
    return truncatedToGraphemes(trimmed, 4);
}

SwitcherLabelValidationResult SwitcherLabelValidator::validate(const QString& name, std::int64_t maxLength)
{
    const QString trimmed = trimmingWhitespaceAndNewlines(name);
    // Empty comes first: a name of nothing but blanks is empty, never too long.
    if (trimmed.isEmpty())
        return SwitcherLabelValidationError::empty();
    const std::int64_t count = graphemeCount(trimmed);
    // A name of exactly maxLength characters is accepted.
    if (count > maxLength)
        return SwitcherLabelValidationError::tooLong(maxLength, count);
    return trimmed;
}

} // namespace velvorn
