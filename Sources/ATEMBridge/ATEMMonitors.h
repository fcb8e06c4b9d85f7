#pragma once

#include "ATEMCallbackObject.h"
#include "ATEMNotificationRelay.h"
#include "BMDRef.h"

#include <memory>
#include <mutex>

namespace velvorn {

// The callback objects registered with a connected switcher, its inputs and its
// multiviews. Each forwards to the relay until detached; the library may still hold and
// call one after that, which then does nothing.

class ATEMSwitcherMonitor final : public ATEMCallbackObject<IBMDSwitcherCallback> {
public:
    explicit ATEMSwitcherMonitor(std::shared_ptr<ATEMNotificationRelay> connection);

    HRESULT Notify(BMDSwitcherEventType event) override;
    void detach();

private:
    std::mutex m_mutex;
    std::shared_ptr<ATEMNotificationRelay> m_connection;
};

class ATEMInputMonitor final : public ATEMCallbackObject<IBMDSwitcherInputCallback> {
public:
    ATEMInputMonitor(BMDRef<IBMDSwitcherInput> input, std::shared_ptr<ATEMNotificationRelay> connection);

    HRESULT Notify(BMDSwitcherInputEventType event) override;
    // Drops the input and the relay.
    void detach();

    // The input, for operations on the bridge's queue; null once detached.
    BMDRef<IBMDSwitcherInput> input() const;

private:
    mutable std::mutex m_mutex;
    BMDRef<IBMDSwitcherInput> m_input;
    std::shared_ptr<ATEMNotificationRelay> m_connection;
};

class ATEMMultiViewMonitor final : public ATEMCallbackObject<IBMDSwitcherMultiViewCallback> {
public:
    ATEMMultiViewMonitor(BMDRef<IBMDSwitcherMultiView> multiView, std::uint64_t index,
                         std::shared_ptr<ATEMNotificationRelay> connection);

    HRESULT Notify(BMDSwitcherMultiViewEventType event) override;
    // Drops the multiview and the relay.
    void detach();

private:
    std::mutex m_mutex;
    BMDRef<IBMDSwitcherMultiView> m_multiView;
    const std::uint64_t m_index;
    std::shared_ptr<ATEMNotificationRelay> m_connection;
};

} // namespace velvorn
