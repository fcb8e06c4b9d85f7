/*
 * Builds the errors of switcher operations through named factories, each of which pairs a kind
 * with a German message and then fills the payload field that belongs to that kind. Fields a
 * factory leaves alone keep their defaults, so the comparison can test them all without looking at
 * the kind first. A refused name takes its own path: the validation result is unpacked at the end,
 * and its error travels inside the one thrown.
 */
#include "Switcher/SwitcherClientError.h"

#include "Text/CanonicalText.h"

namespace velvorn {

SwitcherClientError::SwitcherClientError(Kind kind, Message message)
    : Error(std::move(message))
    , m_kind(kind)
{
}

SwitcherClientError SwitcherClientError::connectionFailed(const Message& reason)
{
    // The reason goes in as a nested message rather than as finished text, so it can still be
    // shown in the window's language inside the frame.
    SwitcherClientError error(Kind::connectionFailed, Message(QStringLiteral("Verbindung fehlgeschlagen: %@"), {reason}));
    error.m_text = reason.german();
    return error;
}

SwitcherClientError SwitcherClientError::connectionFailed(const QString& reason)
{
    // A Message made from a text alone has no values, so a '%' in the reason is not read as a
    // placeholder.
    return connectionFailed(Message(reason));
}

SwitcherClientError SwitcherClientError::invalidLabel(const SwitcherLabelValidationError& labelError)
{
    SwitcherClientError error(Kind::invalidLabel, labelError.messageValue());
    error.m_labelError = labelError;
    return error;
}

SwitcherClientError SwitcherClientError::unknownInput(std::int64_t inputId)
{
    SwitcherClientError error(Kind::unknownInput,
                              Message(QStringLiteral("Unbekannter Eingang (%@)."), {QString::number(inputId)}));
    error.m_number = inputId;
    return error;
}

SwitcherClientError SwitcherClientError::unknownMacro(std::int64_t macroIndex)
{
    SwitcherClientError error(Kind::unknownMacro,
                              Message(QStringLiteral("Unbekannte Macro-Nummer (%@)."), {QString::number(macroIndex)}));
    error.m_number = macroIndex;
    return error;
}

SwitcherClientError SwitcherClientError::operationFailed(const Message& message)
{
    SwitcherClientError error(Kind::operationFailed, message);
    error.m_text = error.message();
    return error;
}

SwitcherClientError SwitcherClientError::operationFailed(const QString& text)
{
    return operationFailed(Message(text));
}

SwitcherClientError SwitcherClientError::notConnected()
{
    return {Kind::notConnected, Message(QStringLiteral("Nicht mit dem Switcher verbunden."))};
}

bool operator==(const SwitcherClientError& a, const SwitcherClientError& b)
{
    // The messages themselves are not compared: two connection reasons built differently but
    // reading the same in German are equal.
    return a.m_kind == b.m_kind && canonicallyEqual(a.m_text, b.m_text) && a.m_labelError == b.m_labelError
        && a.m_number == b.m_number;
}

QString acceptedLabelOrThrow(const SwitcherLabelValidationResult& result)
{
    if (const auto* error = std::get_if<SwitcherLabelValidationError>(&result))
        throw SwitcherClientError::invalidLabel(*error);
    // With the error alternative ruled out above, the result holds the trimmed name.
    return std::get<QString>(result);
}

} // namespace velvorn
