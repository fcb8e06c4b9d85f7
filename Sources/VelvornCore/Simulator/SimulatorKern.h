#pragma once

#include "Concurrency/EventStream.h"
#include "Models/SwitcherConnectionState.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace velvorn {

// What every simulator shares: its whole state, its one event stream (never finished),
// its connection state and the change callback through which the state is stored.
// `Event` is the client contract's event type; it must offer
// `Event::connectionStateChanged(SwitcherConnectionState)`.
//
// A simulator lives on the main thread and none of its operations waits, so each one runs
// to its end before another starts. Its commands follow one pattern:
//
//     m_kern.verbindungVerlangen([] { return XClientError::notConnected(); });
//     ... the command's own checks, each one throwing before anything changed ...
//     m_kern.inhalt().feld = wert;
//     m_kern.geaendert();            // announces the new state, then calls the callback
template <typename Stand, typename Event>
class SimulatorKern {
public:
    using Beobachter = std::function<void(const Stand&)>;
    // The events that announce a whole state (after a hand-over or a change).
    using Ankuendigung = std::function<std::vector<Event>(const Stand&)>;

    SimulatorKern(Stand anfang, Ankuendigung ankuendigung)
        : m_stand(std::move(anfang))
        , m_ankuendigung(std::move(ankuendigung))
    {
    }

    SimulatorKern(const SimulatorKern&) = delete;
    SimulatorKern& operator=(const SimulatorKern&) = delete;

    EventStream<Event>& updates() { return m_updates; }
    const SwitcherConnectionState& zustand() const { return m_zustand; }
    const Stand& stand() const { return m_stand; }
    // For a command that has passed its checks; follow the change with geaendert().
    Stand& inhalt() { return m_stand; }

    // Replaces the whole state with a stored one and announces it. Never calls the
    // callback: putting a stored state back must not write it again.
    void uebernehmen(Stand gespeichert)
    {
        m_stand = std::move(gespeichert);
        melden(m_ankuendigung(m_stand));
    }

    // Installs the change callback, replacing an earlier one.
    void beobachten(Beobachter beobachter) { m_beiAenderung = std::move(beobachter); }

    // After a change: announces the whole new state, then hands it to the callback.
    void geaendert()
    {
        melden(m_ankuendigung(m_stand));
        rueckmelden();
    }

    // After a change that announces itself with other events (none is allowed too).
    void geaendert(const std::vector<Event>& ereignisse)
    {
        melden(ereignisse);
        rueckmelden();
    }

    // Replaces the whole state as a change of its own (a model change, say).
    void ersetzen(Stand neu)
    {
        m_stand = std::move(neu);
        geaendert();
    }

    // Announces without changing anything and without the callback (a refresh).
    void ankuendigen() { melden(m_ankuendigung(m_stand)); }

    // Connecting ignores any address: the state becomes connected, is announced, then
    // `danach` is yielded.
    void verbinden(const std::vector<Event>& danach)
    {
        setzeZustand(SwitcherConnectionState::connected());
        melden(danach);
    }

    // As above, announcing the whole state after connecting. With a `hindernis`, the
    // simulator cannot stand in for a device: the state becomes failed with that reason,
    // is announced, and the error made from the reason is thrown — a failed connect never
    // leaves it connected.
    template <typename MakeError>
    void verbinden(const std::optional<QString>& hindernis, MakeError verbindungsfehler)
    {
        if (hindernis) {
            setzeZustand(SwitcherConnectionState::failed(*hindernis));
            throw verbindungsfehler(*hindernis);
        }
        verbinden(m_ankuendigung(m_stand));
    }

    // The state is kept, so a later connect finds everything as it was.
    void trennen() { setzeZustand(SwitcherConnectionState::disconnected()); }

    // Every command starts here.
    template <typename MakeError>
    void verbindungVerlangen(MakeError nichtVerbunden) const
    {
        if (!m_zustand.isConnected())
            throw nichtVerbunden();
    }

    // The device-less record only a damaged or foreign stored state can bring.
    static QString fehlendesModellText() { return QStringLiteral("Dem Simulator fehlt ein Modell."); }

private:
    void setzeZustand(SwitcherConnectionState zustand)
    {
        m_zustand = std::move(zustand);
        m_updates.yield(Event::connectionStateChanged(m_zustand));
    }

    void melden(const std::vector<Event>& ereignisse)
    {
        for (const Event& ereignis : ereignisse)
            m_updates.yield(ereignis);
    }

    void rueckmelden()
    {
        // A copy: the callback may install another one while it runs.
        if (const Beobachter beiAenderung = m_beiAenderung)
            beiAenderung(m_stand);
    }

    EventStream<Event> m_updates;
    SwitcherConnectionState m_zustand;
    Stand m_stand;
    Ankuendigung m_ankuendigung;
    Beobachter m_beiAenderung;
};

// The members every simulator answers alike, from its core: the connection state, the
// event stream, the hand-over of a stored state and the change observer. `Control` is the
// simulator's control interface (its client contract plus `Stand`, `Observer`,
// uebernehmen and beobachten); the simulator adds its commands on `m_kern`.
template <typename Control, typename Event>
class SimulatorBasis : public Control {
public:
    using Stand = typename Control::Stand;

    // An explicit copy: co_return moves from a member.
    QCoro::Task<SwitcherConnectionState> connectionState() override
    {
        co_return SwitcherConnectionState(m_kern.zustand());
    }
    EventStream<Event>& updates() override { return m_kern.updates(); }
    void uebernehmen(Stand gespeichert) override { m_kern.uebernehmen(std::move(gespeichert)); }
    void beobachten(typename Control::Observer beobachter) override { m_kern.beobachten(std::move(beobachter)); }

protected:
    SimulatorBasis(Stand anfang, typename SimulatorKern<Stand, Event>::Ankuendigung ankuendigung)
        : m_kern(std::move(anfang), std::move(ankuendigung))
    {
    }

    SimulatorKern<Stand, Event> m_kern;
};

// The announcement of the three snapshot simulators: one event with the whole snapshot.
template <typename Event, typename Snapshot>
std::vector<Event> schnappschussAnkuendigung(const Snapshot& snapshot)
{
    return {Event::snapshotChanged(snapshot)};
}

} // namespace velvorn
