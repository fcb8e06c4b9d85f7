#pragma once

#include "Models/SwitcherConnectionState.h"

#include <QObject>

#include <vector>

namespace velvorn {

class Ablagehinweise;

// The device groups of the sidebar that carry a status light.
enum class DeviceGroup { atem, videohub, hyperDeck, panel };

// What the sidebar reads of the application state: for its group lights, per group, the
// connection state of every listed entry and whether it is a simulator, in list order; and
// the notices about what is stored.
class DeviceGroupStatus : public QObject {
    Q_OBJECT

public:
    struct Entries {
        std::vector<SwitcherConnectionState> zustaende;
        std::vector<bool> simulatoren; // one flag per state
    };

    using QObject::QObject;

    virtual Entries entries(DeviceGroup group) const = 0;
    // None: nothing to say.
    virtual const Ablagehinweise* hinweise() const { return nullptr; }

signals:
    // After a list changed, or a listed entry's connection state or simulator flag.
    void changed();
};

} // namespace velvorn
