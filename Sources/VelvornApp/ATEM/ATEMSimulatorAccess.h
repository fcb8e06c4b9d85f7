#pragma once

#include "ATEM/SimulatorEquipment.h"
#include "Switcher/SwitcherClient.h"

#include <QCoroTask>
#include <QUuid>

#include <functional>
#include <memory>

namespace velvorn {

// What a session of a simulated switcher uses beyond the switcher contract: the
// simulator's whole state, its change callback and its equipment change, and the store
// that keeps the state between runs. The whole state never leaves this object, so the
// session needs none of the simulator's types.
//
// One object per simulated session, made by the owner together with the simulator and
// the state stored for it (if any). Everything runs on the main thread.
class ATEMSimulatorAccess {
public:
    virtual ~ATEMSimulatorAccess() = default;

    // The simulator itself, which the session drives like any switcher.
    virtual std::shared_ptr<SwitcherClient> client() const = 0;

    // Hands the stored state this object was made with back to the simulator, which
    // takes it over whole and announces its inputs and every multiview; not stored again.
    // False, doing nothing, when there was no stored state.
    virtual QCoro::Task<bool> restoreStoredState() = 0;

    // Installs the simulator's change callback: after each change the simulator makes
    // (an equipment change included), its whole state is stored under `id`, as long as
    // `wanted()` holds at that moment.
    virtual QCoro::Task<void> storeEveryChange(QUuid id, std::function<bool()> wanted) = 0;

    // Stores the simulator's current whole state under `id` once.
    virtual QCoro::Task<void> storeCurrentState(QUuid id) = 0;

    // Rebuilds the simulator for other equipment, keeping what still fits; the simulator
    // announces its inputs and multiviews and reports the change to its callback. Never fails.
    virtual QCoro::Task<void> changeEquipment(SimulatorEquipmentPtr equipment) = 0;

protected:
    ATEMSimulatorAccess() = default;
    ATEMSimulatorAccess(const ATEMSimulatorAccess&) = delete;
    ATEMSimulatorAccess& operator=(const ATEMSimulatorAccess&) = delete;
};

} // namespace velvorn
