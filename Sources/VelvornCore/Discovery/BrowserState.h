#pragma once

#include <QString>

#include <optional>

namespace velvorn {

// An error that a service browser reports with its waiting or failed state.
struct BrowserError {
    enum class Domain { dnsService, posix, other };

    Domain domain = Domain::other;
    int code = 0;
    QString description;
};

// The DNS-service code of a request that the local-network privacy policy refused.
inline constexpr int dnsServicePolicyDenied = -65570;
// The DNS-service code of a search whose system service is not running (or stopped).
inline constexpr int dnsServiceNotRunning = -65563;

// The state of one running browse, as every backend reports it.
struct BrowserState {
    enum class Kind { setup, ready, waiting, failed, cancelled };

    Kind kind = Kind::setup;
    // Present with `waiting` and `failed`.
    std::optional<BrowserError> error;
};

} // namespace velvorn
