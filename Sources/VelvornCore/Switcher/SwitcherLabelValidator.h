#pragma once

#include "Switcher/SwitcherLabelValidationError.h"

#include <QString>

#include <cstdint>
#include <variant>

namespace velvorn {

// Longest accepted switcher names, in user-perceived characters.
struct SwitcherLabelLimits {
    static constexpr std::int64_t longNameMaxLength = 20;
    static constexpr std::int64_t shortNameMaxLength = 4;
};

// The accepted, trimmed name, or why it was refused.
using SwitcherLabelValidationResult = std::variant<QString, SwitcherLabelValidationError>;

// The one check every switcher name passes before it is sent, real or simulated: trim
// white space and line breaks at both ends, refuse an empty result, then refuse one of
// more characters than the limit. Pure functions, callable from any thread.
class SwitcherLabelValidator {
public:
    SwitcherLabelValidator() = delete;

    static SwitcherLabelValidationResult validateLongName(const QString& name);
    static SwitcherLabelValidationResult validateShortName(const QString& name);

    // The stricter rule of the simulated switchers: an accepted name that still holds a
    // line break or another control character inside is refused. A simulator keeps its
    // names and hands them on to stored files and, by transfer, to real devices.
    static SwitcherLabelValidationResult refusingControlCharacters(SwitcherLabelValidationResult result);

    // The trimmed long name when it has fewer than 5 characters, else its first 4.
    static QString suggestShortName(const QString& fromLongName);

private:
    static SwitcherLabelValidationResult validate(const QString& name, std::int64_t maxLength);
};

} // namespace velvorn
