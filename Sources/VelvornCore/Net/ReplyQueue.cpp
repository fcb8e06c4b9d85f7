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
    const auto completed = std::exchange(m_completed, {});
    for (const std::coroutine_handle<> command : completed)
        command.resume();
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
