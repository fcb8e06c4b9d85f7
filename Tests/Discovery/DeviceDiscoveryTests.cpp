/*
 * Checks DeviceDiscovery against a browser backend driven by hand, without a network. The fixture
 * gives the backend to the discovery but keeps the log they share, and the tests use that log to
 * send result sets, browser states and resolved endpoints. What is sent takes effect when the
 * event loop runs, so a test delivers events before it looks at the outcome. The log outlives the
 * discovery, which lets the tests also check what was cancelled on stop and on destruction.
 */
#include "FakeBrowserBackend.h"

#include "Discovery/DeviceDiscovery.h"
#include "Preferences/MemoryPreferencesStore.h"
#include "Sprache/Localization.h"

#include "Support/AsyncTest.h"
#include "Support/ChangeSpy.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace velvorn;
using namespace velvorn::test;
using namespace std::chrono_literals;

namespace velvorn {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of the
// enum. A failed comparison then prints the state's raw value instead of its bytes.
inline void PrintTo(Suchzustand zustand, std::ostream* os) { *os << rawValue(zustand).toStdString(); }
} // namespace velvorn

namespace {

using Kind = DeviceDiscovery::Kind;
using Found = DeviceDiscovery::Found;

const QString atemType = QStringLiteral("_switcher_ctrl._udp");
const QString videohubType = QStringLiteral("_videohub._tcp");
const QString panelType = QStringLiteral("_bmd-smartcontrol._tcp");
const QString hyperdeckType = QStringLiteral("_blackmagic._tcp");

// The port is arbitrary: the entries compared in these tests hold a kind, a name and a host, but
// no port.
ResolvedEndpoint ipv4(const char* address) { return {ResolvedEndpoint::Kind::ipv4, QString::fromLatin1(address), 9990}; }

// An id reads like "videohub|A", so comparing one list checks kind, name and order together.
QStringList names(const std::vector<Found>& entries)
{
    QStringList result;
    for (const Found& entry : entries)
        result << entry.id();
    return result;
}

class DeviceDiscoveryTest : public ::testing::Test {
protected:
    // With 24 hours the wait cannot run out during a test, so "nothing found" does not disturb
    // tests that are about something else.
    explicit DeviceDiscoveryTest(std::chrono::milliseconds wartezeit = 24h)
        : discovery(std::make_unique<DeviceDiscovery>(
              [this](const QString& german) {
                  // Keeps each key that was asked for, so a test can show that a text went through
                  // the localization even if its translation is the same as the key.
                  lookedUp << german;
                  return localization.text(german);
              },
              std::make_unique<FakeBrowserBackend>(log), wartezeit))
    {
    }

    // Lets the discovery take in what the backend handed over.
    static void deliver() { QCoreApplication::processEvents(); }

    // The names are the complete set for that type, not an addition: a name left out counts as
    // gone. The set goes to the newest browse of the type, which after a restart is the live one.
    void report(const QString& type, const QStringList& serviceNames)
    {
        log->browse(type).results(serviceNames);
        deliver();
    }

    // Looks the resolve up by service name alone. If two kinds carry the same name, the one
    // started last is answered.
    void resolveTo(const QString& name, const std::optional<ResolvedEndpoint>& endpoint)
    {
        log->resolve(name).finish(endpoint);
        deliver();
    }

    Localization localization {std::make_shared<MemoryPreferencesStore>(), {QStringLiteral("en-GB")}};
    QStringList lookedUp;
    std::shared_ptr<FakeBrowserBackend::Log> log = std::make_shared<FakeBrowserBackend::Log>();
    // Declared last on purpose. Its initializer uses the log, and members are destroyed in reverse
    // order, so the lookup function's localization and list are still alive while the discovery
    // goes.
    std::unique_ptr<DeviceDiscovery> discovery;
};

TEST_F(DeviceDiscoveryTest, StartsTheFourBrowsersInOrderOnceAndStopCancelsThem)
{
    EXPECT_FALSE(discovery->isSearching());
    EXPECT_EQ(discovery->suchzustand(), Suchzustand::sucht);

    discovery->start();
    discovery->start();
    // Still four after two calls of start(): a search that is already running is not started a
    // second time.
    ASSERT_EQ(log->browses.size(), 4u);
    const QString expected[] = {atemType, videohubType, panelType, hyperdeckType};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(log->browses[i]->serviceType, expected[i]);
    EXPECT_TRUE(discovery->isSearching());

    discovery->stop();
    EXPECT_FALSE(discovery->isSearching());
    for (const auto& browse : log->browses)
        EXPECT_TRUE(browse->cancelled);

    discovery->start();
    // Cancelled browses stay in the log, so four old and four new ones make eight.
    EXPECT_EQ(log->browses.size(), 8u);
}

TEST_F(DeviceDiscoveryTest, MergesEachBrowsersResultsInFirstSeenOrder)
{
    ChangeSpy changes(discovery.get());
    discovery->start();
    report(videohubType, {QStringLiteral("B"), QStringLiteral("A")});
    report(atemType, {QStringLiteral("A")});
    EXPECT_EQ(names(discovery->found()), QStringList({"videohub|B", "videohub|A", "atem|A"}));
    EXPECT_EQ(discovery->suchzustand(), Suchzustand::gefunden);
    // A lower bound, since two reports changed the list but the number of notifications for each
    // is left open.
    EXPECT_GE(changes.count(), 2);

    // A repeated set opens no second resolve; a vanished name goes, a new one is appended.
    report(videohubType, {QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("A")});
    // From B, A to A, C, A the backend reports B as gone and C as new. The A entries keep their
    // places and C goes to the end, behind the entry of the other kind.
    EXPECT_EQ(names(discovery->found()), QStringList({"videohub|A", "atem|A", "videohub|C"}));
    EXPECT_EQ(log->resolveCount(QStringLiteral("A")), 2) << "one per kind";
    EXPECT_TRUE(log->resolve(QStringLiteral("B")).cancelled) << "its service is gone";

    // A service that comes back is appended again, without host, with a new resolve.
    report(videohubType, {QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("B")});
    EXPECT_EQ(names(discovery->found()), QStringList({"videohub|A", "atem|A", "videohub|C", "videohub|B"}));
    EXPECT_EQ(log->resolveCount(QStringLiteral("B")), 2);

    // Canonically equivalent names are one service.
    report(hyperdeckType, {QStringLiteral("Cafe\u0301"), QStringLiteral("Caf\u00e9")});
    // The backend compares the strings exactly and hands over both spellings as new, so it is the
    // discovery that must see them as one. The spelling seen first is the one kept, as the next
    // check shows.
    EXPECT_EQ(discovery->devices(Kind::hyperdeck).size(), 1u);

    // An empty set clears the entries of its own kind and leaves those of the others.
    report(videohubType, {});
    EXPECT_EQ(names(discovery->found()), QStringList({"atem|A", "hyperdeck|Cafe\u0301"}));
}

TEST_F(DeviceDiscoveryTest, LearnsTheAddressOfEachNewService)
{
    discovery->start();
    report(videohubType, {QStringLiteral("Studio"), QStringLiteral("Lost"), QStringLiteral("Odd")});

    resolveTo(QStringLiteral("Studio"), ipv4("192.168.1.5"));
    resolveTo(QStringLiteral("Lost"), std::nullopt);
    resolveTo(QStringLiteral("Odd"), ResolvedEndpoint {ResolvedEndpoint::Kind::other, QStringLiteral("x"), 1});

    const auto entries = discovery->devices(Kind::videohub);
    ASSERT_EQ(entries.size(), 3u);
    // devices() sorts by name, so the order here differs from the one reported. A failed resolve
    // and an endpoint of kind "other" both leave the entry listed without a host.
    EXPECT_EQ(entries[0], (Found {Kind::videohub, QStringLiteral("Lost"), std::nullopt}));
    EXPECT_EQ(entries[1], (Found {Kind::videohub, QStringLiteral("Odd"), std::nullopt}));
    EXPECT_EQ(entries[2], (Found {Kind::videohub, QStringLiteral("Studio"), QStringLiteral("192.168.1.5")}));

    // Later result sets leave a learnt host, and a failed one, as they are.
    report(videohubType, {QStringLiteral("Studio"), QStringLiteral("Lost"), QStringLiteral("Odd")});
    // The same set again reaches the discovery with nothing gone and nothing new, so no resolve is
    // repeated, not even the failed one.
    EXPECT_EQ(log->resolves.size(), 3u);
    EXPECT_EQ(discovery->devices(Kind::videohub)[2].host, QStringLiteral("192.168.1.5"));
}

TEST(DeviceDiscoveryAddress, GivesTheHostWithoutPortOrRemovableScope)
{
    using EKind = ResolvedEndpoint::Kind;
    struct Case {
        std::optional<ResolvedEndpoint> endpoint;
        std::optional<QString> expected;
    };
    // A scope is cut at the percent sign, so fd00::5%eth0 becomes fd00::5, but fe80::1%en0 keeps
    // its own. A lone percent sign gives an empty text, which is not the same as no address: that
    // is the result for a missing endpoint and for kind "other".
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {ResolvedEndpoint {EKind::hostName, QStringLiteral("Studio.local"), 9990}, QStringLiteral("Studio.local")},
        {ResolvedEndpoint {EKind::ipv4, QStringLiteral("10.0.0.9"), 9990}, QStringLiteral("10.0.0.9")},
        {ResolvedEndpoint {EKind::ipv6, QStringLiteral("fd00::5%eth0"), 9990}, QStringLiteral("fd00::5")},
        {ResolvedEndpoint {EKind::ipv6, QStringLiteral("fd00::5"), 9990}, QStringLiteral("fd00::5")},
        // Link-local: without its interface the address could not be connected to.
        {ResolvedEndpoint {EKind::ipv6, QStringLiteral("fe80::1%en0"), 9990}, QStringLiteral("fe80::1%en0")},
        {ResolvedEndpoint {EKind::ipv6, QStringLiteral("fe80::1"), 9990}, QStringLiteral("fe80::1")},
        {ResolvedEndpoint {EKind::ipv6, QStringLiteral("%"), 9990}, QString()},
        {ResolvedEndpoint {EKind::other, QStringLiteral("whatever"), 9990}, std::nullopt},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(DeviceDiscovery::address(cases[i].endpoint), cases[i].expected) << "case " << i;
}

TEST_F(DeviceDiscoveryTest, SortsByCodePointAndOffersOnlyUnusedHosts)
{
    discovery->start();
    report(videohubType, {QStringLiteral("alpha"), QStringLiteral("\u00c4rger"), QStringLiteral("Zulu"),
                          QStringLiteral("Beta"), QStringLiteral("Hostless")});
    EXPECT_EQ(names(discovery->devices(Kind::videohub)),
              QStringList({"videohub|Beta", "videohub|Hostless", "videohub|Zulu", "videohub|alpha",
                           "videohub|\u00c4rger"}));

    resolveTo(QStringLiteral("alpha"), ipv4("192.168.1.5"));
    resolveTo(QStringLiteral("\u00c4rger"), ResolvedEndpoint {ResolvedEndpoint::Kind::hostName, QStringLiteral("studio.local"), 1});
    resolveTo(QStringLiteral("Zulu"), ipv4("10.0.0.9"));
    resolveTo(QStringLiteral("Beta"), ResolvedEndpoint {ResolvedEndpoint::Kind::hostName, QStringLiteral("Spare.LOCAL"), 1});

    // Used hosts lose spaces and tabs at both ends, never line breaks, and all compare
    // lower-cased; a found host is only lower-cased. Hostless entries are never offered.
    const QStringList used = {QStringLiteral(" 192.168.1.5\t"), QStringLiteral("Studio.local"),
                              QStringLiteral("10.0.0.9\n"), QStringLiteral("spare.local ")};
    EXPECT_EQ(names(discovery->unusedDevices(Kind::videohub, used)), QStringList({"videohub|Zulu"}));
    EXPECT_EQ(names(discovery->unusedDevices(Kind::videohub, {})),
              QStringList({"videohub|Beta", "videohub|Zulu", "videohub|alpha", "videohub|\u00c4rger"}));
    EXPECT_TRUE(discovery->unusedDevices(Kind::atem, {}).empty());
}

TEST_F(DeviceDiscoveryTest, OnlyARouterNamedLikeAFoundSwitcherIsAlsoASwitcher)
{
    discovery->start();
    report(atemType, {QStringLiteral("Studio")});
    report(videohubType, {QStringLiteral("Studio"), QStringLiteral("studio")});
    report(panelType, {QStringLiteral("Studio")});

    EXPECT_EQ(names(discovery->found()), QStringList({"atem|Studio", "videohub|Studio", "videohub|studio", "panel|Studio"}));
    std::vector<bool> flags;
    for (const Found& entry : discovery->found())
        flags.push_back(discovery->isAlsoSwitcher(entry));
    // The switcher itself does not count, "studio" differs in case, and a panel is not a router,
    // so the second entry is the one match.
    EXPECT_EQ(flags, (std::vector<bool> {false, true, false, false}));
}

TEST_F(DeviceDiscoveryTest, RefusalsAndFailuresOfTheBrowsers)
{
    discovery->start();
    const BrowserError refusal {BrowserError::Domain::dnsService, dnsServicePolicyDenied, QStringLiteral("PolicyDenied")};

    // The same refusal comes once as waiting and once as failed; both have to lead to the refused
    // state.
    log->browse(atemType).report({BrowserState::Kind::waiting, refusal});
    log->browse(videohubType).report({BrowserState::Kind::failed, refusal});
    deliver();
    EXPECT_EQ(discovery->suchzustand(), Suchzustand::freigabeVerweigert);
    EXPECT_EQ(discovery->errorMessage(), std::nullopt) << "a refusal sets no error text";

    // Both kinds must be ready again before the refusal is over.
    log->browse(atemType).report({BrowserState::Kind::ready, std::nullopt});
    deliver();
    EXPECT_EQ(discovery->suchzustand(), Suchzustand::freigabeVerweigert);
    log->browse(videohubType).report({BrowserState::Kind::ready, std::nullopt});
    deliver();
    EXPECT_EQ(discovery->suchzustand(), Suchzustand::sucht);

    // Any other failure is an error text, in the user's language, and leaves the state.
    log->browse(panelType).report({BrowserState::Kind::failed,
                                   BrowserError {BrowserError::Domain::other, -2, QStringLiteral("Bad state")}});
    deliver();
    // The expected text is built from the translated template, so the check holds for whatever
    // wording the translation has. The kind's name goes in for the first placeholder and the
    // browser's own message for the second.
    EXPECT_EQ(discovery->errorMessage(), localization.text(QStringLiteral("Suche nach %1$@ fehlgeschlagen: %2$@"))
                                              .replace(QStringLiteral("%1$@"), QStringLiteral("Smart Control"))
                                              .replace(QStringLiteral("%2$@"), QStringLiteral("Bad state")));
    EXPECT_TRUE(lookedUp.contains(QStringLiteral("Smart Control")));
    EXPECT_TRUE(lookedUp.contains(QStringLiteral("Suche nach %1$@ fehlgeschlagen: %2$@")));
    EXPECT_EQ(discovery->suchzustand(), Suchzustand::sucht);

    // A refusal outweighed by a found service; a restart clears refusals and the error.
    log->browse(hyperdeckType).report({BrowserState::Kind::failed, refusal});
    // A failed state does not cancel a browse in the fake backend, so this one can still report a
    // service afterwards.
    report(hyperdeckType, {QStringLiteral("Deck")});
    EXPECT_EQ(discovery->suchzustand(), Suchzustand::gefunden);
    discovery->stop();
    // The backend drops this empty set because stop() cancelled the browse. If it arrived, Deck
    // would vanish and the last check would see no entry.
    report(hyperdeckType, {});  // cancelled: nothing arrives
    discovery->start();
    EXPECT_EQ(discovery->errorMessage(), std::nullopt);
    EXPECT_EQ(discovery->suchzustand(), Suchzustand::gefunden) << "the old entry is still listed";
}

// The search service goes away while the search runs: the state leaves "gefunden" so that
// the page can say so, once for all kinds and without an error text; a new search starts
// clean.
TEST_F(DeviceDiscoveryTest, AMissingSearchServiceIsOneStateThatOutweighsWhatWasFound)
{
    discovery->start();
    report(atemType, {QStringLiteral("Regie")});
    ASSERT_EQ(discovery->suchzustand(), Suchzustand::gefunden);

    const BrowserError missing {BrowserError::Domain::dnsService, dnsServiceNotRunning, QStringLiteral("Daemon not running")};
    // All four browsers fail with the same cause, and a single state has to come out of it, even
    // though Regie is still listed.
    for (const QString& type : {atemType, videohubType, panelType, hyperdeckType})
        log->browse(type).report({BrowserState::Kind::failed, missing});
    deliver();
    EXPECT_EQ(discovery->suchzustand(), Suchzustand::dienstFehlt);
    EXPECT_EQ(discovery->errorMessage(), std::nullopt);
    EXPECT_EQ(discovery->found().size(), 1u) << "what was found stays listed";

    discovery->stop();
    discovery->start();
    // The restart forgets the missing service, and the entry kept from before brings the state
    // back to found.
    EXPECT_EQ(discovery->suchzustand(), Suchzustand::gefunden);
}

TEST_F(DeviceDiscoveryTest, StopAndStartKeepEarlierEntries)
{
    discovery->start();
    report(videohubType, {QStringLiteral("Studio")});
    resolveTo(QStringLiteral("Studio"), ipv4("192.168.1.5"));
    discovery->stop();
    discovery->start();
    // Stopping drops neither the entry nor its learnt host, so a restart does not empty the list
    // on the page.
    EXPECT_EQ(discovery->found(), (std::vector<Found> {{Kind::videohub, QStringLiteral("Studio"), QStringLiteral("192.168.1.5")}}));
    EXPECT_EQ(discovery->suchzustand(), Suchzustand::gefunden);

    // Until the new browser reports its own set.
    report(videohubType, {});
    // The new browse has listed nothing so far, so this report names nothing as gone. Its fresh
    // mark alone tells the discovery that entries from the earlier search are out of date.
    EXPECT_TRUE(discovery->found().empty());
    EXPECT_EQ(discovery->suchzustand(), Suchzustand::sucht);
}

TEST_F(DeviceDiscoveryTest, AResolveCutShortByStopNeverCallsBackAndRunsAgainAfterRestart)
{
    discovery->start();
    report(videohubType, {QStringLiteral("Pending"), QStringLiteral("Handed")});

    // One result is already handed over when the search stops; the other is still open.
    log->resolve(QStringLiteral("Handed")).finish(ipv4("10.0.0.2"));
    discovery->stop();
    EXPECT_TRUE(log->resolve(QStringLiteral("Pending")).cancelled);
    // Neither resolve is open any more: Handed was finished before the stop and Pending was
    // cancelled by it.
    EXPECT_EQ(log->openResolveCount(), 0);
    deliver();
    // The result handed over before the stop is still taken in afterwards. Sorted by name, Handed
    // is entry 0 and Pending is entry 1.
    EXPECT_EQ(discovery->devices(Kind::videohub)[0].host, QStringLiteral("10.0.0.2"));
    EXPECT_EQ(discovery->devices(Kind::videohub)[1].host, std::nullopt);

    discovery->start();
    report(videohubType, {QStringLiteral("Pending"), QStringLiteral("Handed")});
    // Pending has no host yet and is asked for again. Handed kept its host, so its count stays at
    // one.
    EXPECT_EQ(log->resolveCount(QStringLiteral("Pending")), 2);
    EXPECT_EQ(log->resolveCount(QStringLiteral("Handed")), 1);
    resolveTo(QStringLiteral("Pending"), ipv4("10.0.0.1"));
    EXPECT_EQ(discovery->devices(Kind::videohub)[1].host, QStringLiteral("10.0.0.1"));
}

TEST_F(DeviceDiscoveryTest, WorkHandedOverBeforeTheDiscoveryWentIsDropped)
{
    discovery->start();
    report(videohubType, {QStringLiteral("Studio"), QStringLiteral("Other")});
    log->resolve(QStringLiteral("Studio")).finish(ipv4("10.0.0.1"));
    log->browse(atemType).results({QStringLiteral("Late")});
    log->browse(atemType).report({BrowserState::Kind::failed, BrowserError {}});

    // A resolved address, a result set and a failure are on their way when the discovery is
    // destroyed. Processing the events afterwards must not reach the dead object. Other was left
    // unresolved, so that the count of open resolves shows whether destruction cancels them.
    discovery.reset();
    deliver();
    EXPECT_EQ(log->openResolveCount(), 0);
    for (const auto& browse : log->browses)
        EXPECT_TRUE(browse->cancelled);
}

class DeviceDiscoveryWaitTest : public DeviceDiscoveryTest {
protected:
    // Short enough for a test to wait for the end of the search time.
    DeviceDiscoveryWaitTest() : DeviceDiscoveryTest(100ms) {}
};

TEST_F(DeviceDiscoveryWaitTest, NothingFoundOnceTheWaitIsOverUntilSomethingTurnsUp)
{
    discovery->start();
    EXPECT_EQ(discovery->suchzustand(), Suchzustand::sucht);
    ChangeSpy changes(discovery.get());
    // The backend reports nothing at all here, so the change of state can come from the elapsed
    // wait alone.
    ASSERT_TRUE(changes.waitFor([&] { return discovery->suchzustand() == Suchzustand::nichtsGefunden; }));
    report(panelType, {QStringLiteral("Panel")});
    EXPECT_EQ(discovery->suchzustand(), Suchzustand::gefunden);
}

TEST_F(DeviceDiscoveryWaitTest, StopCancelsTheWaitAndStartBeginsItAnew)
{
    discovery->start();
    discovery->stop();
    // Three times the wait of 100 ms: if stop() left the timer running, it would have changed the
    // state by now.
    spinFor(300ms);
    EXPECT_EQ(discovery->suchzustand(), Suchzustand::sucht);

    discovery->start();
    ASSERT_TRUE(waitUntil([&] { return discovery->suchzustand() == Suchzustand::nichtsGefunden; }));
    discovery->stop();
    discovery->start();
    // The earlier "nothing found" must not carry over into the new search.
    EXPECT_EQ(discovery->suchzustand(), Suchzustand::sucht) << "a restart waits again";
}

} // namespace
