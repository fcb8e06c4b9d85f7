/*
 * Keeps a list of network devices by running one browse per kind and resolving each new name to a
 * host. Backend callbacks do no work themselves: they queue calls to browserStateChanged(),
 * apply() and resolved(), which change the state from the event loop. Each change is bracketed by
 * a snapshot from published() and a call to announceIfChanged(), so changed() goes out at most
 * once per step and only when something differs. Entries, keys and positions live in separate
 * containers that append(), remove() and removeIf() keep in step; m_resolves holds the resolves
 * under the same keys.
 */
#include "Discovery/DeviceDiscovery.h"

#include "Text/CanonicalText.h"
#include "Text/FormatString.h"
#include "Text/Whitespace.h"

#include <QHostAddress>
#include <QSet>

#include <algorithm>
#include <utility>

namespace velvorn {

namespace {

QString nfc(const QString& text) { return text.normalized(QString::NormalizationForm_C); }

// Identifies an entry within `found`: names compare as canonically equivalent text.
QString keyOf(DeviceDiscovery::Kind kind, const QString& name)
{
    // The kind comes first, so one name under two kinds makes two entries, and a prefix such as
    // "atem|" selects all keys of a kind.
    return DeviceDiscovery::rawValue(kind) + QLatin1Char('|') + nfc(name);
}

// The first non-empty piece between "%" signs: an address without its interface suffix.
QString withoutScope(const QString& text)
{
    // "x%eth0" gives "x"; an empty text, or one of "%" signs alone, gives an empty string.
    const QStringList pieces = text.split(QLatin1Char('%'), Qt::SkipEmptyParts);
    return pieces.isEmpty() ? QString() : pieces.first();
}

} // namespace

// What is published besides the list, whose changes are marked as they are made.
struct DeviceDiscovery::Published {
    bool isSearching = false;
    std::optional<QString> errorMessage;
    Suchzustand suchzustand = Suchzustand::sucht;

    bool operator==(const Published&) const = default;
};

// These texts begin every key and id, so they must differ from kind to kind.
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

// Uses the name as it was reported, not its NFC form, so the result need not equal the entry's
// key.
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
    return {m_isSearching, m_errorMessage, m_suchzustand};
}

void DeviceDiscovery::announceIfChanged(const Published& before)
{
    // The flag is cleared before the signal goes out, so a slot that calls start() or stop() does
    // not announce the same list change again.
    const bool listChanged = std::exchange(m_foundChanged, false);
    if (listChanged || !(published() == before))
        emit changed();
}

void DeviceDiscovery::start()
{
    // The handles themselves mark a running search; stop() empties the vector and so allows a new
    // start.
    if (!m_browsers.empty())
        return;
    const Published before = published();
    m_isSearching = true;
    m_errorMessage.reset();
    // What the last search concluded is forgotten, but m_found stays, so the new state is judged
    // with the earlier entries counted.
    m_verweigertFuer.clear();
    m_dienstFehlt = false;
    m_wartezeitAbgelaufen = false;
    neuBewerten();
    m_wartezeit.start();
    // A backend that reports from within browse() only queues its report, so it is not handled
    // halfway through this loop.
    for (const Kind kind : allKinds)
        startBrowser(kind);
    announceIfChanged(before);
}

void DeviceDiscovery::stop()
{
    const Published before = published();
    // Without this the time-out could still change the state of a search that has been stopped.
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
    auto onResults = [this, kind](const BrowseChanges& changes) {
        QMetaObject::invokeMethod(this, [this, kind, changes] { apply(changes, kind); }, Qt::QueuedConnection);
    };
    m_browsers.push_back(m_backend->browse(serviceType(kind), std::move(onState), std::move(onResults)));
}

void DeviceDiscovery::browserStateChanged(Kind kind, bool refusal, const BrowserState& state)
{
    const Published before = published();
    // Tested first: a refusal that arrives as a failed state is recorded for its kind and leaves
    // no error text.
    if (refusal) {
        m_verweigertFuer.insert(kind);
        neuBewerten();
    } else if (state.kind == BrowserState::Kind::ready) {
        // Only this kind's refusal is withdrawn. If atem and panel were refused and atem becomes
        // ready, panel keeps the set non-empty.
        m_verweigertFuer.erase(kind);
        neuBewerten();
    } else if (suchzustand::istDienstAusgefallen(state)) {
        // One state for all four kinds; the page explains it, no error text per kind.
        m_dienstFehlt = true;
        neuBewerten();
    } else if (state.kind == BrowserState::Kind::failed) {
        // A failed state without an error gives an empty description. Each failure replaces the
        // text of the one before, so the latest is shown.
        const QString description = state.error ? state.error->description : QString();
        m_errorMessage = formatted(m_lookUp(QStringLiteral("Suche nach %1$@ fehlgeschlagen: %2$@")),
                                   {m_lookUp(displayName(kind)), description});
    }
    announceIfChanged(before);
}

void DeviceDiscovery::append(Found entry, QString key)
{
    // The present size is the index the entry is about to get: with three entries listed, it is 3.
    // The key is copied here, before it is moved into m_keys.
    m_positions.insert(key, m_found.size());
    m_found.push_back(std::move(entry));
    m_keys.push_back(std::move(key));
    m_foundChanged = true;
}

void DeviceDiscovery::removeIf(const std::function<bool(const QString& key)>& gone)
{
    // Closes the gaps in one pass and keeps the order. With A, B, C listed and B gone, A stays, C
    // moves from 2 to 1 and its position is rewritten. `gone` is asked exactly once per entry, so
    // it may have side effects, as the one in apply() has.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_found.size(); ++i) {
        if (gone(m_keys[i])) {
            m_positions.remove(m_keys[i]);
            continue;
        }
        if (kept != i) {
            m_found[kept] = std::move(m_found[i]);
            m_keys[kept] = std::move(m_keys[i]);
            m_positions[m_keys[kept]] = kept;
        }
        ++kept;
    }
    if (kept != m_found.size())
        m_foundChanged = true;
    m_found.resize(kept);
    m_keys.resize(kept);
}

void DeviceDiscovery::remove(const QString& key)
{
    const auto position = m_positions.constFind(key);
    if (position == m_positions.cend())
        return;
    // Copied out before the erase below makes the iterator invalid.
    const std::size_t at = *position;
    m_positions.erase(position);
    m_found.erase(m_found.begin() + std::ptrdiff_t(at));
    m_keys.erase(m_keys.begin() + std::ptrdiff_t(at));
    // Everything behind the gap moved up by one: after removing index 1 of four entries, those at
    // 2 and 3 are recorded at 1 and 2.
    for (std::size_t i = at; i < m_keys.size(); ++i)
        m_positions[m_keys[i]] = i;
    m_foundChanged = true;
}

// The pointer leads into a vector and holds only until the next append or removal.
DeviceDiscovery::Found* DeviceDiscovery::entryWithKey(const QString& key)
{
    const auto position = m_positions.constFind(key);
    return position == m_positions.cend() ? nullptr : &m_found[*position];
}

void DeviceDiscovery::apply(const BrowseChanges& changes, Kind kind)
{
    const Published before = published();

    if (changes.fresh) {
        // A new browse: what its first report does not list is gone, and it counts anew.
        const QString prefix = rawValue(kind) + QLatin1Char('|');
        QSet<QString> listed;
        for (const BrowseResult& service : changes.appeared)
            listed.insert(keyOf(kind, service.name));
        // Entries of other kinds are kept, as this report says nothing about them. Erasing from
        // m_resolves also destroys the handle of a resolve still under way.
        removeIf([&](const QString& key) {
            if (!key.startsWith(prefix) || listed.contains(key))
                return false;
            m_resolves.erase(key);
            return true;
        });
        // Old counts must go, or a name listed again would rise from 1 to 2 and its entry would
        // outlive the one report that it is gone.
        for (auto reported = m_reportedNames.begin(); reported != m_reportedNames.end();)
            reported = reported.key().startsWith(prefix) ? m_reportedNames.erase(reported) : std::next(reported);
    }

    // Appearances first: a name that goes while a canonically equivalent one comes keeps
    // the entry where it is.
    for (const BrowseResult& service : changes.appeared) {
        QString key = keyOf(kind, service.name);
        ++m_reportedNames[key];
        const Found* existing = entryWithKey(key);
        if (!existing) {
            // Runs before append(), which moves the key away. The answer is queued, so the entry
            // is listed by the time it is handled.
            resolve(service, key);
            append({kind, service.name, std::nullopt}, std::move(key));
            continue;
        }
        // A resolve that stop() cut short starts again; a running or ended one does not.
        const auto pending = m_resolves.find(key);
        // resolved() erases the record of an ended resolve, so a record with an empty handle can
        // only be one that was cut short.
        if (!existing->host && pending != m_resolves.end() && !pending->second.handle)
            resolve(service, key);
    }
    for (const BrowseResult& service : changes.gone) {
        const QString key = keyOf(kind, service.name);
        const auto reported = m_reportedNames.find(key);
        // Names never counted are ignored. Two equivalent spellings count 2, so the entry stays
        // when the first goes (1 left) and is removed with the second (0 left).
        if (reported == m_reportedNames.end() || --*reported > 0)
            continue;
        m_reportedNames.erase(reported);
        m_resolves.erase(key);
        remove(key);
    }

    // Only now, since the number of listed entries enters the judgement.
    neuBewerten();
    announceIfChanged(before);
}

void DeviceDiscovery::resolve(const BrowseResult& service, const QString& key)
{
    // Tells this resolve from an earlier one under the same key whose answer may still be in the
    // queue.
    const std::uint64_t serial = ++m_nextSerial;
    PendingResolve& pending = m_resolves[key];
    pending.serial = serial;
    // The old handle is destroyed before the backend is asked again, so two resolves never run for
    // one key.
    pending.handle.reset();
    pending.handle = m_backend->resolve(service, [this, key, serial](const std::optional<ResolvedEndpoint>& endpoint) {
        const std::optional<QString> host = address(endpoint);
        QMetaObject::invokeMethod(
            this, [this, key, serial, host] { resolved(key, serial, host); }, Qt::QueuedConnection);
    });
}

void DeviceDiscovery::resolved(const QString& key, std::uint64_t serial, const std::optional<QString>& host)
{
    // If the key now holds serial 7, a late answer with serial 5 leaves that newer resolve
    // running.
    const auto pending = m_resolves.find(key);
    if (pending != m_resolves.end() && pending->second.serial == serial)
        m_resolves.erase(pending);
    // The entry stays listed without a host. Its record is gone, so apply() does not try again
    // while the entry remains.
    if (!host)
        return;
    const Published before = published();
    // The entry may have been removed while the answer was queued; the host is then dropped.
    if (Found* entry = entryWithKey(key); entry && entry->host != host) {
        entry->host = host;
        m_foundChanged = true;
    }
    announceIfChanged(before);
}

// The result is stored, not computed on demand, so this must run after a change to any of the four
// inputs. Entries of all kinds count together.
void DeviceDiscovery::neuBewerten()
{
    m_suchzustand = suchzustand::bewerten(m_dienstFehlt, !m_verweigertFuer.empty(), int(m_found.size()),
                                          m_wartezeitAbgelaufen);
}

// Only the judgement changes; the browsers go on, and a later report is judged anew.
void DeviceDiscovery::wartezeitVorbei()
{
    const Published before = published();
    m_wartezeitAbgelaufen = true;
    neuBewerten();
    announceIfChanged(before);
}

std::vector<DeviceDiscovery::Found> DeviceDiscovery::devices(Kind kind) const
{
    // Sorted by the NFC form, code point by code point, each converted once.
    std::vector<std::pair<QList<uint>, const Found*>> sorted;
    // The keys already hold the NFC form; cutting off the prefix leaves just the name to sort by.
    const QString prefix = rawValue(kind) + QLatin1Char('|');
    for (std::size_t i = 0; i < m_found.size(); ++i) {
        if (m_found[i].kind == kind)
            sorted.emplace_back(QStringView(m_keys[i]).sliced(prefix.size()).toUcs4(), &m_found[i]);
    }
    // Comparing UTF-16 units would put U+1F3A5, stored as a surrogate pair starting with D83C,
    // before U+FB01; by code point it comes after. "Z" (90) sorts before "a" (97).
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return std::lexicographical_compare(a.first.begin(), a.first.end(), b.first.begin(), b.first.end());
    });
    std::vector<Found> result;
    result.reserve(sorted.size());
    for (const auto& [codePoints, entry] : sorted)
        result.push_back(*entry);
    return result;
}

std::vector<DeviceDiscovery::Found> DeviceDiscovery::unusedDevices(Kind kind, const QStringList& alreadyUsing) const
{
    std::set<QString> used;
    // Hosts in use may carry stray spaces or capitals: " Studio.Local " becomes "studio.local" and
    // matches a found "Studio.local".
    for (const QString& host : alreadyUsing)
        used.insert(trimmingWhitespace(host).toLower());
    std::vector<Found> result;
    for (const Found& entry : devices(kind)) {
        // An entry without a host is left out, since there is nothing to connect to yet. The order
        // from devices() is kept.
        if (entry.host && !used.contains(entry.host->toLower()))
            result.push_back(entry);
    }
    return result;
}

bool DeviceDiscovery::isAlsoSwitcher(const Found& entry) const
{
    if (entry.kind != Kind::videohub)
        return false;
    // Looking up by key matches canonically equivalent names. The answer holds only as long as the
    // switcher is listed.
    return m_positions.contains(keyOf(Kind::atem, entry.name));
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
        // The scope is all that follows the first "%". For a link-local address a, "a%eth0" stays
        // whole, while "a%" and "a%b%c" are cut to "a"; other addresses lose their scope.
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
