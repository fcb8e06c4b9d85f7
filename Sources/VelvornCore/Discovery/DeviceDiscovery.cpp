#include "Discovery/DeviceDiscovery.h"

#include "Text/CanonicalText.h"
#include "Text/FormatString.h"
#include "Text/Whitespace.h"

#include <QHostAddress>

#include <algorithm>

namespace velvorn {

namespace {

QString nfc(const QString& text) { return text.normalized(QString::NormalizationForm_C); }

// Identifies an entry within `found`: names compare as canonically equivalent text.
QString keyOf(DeviceDiscovery::Kind kind, const QString& name)
{
    return DeviceDiscovery::rawValue(kind) + QLatin1Char('|') + nfc(name);
}

// The first non-empty piece between "%" signs: an address without its interface suffix.
QString withoutScope(const QString& text)
{
    const QStringList pieces = text.split(QLatin1Char('%'), Qt::SkipEmptyParts);
    return pieces.isEmpty() ? QString() : pieces.first();
}

} // namespace

struct DeviceDiscovery::Published {
    std::vector<Found> found;
    bool isSearching = false;
    std::optional<QString> errorMessage;
    Suchzustand suchzustand = Suchzustand::sucht;

    bool operator==(const Published&) const = default;
};

QString DeviceDiscovery::rawValue(Kind kind)
{
    switch (kind) {
    case Kind::atem:
        return QStringLiteral("atem");
    case Kind::videohub:
        return QStringLiteral("videohub");
    case Kind::panel:
        return QStringLiteral("panel");
    case Kind::hyperdeck:
        return QStringLiteral("hyperdeck");
    }
    return {};
}

QString DeviceDiscovery::serviceType(Kind kind)
{
    switch (kind) {
    case Kind::atem:
        return QStringLiteral("_switcher_ctrl._udp");
    case Kind::videohub:
        return QStringLiteral("_videohub._tcp");
    case Kind::panel:
        return QStringLiteral("_bmd-smartcontrol._tcp");
    case Kind::hyperdeck:
        return QStringLiteral("_blackmagic._tcp");
    }
    return {};
}

QString DeviceDiscovery::displayName(Kind kind)
{
    switch (kind) {
    case Kind::atem:
        return QStringLiteral("ATEM");
    case Kind::videohub:
        return QStringLiteral("Videohub");
    case Kind::panel:
        return QStringLiteral("Smart Control");
    case Kind::hyperdeck:
        return QStringLiteral("HyperDeck");
    }
    return {};
}

QString DeviceDiscovery::Found::id() const { return rawValue(kind) + QLatin1Char('|') + name; }

bool DeviceDiscovery::Found::operator==(const Found& other) const
{
    return kind == other.kind && canonicallyEqual(name, other.name) && host == other.host;
}

DeviceDiscovery::DeviceDiscovery(TextLookup lookUp, std::unique_ptr<ServiceBrowserBackend> backend,
                                 std::chrono::milliseconds wartezeit, QObject* parent)
    : QObject(parent)
    , m_lookUp(std::move(lookUp))
    , m_backend(std::move(backend))
{
    m_wartezeit.setSingleShot(true);
    m_wartezeit.setInterval(wartezeit);
    connect(&m_wartezeit, &QTimer::timeout, this, &DeviceDiscovery::wartezeitVorbei);
}

DeviceDiscovery::~DeviceDiscovery()
{
    // The handles' callbacks point at this object: they go before anything else does.
    m_resolves.clear();
    m_browsers.clear();
}

DeviceDiscovery::Published DeviceDiscovery::published() const
{
    return {m_found, m_isSearching, m_errorMessage, m_suchzustand};
}

void DeviceDiscovery::announceIfChanged(const Published& before)
{
    if (!(published() == before))
        emit changed();
}

void DeviceDiscovery::start()
{
    if (!m_browsers.empty())
        return;
    const Published before = published();
    m_isSearching = true;
    m_errorMessage.reset();
    m_verweigertFuer.clear();
    m_dienstFehlt = false;
    m_wartezeitAbgelaufen = false;
    neuBewerten();
    m_wartezeit.start();
    for (const Kind kind : allKinds)
        startBrowser(kind);
    announceIfChanged(before);
}

void DeviceDiscovery::stop()
{
    const Published before = published();
    m_wartezeit.stop();
    m_browsers.clear();
    // Resolves are cancelled too (their callbacks point here); the entries they served
    // keep their place and are resolved again once their kind reports them again.
    for (auto& [key, pending] : m_resolves)
        pending.handle.reset();
    m_isSearching = false;
    announceIfChanged(before);
}

void DeviceDiscovery::startBrowser(Kind kind)
{
    // The backend calls back on the main thread, maybe from inside its own code: the work
    // is queued, so that it may stop or free the very browser that reported. The queued
    // call is dropped when this object is gone.
    auto onState = [this, kind](const BrowserState& state) {
        const bool refusal = suchzustand::istAbsageDerFreigabe(state);
        QMetaObject::invokeMethod(
            this, [this, kind, refusal, state] { browserStateChanged(kind, refusal, state); }, Qt::QueuedConnection);
    };
    auto onResults = [this, kind](const std::vector<BrowseResult>& results) {
        QMetaObject::invokeMethod(this, [this, kind, results] { apply(results, kind); }, Qt::QueuedConnection);
    };
    m_browsers.push_back(m_backend->browse(serviceType(kind), std::move(onState), std::move(onResults)));
}

void DeviceDiscovery::browserStateChanged(Kind kind, bool refusal, const BrowserState& state)
{
    const Published before = published();
    if (refusal) {
        m_verweigertFuer.insert(kind);
        neuBewerten();
    } else if (state.kind == BrowserState::Kind::ready) {
        m_verweigertFuer.erase(kind);
        neuBewerten();
    } else if (suchzustand::istDienstAusgefallen(state)) {
        // One state for all four kinds; the page explains it, no error text per kind.
        m_dienstFehlt = true;
        neuBewerten();
    } else if (state.kind == BrowserState::Kind::failed) {
        const QString description = state.error ? state.error->description : QString();
        m_errorMessage = formatted(m_lookUp(QStringLiteral("Suche nach %1$@ fehlgeschlagen: %2$@")),
                                   {m_lookUp(displayName(kind)), description});
    }
    announceIfChanged(before);
}

void DeviceDiscovery::apply(const std::vector<BrowseResult>& results, Kind kind)
{
    const Published before = published();

    // One result per name; the backend's first one for a name wins.
    std::map<QString, const BrowseResult*> byKey;
    std::vector<QString> keys;
    for (const BrowseResult& result : results) {
        const QString key = keyOf(kind, result.name);
        if (byKey.emplace(key, &result).second)
            keys.push_back(key);
    }

    std::erase_if(m_found, [&](const Found& entry) {
        if (entry.kind != kind)
            return false;
        const QString key = keyOf(kind, entry.name);
        if (byKey.contains(key))
            return false;
        m_resolves.erase(key);
        return true;
    });

    for (const QString& key : keys) {
        const BrowseResult& result = *byKey.at(key);
        const auto existing = std::find_if(m_found.begin(), m_found.end(), [&](const Found& entry) {
            return entry.kind == kind && keyOf(kind, entry.name) == key;
        });
        if (existing == m_found.end()) {
            m_found.push_back({kind, result.name, std::nullopt});
            resolve(result, kind, key);
            continue;
        }
        // A resolve that stop() cut short starts again; a running or ended one does not.
        const auto pending = m_resolves.find(key);
        if (!existing->host && pending != m_resolves.end() && !pending->second.handle)
            resolve(result, kind, key);
    }

    neuBewerten();
    announceIfChanged(before);
}

void DeviceDiscovery::resolve(const BrowseResult& service, Kind kind, const QString& key)
{
    const std::uint64_t serial = ++m_nextSerial;
    PendingResolve& pending = m_resolves[key];
    pending.serial = serial;
    pending.handle.reset();
    pending.handle = m_backend->resolve(service, [this, kind, key, serial](const std::optional<ResolvedEndpoint>& endpoint) {
        const std::optional<QString> host = address(endpoint);
        QMetaObject::invokeMethod(
            this, [this, kind, key, serial, host] { resolved(kind, key, serial, host); }, Qt::QueuedConnection);
    });
}

void DeviceDiscovery::resolved(Kind kind, const QString& key, std::uint64_t serial, const std::optional<QString>& host)
{
    const auto pending = m_resolves.find(key);
    if (pending != m_resolves.end() && pending->second.serial == serial)
        m_resolves.erase(pending);
    if (!host)
        return;
    const Published before = published();
    const auto entry = std::find_if(m_found.begin(), m_found.end(), [&](const Found& found) {
        return found.kind == kind && keyOf(kind, found.name) == key;
    });
    if (entry != m_found.end())
        entry->host = host;
    announceIfChanged(before);
}

void DeviceDiscovery::neuBewerten()
{
    m_suchzustand = suchzustand::bewerten(m_dienstFehlt, !m_verweigertFuer.empty(), int(m_found.size()),
                                          m_wartezeitAbgelaufen);
}

void DeviceDiscovery::wartezeitVorbei()
{
    const Published before = published();
    m_wartezeitAbgelaufen = true;
    neuBewerten();
    announceIfChanged(before);
}

std::vector<DeviceDiscovery::Found> DeviceDiscovery::devices(Kind kind) const
{
    std::vector<Found> result;
    std::copy_if(m_found.begin(), m_found.end(), std::back_inserter(result),
                 [kind](const Found& entry) { return entry.kind == kind; });
    std::stable_sort(result.begin(), result.end(), [](const Found& a, const Found& b) {
        const QList<uint> left = nfc(a.name).toUcs4();
        const QList<uint> right = nfc(b.name).toUcs4();
        return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
    });
    return result;
}

std::vector<DeviceDiscovery::Found> DeviceDiscovery::unusedDevices(Kind kind, const QStringList& alreadyUsing) const
{
    std::set<QString> used;
    for (const QString& host : alreadyUsing)
        used.insert(trimmingWhitespace(host).toLower());
    std::vector<Found> result;
    for (const Found& entry : devices(kind)) {
        if (entry.host && !used.contains(entry.host->toLower()))
            result.push_back(entry);
    }
    return result;
}

bool DeviceDiscovery::isAlsoSwitcher(const Found& entry) const
{
    if (entry.kind != Kind::videohub)
        return false;
    return std::any_of(m_found.begin(), m_found.end(), [&](const Found& found) {
        return found.kind == Kind::atem && canonicallyEqual(found.name, entry.name);
    });
}

std::optional<QString> DeviceDiscovery::address(const std::optional<ResolvedEndpoint>& endpoint)
{
    if (!endpoint)
        return std::nullopt;
    switch (endpoint->kind) {
    case ResolvedEndpoint::Kind::hostName:
        return endpoint->host;
    case ResolvedEndpoint::Kind::ipv4:
        return withoutScope(endpoint->host);
    case ResolvedEndpoint::Kind::ipv6: {
        // A link-local address is reachable only through its interface: it keeps the scope,
        // or the stored host could never be connected to.
        const QString bare = withoutScope(endpoint->host);
        const qsizetype percent = endpoint->host.indexOf(QLatin1Char('%'));
        const QString scope = percent < 0 ? QString() : endpoint->host.mid(percent + 1);
        if (!scope.isEmpty() && !scope.contains(QLatin1Char('%')) && QHostAddress(bare).isLinkLocal())
            return bare + QLatin1Char('%') + scope;
        return bare;
    }
    case ResolvedEndpoint::Kind::other:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace velvorn
