/*
 * Turns event callbacks from the switcher library into calls on the shared relay. Notify copies
 * the references it needs under the monitor's mutex and makes its calls after unlocking, so a slow
 * receiver does not block detach(). A Notify that made its copy just before detach() can still
 * reach the relay, whose own detach() is what finally cuts off the delegate.
 */
#include "ATEMMonitors.h"

namespace velvorn {

ATEMSwitcherMonitor::ATEMSwitcherMonitor(std::shared_ptr<ATEMNotificationRelay> connection)
    : m_connection(std::move(connection))
{
}

HRESULT ATEMSwitcherMonitor::Notify(BMDSwitcherEventType event)
{
    // Other switcher events are acknowledged with S_OK and dropped.
    if (event != bmdSwitcherEventDisconnected)
        return S_OK;
    std::shared_ptr<ATEMNotificationRelay> connection;
    {
        std::lock_guard lock(m_mutex);
        connection = m_connection;
    }
    if (connection)
        connection->switcherDisconnected();
    return S_OK;
}

void ATEMSwitcherMonitor::detach()
{
    std::lock_guard lock(m_mutex);
    m_connection.reset();
}

ATEMInputMonitor::ATEMInputMonitor(BMDRef<IBMDSwitcherInput> input, std::shared_ptr<ATEMNotificationRelay> connection)
    : m_input(std::move(input))
    , m_connection(std::move(connection))
{
}

HRESULT ATEMInputMonitor::Notify(BMDSwitcherInputEventType event)
{
    if (event != bmdInputEventLongNameChanged && event != bmdInputEventShortNameChanged
        && event != bmdInputEventProgramTallyChanged && event != bmdInputEventPreviewTallyChanged)
        return S_OK;
    // This copy holds its own reference, so the input stays alive for GetInputId even if detach()
    // runs meanwhile.
    BMDRef<IBMDSwitcherInput> input;
    std::shared_ptr<ATEMNotificationRelay> connection;
    {
        std::lock_guard lock(m_mutex);
        input = m_input;
        connection = m_connection;
    }
    if (!input || !connection)
        return S_OK;
    BMDSwitcherInputId id = 0;
    // If the id cannot be read, the change is dropped rather than reported under id 0.
    if (input->GetInputId(&id) == S_OK)
        connection->inputChanged(id);
    return S_OK;
}

void ATEMInputMonitor::detach()
{
    BMDRef<IBMDSwitcherInput> input;  // released after the lock
    std::lock_guard lock(m_mutex);
    input = std::move(m_input);
    m_connection.reset();
}

BMDRef<IBMDSwitcherInput> ATEMInputMonitor::input() const
{
    std::lock_guard lock(m_mutex);
    return m_input;
}

ATEMMultiViewMonitor::ATEMMultiViewMonitor(BMDRef<IBMDSwitcherMultiView> multiView, std::uint64_t index,
                                           std::shared_ptr<ATEMNotificationRelay> connection)
    : m_multiView(std::move(multiView))
    , m_index(index)
    , m_connection(std::move(connection))
{
}

// The event type is ignored: whatever changed, the relay gets just the index. m_index is const, so
// it is read without the lock.
HRESULT ATEMMultiViewMonitor::Notify(BMDSwitcherMultiViewEventType)
{
    std::shared_ptr<ATEMNotificationRelay> connection;
    {
        std::lock_guard lock(m_mutex);
        connection = m_connection;
    }
    if (connection)
        connection->multiviewChanged(m_index);
    return S_OK;
}

void ATEMMultiViewMonitor::detach()
{
    // Declared before the lock, so it is destroyed after it and the multiview's Release runs with
    // the mutex free.
    BMDRef<IBMDSwitcherMultiView> multiView;
    std::lock_guard lock(m_mutex);
    multiView = std::move(m_multiView);
    m_connection.reset();
}

} // namespace velvorn
