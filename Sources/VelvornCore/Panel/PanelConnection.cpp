/*
 * Turns each panel command into one text block and awaits its sending. The rest of the PanelClient
 * interface comes from the base class template, which is given the text for a closed connection
 * and the device wait here.
 */
#include "Panel/PanelConnection.h"

namespace velvorn {

PanelConnection::PanelConnection()
    : BlockProtocolConnection(QStringLiteral("Das Panel hat die Verbindung geschlossen."), kDeviceWait)
{
}

QCoro::Task<void> PanelConnection::setButtonKind(std::int64_t index, PanelButtonKind kind)
{
    // A kind the panel did not name is never sent, connected or not.
    if (kind == PanelButtonKind::other)
        throw PanelClientError::commandRejected();
    // Reached only with source or destination, so the "?" of `other` cannot get onto the wire.
    co_await send(PanelCommandEncoder::setButtonKind(index, kind));
}

QCoro::Task<void> PanelConnection::setButtonPort(std::int64_t index, PanelLevel level, std::int64_t port)
{
    co_await send(PanelCommandEncoder::setButtonPort(index, level, port));
}

QCoro::Task<void> PanelConnection::setTakeMode(std::int64_t value)
{
    // PanelStateBuilder::settings reads the same key back; the two spellings must stay equal.
    co_await send(PanelCommandEncoder::setSetting(QStringLiteral("Take mode"), value));
}

QCoro::Task<void> PanelConnection::setBacklight(std::int64_t value)
{
    co_await send(PanelCommandEncoder::setSetting(QStringLiteral("Backlight"), value));
}

QCoro::Task<void> PanelConnection::setDestinationBacklight(std::int64_t value)
{
    co_await send(PanelCommandEncoder::setSetting(QStringLiteral("Destination backlight"), value));
}

} // namespace velvorn
