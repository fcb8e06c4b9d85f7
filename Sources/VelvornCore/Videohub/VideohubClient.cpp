/*
 * Builds the errors of the router clients. Each factory pairs a kind with its German message and
 * fills only the detail field that belongs to that kind; the others keep their defaults. Callers
 * can therefore branch on the kind and read the matching detail without taking the message apart.
 */
#include "Videohub/VideohubClient.h"

namespace velvorn {

VideohubClientError::VideohubClientError(Kind kind, Message message)
    : Error(std::move(message))
    , m_kind(kind)
{
}

// The reason is kept twice: as an argument inside the message and as plain German text for
// reason().
VideohubClientError VideohubClientError::connectionFailed(const Message& reason)
{
    VideohubClientError error(Kind::connectionFailed, Message(QStringLiteral("Verbindung fehlgeschlagen: %@"), {reason}));
    error.m_reason = reason.german();
    return error;
}

VideohubClientError VideohubClientError::connectionFailed(const QString& reason)
{
    return connectionFailed(Message(reason));
}

VideohubClientError VideohubClientError::invalidLabel(VideohubLabelValidationError labelError)
{
    VideohubClientError error(Kind::invalidLabel, labelError.messageValue());
    error.m_labelError = std::move(labelError);
    return error;
}

VideohubClientError VideohubClientError::unknownPort(std::int64_t port)
{
    VideohubClientError error(Kind::unknownPort, Message(QStringLiteral("Unbekannter Port (%@)."), {QString::number(port)}));
    error.m_port = port;
    return error;
}

VideohubClientError VideohubClientError::notConnected()
{
    return {Kind::notConnected, Message(QStringLiteral("Nicht mit dem Videohub verbunden."))};
}

VideohubClientError VideohubClientError::commandRejected()
{
    return {Kind::commandRejected, Message(QStringLiteral("Der Videohub hat den Befehl abgelehnt (NAK)."))};
}

// Compares the kind and the details, not the message, which the factories derive from them.
bool operator==(const VideohubClientError& a, const VideohubClientError& b)
{
    return a.m_kind == b.m_kind && a.m_reason == b.m_reason && a.m_labelError == b.m_labelError
        && a.m_port == b.m_port;
}

} // namespace velvorn
