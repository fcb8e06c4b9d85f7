#include "ATEM/ATEMSwitcherClient.h"

#include <QMetaObject>

#include <limits>

namespace velvorn {

ATEMSwitcherClient::ATEMSwitcherClient(TextLookup text, QObject* parent)
    : QObject(parent)
    , m_text(std::move(text))
    , m_connection(std::make_unique<ATEMBridgeConnection>())
{
    m_connection->setDelegate(this);
}

ATEMSwitcherClient::~ATEMSwitcherClient()
{
    // Once this returns the bridge is not calling us and never will again; whatever it
    // posted before is dropped with this object's pending events.
    m_connection->setDelegate(nullptr);
    // Returns at once: the bridge winds its queue down on its own, and a completion that
    // comes later only settles a waiter, whose operation then ends through the lifetime guard.
    m_connection.reset();
}

QCoro::Task<SwitcherConnectionState> ATEMSwitcherClient::connectionState()
{
    // A copy: the coroutine library moves from a non-const lvalue handed to co_return,
    // which would empty the reason text of the member.
    co_return SwitcherConnectionState(m_state);
}

QCoro::Task<QString> ATEMSwitcherClient::connect(QString host)
{
    setState(SwitcherConnectionState::connecting());
    std::optional<QString> productName;
    try {
        productName = co_await call(&ATEMBridgeConnection::connectToHost, std::move(host));
    } catch (const ATEMBridgeError& error) {
        // The bridge's text as it made it; the window words it for this desktop.
        setState(SwitcherConnectionState::failed(error.message()));
        throw SwitcherClientError::connectionFailed(error.messageValue());
    }
    setState(SwitcherConnectionState::connected());
    co_return productName ? *productName : m_text(QStringLiteral("ATEM"));
}

QCoro::Task<void> ATEMSwitcherClient::disconnect()
{
    try {
        co_await call(&ATEMBridgeConnection::disconnectWithCompletion);
    } catch (const SwitcherClientError&) {
        // Only a completion the bridge dropped unused ends the wait like this; whether the
        // switcher was let go is unknown, so the state stays as it was.
        co_return;
    }
    setState(SwitcherConnectionState::disconnected());
}

void ATEMSwitcherClient::setState(SwitcherConnectionState state)
{
    m_state = state;
    yield(SwitcherClientEvent::connectionStateChanged(std::move(state)));
}

void ATEMSwitcherClient::requireConnected() const
{
    if (!m_state.isConnected())
        throw SwitcherClientError::notConnected();
}

void ATEMSwitcherClient::atemBridgeConnectionDidFail(const std::optional<ATEMBridgeError>& error)
{
    std::optional<QString> message;
    if (error)
        message = error->message();
    QMetaObject::invokeMethod(
        this, [this, message] { handleConnectionFailed(message); }, Qt::QueuedConnection);
}

void ATEMSwitcherClient::atemBridgeInputDidChange(std::int64_t /*inputId*/)
{
    // Readers re-read all inputs and all tally, so the id does not matter; the order does.
    QMetaObject::invokeMethod(
        this,
        [this] {
            yield(SwitcherClientEvent::inputsChanged());
            yield(SwitcherClientEvent::tallyChanged());
        },
        Qt::QueuedConnection);
}

void ATEMSwitcherClient::atemBridgeMultiviewDidChange(std::uint64_t multiviewIndex)
{
    // An index outside the signed range names no multiview the client could report.
    if (multiviewIndex > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
        return;
    const auto index = std::int64_t(multiviewIndex);
    QMetaObject::invokeMethod(
        this, [this, index] { yield(SwitcherClientEvent::multiviewChanged(index)); }, Qt::QueuedConnection);
}

void ATEMSwitcherClient::handleConnectionFailed(const std::optional<QString>& message)
{
    setState(SwitcherConnectionState::connectionLost(
        message.value_or(QStringLiteral("Der Switcher hat die Verbindung beendet."))));
}

} // namespace velvorn
