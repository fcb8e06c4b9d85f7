#pragma once

#include "SnapshotSinceLast.h"

#include <memory>
#include <optional>
#include <utility>

namespace velvorn {

// The snapshot a connection keeps and announces, changed only by what it receives: a
// `Received` value is read once into a `Snapshot::Change` (`Snapshot::changeOf`), which
// `Snapshot::apply(const Change&)` merges (a merge that gives the same result on the same
// state, and leaves the change as it was).
//
// Announcing shares it. A listener keeps the latest announced snapshot until the next
// announcement, so a change cannot go into that one in place; copying the whole snapshot
// per change would make receiving cost what the state holds. So the snapshot announced
// before it is kept as well: once its listener has let it go, it catches up with the one
// change it lacks, takes the new one and becomes the current snapshot. Every change is
// then read once and merged twice, with no copy. Only while both are held (a listener that
// keeps more than the latest) is the current one copied; while nobody holds it, it is
// changed in place.
//
// A merge tells whether it changed the snapshot, so an announcement can say how it
// stands to the one announced before: a listener that holds that one then learns whether
// anything changed without comparing the whole state.
template <typename Snapshot, typename Received>
class SharedSnapshot {
public:
    using Change = typename Snapshot::Change;

    // The current snapshot to announce, and how it stands to the one announced before.
    struct Announcement {
        std::shared_ptr<const Snapshot> snapshot;
        SnapshotSinceLast sinceLast = SnapshotSinceLast::unknown;
    };

    const Snapshot& get() const { return *m_current; }
    std::shared_ptr<const Snapshot> share() const { return m_current; }

    // Shares the current snapshot as the one announced from now on.
    Announcement announce()
    {
        m_announcedState = !m_emptySinceReset;
        return {m_current, std::exchange(m_sinceAnnounced, SnapshotSinceLast::unchanged)};
    }

    // Whether the latest announcement since the last reset() may have held anything. A
    // listener keeps it until the next one: it then shows state that came in since that
    // reset, which only the empty snapshot announced takes back. Before reset() the caller
    // decides whether what the listener shows stays.
    bool announcedSinceReset() const { return m_announcedState; }

    // Merges what was received; tells whether that changed the snapshot.
    bool apply(const Received& received) { return merge(Snapshot::changeOf(received)); }
    // The same, letting the change take over what was received where it can.
    bool apply(Received&& received) { return merge(Snapshot::changeOf(std::move(received))); }

    // Back to the empty snapshot, without announcing it (see announcedSinceReset()).
    void reset()
    {
        m_current = std::make_shared<Snapshot>();
        m_announcedState = false;
        m_previous.reset();
        m_missed.reset();
        m_sinceAnnounced = SnapshotSinceLast::unknown;
        m_emptySinceReset = true;
    }

private:
    bool merge(Change change)
    {
        return noteMerge(mergeChange(std::move(change)));
    }

    // One change since the last announcement is a change; a second one might undo it.
    bool noteMerge(bool changed)
    {
        if (changed) {
            m_emptySinceReset = false;
            m_sinceAnnounced = m_sinceAnnounced == SnapshotSinceLast::unchanged ? SnapshotSinceLast::changed
                                                                                 : SnapshotSinceLast::unknown;
        }
        return changed;
    }

    bool mergeChange(Change change)
    {
        if (m_current.use_count() == 1) {
            // Nobody else holds it: the older one would lag two changes behind.
            m_previous.reset();
            m_missed.reset();
            return m_current->apply(std::as_const(change));
        }
        std::shared_ptr<Snapshot> next;
        if (m_previous && m_previous.use_count() == 1) {
            next = std::exchange(m_previous, {});
            next->apply(std::as_const(*m_missed));
        } else {
            next = std::make_shared<Snapshot>(*m_current);
        }
        m_previous = std::exchange(m_current, std::move(next));
        m_missed = std::move(change);
        return m_current->apply(std::as_const(*m_missed));
    }

    std::shared_ptr<Snapshot> m_current = std::make_shared<Snapshot>();
    // The one announced before, one change (`m_missed`) behind the current one.
    std::shared_ptr<Snapshot> m_previous;
    std::optional<Change> m_missed;
    SnapshotSinceLast m_sinceAnnounced = SnapshotSinceLast::unknown;
    // No merge has changed the empty snapshot since it was made or reset.
    bool m_emptySinceReset = true;
    bool m_announcedState = false;
};

} // namespace velvorn
