#include "Videohub/VideohubConnection.h"

#include "Videohub/VideohubCommandEncoder.h"

namespace velvorn {

namespace {

// Label commands check the label before anything else, connected or not.
QString validLabel(const QString& label)
{
    auto result = VideohubLabelValidator::validate(label);
    if (auto* error = std::get_if<VideohubLabelValidationError>(&result))
        throw VideohubClientError::invalidLabel(*error);
    return std::get<QString>(std::move(result));
}

} // namespace

VideohubConnection::VideohubConnection()
    : m_link(
          BlockProtocolLink::Profile{
              .closeText = QStringLiteral("Der Videohub hat die Verbindung geschlossen."),
              .deviceWait = kDeviceWait,
              .connectionFailed =
                  [](const QString& reason) {
                      return std::make_exception_ptr(VideohubClientError::connectionFailed(reason));
                  },
              .notConnected = [] { return std::make_exception_ptr(VideohubClientError::notConnected()); },
              .commandRejected = [] { return std::make_exception_ptr(VideohubClientError::commandRejected()); },
          },
          BlockProtocolLink::Hooks{
              .announceState =
                  [this](const SwitcherConnectionState& state) {
                      m_updates.yield(VideohubClientEvent::connectionStateChanged(state));
                  },
              .mergeStateBlocks =
                  [this](const std::vector<VideohubBlock>& blocks) {
                      m_snapshot = m_snapshot.applying(blocks);
                      m_updates.yield(VideohubClientEvent::snapshotChanged(m_snapshot));
                  },
              .deviceKnown = [this] { return m_snapshot.device.has_value(); },
              .resetKnownState = [this] { m_snapshot = VideohubSnapshot(); },
          })
{
}

// Members are co_returned as explicit copies: the coroutine library moves from a
// non-const lvalue handed to co_return, which would empty the member.
QCoro::Task<SwitcherConnectionState> VideohubConnection::connectionState()
{
    co_return SwitcherConnectionState(m_link.state());
}

EventStream<VideohubClientEvent>& VideohubConnection::updates()
{
    return m_updates;
}

QCoro::Task<VideohubDevice> VideohubConnection::connect(QString host, quint16 port, StopToken stop)
{
    co_await m_link.connect(std::move(host), port, std::move(stop));
    // The link returns right after it saw the device, with nothing in between.
    co_return VideohubDevice(*m_snapshot.device);
}

QCoro::Task<void> VideohubConnection::disconnect()
{
    return m_link.disconnect();
}

QCoro::Task<VideohubSnapshot> VideohubConnection::currentSnapshot()
{
    co_return VideohubSnapshot(m_snapshot);
}

QCoro::Task<void> VideohubConnection::setInputLabel(std::int64_t index, QString label)
{
    co_await m_link.sendAndAwaitAck(VideohubCommandEncoder::setInputLabel(index, validLabel(label)));
}

QCoro::Task<void> VideohubConnection::setOutputLabel(std::int64_t index, QString label)
{
    co_await m_link.sendAndAwaitAck(VideohubCommandEncoder::setOutputLabel(index, validLabel(label)));
}

QCoro::Task<void> VideohubConnection::setRoute(std::int64_t output, std::int64_t toInput)
{
    co_await m_link.sendAndAwaitAck(VideohubCommandEncoder::setRoute(output, toInput));
}

QCoro::Task<void> VideohubConnection::setLock(std::int64_t output, VideohubLockState state)
{
    co_await m_link.sendAndAwaitAck(VideohubCommandEncoder::setLock(output, state));
}

} // namespace velvorn
