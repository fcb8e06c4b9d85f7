#pragma once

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
template <typename Snapshot, typename Received>
class SharedSnapshot {
public:
    using Change = typename Snapshot::Change;

    const Snapshot& get() const { return *m_current; }
    std::shared_ptr<const Snapshot> share() const { return m_current; }

    // Merges what was received; returns what the merge returns.
    decltype(auto) apply(const Received& received) { return merge(Snapshot::changeOf(received)); }
    // The same, letting the change take over what was received where it can.
    decltype(auto) apply(Received&& received) { return merge(Snapshot::changeOf(std::move(received))); }

    void reset()
    {
        m_current = std::make_shared<Snapshot>();
        m_previous.reset();
        m_missed.reset();
    }

private:
    decltype(auto) merge(Change change)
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
};

} // namespace velvorn
