/*
 * Declares the network implementation of the router interface: the block-protocol base is
 * instantiated with the router's snapshot, event and error types, and this class adds only the
 * four commands and the connection's settings.
 */
#pragma once

#include "BlockProtocol/BlockProtocolConnection.h"
#include "Videohub/VideohubClient.h"

namespace velvorn {

// The real router client over TCP (port 9990).
class VideohubConnection final
    : public BlockProtocolConnection<VideohubClient, VideohubSnapshot, VideohubClientEvent, VideohubClientError> {
public:
    // Handed to the base class as its wait for the device, five seconds.
    static constexpr std::chrono::milliseconds kDeviceWait{5'000};

    VideohubConnection();

    QCoro::Task<void> setInputLabel(std::int64_t index, QString label) override;
    QCoro::Task<void> setOutputLabel(std::int64_t index, QString label) override;
    QCoro::Task<void> setRoute(std::int64_t output, std::int64_t toInput) override;
    QCoro::Task<void> setLock(std::int64_t output, VideohubLockState state) override;
};

} // namespace velvorn
