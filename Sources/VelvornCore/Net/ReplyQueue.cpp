#include "Net/ReplyQueue.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace velvorn {

bool ReplyQueue::failOldest(std::exception_ptr error)
{
    if (m_waiting.empty())
        return false;
    std::shared_ptr<Slot> slot = std::move(m_waiting.front());
    m_waiting.pop_front();
    slot->error = std::move(error);
    complete(*slot);
    return true;
}

void ReplyQueue::failAll(const std::exception_ptr& error)
{
    while (failOldest(error)) {
    }
}

void ReplyQueue::complete(Slot& slot)
{
    slot.completed = true;
    if (auto waiting = std::exchange(slot.waiting, {}))
        m_completed.push_back(waiting);
}

void ReplyQueue::resumeCompleted()
{
    // One at a time from the queue itself: a command resumed in a nested event loop takes
    // its turn there, and a queue destroyed by a command posts what is left.
    const auto alive = m_lifetime.token();
    while (alive.alive() && !m_completed.empty()) {
        const std::coroutine_handle<> command = m_completed.front();
        m_completed.pop_front();
        command.resume();
    }
}

void ReplyQueue::postCompleted()
{
    if (m_completed.empty())
        return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [completed = std::exchange(m_completed, {})] {
            for (const std::coroutine_handle<> command : completed)
                command.resume();
        },
        Qt::QueuedConnection);
}

} // namespace velvorn
