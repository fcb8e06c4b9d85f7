/*
 * Builds the errors a panel client throws and the command text it sends. The public error
 * factories end in one private constructor, which takes the German message from messageFor and
 * keeps kind, reason and index for comparison. The encoder functions hold no state: each joins its
 * arguments into one finished block, which PanelConnection passes to its send.
 */
#include "Panel/PanelClient.h"

#include "Text/CanonicalText.h"

namespace velvorn {

namespace {

Message messageFor(PanelClientError::Kind kind, const Message& reason, std::int64_t buttonIndex)
{
    // commandRejected leaves by break for the return below the switch, so every path yields a
    // message.
    switch (kind) {
    case PanelClientError::Kind::connectionFailed:
        return Message(QStringLiteral("Verbindung fehlgeschlagen: %@"), {reason});
    case PanelClientError::Kind::unknownButton:
        return Message(QStringLiteral("Unbekannte Taste (%@)."), {QString::number(buttonIndex)});
    case PanelClientError::Kind::notConnected:
        return Message(QStringLiteral("Nicht mit dem Panel verbunden."));
    case PanelClientError::Kind::commandRejected:
        break;
    }
    return Message(QStringLiteral("Das Panel hat den Befehl abgelehnt (NAK)."));
}

} // namespace

PanelClientError::PanelClientError(Kind kind, const Message& reason, std::int64_t buttonIndex)
    : Error(messageFor(kind, reason, buttonIndex))
    , m_kind(kind)
    , m_reason(reason.german())
    , m_buttonIndex(buttonIndex)
{
}

PanelClientError PanelClientError::connectionFailed(const Message& reason)
{
    return PanelClientError(Kind::connectionFailed, reason, 0);
}

PanelClientError PanelClientError::connectionFailed(const QString& reason)
{
    // The explicit Message selects the other overload; passing the QString on would call this
    // function again.
    return connectionFailed(Message(reason));
}

PanelClientError PanelClientError::unknownButton(std::int64_t index)
{
    // A field the kind does not use gets a fixed neutral value (empty reason, index 0), so it
    // cannot make two errors of that kind unequal.
    return PanelClientError(Kind::unknownButton, Message(), index);
}

PanelClientError PanelClientError::notConnected()
{
    return PanelClientError(Kind::notConnected, Message(), 0);
}

PanelClientError PanelClientError::commandRejected()
{
    return PanelClientError(Kind::commandRejected, Message(), 0);
}

bool operator==(const PanelClientError& a, const PanelClientError& b)
{
    return a.m_kind == b.m_kind && canonicallyEqual(a.m_reason, b.m_reason) && a.m_buttonIndex == b.m_buttonIndex;
}

namespace PanelCommandEncoder {

namespace {

QString block(const QString& header, const QString& line)
{
    // The empty line at the end closes the block. Port 12 for button 3 on level b gives "BUTTON
    // SDI_B:\n3 12\n\n".
    return header + QStringLiteral(":\n") + line + QStringLiteral("\n\n");
}

QString indexed(std::int64_t index, const QString& value)
{
    return QString::number(index) + QLatin1Char(' ') + value;
}

} // namespace

QString setButtonKind(std::int64_t index, PanelButtonKind kind)
{
    return block(QStringLiteral("BUTTON KIND"), indexed(index, rawValue(kind)));
}

QString setButtonPort(std::int64_t index, PanelLevel level, std::int64_t port)
{
    return block(blockName(level), indexed(index, QString::number(port)));
}

QString setSetting(const QString& name, std::int64_t value)
{
    // A settings line is keyed by name instead of index: Backlight with 5 gives
    // "SETTINGS:\nBacklight: 5\n\n".
    return block(QStringLiteral("SETTINGS"), name + QStringLiteral(": ") + QString::number(value));
}

} // namespace PanelCommandEncoder

} // namespace velvorn
