/*
 * Sends changes to a panel's buttons, take mode and lighting, one client command for each call,
 * through the `run` of ClientSession. The values pass on unchanged, and no copy of them is kept
 * here.
 */
#include "Panel/PanelSession.h"

namespace velvorn {

PanelSession::PanelSession(QUuid id, QString host, QString customName, QString discoveredName,
                           std::optional<PanelModell> simuliertesModell, std::optional<PanelSnapshot> gespeicherterStand,
                           const Localization& localization, PanelSimulatorWiring simulators, quint16 devicePort,
                           QObject* parent)
    : ClientSession(id, std::move(host), std::move(customName), std::move(discoveredName),
                    std::move(simuliertesModell), std::move(gespeicherterStand), localization,
                    std::move(simulators), devicePort, parent)
{
}

QCoro::Task<void> PanelSession::setButtonKind(std::int64_t index, PanelButtonKind kind)
{
    // With `clearOnSuccess`, an earlier error text stays until a command succeeds, unlike the
    // recorder's commands, which clear it first. The callable holds copies, as the parameters end
    // when the task is returned.
    return run([index, kind](PanelClient& client) { return client.setButtonKind(index, kind); }, ErrorText::clearOnSuccess);
}

QCoro::Task<void> PanelSession::setButtonPort(std::int64_t index, PanelLevel level, std::int64_t port)
{
    // The -1 that clears an assignment takes the same path as a real port.
    return run([index, level, port](PanelClient& client) { return client.setButtonPort(index, level, port); },
               ErrorText::clearOnSuccess);
}

QCoro::Task<void> PanelSession::setTakeMode(std::int64_t value)
{
    return run([value](PanelClient& client) { return client.setTakeMode(value); }, ErrorText::clearOnSuccess);
}

QCoro::Task<void> PanelSession::setBacklight(std::int64_t value)
{
    return run([value](PanelClient& client) { return client.setBacklight(value); }, ErrorText::clearOnSuccess);
}

QCoro::Task<void> PanelSession::setDestinationBacklight(std::int64_t value)
{
    return run([value](PanelClient& client) { return client.setDestinationBacklight(value); }, ErrorText::clearOnSuccess);
}

} // namespace velvorn
