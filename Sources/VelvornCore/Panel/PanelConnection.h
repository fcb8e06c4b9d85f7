#pragma once

#include "Panel/PanelClient.h"
#include "BlockProtocol/BlockProtocolConnection.h"

namespace velvorn {

// The real Smart Control client over TCP (port 9991): the routers' block format with the
// panel's merge, wait, texts and errors.
class PanelConnection final
    : public BlockProtocolConnection<PanelClient, PanelSnapshot, PanelClientEvent, PanelClientError> {
public:
    static constexpr std::chrono::milliseconds kDeviceWait{6'000};

    PanelConnection();

    QCoro::Task<void> setButtonKind(std::int64_t index, PanelButtonKind kind) override;
    QCoro::Task<void> setButtonPort(std::int64_t index, PanelLevel level, std::int64_t port) override;
    QCoro::Task<void> setTakeMode(std::int64_t value) override;
    QCoro::Task<void> setBacklight(std::int64_t value) override;
    QCoro::Task<void> setDestinationBacklight(std::int64_t value) override;
};

} // namespace velvorn
