/*
 * Turns a user's port label into text a router can take, or into an error that carries its
 * finished message. The validator functions build on each other: trimming and measuring come
 * first, then line breaks become spaces, and last any control character left over is refused.
 */
#include "Videohub/VideohubProtocol.h"

#include "Text/ControlCharacters.h"
#include "Text/Graphemes.h"
#include "Text/Whitespace.h"

namespace velvorn {

VideohubLabelValidationError::VideohubLabelValidationError(Kind kind, int maxLength, int actual, Message message)
    : Error(std::move(message))
    , m_kind(kind)
    , m_maxLength(maxLength)
    , m_actual(actual)
{
}

VideohubLabelValidationError VideohubLabelValidationError::tooLong(int maxLength, int actual)
{
    // The text names the actual length first, so the order is swapped here: tooLong(32, 40) reads
    // "40 von maximal 32".
    return {Kind::tooLong, maxLength, actual,
            Message(QStringLiteral("Der Name ist zu lang (%1$@ von maximal %2$@ Zeichen)."),
                    {QString::number(actual), QString::number(maxLength)})};
}

VideohubLabelValidationError VideohubLabelValidationError::empty()
{
    return {Kind::empty, 0, 0, Message(QStringLiteral("Der Name darf nicht leer sein."))};
}

VideohubLabelValidationError VideohubLabelValidationError::controlCharacter()
{
    return {Kind::controlCharacter, 0, 0,
            Message(QStringLiteral("Der Name darf keine Zeilenumbrüche oder Steuerzeichen enthalten."))};
}

namespace VideohubLabelValidator {

std::variant<QString, VideohubLabelValidationError> validate(const QString& label)
{
    QString trimmed = trimmingWhitespaceAndNewlines(label);
    if (trimmed.isEmpty())
        return VideohubLabelValidationError::empty();
    // Counted after trimming, so blanks at the ends cost nothing; a count of 32 passes, 33 is
    // refused.
    const int count = graphemeCount(trimmed);
    if (count > VideohubLabelLimits::labelMaxLength)
        return VideohubLabelValidationError::tooLong(VideohubLabelLimits::labelMaxLength, count);
    return trimmed;
}

QString onOneLine(QString label)
{
    // The pair must go first: replaced singly, CR LF would leave two spaces instead of one.
    label.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    label.replace(u'\r', u' ');
    label.replace(u'\n', u' ');
    return label;
}

std::variant<QString, VideohubLabelValidationError> sendable(const QString& label)
{
    auto validation = validate(label);
    if (std::holds_alternative<VideohubLabelValidationError>(validation))
        return validation;
    QString text = onOneLine(std::get<QString>(std::move(validation)));
    // Must come after onOneLine, or a mere line break would be refused too.
    if (containsControlCharacter(text))
        return VideohubLabelValidationError::controlCharacter();
    return text;
}

} // namespace VideohubLabelValidator

} // namespace velvorn
