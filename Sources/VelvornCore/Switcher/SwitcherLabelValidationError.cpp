/*
 * Turns the reason a switcher name was refused into an error that carries a German message and the
 * numbers behind it. The factories hand kind and numbers to one private constructor, which has the
 * message chosen first because the base class is built before the fields.
 */
#include "Switcher/SwitcherLabelValidationError.h"

namespace velvorn {

namespace {

Message messageFor(SwitcherLabelValidationError::Kind kind, std::int64_t maxLength, std::int64_t actual)
{
    switch (kind) {
    case SwitcherLabelValidationError::Kind::empty:
        return Message(QStringLiteral("Der Name darf nicht leer sein."));
    case SwitcherLabelValidationError::Kind::controlCharacter:
        return Message(QStringLiteral("Der Name enthält einen Zeilenumbruch oder ein Steuerzeichen."));
    case SwitcherLabelValidationError::Kind::tooLong:
        break;
    }
    // The positions follow the order of the value list, not of the parameters: tooLong(20, 23)
    // reads "Der Name ist zu lang (23 von maximal 20 Zeichen)."
    return Message(QStringLiteral("Der Name ist zu lang (%1$@ von maximal %2$@ Zeichen)."),
                   {QString::number(actual), QString::number(maxLength)});
}

} // namespace

SwitcherLabelValidationError::SwitcherLabelValidationError(Kind kind, std::int64_t maxLength, std::int64_t actual)
    : Error(messageFor(kind, maxLength, actual))
    , m_kind(kind)
    , m_maxLength(maxLength)
    , m_actual(actual)
{
}

SwitcherLabelValidationError SwitcherLabelValidationError::tooLong(std::int64_t maxLength, std::int64_t actual)
{
    return {Kind::tooLong, maxLength, actual};
}

SwitcherLabelValidationError SwitcherLabelValidationError::empty()
{
    // Fixed zeros keep two errors of this kind equal, as operator== compares the numbers for every
    // kind.
    return {Kind::empty, 0, 0};
}

SwitcherLabelValidationError SwitcherLabelValidationError::controlCharacter()
{
    return {Kind::controlCharacter, 0, 0};
}

} // namespace velvorn
