#include "Panel/PanelClient.h"

#include "Text/CanonicalText.h"

namespace velvorn {

namespace {

QString messageFor(PanelClientError::Kind kind, const QString& reason, std::int64_t buttonIndex)
{
    switch (kind) {
    case PanelClientError::Kind::connectionFailed:
        return QStringLiteral("Verbindung fehlgeschlagen: ") + reason;
    case PanelClientError::Kind::unknownButton:
        return QStringLiteral("Unbekannte Taste (") + QString::number(buttonIndex) + QStringLiteral(").");
    case PanelClientError::Kind::notConnected:
        return QStringLiteral("Nicht mit dem Panel verbunden.");
    case PanelClientError::Kind::commandRejected:
        break;
    }
    return QStringLiteral("Das Panel hat den Befehl abgelehnt (NAK).");
}

} // namespace

PanelClientError::PanelClientError(Kind kind, QString reason, std::int64_t buttonIndex)
    : Error(messageFor(kind, reason, buttonIndex))
    , m_kind(kind)
    , m_reason(std::move(reason))
    , m_buttonIndex(buttonIndex)
{
}

PanelClientError PanelClientError::connectionFailed(const QString& reason)
{
    return PanelClientError(Kind::connectionFailed, reason, 0);
}

PanelClientError PanelClientError::unknownButton(std::int64_t index)
{
    return PanelClientError(Kind::unknownButton, {}, index);
}

PanelClientError PanelClientError::notConnected()
{
    return PanelClientError(Kind::notConnected, {}, 0);
}

PanelClientError PanelClientError::commandRejected()
{
    return PanelClientError(Kind::commandRejected, {}, 0);
}

bool operator==(const PanelClientError& a, const PanelClientError& b)
{
    return a.m_kind == b.m_kind && canonicallyEqual(a.m_reason, b.m_reason) && a.m_buttonIndex == b.m_buttonIndex;
}

namespace PanelCommandEncoder {

namespace {

QString block(const QString& header, const QString& line)
{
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
    return block(QStringLiteral("SETTINGS"), name + QStringLiteral(": ") + QString::number(value));
}

} // namespace PanelCommandEncoder

} // namespace velvorn
