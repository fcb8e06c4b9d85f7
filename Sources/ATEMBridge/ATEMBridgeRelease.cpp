/*
 * Lets one thread end another's semaphore wait. wait() publishes its semaphore under the mutex,
 * sleeps without holding it, and withdraws the semaphore under the mutex again, so release()
 * cannot touch one that is gone. There is one slot, hence one waiter at a time. A release is
 * final.
 */
#include "ATEMBridgeRelease.h"

#include <algorithm>
#include <limits>

namespace velvorn {

void ATEMBridgeRelease::release()
{
    std::lock_guard lock(m_mutex);
    m_released = true;
    // Wakes the wait; it then sees the release rather than the signal.
    if (m_waitingOn)
        m_waitingOn->release();
}

bool ATEMBridgeRelease::isReleased() const
{
    std::lock_guard lock(m_mutex);
    return m_released;
}

ATEMBridgeRelease::WaitEnd ATEMBridgeRelease::wait(QSemaphore& signal, std::chrono::milliseconds limit)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_released)
            return WaitEnd::released;
        m_waitingOn = &signal;
    }
    // tryAcquire takes an int and treats a negative timeout as endless, so a negative limit
    // becomes 0 and a huge one is capped.
    const int milliseconds = int(std::clamp<std::chrono::milliseconds::rep>(limit.count(), 0, std::numeric_limits<int>::max()));
    const bool signalled = signal.tryAcquire(1, milliseconds);
    std::lock_guard lock(m_mutex);
    m_waitingOn = nullptr;
    if (m_released)
        return WaitEnd::released;
    return signalled ? WaitEnd::signalled : WaitEnd::timedOut;
}

} // namespace velvorn
