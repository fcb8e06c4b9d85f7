#include "Concurrency/SerialQueue.h"

#include <QtGlobal>

#include <pthread.h>

namespace velvorn {

SerialQueue::SerialQueue(QString label)
    : m_label(std::move(label))
    , m_worker([this] { run(); })
{
}

SerialQueue::~SerialQueue()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    Q_ASSERT(!isCurrent() && "a SerialQueue cannot be destroyed by one of its own tasks");
    if (m_worker.joinable())
        m_worker.join();
}

void SerialQueue::async(std::function<void()> task)
{
    {
        std::lock_guard lock(m_mutex);
        // While the queue drains for destruction, only its own tasks may add follow-up work.
        if (m_stopping && !isCurrent())
            return;
        m_tasks.push_back(std::move(task));
    }
    m_wake.notify_one();
}

bool SerialQueue::isCurrent() const
{
    return std::this_thread::get_id() == m_worker.get_id();
}

void SerialQueue::run()
{
    // Thread names are limited to 15 bytes; the tail of the label is the telling part.
    pthread_setname_np(pthread_self(), m_label.right(15).toUtf8().constData());
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
            if (m_tasks.empty())
                return; // stopping and drained
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        task();
    }
}

} // namespace velvorn
