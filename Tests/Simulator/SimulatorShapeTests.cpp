/*
 * Runs one set of behaviour tests against the router, panel and recorder simulators. A case struct
 * supplies what differs: the types, a way to create the simulator, one command that changes its
 * state, and a model change. The fixture turns these into a fresh simulator and event builders,
 * and the typed tests then check connecting, commands, callbacks and stored states without knowing
 * which simulator they hold. A further simulator joins by adding a case struct with the same
 * members to Faelle.
 */
#include "Simulator/HyperDeckModelle.h"
#include "Simulator/PanelModelle.h"
#include "Simulator/SimuliertesHyperDeck.h"
#include "Simulator/SimuliertesPanel.h"
#include "Simulator/SimuliertesVideohub.h"
#include "Simulator/VideohubModelle.h"
#include "Simulator/SimulatorTestSupport.h"


namespace velvorn {
namespace {

using simtest::Rueckmeldungen;
using test::drainEvents;
using test::errorOf;
using test::runTask;

// The shape every simulator shares, run against each of them. A case names the
// simulator, one command that changes its state, and the model change.
struct RouterFall {
    using Simulator = SimuliertesVideohub;
    using Snapshot = VideohubSnapshot;
    using Event = VideohubClientEvent;
    using Error = VideohubClientError;

    static std::unique_ptr<Simulator> neu() { return std::make_unique<Simulator>(VideohubModelle::voreinstellung()); }
    // Has to be a command that needs a connection and announces exactly one snapshot, as the tests
    // below count its events and callbacks.
    static QCoro::Task<void> aendern(Simulator& s) { return s.setRoute(0, 3); }
    // The new model must give a state different from the default one, or the model change test
    // cannot tell that anything happened.
    static void modellWechseln(Simulator& s) { s.modellWechseln(VideohubModelle::freieEingabe(4, 4)); }
};

struct PanelFall {
    using Simulator = SimuliertesPanel;
    using Snapshot = PanelSnapshot;
    using Event = PanelClientEvent;
    using Error = PanelClientError;

    static std::unique_ptr<Simulator> neu() { return std::make_unique<Simulator>(PanelModelle::voreinstellung()); }
    static QCoro::Task<void> aendern(Simulator& s) { return s.setBacklight(40); }
    static void modellWechseln(Simulator& s) { s.modellWechseln(PanelModelle::freieEingabe(2, 2)); }
};

struct RecorderFall {
    using Simulator = SimuliertesHyperDeck;
    using Snapshot = HyperDeckSnapshot;
    using Event = HyperDeckClientEvent;
    using Error = HyperDeckClientError;

    static std::unique_ptr<Simulator> neu() { return std::make_unique<Simulator>(HyperDeckModelle::voreinstellung()); }
    static QCoro::Task<void> aendern(Simulator& s) { return s.stop(); }
    // Takes the first of the older models, so that list must not be empty.
    static void modellWechseln(Simulator& s) { s.modellWechseln(HyperDeckModelle::aelter().front()); }
};

// GoogleTest builds a new fixture for each test, so no connection, event or recorded callback
// carries over from one to the next.
template <typename Fall>
class SimulatorShapeTest : public ::testing::Test {
protected:
    using Simulator = typename Fall::Simulator;
    using Snapshot = typename Fall::Snapshot;
    using Event = typename Fall::Event;
    using Error = typename Fall::Error;

    static Event zustand(SwitcherConnectionState state) { return Event::connectionStateChanged(std::move(state)); }
    static Event schnappschuss(const Snapshot& snapshot) { return Event::snapshotChanged(snapshot); }

    // Connects and drops the resulting events, leaving the stream empty for the step under test.
    void verbinden()
    {
        runTask(simulator->connect(QString(), 0));
        drainEvents(simulator->updates());
    }

    std::unique_ptr<Simulator> simulator = Fall::neu();
    // Collects the states handed to the callback; it records nothing until a test registers
    // beobachter().
    Rueckmeldungen<Snapshot> rueckmeldungen;
};

using Faelle = ::testing::Types<RouterFall, PanelFall, RecorderFall>;
// Instantiates the tests below once per case struct. In them TypeParam is the case and TestFixture
// the fixture built from it.
TYPED_TEST_SUITE(SimulatorShapeTest, Faelle);

TYPED_TEST(SimulatorShapeTest, CommandsNeedAConnectionAndAFailedOneChangesNothing)
{
    // The base class depends on the type parameter, so its members are found only through this->.
    auto& sim = *this->simulator;
    sim.beobachten(this->rueckmeldungen.beobachter());
    const auto before = sim.stand();
    EXPECT_EQ(runTask(sim.connectionState()), SwitcherConnectionState::disconnected());

    // The refusal must leave no trace: the state stays equal, no event is raised and the callback
    // is not called.
    EXPECT_EQ(errorOf<typename TestFixture::Error>(TypeParam::aendern(sim)), TestFixture::Error::notConnected());
    EXPECT_EQ(sim.stand(), before);
    EXPECT_TRUE(drainEvents(sim.updates()).empty());
    EXPECT_TRUE(this->rueckmeldungen.staende.empty());
}

TYPED_TEST(SimulatorShapeTest, ConnectAnnouncesTheStateThenTheSnapshotAndDisconnectKeepsIt)
{
    auto& sim = *this->simulator;
    // The address and port play no part: an arbitrary text and port 1 connect just as an empty
    // text and port 0 do elsewhere.
    const auto device = runTask(sim.connect(QStringLiteral("ignored"), 1));
    EXPECT_EQ(device, *sim.stand().device);
    EXPECT_EQ(runTask(sim.connectionState()), SwitcherConnectionState::connected());
    // The order is part of the contract: the connected state comes first, then the snapshot, and
    // nothing else.
    EXPECT_EQ(drainEvents(sim.updates()), (std::vector{this->zustand(SwitcherConnectionState::connected()),
                                                       this->schnappschuss(sim.stand())}));

    runTask(TypeParam::aendern(sim));
    // Taken before disconnecting, to show further down that the changed state survives the break.
    const auto changed = sim.stand();
    runTask(sim.disconnect());
    // Only the last event is compared, because the one from the change above is still in the
    // stream.
    EXPECT_EQ(drainEvents(sim.updates()).back(), this->zustand(SwitcherConnectionState::disconnected()));
    EXPECT_EQ(errorOf<typename TestFixture::Error>(TypeParam::aendern(sim)), TestFixture::Error::notConnected());

    // Connecting again (twice, even) finds everything as it was.
    runTask(sim.connect(QString(), 0));
    // Connecting while already connected is not an error and announces everything again, hence two
    // connects times two events, 4 in all.
    runTask(sim.connect(QString(), 0));
    EXPECT_EQ(drainEvents(sim.updates()).size(), 4u);
    EXPECT_EQ(runTask(sim.currentSnapshot()), changed);
    // Disconnecting must not end the event stream, or events after a reconnect would not reach its
    // reader.
    EXPECT_FALSE(sim.updates().isFinished());
}

TYPED_TEST(SimulatorShapeTest, AChangeIsAnnouncedThenHandedToTheLatestCallbackOnce)
{
    auto& sim = *this->simulator;
    this->verbinden();
    Rueckmeldungen<typename TestFixture::Snapshot> frueher;
    // This callback is replaced by the next line and must stay silent; a simulator keeps one
    // callback, not a list.
    sim.beobachten(frueher.beobachter());
    sim.beobachten(this->rueckmeldungen.beobachter());

    runTask(TypeParam::aendern(sim));
    const auto events = drainEvents(sim.updates());
    // ASSERT, since front() on an empty list would be undefined.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events.front().snapshot(), sim.stand());
    ASSERT_EQ(this->rueckmeldungen.staende.size(), 1u);
    EXPECT_EQ(this->rueckmeldungen.staende.front(), sim.stand());
    EXPECT_TRUE(frueher.staende.empty());
}

TYPED_TEST(SimulatorShapeTest, HandingOverAStoredStateAnnouncesItWithoutCallingBack)
{
    auto& sim = *this->simulator;
    this->verbinden();
    runTask(TypeParam::aendern(sim));
    const auto gespeichert = sim.stand();
    // A second simulator that has not been connected, so the state it shows can only come from the
    // handover.
    auto frisch = TypeParam::neu();
    frisch->beobachten(this->rueckmeldungen.beobachter());

    // Taking over a stored state informs readers of the event stream but not the callback, which
    // is there for changes made in the simulator itself.
    frisch->uebernehmen(gespeichert);
    EXPECT_EQ(drainEvents(frisch->updates()), std::vector{this->schnappschuss(gespeichert)});
    EXPECT_TRUE(this->rueckmeldungen.staende.empty());
    // Unlike commands, reading the snapshot works without a connection.
    EXPECT_EQ(runTask(frisch->currentSnapshot()), gespeichert);
    EXPECT_EQ(runTask(frisch->connectionState()), SwitcherConnectionState::disconnected());
}

TYPED_TEST(SimulatorShapeTest, ConnectingWithoutADeviceFailsAndLeavesTheSimulatorFailed)
{
    auto& sim = *this->simulator;
    const auto vollstaendig = sim.stand();
    auto ohneGeraet = vollstaendig;
    // Removes the device from a copy; the full state is kept to repair the simulator at the end.
    ohneGeraet.device.reset();
    sim.uebernehmen(ohneGeraet);
    // Drops the snapshot event of the handover, so that only the failed connect is seen below.
    drainEvents(sim.updates());

    const auto error = errorOf<typename TestFixture::Error>(sim.connect(QString(), 0));
    EXPECT_EQ(error, TestFixture::Error::connectionFailed(QStringLiteral("Dem Simulator fehlt ein Modell.")));
    // message() puts its own prefix before the reason, while the failed state below carries the
    // bare reason.
    EXPECT_EQ(error.value().message(), "Verbindung fehlgeschlagen: Dem Simulator fehlt ein Modell.");
    const auto failed = SwitcherConnectionState::failed(QStringLiteral("Dem Simulator fehlt ein Modell."));
    EXPECT_EQ(runTask(sim.connectionState()), failed);
    // A failed connect announces the failed state alone, without a snapshot.
    EXPECT_EQ(drainEvents(sim.updates()), std::vector{this->zustand(failed)});
    EXPECT_EQ(errorOf<typename TestFixture::Error>(TypeParam::aendern(sim)), TestFixture::Error::notConnected());

    // The failure is not final: once a state with a device is handed over, the next connect
    // succeeds.
    sim.uebernehmen(vollstaendig);
    runTask(sim.connect(QString(), 0));
    EXPECT_EQ(runTask(sim.connectionState()), SwitcherConnectionState::connected());
}

TYPED_TEST(SimulatorShapeTest, AModelChangeWorksWhileDisconnectedAndIsStored)
{
    auto& sim = *this->simulator;
    sim.beobachten(this->rueckmeldungen.beobachter());
    const auto before = sim.stand();

    // Unlike a command, a model change needs no connection; unlike uebernehmen, it does call back,
    // so that the new state can be stored.
    TypeParam::modellWechseln(sim);
    EXPECT_NE(sim.stand(), before);
    EXPECT_EQ(drainEvents(sim.updates()), std::vector{this->schnappschuss(sim.stand())});
    EXPECT_EQ(this->rueckmeldungen.staende, std::vector{sim.stand()});
    // Changing the model must not connect the simulator as a side effect.
    EXPECT_EQ(runTask(sim.connectionState()), SwitcherConnectionState::disconnected());
}

} // namespace
} // namespace velvorn
