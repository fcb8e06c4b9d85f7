#pragma once

#include "Error.h"

#include <cstdint>

namespace velvorn {

// Why a switcher name was refused. The message names the actual length first and the
// limit second, although the payload holds the limit first.
class SwitcherLabelValidationError : public Error {
public:
    enum class Kind { tooLong, empty, controlCharacter };

    // "Der Name ist zu lang (<actual> von maximal <maxLength> Zeichen)."
    static SwitcherLabelValidationError tooLong(std::int64_t maxLength, std::int64_t actual);
    // "Der Name darf nicht leer sein."
    static SwitcherLabelValidationError empty();
    // "Der Name enthält einen Zeilenumbruch oder ein Steuerzeichen."
    static SwitcherLabelValidationError controlCharacter();

    Kind kind() const { return m_kind; }
    // Both 0 unless tooLong.
    std::int64_t maxLength() const { return m_maxLength; }
    std::int64_t actual() const { return m_actual; }

    // Same case and, for tooLong, the same two numbers.
    friend bool operator==(const SwitcherLabelValidationError& a, const SwitcherLabelValidationError& b)
    {
        return a.m_kind == b.m_kind && a.m_maxLength == b.m_maxLength && a.m_actual == b.m_actual;
    }

private:
    SwitcherLabelValidationError(Kind kind, std::int64_t maxLength, std::int64_t actual);

    Kind m_kind;
    std::int64_t m_maxLength;
    std::int64_t m_actual;
};

} // namespace velvorn
