#pragma once

#include <QSemaphore>

#include <chrono>
#include <mutex>

namespace velvorn {

// The owner of a bridge connection letting go of it, as the connection's queue sees it.
// Once released, the tasks that have not begun leave the switcher alone, and a task that
// waits for the switcher library (the still upload's lock and transfer) stops waiting at
// once, so the queue empties quickly and its thread ends. Thread-safe.
class ATEMBridgeRelease {
public:
    enum class WaitEnd { signalled, timedOut, released };

    void release();
    bool isReleased() const;

    // Takes one from `signal` within `limit`, unless the connection is or gets released.
    WaitEnd wait(QSemaphore& signal, std::chrono::milliseconds limit);

private:
    mutable std::mutex m_mutex;
    bool m_released = false;
    QSemaphore* m_waitingOn = nullptr;
};

} // namespace velvorn
