#pragma once

#include "Discovery/ServiceBrowserBackend.h"
#include "Discovery/Suchzustand.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace velvorn {

// Finds switchers, routers, panels and recorders on the local network while the
// connections page is on screen. It only offers what it found; it never adds or connects
// a device itself. Main thread only.
class DeviceDiscovery final : public QObject {
    Q_OBJECT

public:
    enum class Kind { atem, videohub, panel, hyperdeck };
    // The order in which the browsers start.
    static constexpr std::array<Kind, 4> allKinds {Kind::atem, Kind::videohub, Kind::panel, Kind::hyperdeck};

    // The case name: "atem", "videohub", "panel", "hyperdeck".
    static QString rawValue(Kind kind);
    static QString serviceType(Kind kind);
    // The name in the error text, looked up before use.
    static QString displayName(Kind kind);

    struct Found {
        Kind kind = Kind::atem;
        QString name;
        // Absent until learnt, and for good when it cannot be learnt.
        std::optional<QString> host;

        // The kind's raw value, "|", the name.
        QString id() const;
        bool operator==(const Found& other) const;
    };

    // Looks a German text up in the user's language.
    using TextLookup = std::function<QString(const QString&)>;

    static constexpr std::chrono::milliseconds standardWartezeit {8000};

    DeviceDiscovery(TextLookup lookUp, std::unique_ptr<ServiceBrowserBackend> backend,
                    std::chrono::milliseconds wartezeit = standardWartezeit, QObject* parent = nullptr);
    ~DeviceDiscovery() override;

    // Every service currently known, in the order in which they were first seen.
    const std::vector<Found>& found() const { return m_found; }
    bool isSearching() const { return m_isSearching; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    Suchzustand suchzustand() const { return m_suchzustand; }

    // Starts the four browsers unless they run already. Earlier entries stay listed.
    void start();
    // Stops browsing and resolving; what was found stays listed.
    void stop();

    // The entries of `kind`, sorted by name code point by code point (no case folding).
    std::vector<Found> devices(Kind kind) const;
    // The entries of `kind` with a host that no session of that kind uses yet.
    std::vector<Found> unusedDevices(Kind kind, const QStringList& alreadyUsing) const;
    // A router service that carries the name of a found switcher: the switcher's own router.
    bool isAlsoSwitcher(const Found& entry) const;

    // The host text of a resolved endpoint; never with a port.
    static std::optional<QString> address(const std::optional<ResolvedEndpoint>& endpoint);

signals:
    void changed();

private:
    struct Published;
    struct PendingResolve {
        std::uint64_t serial = 0;
        // Empty when stop() cancelled the resolve: the next results of the kind restart it.
        std::unique_ptr<ServiceResolve> handle;
    };

    void startBrowser(Kind kind);
    // Appends an entry and its key; drops the entry of a key, or those whose key `gone` says.
    void append(Found entry, QString key);
    void remove(const QString& key);
    void removeIf(const std::function<bool(const QString& key)>& gone);
    Found* entryWithKey(const QString& key);
    void browserStateChanged(Kind kind, bool refusal, const BrowserState& state);
    void apply(const BrowseChanges& changes, Kind kind);
    void resolve(const BrowseResult& service, const QString& key);
    void resolved(const QString& key, std::uint64_t serial, const std::optional<QString>& host);
    void neuBewerten();
    void wartezeitVorbei();

    Published published() const;
    void announceIfChanged(const Published& before);

    TextLookup m_lookUp;
    std::unique_ptr<ServiceBrowserBackend> m_backend;

    std::vector<Found> m_found;
    // The key of each entry (kind and the name's NFC form), made once when it is listed,
    // where each key stands in `m_found`, and how many of the names the browsers list have
    // it (canonically equivalent names are one entry): a change costs the same however
    // many entries are listed.
    std::vector<QString> m_keys;
    QHash<QString, std::size_t> m_positions;
    QHash<QString, int> m_reportedNames;
    // Whether the list changed since the last announcement.
    bool m_foundChanged = false;
    bool m_isSearching = false;
    std::optional<QString> m_errorMessage;
    Suchzustand m_suchzustand = Suchzustand::sucht;

    std::vector<std::unique_ptr<ServiceBrowse>> m_browsers;
    // Open resolves by the entry's key (kind and the name's NFC form).
    std::map<QString, PendingResolve> m_resolves;
    std::uint64_t m_nextSerial = 0;
    std::set<Kind> m_verweigertFuer;
    bool m_dienstFehlt = false;
    bool m_wartezeitAbgelaufen = false;
    QTimer m_wartezeit;
};

} // namespace velvorn
