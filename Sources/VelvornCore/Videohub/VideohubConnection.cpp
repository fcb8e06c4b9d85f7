/*
 * Supplies the router's commands on top of the shared block connection: each one is encoded as a
 * single block and passed to the inherited send(), whose end it awaits. Labels pass through a
 * check first, and routes and locks go out as given.
 */
#include "Videohub/VideohubConnection.h"

#include "Videohub/VideohubCommandEncoder.h"

namespace velvorn {

namespace {

// Label commands check the label before anything else, connected or not.
QString validLabel(const QString& label)
{
    // The validator returns either the text to send or an error, and the error leaves as an
    // exception. As this runs while the argument of send() is being built, a bad label sends
    // nothing.
    auto result = VideohubLabelValidator::sendable(label);
    if (auto* error = std::get_if<VideohubLabelValidationError>(&result))
        throw VideohubClientError::invalidLabel(*error);
    return std::get<QString>(std::move(result));
}

} // namespace

VideohubConnection::VideohubConnection()
    : BlockProtocolConnection(QStringLiteral("Der Videohub hat die Verbindung geschlossen."), kDeviceWait)
{
}

QCoro::Task<void> VideohubConnection::setInputLabel(std::int64_t index, QString label)
{
    co_await send(VideohubCommandEncoder::setInputLabel(index, validLabel(label)));
}

QCoro::Task<void> VideohubConnection::setOutputLabel(std::int64_t index, QString label)
{
    co_await send(VideohubCommandEncoder::setOutputLabel(index, validLabel(label)));
}

QCoro::Task<void> VideohubConnection::setRoute(std::int64_t output, std::int64_t toInput)
{
    co_await send(VideohubCommandEncoder::setRoute(output, toInput));
}

QCoro::Task<void> VideohubConnection::setLock(std::int64_t output, VideohubLockState state)
{
    co_await send(VideohubCommandEncoder::setLock(output, state));
}

} // namespace velvorn
