// The hidden routers of connected switchers, against a router on 127.0.0.1.
#include "AppStateFixture.h"

#include "FakeSwitcherClient.h"
#include "FakeTcpDevice.h"
#include "Simulator/AtemModelle.h"
#include "Simulator/VideohubModelle.h"

#include <QJsonArray>

using namespace velvorn;
using namespace velvorn::test;

namespace {

// Each block ends with an empty line, the same "\n\n" that the fixture's responder takes as the
// end of a request.
const QByteArray routerGreeting = "PROTOCOL PREAMBLE:\nVersion: 2.8\n\nVIDEOHUB DEVICE:\nDevice present: true\n"
                                  "Model name: Smart Videohub 12x12\nVideo inputs: 12\nVideo outputs: 12\n\n";

// Pairs a fake switcher client with real TCP connections to a local router. The wiring is filled
// in the constructor, before a test calls start(), so that the application is built with it.
class HiddenRouterTest : public AppStateTest {
protected:
    HiddenRouterTest()
    {
        router.setGreeting(routerGreeting);
        router.setResponder("\n\n", [](const QByteArray&) { return QByteArray("ACK\n\n"); });
        wiring.switcherClient = [] { return std::make_shared<FakeSwitcherClient>(); };
        // Asks for the port when a connection needs it. Each device group gets the same one, so
        // hidden and visible routers all end up at this one fake device.
        wiring.geraetePort = [this](DeviceGroup) { return router.port(); };
    }

    // Looks up the hidden router by the switcher's id and gives nullptr when there is none. The
    // pointer carries no ownership, so the tests stop using it once the entry is gone.
    VideohubSession* hidden(const ATEMSession& atem) const
    {
        const auto all = state->versteckteKreuzschienen();
        const auto found = all.find(atem.id());
        return found == all.end() ? nullptr : found->second;
    }

    // The connected state comes with the switcher's own announcement.
    static void connectSwitcher(ATEMSession& atem)
    {
        // The end of the connect task alone is not enough; hidden routers follow the state change,
        // so the helper waits for that.
        runTask(atem.connect());
        ASSERT_TRUE(waitUntil([&] { return atem.state().isConnected(); }));
    }

    FakeTcpDevice router;
};

TEST_F(HiddenRouterTest, AddressesAreComparedTrimmedAndInLowerCase)
{
    // Line breaks and tabs are trimmed like spaces, an address of blanks alone becomes empty, and
    // lower case also covers letters beyond ASCII.
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral(" Studio.Local "), QStringLiteral("studio.local")},
        {QStringLiteral("\n\t10.0.0.1\r\n"), QStringLiteral("10.0.0.1")},
        {QStringLiteral("   "), QString()},
        {QStringLiteral("ÄTEM"), QStringLiteral("ätem")},
    };
    for (const auto& [address, comparable] : cases)
        EXPECT_EQ(AppState::vergleichbareAdresse(address), comparable) << address.toStdString();

    AppState& app = start();
    // Compares as "studio.local", the address given to both routers below, so only the kind of
    // router decides which of them is found.
    ATEMSession* atem = app.addATEM(QStringLiteral(" Studio.Local "), QString(), QString());
    EXPECT_EQ(app.kreuzschiene(*atem), nullptr);
    app.addVideohubSimulator(VideohubModelle::voreinstellung(), QString())->setHost(QStringLiteral("studio.local"));
    EXPECT_EQ(app.kreuzschiene(*atem), nullptr) << "a simulated router does not count";
    VideohubSession* visible = app.addVideohub(QStringLiteral("studio.local"), QString(), QString());
    EXPECT_EQ(app.kreuzschiene(*atem), visible) << "also while it is disconnected";

    ATEMSession* simulated = app.addATEMSimulator(AtemModelle::ausstattung(AtemModelle::voreinstellung()), "S");
    // A real router with a blank address must not be taken as the partner of the simulated
    // switcher.
    app.addVideohub(QString(), QString(), QString());
    EXPECT_EQ(app.kreuzschiene(*simulated), nullptr);
}

TEST_F(HiddenRouterTest, AConnectedSwitcherGetsItsRouterUntilAVisibleEntryTakesOverOrItDisconnects)
{
    AppState& app = start();
    ATEMSession* atem = app.addATEM(QStringLiteral(" LocalHost\n"), QStringLiteral("Regie"), QString());
    EXPECT_TRUE(app.versteckteKreuzschienen().empty());

    // The entry exists as soon as the connected state has arrived; the router's own connection is
    // still being set up and is awaited further down.
    connectSwitcher(*atem);
    VideohubSession* first = hidden(*atem);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->host(), "LocalHost") << "trimmed, the letters keep their case";
    EXPECT_EQ(app.kreuzschiene(*atem), first);
    ASSERT_TRUE(waitUntil([&] { return first->state().isConnected(); }));
    EXPECT_EQ(router.connectionCount(), 1);
    // The hidden router must stay out of the visible list, since that is what the user sees and
    // what is stored.
    EXPECT_TRUE(std::find(app.videohubs().begin(), app.videohubs().end(), first) == app.videohubs().end());
    EXPECT_EQ(stored().value("videohubs"), QJsonArray()) << "never stored";

    // A simulated router at no address changes nothing.
    app.addVideohubSimulator(VideohubModelle::voreinstellung(), QString());
    EXPECT_EQ(hidden(*atem), first);

    // A visible router at the address closes the hidden one at the save of the add.
    VideohubSession* visible = app.addVideohub(QStringLiteral("localhost"), QString(), QString());
    // Checked without waiting: the entry is gone when addVideohub returns, and only the closing of
    // the socket takes longer.
    EXPECT_EQ(hidden(*atem), nullptr);
    EXPECT_EQ(app.kreuzschiene(*atem), visible);
    ASSERT_TRUE(router.waitForClientClosed());

    // Removing it again opens a new hidden router while the switcher is connected.
    runTask(app.removeVideohub(*visible));
    // No change in the switcher's state is needed here, unlike after an edit of its address.
    VideohubSession* second = hidden(*atem);
    ASSERT_NE(second, nullptr);
    // The count runs over the life of the fake router, so 2 means the closed first connection plus
    // the new one.
    ASSERT_TRUE(router.waitForConnection(2));
    ASSERT_TRUE(waitUntil([&] { return second->state().isConnected(); }));

    // Disconnecting the switcher takes the entry out at once; the connection ends shortly.
    runTask(atem->disconnect());
    EXPECT_TRUE(app.versteckteKreuzschienen().empty());
    ASSERT_TRUE(waitUntil([&] { return router.openConnectionCount() == 0; }));
}

TEST_F(HiddenRouterTest, AnAddressChangeOrARemovalClosesTheHiddenRouter)
{
    AppState& app = start();
    ATEMSession* atem = app.addATEM(QStringLiteral("127.0.0.1"), QString(), QString());
    connectSwitcher(*atem);
    ASSERT_NE(hidden(*atem), nullptr);
    ASSERT_TRUE(router.waitForConnection(1));

    // No visible router has this address, so kreuzschiene has nothing left to return once the
    // hidden one is closed.
    atem->setHost(QStringLiteral("127.0.0.2"));
    EXPECT_EQ(hidden(*atem), nullptr) << "closed at the save that follows the edit";
    EXPECT_EQ(app.kreuzschiene(*atem), nullptr);
    ASSERT_TRUE(waitUntil([&] { return router.openConnectionCount() == 0; }));

    atem->setHost(QStringLiteral("127.0.0.1"));
    EXPECT_EQ(hidden(*atem), nullptr) << "none opens until the switcher's state changes again";

    // Going through a disconnect supplies the state change that opens a hidden router for the
    // restored address.
    runTask(atem->disconnect());
    connectSwitcher(*atem);
    ASSERT_NE(hidden(*atem), nullptr);
    // Had the address edit opened a connection on its own, the count would have reached 2 before
    // this reconnect.
    ASSERT_TRUE(router.waitForConnection(2));
    runTask(app.removeATEM(*atem));
    EXPECT_TRUE(app.versteckteKreuzschienen().empty());
    ASSERT_TRUE(waitUntil([&] { return router.openConnectionCount() == 0; }));
}

TEST_F(HiddenRouterTest, AFailedConnectStaysWithItsErrorUntilTheSwitcherConnectsAgain)
{
    // Done before the switcher connects, so the hidden router's first attempt already meets a
    // closed port.
    router.stopListening();
    AppState& app = start();
    ATEMSession* atem = app.addATEM(QStringLiteral("127.0.0.1"), QString(), QString());
    connectSwitcher(*atem);
    VideohubSession* failed = hidden(*atem);
    // The session is listed even though its connection fails, which is what lets its error text be
    // read.
    ASSERT_NE(failed, nullptr);
    ASSERT_TRUE(waitUntil([&] { return failed->errorMessage().has_value(); }));
    EXPECT_FALSE(failed->state().isConnected());
    EXPECT_EQ(hidden(*atem), failed) << "not retried";

    runTask(atem->disconnect());
    connectSwitcher(*atem);
    // The switcher gets an entry again although the router is still not listening: the reconnect
    // triggers the attempt, not the router's return.
    EXPECT_NE(hidden(*atem), nullptr);
}

} // namespace
