/*
 * Browses for services and resolves them through the Avahi client library, with one client shared
 * by all the browses and resolves of a backend. Each such object registers itself with the
 * backend, asks it for the client and turns Avahi's callbacks into calls of the handlers it was
 * given; destroying it frees its Avahi object and unregisters it. The registered sets decide
 * whether a failed client may be replaced, and let a client failure reach the running browses.
 * Handlers can already run inside the constructors, before the caller holds the new object.
 */
#include "Discovery/AvahiBrowserBackend.h"

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-common/address.h>
#include <avahi-common/error.h>

#include <QHash>
#include <QHostAddress>

#include <net/if.h>

#include <algorithm>
#include <map>
#include <vector>

namespace velvorn {

namespace {

BrowserError avahiError(int code)
{
    return {BrowserError::Domain::other, code, QString::fromUtf8(avahi_strerror(code))};
}

// The daemon cannot be reached (not running, stopped, or no system bus): the search as a
// whole cannot run, whatever Avahi's own code says.
BrowserError serviceMissing(int code)
{
    return {BrowserError::Domain::dnsService, dnsServiceNotRunning, QString::fromUtf8(avahi_strerror(code))};
}

} // namespace

// A running browse. The daemon reports each service once per interface and protocol; a
// name is listed while any of its instances is there.
class AvahiBrowse final : public ServiceBrowse {
public:
    AvahiBrowse(AvahiBrowserBackend& backend, const QString& serviceType,
                ServiceBrowserBackend::StateHandler onState, ServiceBrowserBackend::ResultsHandler onResults)
        : m_backend(backend)
        , m_onState(std::move(onState))
        , m_onResults(std::move(onResults))
    {
        // Must come before client(), which counts the caller among the registered objects when it
        // decides whether a failed client can be replaced.
        m_backend.m_browses.insert(this);
        m_onState({BrowserState::Kind::setup, std::nullopt});
        AvahiClient* client = m_backend.client();
        if (client) {
            m_browser = avahi_service_browser_new(client, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC,
                                                  serviceType.toUtf8().constData(), nullptr, AvahiLookupFlags(0),
                                                  &AvahiBrowse::callback, this);
        }
        if (m_browser)
            m_onState({BrowserState::Kind::ready, std::nullopt});
        else
            fail(m_backend.lastError());
    }

    ~AvahiBrowse() override
    {
        if (m_browser)
            avahi_service_browser_free(m_browser);
        m_backend.m_browses.erase(this);
    }

    void fail(const BrowserError& error)
    {
        // A lost daemon can arrive here both through clientFailed() and through the browser's own
        // callback; only the first failure is reported.
        if (m_failed)
            return;
        m_failed = true;
        m_onState({BrowserState::Kind::failed, error});
    }

private:
    // What tells two reports of the same name apart. A removal takes out an instance only when all
    // four fields match.
    struct Instance {
        AvahiIfIndex interface;
        AvahiProtocol protocol;
        QByteArray type;
        QByteArray domain;

        bool operator==(const Instance&) const = default;
    };

    static void callback(AvahiServiceBrowser*, AvahiIfIndex interface, AvahiProtocol protocol, AvahiBrowserEvent event,
                         const char* name, const char* type, const char* domain, AvahiLookupResultFlags, void* userdata)
    {
        auto* self = static_cast<AvahiBrowse*>(userdata);
        switch (event) {
        case AVAHI_BROWSER_NEW:
        case AVAHI_BROWSER_REMOVE:
            self->change(event == AVAHI_BROWSER_NEW, QByteArray(name), {interface, protocol, QByteArray(type), QByteArray(domain)});
            break;
        case AVAHI_BROWSER_FAILURE:
            self->fail(self->m_backend.lastError());
            break;
        // These only mark how far the listing has come and carry no service; the browse goes on
        // after them.
        case AVAHI_BROWSER_CACHE_EXHAUSTED:
        case AVAHI_BROWSER_ALL_FOR_NOW:
            break;
        }
    }

    // Reports a name when its first instance comes and when its last one goes.
    void change(bool added, const QByteArray& name, const Instance& instance)
    {
        // For example, a name seen on one interface over IPv4 and IPv6 comes as two additions: the
        // first makes the size 1 and is reported, the second makes it 2 and is silent. Removing
        // one leaves the other, again silent; removing the second empties the list and reports the
        // name as gone.
        auto it = m_services.find(name);
        if (added) {
            if (it == m_services.end())
                it = m_services.insert(name, {});
            // A repeated announcement is dropped, so the size counts distinct instances.
            if (std::find(it->begin(), it->end(), instance) != it->end())
                return;
            it->push_back(instance);
            if (it->size() > 1)
                return;
        } else {
            if (it == m_services.end())
                return;
            const auto before = it->size();
            std::erase(*it, instance);
            // Silent when the instance was not known, or when others still keep the name listed.
            if (it->size() == before || !it->empty())
                return;
            // The entry goes with its last instance, so a name in the map has at least one.
            m_services.erase(it);
        }
        BrowseChanges changes;
        // Only the first report of a browse is marked fresh.
        changes.fresh = !m_reported;
        m_reported = true;
        BrowseResult service {QString::fromUtf8(name), QString::fromUtf8(instance.type), QString::fromUtf8(instance.domain)};
        (added ? changes.appeared : changes.gone).push_back(std::move(service));
        m_onResults(changes);
    }

    AvahiBrowserBackend& m_backend;
    ServiceBrowserBackend::StateHandler m_onState;
    ServiceBrowserBackend::ResultsHandler m_onResults;
    AvahiServiceBrowser* m_browser = nullptr;
    bool m_failed = false;
    // The instances of each name listed.
    QHash<QByteArray, std::vector<Instance>> m_services;
    bool m_reported = false;
};

// A running resolve: IPv4 first, since a link-local IPv6 address needs its interface to be
// reached; when no IPv4 address comes, any address.
class AvahiResolve final : public ServiceResolve {
public:
    AvahiResolve(AvahiBrowserBackend& backend, const BrowseResult& service, ServiceBrowserBackend::ResolveHandler onResolved)
        : m_backend(backend)
        , m_name(service.name.toUtf8())
        , m_type(service.type.toUtf8())
        , m_domain(service.domain.toUtf8())
        , m_onResolved(std::move(onResolved))
    {
        m_backend.m_resolves.insert(this);
        start(AVAHI_PROTO_INET);
    }

    ~AvahiResolve() override
    {
        if (m_resolver)
            avahi_service_resolver_free(m_resolver);
        m_backend.m_resolves.erase(this);
    }

private:
    // Starts one attempt for the given address family. The names are kept as members because a
    // second attempt needs them again. An empty domain is passed as null, which lets Avahi use its
    // default. If no resolver can be made, the resolve finishes with nothing, possibly still
    // inside the constructor.
    void start(AvahiProtocol addressProtocol)
    {
        m_addressProtocol = addressProtocol;
        AvahiClient* client = m_backend.client();
        if (client) {
            m_resolver = avahi_service_resolver_new(client, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, m_name.constData(),
                                                    m_type.constData(), m_domain.isEmpty() ? nullptr : m_domain.constData(),
                                                    addressProtocol, AvahiLookupFlags(0), &AvahiResolve::callback, this);
        }
        if (!m_resolver)
            finish(std::nullopt);
    }

    void finish(const std::optional<ResolvedEndpoint>& endpoint)
    {
        if (m_finished)
            return;
        m_finished = true;
        m_onResolved(endpoint);
    }

    static void callback(AvahiServiceResolver* resolver, AvahiIfIndex interface, AvahiProtocol, AvahiResolverEvent event,
                         const char*, const char*, const char*, const char*, const AvahiAddress* address, uint16_t port,
                         AvahiStringList*, AvahiLookupResultFlags, void* userdata)
    {
        auto* self = static_cast<AvahiResolve*>(userdata);
        // Freeing a resolver from within its own callback is allowed.
        avahi_service_resolver_free(resolver);
        self->m_resolver = nullptr;
        // Each attempt ends with its first event. A failed IPv4 attempt starts one for any family;
        // start() records that in m_addressProtocol, so a second failure takes the last branch and
        // there is no third attempt.
        if (event == AVAHI_RESOLVER_FOUND && address) {
            self->finish(endpointOf(*address, interface, port));
        } else if (self->m_addressProtocol == AVAHI_PROTO_INET) {
            self->start(AVAHI_PROTO_UNSPEC);
        } else {
            self->finish(std::nullopt);
        }
    }

    static ResolvedEndpoint endpointOf(const AvahiAddress& address, AvahiIfIndex interface, uint16_t port)
    {
        char text[AVAHI_ADDRESS_STR_MAX] = {};
        avahi_address_snprint(text, sizeof text, &address);
        ResolvedEndpoint endpoint {ResolvedEndpoint::Kind::other, QString::fromLatin1(text), port};
        if (address.proto == AVAHI_PROTO_INET) {
            endpoint.kind = ResolvedEndpoint::Kind::ipv4;
        } else if (address.proto == AVAHI_PROTO_INET6) {
            endpoint.kind = ResolvedEndpoint::Kind::ipv6;
            // A link-local address on eth0 gets "%eth0" appended. Without a valid interface index,
            // or when the index has no name, the address stays as it is.
            char interfaceName[IF_NAMESIZE] = {};
            if (QHostAddress(endpoint.host).isLinkLocal() && interface > 0 && if_indextoname(unsigned(interface), interfaceName))
                endpoint.host += QLatin1Char('%') + QString::fromLocal8Bit(interfaceName);
        }
        return endpoint;
    }

    AvahiBrowserBackend& m_backend;
    QByteArray m_name;
    QByteArray m_type;
    QByteArray m_domain;
    ServiceBrowserBackend::ResolveHandler m_onResolved;
    AvahiServiceResolver* m_resolver = nullptr;
    AvahiProtocol m_addressProtocol = AVAHI_PROTO_INET;
    bool m_finished = false;
};

AvahiBrowserBackend::AvahiBrowserBackend() = default;

// Freeing the client also frees the browsers and resolvers made from it, and browses and resolves
// use the backend in their destructors, so they must be gone before it.
AvahiBrowserBackend::~AvahiBrowserBackend()
{
    if (m_client)
        avahi_client_free(m_client);
}

// Gives a usable client, made on first use, or null. With the caller as the only registered object
// the count is 1 and a failed client is replaced. With another one alive it is 2: the failed
// client stays, since freeing it would free the other's Avahi object too, and the caller gets
// null.
AvahiClient* AvahiBrowserBackend::client()
{
    const bool failed = m_client && avahi_client_get_state(m_client) == AVAHI_CLIENT_FAILURE;
    // The caller is already registered; anyone else still holds objects of the old client.
    const bool inUse = m_browses.size() + m_resolves.size() > 1;
    if (failed && !inUse) {
        avahi_client_free(m_client);
        m_client = nullptr;
    }
    if (!m_client) {
        // Avahi may call this before avahi_client_new() returns, when m_client is not yet set, so
        // the error is read from the client passed in.
        auto onClientState = [](AvahiClient* client, AvahiClientState state, void* userdata) {
            if (state == AVAHI_CLIENT_FAILURE)
                static_cast<AvahiBrowserBackend*>(userdata)->clientFailed(avahi_client_errno(client));
        };
        int error = 0;
        m_client = avahi_client_new(m_poll.api(), AvahiClientFlags(0), onClientState, this, &error);
        // Without a client there is nothing to ask for the error later, so it is kept for
        // lastError().
        if (!m_client)
            m_clientError = error;
    }
    return m_client && avahi_client_get_state(m_client) != AVAHI_CLIENT_FAILURE ? m_client : nullptr;
}

void AvahiBrowserBackend::clientFailed(int error)
{
    m_clientError = error;
    // The daemon went away: every browse has ended.
    const std::set<AvahiBrowse*> browses = m_browses;
    // Handlers run inside this loop, and one that destroys its browse or starts another changes
    // m_browses, so the loop walks a copy.
    for (AvahiBrowse* browse : browses)
        browse->fail(serviceMissing(error));
}

// Ask right after the call that failed, as a live client holds only its latest error. A client
// that is absent or has failed counts as a missing service; otherwise the error concerns just the
// one request.
BrowserError AvahiBrowserBackend::lastError() const
{
    if (!m_client)
        return serviceMissing(m_clientError);
    if (avahi_client_get_state(m_client) == AVAHI_CLIENT_FAILURE)
        return serviceMissing(avahi_client_errno(m_client));
    return avahiError(avahi_client_errno(m_client));
}

// The browse runs until the returned object is destroyed. Its setup state, and then ready or
// failed, are announced before this returns.
std::unique_ptr<ServiceBrowse> AvahiBrowserBackend::browse(const QString& serviceType, StateHandler onState,
                                                           ResultsHandler onResults)
{
    return std::make_unique<AvahiBrowse>(*this, serviceType, std::move(onState), std::move(onResults));
}

// Destroying the returned object before an answer has come cancels the resolve, and the handler is
// then not called.
std::unique_ptr<ServiceResolve> AvahiBrowserBackend::resolve(const BrowseResult& service, ResolveHandler onResolved)
{
    return std::make_unique<AvahiResolve>(*this, service, std::move(onResolved));
}

} // namespace velvorn
