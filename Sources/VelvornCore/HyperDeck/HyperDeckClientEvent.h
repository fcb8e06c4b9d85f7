#pragma once

#include "HyperDeck/HyperDeckModels.h"
#include "Models/SwitcherConnectionState.h"

namespace velvorn {

// What a recorder client announces on its stream. A snapshot event carries the whole
// new state, never a difference.
struct HyperDeckClientEvent {
    enum class Kind { connectionStateChanged, snapshotChanged };

    Kind kind = Kind::connectionStateChanged;
    SwitcherConnectionState state;  // connectionStateChanged
    HyperDeckSnapshot snapshot;     // snapshotChanged

    static HyperDeckClientEvent connectionStateChanged(SwitcherConnectionState state)
    {
        return {Kind::connectionStateChanged, std::move(state), {}};
    }
    static HyperDeckClientEvent snapshotChanged(HyperDeckSnapshot snapshot)
    {
        return {Kind::snapshotChanged, {}, std::move(snapshot)};
    }

    friend bool operator==(const HyperDeckClientEvent& a, const HyperDeckClientEvent& b)
    {
        if (a.kind != b.kind)
            return false;
        return a.kind == Kind::connectionStateChanged ? a.state == b.state : a.snapshot == b.snapshot;
    }
};

} // namespace velvorn
