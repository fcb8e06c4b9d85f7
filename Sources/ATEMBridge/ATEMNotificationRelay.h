#pragma once

#include <cstdint>
#include <functional>
#include <shared_mutex>

namespace velvorn {

class ATEMBridgeConnectionDelegate;

// Where the callback objects registered with the switcher send what they hear. The
// switcher library may call a callback object after the bridge unregistered it, or while
// the connection is being destroyed, so they never point at the connection itself: they
// share this relay, which the connection detaches before it goes away. After detach()
// (or setDelegate()) returns, no call to the old delegate is running or will start.
class ATEMNotificationRelay {
public:
    ATEMNotificationRelay() = default;
    ATEMNotificationRelay(const ATEMNotificationRelay&) = delete;
    ATEMNotificationRelay& operator=(const ATEMNotificationRelay&) = delete;

    ATEMBridgeConnectionDelegate* delegate() const;
    void setDelegate(ATEMBridgeConnectionDelegate* delegate);

    // How the switcher's disconnected event asks the connection for a teardown.
    void setTeardownRequest(std::function<void()> request);

    void detach();

    void switcherDisconnected();
    void inputChanged(std::int64_t inputId);
    void multiviewChanged(std::uint64_t multiviewIndex);

private:
    // Shared while a notification is passed on, exclusive while anything is changed.
    mutable std::shared_mutex m_mutex;
    ATEMBridgeConnectionDelegate* m_delegate = nullptr;
    std::function<void()> m_requestTeardown;
};

} // namespace velvorn
