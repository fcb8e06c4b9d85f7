#pragma once

#include "Models/SwitcherConnectionState.h"

#include <concepts>
#include <memory>
#include <utility>

namespace velvorn {

// What a device client (router, panel, recorder) announces on its stream: a new
// connection state, or the whole new known state of the device, never a difference.
// A snapshot event shares the snapshot it announces instead of copying it; two events
// are equal when their kinds and contents are equal.
template <typename Snapshot>
class DeviceClientEvent {
public:
    enum class Kind { connectionStateChanged, snapshotChanged };

    Kind kind = Kind::connectionStateChanged;
    SwitcherConnectionState state; // connectionStateChanged

    static DeviceClientEvent connectionStateChanged(SwitcherConnectionState state)
    {
        DeviceClientEvent event;
        event.state = std::move(state);
        return event;
    }

    static DeviceClientEvent snapshotChanged(Snapshot snapshot)
    {
        return snapshotChanged(std::make_shared<const Snapshot>(std::move(snapshot)));
    }

    // Shares the snapshot. A template, so that `snapshotChanged({})` still means the
    // empty snapshot.
    template <typename Pointer>
        requires std::convertible_to<Pointer, std::shared_ptr<const Snapshot>>
    static DeviceClientEvent snapshotChanged(Pointer pointer)
    {
        std::shared_ptr<const Snapshot> snapshot = std::move(pointer);
        DeviceClientEvent event;
        event.kind = Kind::snapshotChanged;
        event.m_snapshot = snapshot ? std::move(snapshot) : std::make_shared<const Snapshot>();
        return event;
    }

    // snapshotChanged: the announced state; the empty snapshot for a state event.
    const Snapshot& snapshot() const { return m_snapshot ? *m_snapshot : emptySnapshot(); }
    // The announced state to keep without a copy; none for a state event.
    const std::shared_ptr<const Snapshot>& sharedSnapshot() const { return m_snapshot; }

    friend bool operator==(const DeviceClientEvent& a, const DeviceClientEvent& b)
    {
        if (a.kind != b.kind)
            return false;
        if (a.kind == Kind::connectionStateChanged)
            return a.state == b.state;
        return a.m_snapshot == b.m_snapshot || a.snapshot() == b.snapshot();
    }

private:
    static const Snapshot& emptySnapshot()
    {
        static const Snapshot empty;
        return empty;
    }

    std::shared_ptr<const Snapshot> m_snapshot;
};

} // namespace velvorn
