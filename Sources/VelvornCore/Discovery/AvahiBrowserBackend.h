#pragma once

#include "Discovery/AvahiQtPoll.h"
#include "Discovery/ServiceBrowserBackend.h"

#include <set>

struct AvahiClient;

namespace velvorn {

class AvahiBrowse;
class AvahiResolve;

// Browsing and resolving through the Avahi daemon (over D-Bus), on the Qt event loop.
// One client serves every browse and resolve; without a daemon, browses fail with Avahi's
// own description of the error. Destroy every handle before the backend.
class AvahiBrowserBackend final : public ServiceBrowserBackend {
public:
    AvahiBrowserBackend();
    ~AvahiBrowserBackend() override;

    std::unique_ptr<ServiceBrowse> browse(const QString& serviceType, StateHandler onState,
                                          ResultsHandler onResults) override;
    std::unique_ptr<ServiceResolve> resolve(const BrowseResult& service, ResolveHandler onResolved) override;

private:
    friend class AvahiBrowse;
    friend class AvahiResolve;

    // The client, made anew when the last one failed and nothing uses it any more.
    AvahiClient* client();
    void clientFailed(int error);
    BrowserError lastError() const;

    AvahiQtPoll m_poll;
    AvahiClient* m_client = nullptr;
    int m_clientError = 0;
    std::set<AvahiBrowse*> m_browses;
    std::set<AvahiResolve*> m_resolves;
};

} // namespace velvorn
