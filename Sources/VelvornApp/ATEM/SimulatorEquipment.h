#pragma once

#include <QString>

#include <memory>

namespace velvorn {

// The equipment a simulated switcher is built from, as a session holds it. The session
// only shows its model name and hands the value back to the simulator and to its owner;
// the simulator's own equipment type stands behind this.
class SimulatorEquipment {
public:
    virtual ~SimulatorEquipment() = default;

    virtual QString modellName() const = 0;

protected:
    SimulatorEquipment() = default;
    SimulatorEquipment(const SimulatorEquipment&) = default;
    SimulatorEquipment& operator=(const SimulatorEquipment&) = default;
};

using SimulatorEquipmentPtr = std::shared_ptr<const SimulatorEquipment>;

} // namespace velvorn
