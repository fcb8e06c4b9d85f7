#pragma once

#include <atomic>

namespace velvorn {

// Between a write that replaces a file and whoever may give it up: the write passes the
// gate just before the step that makes it land (the rename), and once the gate is shut no
// write lands any more. Shutting it tells whether a write was passing it then, so that what
// is said of the file stays true either way. Any thread; never waits.
class CommitGate {
public:
    // Whether the write may land now; if so, `passed()` must follow once it has.
    bool enter()
    {
        int open = Open;
        return m_state.compare_exchange_strong(open, Passing);
    }
    void passed()
    {
        int passing = Passing;
        if (!m_state.compare_exchange_strong(passing, Open))
            m_state = Shut;
    }
    // No write lands from now on. Whether one was landing as it was shut (it may still land).
    bool shut()
    {
        for (;;) {
            int state = m_state;
            if (state == Shut)
                return false;
            if (state == ShutWhilePassing)
                return true;
            if (m_state.compare_exchange_weak(state, state == Passing ? ShutWhilePassing : Shut))
                return state == Passing;
        }
    }
    bool isShut() const
    {
        const int state = m_state;
        return state == Shut || state == ShutWhilePassing;
    }

private:
    enum : int { Open, Passing, Shut, ShutWhilePassing };
    std::atomic<int> m_state = Open;
};

} // namespace velvorn
