#pragma once

#include "Simulator/AtemAusstattung.h"
#include "Simulator/SimulierterAtemStand.h"
#include "Switcher/SwitcherClient.h"

#include <functional>

namespace velvorn {

// What a session of a simulated switcher needs beyond the switcher contract, in the form
// the other simulators offer (SimulatorControl): the hand-over of a stored state, the
// change observer, the whole state (for the first write of a simulator made just now) and
// the equipment change. Plain functions: the simulator lives on the main thread and never
// waits.
class AtemSimulatorControl : public SwitcherClient {
public:
    using Stand = SimulierterAtemStand;
    // Receives the whole new state after every change, on the main thread, before the
    // changing call returns.
    using Observer = std::function<void(const Stand& stand)>;

    virtual Stand stand() const = 0;
    // Takes the stored state over whole and announces the inputs and every multiview;
    // never calls the observer.
    virtual void uebernehmen(Stand stand) = 0;
    // Installs the observer, replacing an earlier one.
    virtual void beobachten(Observer observer) = 0;
    // Rebuilds the state for other equipment, keeping what still fits; announces the
    // inputs and every multiview, then calls the observer. Works in every connection state.
    virtual void ausstattungWechseln(const AtemAusstattung& ausstattung) = 0;
};

} // namespace velvorn
