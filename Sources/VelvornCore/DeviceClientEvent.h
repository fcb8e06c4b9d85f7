#pragma once

#include "Models/SwitcherConnectionState.h"
#include "SnapshotSinceLast.h"

#include <concepts>
#include <memory>
#include <utility>

namespace velvorn {

// What a device client (router, panel, recorder) announces on its stream: a new
// connection state, or the whole new known state of the device, never a difference.
// A snapshot event shares the snapshot it announces instead of copying it, and may tell
// how it stands to the snapshot announced before (`sinceLast`), so that a listener
// holding that one need not compare the two. Two events are equal when their kinds and
// contents are equal; `sinceLast` is a hint about the announcing, not content.
template <typename Snapshot>
class DeviceClientEvent {
public:
    enum class Kind { connectionStateChanged, snapshotChanged };

    Kind kind = Kind::connectionStateChanged;
    SwitcherConnectionState state; // connectionStateChanged
    SnapshotSinceLast sinceLast = SnapshotSinceLast::unknown; // snapshotChanged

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
    static DeviceClientEvent snapshotChanged(Pointer pointer, SnapshotSinceLast sinceLast = SnapshotSinceLast::unknown)
    {
        std::shared_ptr<const Snapshot> snapshot = std::move(pointer);
        DeviceClientEvent event;
        event.kind = Kind::snapshotChanged;
        event.sinceLast = sinceLast;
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
