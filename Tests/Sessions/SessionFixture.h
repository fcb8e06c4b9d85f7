/*
 * Builds sessions through a kit and records what they call back. A real session talks to the fake
 * TCP device; a simulated one gets wiring that makes a fake simulator and logs stored snapshots.
 * Neither has been told to connect when it is returned: connect() scripts the device first and
 * then runs the session's own connect. The kit supplies the types, greeting, replies and model, so
 * one fixture serves several device kinds.
 */
#pragma once

#include "FakeTcpDevice.h"
#include "Preferences/MemoryPreferencesStore.h"
#include "SessionKits.h"
#include "Support/AsyncTest.h"
#include "Support/ConnectionStatePrinter.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace velvorn::test {

// A session of the kit's device kind with its callbacks observed, against a fake device
// on 127.0.0.1 or a fake simulator.
template <typename Kit>
class SessionFixture : public testing::Test {
protected:
    using Session = typename Kit::Session;
    using Simulator = typename Kit::Simulator;
    using Model = typename Kit::Model;
    using Snapshot = typename Kit::Snapshot;
    using State = SwitcherConnectionState;

    static Localization localizationIn(const char* language)
    {
        return Localization(std::make_shared<MemoryPreferencesStore>(), {QString::fromLatin1(language)});
    }

    // The callbacks capture the fixture, so a session using them must not outlive it. The session
    // receives ownership of the simulator; made keeps a bare pointer that dangles after deletion,
    // while simulatorDeleted stays readable.
    typename Session::Wiring wiring()
    {
        return {
            .make =
                [this](const Model& modell) {
                    auto simulator = std::make_unique<Simulator>(modell);
                    made.push_back(simulator.get());
                    simulatorDeleted = simulator->deleted;
                    return simulator;
                },
            .store = [this](const QUuid& entry, const Snapshot& state) { stored.emplace_back(entry, state); },
        };
    }

    // A removed session's tasks end on the event loop's next turns.
    void TearDown() override { spinFor(50ms); }

    void observe(Session& session)
    {
        // Installed after the session is made, so calls during its construction are not counted.
        session.setOnChange([this] { ++onChangeCalls; });
        session.setOnZustandGeaendert([this](const State& state) { states.push_back(state); });
    }

    std::unique_ptr<Session> realSession(QString host = QStringLiteral("127.0.0.1"))
    {
        auto session = Kit::make(id, std::move(host), {}, {}, std::nullopt, std::nullopt, german, {}, device.port());
        observe(*session);
        return session;
    }

    std::unique_ptr<Session> simulatedSession(std::optional<Snapshot> saved = std::nullopt)
    {
        auto session = Kit::make(id, {}, {}, {}, Kit::model(QStringLiteral("Sim Modell")), std::move(saved), german,
                                 wiring(), device.port());
        observe(*session);
        return session;
    }

    // The fake device describes itself and answers commands as `answer` says.
    void serveDevice()
    {
        device.setGreeting(Kit::greeting());
        // answer is read at each request, so a change takes effect from the next one. This
        // replaces a responder set earlier.
        device.setResponder(Kit::terminator(), [this](const QByteArray& request) { return Kit::reply(request, answer); });
    }

    void connect(Session& session)
    {
        serveDevice();
        runTask(session.connect());
        // A failed ASSERT leaves only this function; the calling test goes on.
        ASSERT_EQ(session.state(), State::connected());
    }

    Localization german = localizationIn("de");
    QUuid id = QUuid::createUuid();
    FakeTcpDevice device;
    Answer answer = Answer::accept;
    std::vector<Simulator*> made;
    std::shared_ptr<bool> simulatorDeleted;
    std::vector<std::pair<QUuid, Snapshot>> stored;
    std::vector<State> states;
    int onChangeCalls = 0;
};

struct KitNames {
    // GoogleTest calls this to name each kit's suite; the type suffices, so the index is ignored.
    template <typename Kit>
    static std::string GetName(int)
    {
        return Kit::name;
    }
};

using AllKits = testing::Types<RouterKit, PanelKit, RecorderKit>;

} // namespace velvorn::test
