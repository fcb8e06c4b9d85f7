#pragma once

#include "Discovery/BrowserState.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace velvorn {

// One service that a browse reports. Backends that see a service on several interfaces
// report its name once.
struct BrowseResult {
    QString name;
    QString type;
    QString domain;
};

// What changed in the set of services of one browse, names compared exactly. The first
// report of a browse is `fresh`: the set is then what it lists as appeared, whatever an
// earlier browse reported. A name appears once until it has gone.
struct BrowseChanges {
    bool fresh = false;
    std::vector<BrowseResult> appeared;
    std::vector<BrowseResult> gone;
};

// Where a resolve reached a service.
struct ResolvedEndpoint {
    enum class Kind { hostName, ipv4, ipv6, other };

    Kind kind = Kind::other;
    // The host name, or the address's text form; a scoped IPv6 address carries its
    // interface after a "%".
    QString host;
    quint16 port = 0;
};

// A running browse or resolve. Destroying the handle cancels it: its handlers are never
// called afterwards.
class ServiceBrowse {
public:
    virtual ~ServiceBrowse() = default;
};

class ServiceResolve {
public:
    virtual ~ServiceResolve() = default;
};

// Browsing and resolving of DNS-SD services on the local network. Handlers run on the
// main thread, possibly from within browse() or resolve() themselves.
class ServiceBrowserBackend {
public:
    using StateHandler = std::function<void(const BrowserState&)>;
    // Every change of the set of services, as it happens.
    using ResultsHandler = std::function<void(const BrowseChanges&)>;
    // The endpoint reached, or nothing when the service could not be resolved. Called once.
    using ResolveHandler = std::function<void(const std::optional<ResolvedEndpoint>&)>;

    virtual ~ServiceBrowserBackend() = default;

    // Browses `serviceType` (such as "_videohub._tcp") in the default domain.
    virtual std::unique_ptr<ServiceBrowse> browse(const QString& serviceType, StateHandler onState,
                                                  ResultsHandler onResults) = 0;

    virtual std::unique_ptr<ServiceResolve> resolve(const BrowseResult& service, ResolveHandler onResolved) = 0;
};

} // namespace velvorn
