#include "Switcher/SwitcherClientError.h"

#include "Text/CanonicalText.h"

namespace velvorn {

SwitcherClientError::SwitcherClientError(Kind kind, const QString& message)
    : Error(message)
    , m_kind(kind)
{
}

SwitcherClientError SwitcherClientError::connectionFailed(const QString& reason)
{
    SwitcherClientError error(Kind::connectionFailed, QStringLiteral("Verbindung fehlgeschlagen: ") + reason);
    error.m_text = reason;
    return error;
}

SwitcherClientError SwitcherClientError::invalidLabel(const SwitcherLabelValidationError& labelError)
{
    SwitcherClientError error(Kind::invalidLabel, labelError.message());
    error.m_labelError = labelError;
    return error;
}

SwitcherClientError SwitcherClientError::unknownInput(std::int64_t inputId)
{
    SwitcherClientError error(Kind::unknownInput, QStringLiteral("Unbekannter Eingang (%1).").arg(QString::number(inputId)));
    error.m_number = inputId;
    return error;
}

SwitcherClientError SwitcherClientError::unknownMacro(std::int64_t macroIndex)
{
    SwitcherClientError error(Kind::unknownMacro,
                              QStringLiteral("Unbekannte Macro-Nummer (%1).").arg(QString::number(macroIndex)));
    error.m_number = macroIndex;
    return error;
}

SwitcherClientError SwitcherClientError::operationFailed(const QString& text)
{
    SwitcherClientError error(Kind::operationFailed, text);
    error.m_text = text;
    return error;
}

SwitcherClientError SwitcherClientError::notConnected()
{
    return {Kind::notConnected, QStringLiteral("Nicht mit dem Switcher verbunden.")};
}

bool operator==(const SwitcherClientError& a, const SwitcherClientError& b)
{
    return a.m_kind == b.m_kind && canonicallyEqual(a.m_text, b.m_text) && a.m_labelError == b.m_labelError
        && a.m_number == b.m_number;
}

QString acceptedLabelOrThrow(const SwitcherLabelValidationResult& result)
{
    if (const auto* error = std::get_if<SwitcherLabelValidationError>(&result))
        throw SwitcherClientError::invalidLabel(*error);
    return std::get<QString>(result);
}

} // namespace velvorn
