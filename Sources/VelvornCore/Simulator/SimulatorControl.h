#pragma once

#include "HyperDeck/HyperDeckClient.h"
#include "Panel/PanelClient.h"
#include "Simulator/HyperDeckModell.h"
#include "Simulator/PanelModell.h"
#include "Simulator/VideohubModell.h"
#include "Videohub/VideohubClient.h"

#include <functional>

namespace velvorn {

// What a session needs of a simulated device beyond the device's client contract. The
// simulated router, panel and recorder implement it; a session made for a simulated entry
// drives the simulator through the contract like a real device and reaches it as a
// simulator only to hand over the stored state, to install the store's writer and to
// change the model.
//
// A simulator lives on the main thread and never waits, so these calls are plain
// functions that have done everything, announcements included, when they return.
//
// Besides these operations, a simulator keeps to the contract in this way:
// - it starts `disconnected` with the empty state of its model and has one unbounded event
//   stream that is never finished;
// - connect() ignores host and port, sets `connected`, announces connectionStateChanged
//   (connected) and then snapshotChanged with its whole state, and returns the state's
//   device; a state without a device cannot stand in for one: it becomes `failed` with
//   "Dem Simulator fehlt ein Modell.", announces that and throws connectionFailed;
// - disconnect() sets `disconnected`, announces it and keeps the state for the next connect;
// - a command needs `connected` (else notConnected), checks its own conditions, changes the
//   state, announces snapshotChanged with the whole new state and then calls the observer
//   with the same state; a failed check announces nothing and calls nothing.
template <typename Client, typename Snapshot, typename Model>
class SimulatorControl : public Client {
public:
    using Stand = Snapshot;
    // Receives the whole new state after every change, on the main thread, before the
    // changing call returns. It does nothing but keep the state (the simulator store's writer).
    using Observer = std::function<void(const Snapshot& state)>;

    // Replaces the whole state with a stored one and announces it as snapshotChanged. Never
    // calls the observer: restoring a stored state must not write it back.
    virtual void uebernehmen(Snapshot state) = 0;

    // Installs the observer, replacing an earlier one; does nothing else.
    virtual void beobachten(Observer observer) = 0;

    // Replaces the state with the empty state of `modell`, carrying over what still fits,
    // announces snapshotChanged and calls the observer. Works in every connection state.
    virtual void modellWechseln(const Model& modell) = 0;
};

using VideohubSimulatorControl = SimulatorControl<VideohubClient, VideohubSnapshot, VideohubModell>;
using PanelSimulatorControl = SimulatorControl<PanelClient, PanelSnapshot, PanelModell>;

class HyperDeckSimulatorControl : public SimulatorControl<HyperDeckClient, HyperDeckSnapshot, HyperDeckModell> {
public:
    // Attaches (true) or removes (false) the disk at the USB-C port; announces and observes
    // the change like a command, in every connection state. A model without a USB-C port
    // changes nothing, announces nothing and calls nothing.
    virtual void usbCPlatteSetzen(bool angeschlossen) = 0;
};

} // namespace velvorn
