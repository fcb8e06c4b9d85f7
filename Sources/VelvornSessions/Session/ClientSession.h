#pragma once

#include "Concurrency/CancellationError.h"
#include "Concurrency/LifetimeGuard.h"
#include "Session/DeviceSession.h"
#include "Session/LaterTurn.h"
#include "Session/SimulatorWiring.h"
#include "SnapshotSinceLast.h"

#include <QCoroTask>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace velvorn {

// The session of one device entry that is driven through a client: the router, panel and
// recorder sessions are this with their device's `Traits` and their own operations.
//
// The session owns its client for its whole life: the simulator of the entry's model, or
// else the real connection. One listening task takes the client's announcements into
// `state` and `snapshot` (an announced snapshot is kept as shared, not copied); it ends
// when the stream ends or the session goes away. Every
// operation awaits the client through the session's lifetime guard, so nothing of a removed
// session runs on after its client call returns; removing the session deletes the client,
// which ends the stream and with it the listening task.
//
// `Traits` supplies: Client, Connection, Simulator (a SimulatorControl), StandardSimulator
// (the application's simulator of that kind), Model, Snapshot, Event, `port`,
// `reportedName(snapshot)` and `newEntryText()`.
template <typename Traits>
class ClientSession : public DeviceSession {
public:
    using Client = typename Traits::Client;
    using Simulator = typename Traits::Simulator;
    using Model = typename Traits::Model;
    using Snapshot = typename Traits::Snapshot;
    using Event = typename Traits::Event;
    using Wiring = SimulatorWiring<Simulator, Model, Snapshot>;

    // Where a real device of this kind listens.
    static constexpr quint16 standardPort = Traits::port;

    // Present for a simulated entry. Every assignment calls `onChange`.
    const std::optional<Model>& simuliertesModell() const { return m_model; }
    void setSimuliertesModell(std::optional<Model> modell) { publishAndReport(m_model, std::move(modell)); }

    // The device state the client reported last. A new state replaces the object: a
    // reference read from here is good until the session's next change.
    const Snapshot& snapshot() const { return *m_snapshot; }
    void setSnapshot(Snapshot snapshot) { setSharedSnapshot(std::make_shared<const Snapshot>(std::move(snapshot))); }

    // The client chosen at creation; the code that disconnects an entry awaits its
    // disconnect() and then sets `state` itself.
    Client& client() const { return *m_client; }

    // Connects the client to `host` as typed, on the device port. The client announces
    // `connecting`, `connected` and the device state on its stream; the connect ends once
    // the listening task has published them, so a disconnect right after it is not
    // overwritten by a late `connected`. A failure leaves its text in `errorMessage` and
    // `disconnected` after the client's own announcement. A newer connect (or a
    // disconnect) takes over: the older one then writes nothing more.
    QCoro::Task<void> connect()
    {
        const auto alive = m_lifetime.token();
        const std::uint64_t attempt = ++m_connectAttempts;
        setErrorMessage(std::nullopt);
        setState(SwitcherConnectionState::connecting());
        std::optional<Message> failure;
        try {
            co_await alive(m_client->connect(host(), m_devicePort));
            co_await alive(LaterTurn());
            if (attempt != m_connectAttempts)
                co_return;
            Snapshot current = co_await alive(m_client->currentSnapshot());
            if (attempt != m_connectAttempts)
                co_return;
            setSnapshot(std::move(current));
            reportChange();
            co_return;
        } catch (const CancellationError&) {
            // The session went away, or a newer connect or a disconnect took over.
            co_return;
        } catch (const std::exception& error) {
            failure = failureMessage(error);
        }
        // The client announced its failed state before it threw; once the listening task
        // has published that, `disconnected` has the last word.
        try {
            co_await alive(LaterTurn());
        } catch (const CancellationError&) {
            co_return;
        }
        if (attempt != m_connectAttempts)
            co_return;
        setErrorMessage(std::move(failure));
        setState(SwitcherConnectionState::disconnected());
    }

    // A simulated entry changes its model; a real one ignores this.
    QCoro::Task<void> modellWechseln(Model modell)
    {
        return changeSimulator([modell](Simulator& simulator) { simulator.modellWechseln(modell); },
                               [this, modell] { setSimuliertesModell(modell); });
    }

protected:
    // With a model the entry is simulated: its simulator (made by `simulators.make`, or the
    // kind's standard simulator) gets `gespeicherterStand`, writes every change through
    // `simulators.store` and is connected at once. Without one the real connection is made
    // and stays disconnected until connect(). `devicePort` is where the real device listens
    // (another port only for a stand-in device).
    ClientSession(QUuid id, QString host, QString customName, QString discoveredName,
                  std::optional<Model> simuliertesModell, std::optional<Snapshot> gespeicherterStand,
                  const Localization& localization, Wiring simulators, quint16 devicePort, QObject* parent)
        : DeviceSession(id, std::move(host), std::move(customName), std::move(discoveredName), localization, parent)
        , m_model(std::move(simuliertesModell))
        , m_devicePort(devicePort)
    {
        if (m_model) {
            std::unique_ptr<Simulator> made = simulators.make
                ? simulators.make(*m_model)
                : std::make_unique<typename Traits::StandardSimulator>(*m_model);
            if (!made)
                throw std::logic_error("a simulated entry needs its simulator");
            m_simulator = made.get();
            m_client = std::move(made);
            startSimulator(std::move(gespeicherterStand), storeWriter(std::move(simulators.store)));
        } else {
            m_client = std::make_unique<typename Traits::Connection>();
        }
        listen();
    }

    // A call's result, or for a call without one whether it succeeded.
    template <typename Result>
    using Outcome = std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>>;

    // What a call does with an older error text: a command clears it once it succeeded
    // (`clearOnSuccess`), or already when it starts (`clearFirst`); `keep` leaves it to a
    // failure of the call (a disconnect, a read that follows a command).
    enum class ErrorText { clearOnSuccess, clearFirst, keep };

    // Awaits one client call; its failure becomes `errorMessage`. The outcome is empty
    // (false) when the call failed, was overtaken or the session went away meanwhile:
    // the caller then stops without touching the session.
    //
    // g++ 12 destroys a lambda built inside a co_await operand twice: hand calls over as
    // named objects (`co_await attempt(std::move(call), ...)`), or return run()'s task.
    template <typename Call, typename Result = typename std::invoke_result_t<Call&, Client&>::value_type>
    QCoro::Task<Outcome<Result>> attempt(Call call, ErrorText before)
    {
        const auto alive = m_lifetime.token();
        if (before == ErrorText::clearFirst)
            setErrorMessage(std::nullopt);
        std::optional<Message> failure;
        try {
            if constexpr (std::is_void_v<Result>) {
                co_await alive(call(*m_client));
                if (before == ErrorText::clearOnSuccess)
                    setErrorMessage(std::nullopt);
                co_return true;
            } else {
                Outcome<Result> outcome(co_await alive(call(*m_client)));
                if (before == ErrorText::clearOnSuccess)
                    setErrorMessage(std::nullopt);
                co_return outcome;
            }
        } catch (const CancellationError&) {
            co_return Outcome<Result>{};
        } catch (const std::exception& error) {
            failure = failureMessage(error);
        }
        setErrorMessage(std::move(failure));
        co_return Outcome<Result>{};
    }

    // attempt() for a command whose outcome nobody reads.
    template <typename Call>
    QCoro::Task<void> run(Call call, ErrorText before)
    {
        co_await attempt(std::move(call), before);
    }

    // Makes one simulator-only change, runs `afterwards`, then takes over the simulator's
    // state. Does nothing for a real entry.
    template <typename Call, typename Afterwards>
    QCoro::Task<void> changeSimulator(Call call, Afterwards afterwards)
    {
        if (!m_simulator)
            co_return;
        const auto alive = m_lifetime.token();
        call(*m_simulator);
        afterwards();
        alive.ensureAlive();
        try {
            Snapshot current = co_await alive(m_simulator->currentSnapshot());
            setSnapshot(std::move(current));
        } catch (const CancellationError&) {
        }
    }

    LifetimeGuard::Token lifetimeToken() const { return m_lifetime.token(); }
    // A running connect was overtaken (by a disconnect) and must write nothing more.
    void dropRunningConnect() { ++m_connectAttempts; }

private:
    std::optional<QString> simulatedModelName() const override
    {
        return m_model ? std::optional<QString>(m_model->name) : std::nullopt;
    }
    QString reportedDeviceName() const override { return Traits::reportedName(*m_snapshot); }
    QString newEntryText() const override { return Traits::newEntryText(); }

    // Hands the simulator what it needs without capturing the session: the simulator dies
    // with the session, but the writer must not depend on the order of destruction.
    typename Simulator::Observer storeWriter(std::function<void(const QUuid&, const Snapshot&)> store) const
    {
        return [id = id(), store = std::move(store)](const Snapshot& state) {
            if (store)
                store(id, state);
        };
    }

    // Restores the stored state, installs the store's writer and connects; the simulator's
    // announcements reach `state` and `snapshot` through the listening task. A failure of
    // the simulator's connect shows only as the state it announced.
    QCoro::Task<void> startSimulator(std::optional<Snapshot> saved, typename Simulator::Observer writer)
    {
        const auto alive = m_lifetime.token();
        const QString anyHost;
        if (saved)
            m_simulator->uebernehmen(std::move(*saved));
        m_simulator->beobachten(std::move(writer));
        try {
            co_await alive(m_simulator->connect(anyHost, 0));
        } catch (const std::exception&) {
        }
    }

    QCoro::Task<void> listen()
    {
        const auto alive = m_lifetime.token();
        auto& updates = m_client->updates();
        try {
            while (alive.alive()) {
                std::optional<Event> event = co_await alive(updates.next());
                if (!event)
                    co_return;
                apply(*event);
            }
        } catch (const CancellationError&) {
            // The session and its client are gone.
        }
    }

    void apply(const Event& event)
    {
        if (event.kind == Event::Kind::snapshotChanged)
            takeAnnounced(event.sharedSnapshot(), event.sinceLast);
        else
            setState(event.state);
    }

    // Keeps the announced state itself, not a copy: the client then merges its next
    // change without copying the whole state for the session. While the session holds
    // what the client announced last, a client that tells how the new state stands to
    // that one spares comparing the whole state, so a change costs what it changed.
    void takeAnnounced(const std::shared_ptr<const Snapshot>& snapshot, SnapshotSinceLast sinceLast)
    {
        const bool told = m_holdsLastAnnounced && sinceLast != SnapshotSinceLast::unknown;
        if (told && sinceLast == SnapshotSinceLast::unchanged)
            return;
        if (told && snapshot)
            replaceSnapshot(snapshot);
        else
            setSharedSnapshot(snapshot);
        m_holdsLastAnnounced = true; // the held state now reads as the announced one
    }

    void setSharedSnapshot(std::shared_ptr<const Snapshot> snapshot)
    {
        if (!snapshot)
            snapshot = std::make_shared<const Snapshot>();
        if (snapshot == m_snapshot || *snapshot == *m_snapshot)
            return;
        replaceSnapshot(std::move(snapshot));
        m_holdsLastAnnounced = false; // until the client's next announcement
    }

    void replaceSnapshot(std::shared_ptr<const Snapshot> snapshot)
    {
        m_snapshot = std::move(snapshot);
        emit changed();
    }

    std::optional<Model> m_model;
    quint16 m_devicePort;
    std::shared_ptr<const Snapshot> m_snapshot = std::make_shared<const Snapshot>();
    // Whether `m_snapshot` reads as the snapshot the client announced last.
    bool m_holdsLastAnnounced = false;
    std::unique_ptr<Client> m_client;
    Simulator* m_simulator = nullptr; // the client, when it is a simulator
    std::uint64_t m_connectAttempts = 0;
    // Last: expires before the client is deleted, so that no resumed task touches the rest.
    LifetimeGuard m_lifetime;
};

} // namespace velvorn
