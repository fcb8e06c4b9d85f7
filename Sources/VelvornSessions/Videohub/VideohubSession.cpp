/*
 * Turns the four router operations into client commands and hands each to run() of the base class,
 * together with ErrorText::clearOnSuccess. The constructor only passes its arguments on.
 */
#include "Videohub/VideohubSession.h"

namespace velvorn {

VideohubSession::VideohubSession(QUuid id, QString host, QString customName, QString discoveredName,
                                 std::optional<VideohubModell> simuliertesModell,
                                 std::optional<VideohubSnapshot> gespeicherterStand,
                                 const Localization& localization, VideohubSimulatorWiring simulators,
                                 quint16 devicePort,
                                 QObject* parent)
    : ClientSession(id, std::move(host), std::move(customName), std::move(discoveredName),
                    std::move(simuliertesModell), std::move(gespeicherterStand), localization,
                    std::move(simulators), devicePort, parent)
{
}

// Not a coroutine itself: its parameters are gone once it returns, while the returned task may
// still be running. The lambda therefore captures by value, here and in the methods below.
QCoro::Task<void> VideohubSession::setInputLabel(std::int64_t index, QString label)
{
    return run([index, label](VideohubClient& client) { return client.setInputLabel(index, label); },
               ErrorText::clearOnSuccess);
}

QCoro::Task<void> VideohubSession::setOutputLabel(std::int64_t index, QString label)
{
    return run([index, label](VideohubClient& client) { return client.setOutputLabel(index, label); },
               ErrorText::clearOnSuccess);
}

// The output comes first and the input second, as in the client. Both are plain integers, so
// swapped arguments would still compile.
QCoro::Task<void> VideohubSession::setRoute(std::int64_t output, std::int64_t input)
{
    return run([output, input](VideohubClient& client) { return client.setRoute(output, input); },
               ErrorText::clearOnSuccess);
}

QCoro::Task<void> VideohubSession::setLock(std::int64_t output, VideohubLockState state)
{
    return run([output, state](VideohubClient& client) { return client.setLock(output, state); },
               ErrorText::clearOnSuccess);
}

} // namespace velvorn
