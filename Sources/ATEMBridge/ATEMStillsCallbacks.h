#pragma once

#include "ATEMCallbackObject.h"
#include "BMDRef.h"

#include <QSemaphore>

#include <atomic>
#include <memory>
#include <mutex>

namespace velvorn {

// Raises the lock signal once the media-pool lock is held.
class ATEMStillsLock final : public ATEMCallbackObject<IBMDSwitcherLockCallback> {
public:
    explicit ATEMStillsLock(std::shared_ptr<QSemaphore> lockSignal);

    HRESULT Obtained() override;

    // The upload stopped waiting. A lock granted after this (or granted just now and not
    // yet seen) is handed back at once, so it does not stay held for every controller.
    void abandon(BMDRef<IBMDSwitcherStills> stills);

private:
    std::mutex m_mutex;
    std::shared_ptr<QSemaphore> m_lockSignal;
    bool m_obtained = false;
    bool m_abandoned = false;
    BMDRef<IBMDSwitcherStills> m_stillsToRelease;
};

// Keeps the end of a transfer ('cmpt', 'cncl' or 'fail') and raises the transfer signal.
class ATEMStillsTransfer final : public ATEMCallbackObject<IBMDSwitcherStillsCallback> {
public:
    explicit ATEMStillsTransfer(std::shared_ptr<QSemaphore> transferSignal);

    HRESULT Notify(BMDSwitcherMediaPoolEventType event, IBMDSwitcherFrame* frame, std::int32_t index) override;

    BMDSwitcherMediaPoolEventType lastEvent() const { return m_lastEvent; }

private:
    std::shared_ptr<QSemaphore> m_transferSignal;
    std::atomic<BMDSwitcherMediaPoolEventType> m_lastEvent = 0;
};

} // namespace velvorn
