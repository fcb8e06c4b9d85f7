#include "Panel/PanelConnection.h"

namespace velvorn {

PanelConnection::PanelConnection()
    : m_link(
          BlockProtocolLink::Profile{
              .closeText = QStringLiteral("Das Panel hat die Verbindung geschlossen."),
              .deviceWait = kDeviceWait,
              .connectionFailed =
                  [](const QString& reason) {
                      return std::make_exception_ptr(PanelClientError::connectionFailed(reason));
                  },
              .notConnected = [] { return std::make_exception_ptr(PanelClientError::notConnected()); },
              .commandRejected = [] { return std::make_exception_ptr(PanelClientError::commandRejected()); },
          },
          BlockProtocolLink::Hooks{
              .announceState =
                  [this](const SwitcherConnectionState& state) {
                      m_updates.yield(PanelClientEvent::connectionStateChanged(state));
                  },
              .mergeStateBlocks =
                  [this](const std::vector<VideohubBlock>& blocks) {
                      m_snapshot = m_snapshot.applying(blocks);
                      m_updates.yield(PanelClientEvent::snapshotChanged(m_snapshot));
                  },
              .deviceKnown = [this] { return m_snapshot.device.has_value(); },
              .resetKnownState = [this] { m_snapshot = PanelSnapshot(); },
          })
{
}

// Members are co_returned as explicit copies: the coroutine library moves from a
// non-const lvalue handed to co_return, which would empty the member.
QCoro::Task<SwitcherConnectionState> PanelConnection::connectionState()
{
    co_return SwitcherConnectionState(m_link.state());
}

EventStream<PanelClientEvent>& PanelConnection::updates()
{
    return m_updates;
}

QCoro::Task<PanelDevice> PanelConnection::connect(QString host, quint16 port, StopToken stop)
{
    co_await m_link.connect(std::move(host), port, std::move(stop));
    // The link returns right after it saw the device, with nothing in between.
    co_return PanelDevice(*m_snapshot.device);
}

QCoro::Task<void> PanelConnection::disconnect()
{
    return m_link.disconnect();
}

QCoro::Task<PanelSnapshot> PanelConnection::currentSnapshot()
{
    co_return PanelSnapshot(m_snapshot);
}

QCoro::Task<void> PanelConnection::setButtonKind(std::int64_t index, PanelButtonKind kind)
{
    // A kind the panel did not name is never sent, connected or not.
    if (kind == PanelButtonKind::other)
        throw PanelClientError::commandRejected();
    co_await m_link.sendAndAwaitAck(PanelCommandEncoder::setButtonKind(index, kind));
}

QCoro::Task<void> PanelConnection::setButtonPort(std::int64_t index, PanelLevel level, std::int64_t port)
{
    co_await m_link.sendAndAwaitAck(PanelCommandEncoder::setButtonPort(index, level, port));
}

QCoro::Task<void> PanelConnection::setTakeMode(std::int64_t value)
{
    co_await m_link.sendAndAwaitAck(PanelCommandEncoder::setSetting(QStringLiteral("Take mode"), value));
}

QCoro::Task<void> PanelConnection::setBacklight(std::int64_t value)
{
    co_await m_link.sendAndAwaitAck(PanelCommandEncoder::setSetting(QStringLiteral("Backlight"), value));
}

QCoro::Task<void> PanelConnection::setDestinationBacklight(std::int64_t value)
{
    co_await m_link.sendAndAwaitAck(PanelCommandEncoder::setSetting(QStringLiteral("Destination backlight"), value));
}

} // namespace velvorn
