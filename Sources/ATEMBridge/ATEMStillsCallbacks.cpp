/*
 * Connects the library's lock and transfer callbacks to semaphores that an upload can wait on. For
 * the lock, a mutex settles the race between Obtained() and abandon(): whichever comes second does
 * the unlocking.
 */
#include "ATEMStillsCallbacks.h"

namespace velvorn {

ATEMStillsLock::ATEMStillsLock(std::shared_ptr<QSemaphore> lockSignal)
    : m_lockSignal(std::move(lockSignal))
{
}

HRESULT ATEMStillsLock::Obtained()
{
    BMDRef<IBMDSwitcherStills> release;
    {
        std::lock_guard lock(m_mutex);
        m_obtained = true;
        if (m_abandoned)
            release = std::move(m_stillsToRelease);
        else
            m_lockSignal->release();
    }
    // Unlock is called outside the mutex, so a callback into this object during it cannot block on
    // m_mutex.
    if (release)
        release->Unlock(this);
    return S_OK;
}

void ATEMStillsLock::abandon(BMDRef<IBMDSwitcherStills> stills)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_obtained) {
            m_abandoned = true;
            m_stillsToRelease = std::move(stills);
            return;
        }
    }
    stills->Unlock(this);
}

ATEMStillsTransfer::ATEMStillsTransfer(std::shared_ptr<QSemaphore> transferSignal)
    : m_transferSignal(std::move(transferSignal))
{
}

HRESULT ATEMStillsTransfer::Notify(BMDSwitcherMediaPoolEventType event, IBMDSwitcherFrame*, std::int32_t)
{
    if (event == bmdStillsEventTransferCompleted || event == bmdStillsEventTransferCancelled
        || event == bmdStillsEventTransferFailed) {
        // Stored before the signal is raised, so a woken waiter reads this transfer's end from
        // lastEvent().
        m_lastEvent = event;
        m_transferSignal->release();
    }
    return S_OK;
}

} // namespace velvorn
