/*
 * Passes switcher events on to the current delegate, or drops them when there is none.
 * Notifications hold the mutex shared for the whole delegate call, while the setters and detach()
 * take it exclusively and so wait for running calls to end. A delegate must therefore not call
 * setDelegate() or detach() from inside a notification.
 */
#include "ATEMNotificationRelay.h"

#include "ATEMBridgeConnectionDelegate.h"

#include <mutex>

namespace velvorn {

ATEMBridgeConnectionDelegate* ATEMNotificationRelay::delegate() const
{
    std::shared_lock lock(m_mutex);
    return m_delegate;
}

void ATEMNotificationRelay::setDelegate(ATEMBridgeConnectionDelegate* delegate)
{
    std::unique_lock lock(m_mutex);
    m_delegate = delegate;
}

void ATEMNotificationRelay::setTeardownRequest(std::function<void()> request)
{
    std::unique_lock lock(m_mutex);
    m_requestTeardown = std::move(request);
}

void ATEMNotificationRelay::detach()
{
    std::unique_lock lock(m_mutex);
    m_delegate = nullptr;
    m_requestTeardown = nullptr;
}

// The teardown request also runs under the shared lock, so it must not change this relay itself.
void ATEMNotificationRelay::switcherDisconnected()
{
    std::shared_lock lock(m_mutex);
    // The teardown is queued first and not waited for: the delegate hears of the loss
    // while operations submitted earlier still find the old switcher.
    if (m_requestTeardown)
        m_requestTeardown();
    if (m_delegate)
        m_delegate->atemBridgeConnectionDidFail(std::nullopt);
}

void ATEMNotificationRelay::inputChanged(std::int64_t inputId)
{
    std::shared_lock lock(m_mutex);
    if (m_delegate)
        m_delegate->atemBridgeInputDidChange(inputId);
}

void ATEMNotificationRelay::multiviewChanged(std::uint64_t multiviewIndex)
{
    std::shared_lock lock(m_mutex);
    if (m_delegate)
        m_delegate->atemBridgeMultiviewDidChange(multiviewIndex);
}

} // namespace velvorn
