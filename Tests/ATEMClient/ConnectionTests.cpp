/*
 * Drives the client through its connection states: connecting, connected, failed, lost and
 * disconnected. Most tests install or refuse a fake switcher at a fresh address, run a connect,
 * and then compare three views of the outcome: the events in the stream, the state read back, and
 * the result or error of the task. Operations outside the connected state have to end with the
 * not-connected text. The case of the absent library runs in a child process, since the library is
 * loaded once per process.
 */
#include "ClientTestSupport.h"

#include "Concurrency/SerialQueue.h"
#include "Support/EventStreamTest.h"

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace velvorn::test {
namespace {

using State = SwitcherConnectionState;
using Event = SwitcherClientEvent;

State stateOf(ATEMSwitcherClient& client)
{
    return runTask(client.connectionState());
}

TEST_F(ClientTest, ANewClientIsDisconnectedAndHasSaidNothing)
{
    EXPECT_EQ(stateOf(*client), State::disconnected());
    EXPECT_TRUE(takeEvents().empty());
}

TEST_F(ClientTest, ConnectAnnouncesConnectingThenConnectedAndReturnsTheProductName)
{
    struct Case {
        const char* what;
        std::function<void(FakeSwitcherModel&)> model;
        std::function<void(FakeSwitcherDevice&)> device;
        QString expected;
    };
    // Each case can change the model before the device is installed and the device before the
    // connect, because the product name is read while connecting.
    const std::vector<Case> cases{
        {"a named switcher", [](auto&) {}, [](auto&) {}, QStringLiteral("ATEM Fake Studio")},
        {"an empty name", [](auto& m) { m.productNameMissing = true; }, [](auto&) {}, QString()},
        // The bridge's own stand-in, which is not looked up: the client's looked-up "ATEM"
        // is only for a bridge that brings no name at all.
        {"an unreadable name", [](auto&) {}, [](auto& d) { d.failCall("Switcher.GetProductName", E_FAIL); },
         QStringLiteral("ATEM")},
    };
    // All cases share one client, so from the second on the connect starts from a connected
    // client; the same two events are expected then too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeSwitcherModel model = studioModel();
        c.model(model);
        const std::string address = nextAddress();
        device = FakeSwitcherSDK::install(address, model);
        c.device(*device);

        EXPECT_EQ(runTask(client->connect(QString::fromStdString(address))), c.expected);
        EXPECT_EQ(takeEvents(), (std::vector{Event::connectionStateChanged(State::connecting()),
                                             Event::connectionStateChanged(State::connected())}));
        EXPECT_EQ(stateOf(*client), State::connected());
    }
}

TEST_F(ClientTest, AFailedConnectKeepsTheBridgesReasonInTheStateAndTheError)
{
    struct Case {
        std::optional<fake::FakeConnectRefusal> refusal; // none: nobody answers at the address
        QString reason;
    };
    // A reason code without a text of its own, such as "zzzz", ends as "Unbekannter Fehler". A
    // refusal that carries S_OK and no reason reads the same as an address where nobody answers.
    const std::vector<Case> cases{
        {std::nullopt, QStringLiteral("Keine Antwort vom Switcher")},
        {fake::FakeConnectRefusal{E_FAIL, bmdFourCC("cfif")}, QStringLiteral("Inkompatible Firmware")},
        {fake::FakeConnectRefusal{E_FAIL, bmdFourCC("cfcd")}, QStringLiteral("Beschädigte Daten empfangen")},
        {fake::FakeConnectRefusal{E_FAIL, bmdFourCC("cfss")}, QStringLiteral("Zustandsabgleich fehlgeschlagen")},
        {fake::FakeConnectRefusal{E_FAIL, bmdFourCC("cfst")},
         QStringLiteral("Zustandsabgleich hat zu lange gedauert")},
        {fake::FakeConnectRefusal{E_FAIL, bmdFourCC("zzzz")}, QStringLiteral("Unbekannter Fehler")},
        {fake::FakeConnectRefusal{S_OK, std::nullopt}, QStringLiteral("Keine Antwort vom Switcher")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason.toStdString());
        const std::string address = nextAddress();
        if (c.refusal)
            FakeSwitcherSDK::refuse(address, *c.refusal);

        // The error puts a sentence in front of the reason, while the state holds the bare reason:
        // "Verbindung fehlgeschlagen: Inkompatible Firmware" against "Inkompatible Firmware".
        // Neither contains the «» that testTextLookup adds, so a reason sent through the lookup
        // would fail here.
        EXPECT_EQ(failureOf(client->connect(QString::fromStdString(address))),
                  QStringLiteral("Verbindung fehlgeschlagen: ") + c.reason);
        EXPECT_EQ(takeEvents(), (std::vector{Event::connectionStateChanged(State::connecting()),
                                             Event::connectionStateChanged(State::failed(c.reason))}));
        EXPECT_EQ(stateOf(*client), State::failed(c.reason));
        EXPECT_EQ(stateOf(*client), State::failed(c.reason)) << "reading the state must not change it";
        // A failed connection counts as no connection: the read is refused with the general text
        // and does not repeat the reason for the failure.
        EXPECT_EQ(failureOf(client->fetchInputs()), notConnectedText);
    }
}

// Runs in a fresh process, where the switcher library was never looked for: the build's
// bundle is not on this machine. The client's state and error carry the bridge's own text;
// only the window words it for this desktop.
[[noreturn]] void connectWithoutTheLibraryAndExit()
{
    const QString bridgeText =
        QStringLiteral("Die ATEM-Switcher-Treiber (Desktop Video) sind auf diesem Mac nicht installiert.");
    bool ok = true;
    // The parent process sees just the exit code, so failed checks are printed and remembered here
    // instead of going through gtest's macros. A failure does not stop the later checks.
    const auto check = [&ok](bool condition, const char* what) {
        if (!condition) {
            std::fprintf(stderr, "failed: %s\n", what);
            ok = false;
        }
    };
    {
        // The inner scope destroys the client before the wait for the queues below; while it
        // lived, its bridge's queue could not be expected to end.
        ATEMSwitcherClient client(testTextLookup);
        std::optional<SwitcherClientError> error = errorOf<SwitcherClientError>(client.connect(QStringLiteral("x")));
        check(error && error->message() == QStringLiteral("Verbindung fehlgeschlagen: ") + bridgeText,
              "the error carries the bridge's text");
        // The reason has to stay a message of its own inside the error's message, not text already
        // merged into the sentence, so that the window can word it separately.
        check(error && error->messageValue().values().size() == 1
                  && error->messageValue().values().front().isMessage()
                  && error->messageValue().values().front().message() == Message(bridgeText),
              "the reason is the bridge's message");
        check(runTask(client.connectionState()) == State::failed(bridgeText), "the state carries the bridge's text");
        check(drainEvents(client.updates())
                  == std::vector{Event::connectionStateChanged(State::connecting()),
                                 Event::connectionStateChanged(State::failed(bridgeText))},
              "the events carry the bridge's text");
    }
    check(SerialQueue::waitUntilAllEnded(10s), "the bridge's queue ended");
    // _Exit runs no exit handlers and need not flush streams, so the printed failures are flushed
    // by hand.
    std::fflush(stderr);
    std::_Exit(ok ? 0 : 1);
}

// A plain TEST, because ClientTest::SetUp would point the loader at the fake bundle. The
// "threadsafe" style starts the test program anew for the child, so nothing loaded by earlier
// tests is present there.
TEST(ClientWithoutTheLibrary, KeepsTheBridgesTextForTheMissingLibrary)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(connectWithoutTheLibraryAndExit(), testing::ExitedWithCode(0), "");
}

TEST_F(ClientTest, ConnectingAgainWhileConnectedPassesThroughConnecting)
{
    connectTo();
    // The second connect goes to another address without a disconnect in between, and no
    // disconnected event may show up. `device` still refers to the first switcher afterwards.
    const std::string address = nextAddress();
    FakeSwitcherSDK::install(address, studioModel());
    runTask(client->connect(QString::fromStdString(address)));
    EXPECT_EQ(takeEvents(), (std::vector{Event::connectionStateChanged(State::connecting()),
                                         Event::connectionStateChanged(State::connected())}));
}

TEST_F(ClientTest, OperationsStartedWhileConnectingAreRefusedWithoutReachingTheSwitcher)
{
    const std::string address = nextAddress();
    device = FakeSwitcherSDK::install(address, studioModel());
    // The switcher answers only when let, so everything below starts while the connect is
    // under way, however slowly this thread gets its turns.
    device->holdConnects();
    // QCoro tasks start running when they are called, so the connect is under way before the state
    // is read and the two operations are tried. Running a task later just collects its result.
    auto connecting = client->connect(QString::fromStdString(address));
    auto state = client->connectionState();
    auto inputs = client->fetchInputs();
    auto routing = client->setAuxSource(8001, 1);
    EXPECT_EQ(runTask(std::move(state)), State::connecting());
    EXPECT_EQ(failureOf(std::move(inputs)), notConnectedText);
    EXPECT_EQ(failureOf(std::move(routing)), notConnectedText);
    // Comes after the three results above have been collected; released earlier, the connect could
    // finish first and the operations would no longer be refused.
    device->releaseConnects();
    runTask(std::move(connecting));
    // inputs[3] is the output 8001, which has source 2 in the studio model. Had the routing got
    // through, it would read 1.
    EXPECT_EQ(device->model().inputs[3].auxSource, 2) << "the refused routing never reached the switcher";
}

TEST_F(ClientTest, DisconnectAlwaysEndsDisconnectedAndSaysSo)
{
    // The client is not connected yet, and the disconnect is announced all the same.
    runTask(client->disconnect());
    EXPECT_EQ(takeEvents(), std::vector{Event::connectionStateChanged(State::disconnected())});

    connectTo();
    runTask(client->disconnect());
    EXPECT_EQ(takeEvents(), std::vector{Event::connectionStateChanged(State::disconnected())});
    EXPECT_EQ(stateOf(*client), State::disconnected());
    EXPECT_EQ(failureOf(client->fetchMacros()), notConnectedText);
}

TEST_F(ClientTest, TheSwitcherEndingTheConnectionLeavesTheClientLost)
{
    connectTo();
    // The loss arrives as a notification and not as the result of a call, so the test has to run
    // the event loop until the event is there.
    device->raiseSwitcherEvent(bmdFourCC("sedi"));
    const State lost = State::connectionLost(QStringLiteral("Der Switcher hat die Verbindung beendet."));
    EXPECT_EQ(waitForEvents(1), std::vector{Event::connectionStateChanged(lost)});
    EXPECT_EQ(stateOf(*client), lost);
    EXPECT_EQ(failureOf(client->fetchInputs()), notConnectedText);
}

TEST_F(ClientTest, NotificationsBecomeTheirEventsInOrder)
{
    connectTo();
    // The 3 is a position in the model's inputs, not an input number. One notification from an
    // input yields two events, inputs before tally, and the order is part of the comparison.
    device->raiseInputEvent(3, bmdFourCC("lgnm"));
    // Returns once the device has handed its notifications over; the client's events appear when
    // waitForEvents runs the event loop.
    device->waitForNotifications();
    EXPECT_EQ(waitForEvents(2), (std::vector{Event::inputsChanged(), Event::tallyChanged()}));

    device->raiseInputEvent(0, bmdFourCC("iprt"));
    device->waitForNotifications();
    EXPECT_EQ(waitForEvents(2), (std::vector{Event::inputsChanged(), Event::tallyChanged()}));

    // The index given here has to come back in the event, so a multiview other than 0 is used.
    device->raiseMultiviewEvent(1, bmdFourCC("mvlc"));
    device->waitForNotifications();
    EXPECT_EQ(waitForEvents(1), std::vector{Event::multiviewChanged(1)});
}

} // namespace
} // namespace velvorn::test
