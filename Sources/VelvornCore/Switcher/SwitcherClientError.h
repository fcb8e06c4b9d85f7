#pragma once

#include "Error.h"
#include "Switcher/SwitcherLabelValidationError.h"
#include "Switcher/SwitcherLabelValidator.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace velvorn {

// The error of switcher operations. Consumers show only message().
class SwitcherClientError : public Error {
public:
    enum class Kind { connectionFailed, invalidLabel, unknownInput, unknownMacro, operationFailed, notConnected };

    // "Verbindung fehlgeschlagen: " followed by the reason; a text is a German one of ours.
    static SwitcherClientError connectionFailed(const Message& reason);
    static SwitcherClientError connectionFailed(const QString& reason);
    // The validation error's own message.
    static SwitcherClientError invalidLabel(const SwitcherLabelValidationError& error);
    // "Unbekannter Eingang (<id>)."
    static SwitcherClientError unknownInput(std::int64_t inputId);
    // "Unbekannte Macro-Nummer (<index>)."
    static SwitcherClientError unknownMacro(std::int64_t macroIndex);
    // The message as given; a text is a German one of ours, without values.
    static SwitcherClientError operationFailed(const Message& message);
    static SwitcherClientError operationFailed(const QString& text);
    // "Nicht mit dem Switcher verbunden."
    static SwitcherClientError notConnected();

    Kind kind() const { return m_kind; }
    // The reason of connectionFailed, the text of operationFailed (German); empty otherwise.
    const QString& text() const { return m_text; }
    // The refused name's error, for invalidLabel only.
    const std::optional<SwitcherLabelValidationError>& labelError() const { return m_labelError; }
    // The id of unknownInput, the index of unknownMacro; 0 otherwise.
    std::int64_t number() const { return m_number; }

    // Same case with equal payloads; texts compare canonically.
    friend bool operator==(const SwitcherClientError& a, const SwitcherClientError& b);

private:
    SwitcherClientError(Kind kind, Message message);

    Kind m_kind;
    QString m_text;
    std::optional<SwitcherLabelValidationError> m_labelError;
    std::int64_t m_number = 0;
};

// The accepted name of a validation, or throws invalidLabel with its error: the form in
// which switcher clients apply the name rules.
QString acceptedLabelOrThrow(const SwitcherLabelValidationResult& result);

} // namespace velvorn
