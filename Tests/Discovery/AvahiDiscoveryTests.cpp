/*
 * Runs the device search against a live Avahi daemon: services are announced for the test, and the
 * search must list them, find their addresses and drop them once withdrawn. Without a daemon the
 * fixture skips its tests. The daemon may be the test's own or one already there, and the strict
 * checks of address and count apply only to its own. Results come in through the event loop, so
 * each step waits with a generous limit. The last test needs no daemon, as it points the search at
 * a bus that does not exist.
 */
#include "AvahiTestDaemon.h"

#include "Discovery/AvahiBrowserBackend.h"
#include "Discovery/DeviceDiscovery.h"

#include "Support/AsyncTest.h"

#include <avahi-common/error.h>

#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace velvorn;
using namespace velvorn::test;
using namespace std::chrono_literals;

namespace {

using Kind = DeviceDiscovery::Kind;

// The texts stay German, as the look-up hands each one back unchanged. Nothing is searched until
// start() is called.
std::unique_ptr<DeviceDiscovery> avahiDiscovery()
{
    return std::make_unique<DeviceDiscovery>([](const QString& german) { return german; },
                                             std::make_unique<AvahiBrowserBackend>());
}

// Compares the kind as well as the name, since a router and a switcher may share one. The pointer
// leads into the discovery's own list, which can change whenever events are handled, so callers
// look the entry up again instead of keeping it.
const DeviceDiscovery::Found* entry(const DeviceDiscovery& discovery, Kind kind, const QString& name)
{
    for (const auto& found : discovery.found()) {
        if (found.kind == kind && found.name == name)
            return &found;
    }
    return nullptr;
}

class AvahiDiscoveryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp() keeps the test body from running at all.
        if (!daemon.available())
            GTEST_SKIP() << "No Avahi daemon for this test: " << daemon.whyUnavailable().toStdString();
    }

    // Gives back an empty list on failure, so a caller must check the size before it takes an
    // element. ADD_FAILURE is used because a fatal assertion can't stand in a function that
    // returns a value.
    std::vector<AvahiTestDaemon::Publication> publish(const std::vector<AvahiTestDaemon::Service>& services)
    {
        auto publications = daemon.publish(services);
        if (!publications)
            ADD_FAILURE() << "avahi-publish could not announce the test's services";
        return publications ? std::move(*publications) : std::vector<AvahiTestDaemon::Publication> {};
    }

    // Belongs to the fixture, so it outlasts the publications and searches that are local to a
    // test.
    AvahiTestDaemon daemon;
};

TEST_F(AvahiDiscoveryTest, FindsPublishedServicesWithTheirAddresses)
{
    auto publications = publish({
        {QStringLiteral("Studio"), QStringLiteral("_switcher_ctrl._udp"), 9910, {}},
        {QStringLiteral("Studio"), QStringLiteral("_videohub._tcp"), 9990, {}},
        {QStringLiteral("R&D <b>x</b>"), QStringLiteral("_videohub._tcp"), 9990, {}},
        {QStringLiteral("R\u00e9gie \u00c4 1"), QStringLiteral("_bmd-smartcontrol._tcp"), 9991, {}},
        {QStringLiteral("Deck 1"), QStringLiteral("_blackmagic._tcp"), 9993, {}},
    });
    ASSERT_EQ(publications.size(), 5u);
    // The names are read from the publications rather than repeated from the list above, so the
    // checks look for what was announced.
    const auto& switcher = publications[0];
    const auto& router = publications[1];
    // The only one not const, as its process is ended further down.
    auto& hostile = publications[2];
    const auto& panel = publications[3];
    const auto& deck = publications[4];

    auto discovery = avahiDiscovery();
    discovery->start();
    const std::pair<Kind, QString> expected[] = {
        {Kind::atem, switcher.name}, {Kind::videohub, router.name}, {Kind::videohub, hostile.name},
        {Kind::panel, panel.name}, {Kind::hyperdeck, deck.name}};
    // An entry may be listed before its address is known, so being found is not enough: each one
    // must have a host too.
    const bool allResolved = waitUntil(
        [&] {
            for (const auto& [kind, name] : expected) {
                const auto* found = entry(*discovery, kind, name);
                if (!found || !found->host)
                    return false;
            }
            return true;
        },
        20s);
    ASSERT_TRUE(allResolved) << "found " << discovery->found().size() << " services";

    for (const auto& [kind, name] : expected) {
        const auto* found = entry(*discovery, kind, name);
        // Our own daemon announces on the loopback interface alone, and IPv4 comes first.
        if (daemon.ownDaemon())
            EXPECT_EQ(found->host, QStringLiteral("127.0.0.1")) << name.toStdString();
        else
            EXPECT_FALSE(found->host->isEmpty()) << name.toStdString();
    }
    // The router shares its name with the switcher announced above; the other router has no such
    // namesake.
    EXPECT_TRUE(discovery->isAlsoSwitcher(*entry(*discovery, Kind::videohub, router.name)));
    EXPECT_FALSE(discovery->isAlsoSwitcher(*entry(*discovery, Kind::videohub, hostile.name)));
    EXPECT_EQ(discovery->suchzustand(), Suchzustand::gefunden);
    EXPECT_EQ(discovery->errorMessage(), std::nullopt);
    if (daemon.ownDaemon()) {
        // One entry per service, however many interfaces and protocols it was seen on.
        EXPECT_EQ(discovery->found().size(), std::size(expected));
    }

    // A withdrawn service leaves the list once its last instance is gone.
    hostile.process.reset();
    EXPECT_TRUE(waitUntil([&] { return !entry(*discovery, Kind::videohub, hostile.name); }, 15s));
    // Only the withdrawn service may go. The other router, of the same kind, must stay.
    EXPECT_NE(entry(*discovery, Kind::videohub, router.name), nullptr);
}

// Ends two searches while a resolve is still open, one by stop() with the object kept alive, the
// other by destroying the object.
TEST_F(AvahiDiscoveryTest, AResolveLeftOpenEndsWithTheSearch)
{
    // Announced on a host name without an address: its resolve stays open until Avahi's
    // own time-out of a few seconds.
    const auto publications = publish({{QStringLiteral("Ghost"), QStringLiteral("_videohub._tcp"), 9990,
                                        QStringLiteral("velvorn-nowhere.local")}});
    ASSERT_EQ(publications.size(), 1u);
    const auto& ghost = publications[0];

    auto stopped = avahiDiscovery();
    stopped->start();
    // Waits for the entry alone, not for its host, which would never come. From here on the
    // resolve is under way.
    ASSERT_TRUE(waitUntil([&] { return entry(*stopped, Kind::videohub, ghost.name) != nullptr; }, 15s));
    stopped->stop();

    auto released = avahiDiscovery();
    released->start();
    ASSERT_TRUE(waitUntil([&] { return entry(*released, Kind::videohub, ghost.name) != nullptr; }, 15s));
    released.reset();

    // Past the resolver's time-out: a resolver left running would now call into freed
    // memory (the sanitizer's find), or give the stopped search a host.
    spinFor(6s);
    // Kept until now, so that a late answer would have met a stopped search that still exists.
    stopped.reset();
    SUCCEED();
}

TEST(AvahiDiscoveryWithoutDaemon, TheSearchSaysTheServiceIsMissingWithoutAnErrorText)
{
    const QByteArray previous = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
    const bool hadPrevious = qEnvironmentVariableIsSet("DBUS_SYSTEM_BUS_ADDRESS");
    // Must be set before the search starts, as the address is read when the connection to the
    // system bus is made.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/velvorn-test-bus");

    auto discovery = avahiDiscovery();
    discovery->start();
    // Not a fatal assertion: that would leave the test before the variable is put back.
    EXPECT_TRUE(waitUntil([&] { return discovery->suchzustand() == Suchzustand::dienstFehlt; }));
    spinFor(50ms);

    // The environment belongs to the whole process, and later tests would look for their daemon at
    // the wrong address. A variable that was not set is removed again, since an empty one is not
    // the same.
    if (hadPrevious)
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", previous);
    else
        qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");

    // One state for the whole search, no raw text of one kind.
    EXPECT_EQ(discovery->errorMessage(), std::nullopt);
    // The search still counts as running although the service is missing; the two are reported
    // separately.
    EXPECT_TRUE(discovery->isSearching());
    EXPECT_EQ(discovery->suchzustand(), Suchzustand::dienstFehlt);
}

} // namespace
