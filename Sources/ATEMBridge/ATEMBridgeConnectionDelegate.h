#pragma once

#include "ATEMBridgeError.h"

#include <cstdint>
#include <optional>

namespace velvorn {

// Told of the switcher's changes. Calls arrive on the switcher library's threads,
// synchronously inside its notification: hand the work on and return at once. Each
// operation is optional; the default hears nothing.
class ATEMBridgeConnectionDelegate {
public:
    virtual ~ATEMBridgeConnectionDelegate() = default;

    // The switcher ended the connection (the bridge passes no error).
    virtual void atemBridgeConnectionDidFail(const std::optional<ATEMBridgeError>& /*error*/) {}
    // Names or tally of the input with this id changed.
    virtual void atemBridgeInputDidChange(std::int64_t /*inputId*/) {}
    // The multiview at this index changed.
    virtual void atemBridgeMultiviewDidChange(std::uint64_t /*multiviewIndex*/) {}
};

} // namespace velvorn
