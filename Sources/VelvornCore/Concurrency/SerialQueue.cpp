#include "Concurrency/SerialQueue.h"

#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <list>
#include <mutex>
#include <thread>

namespace velvorn {

struct SerialQueue::Shared {
    QString label;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> tasks;
    bool released = false;
    std::thread::id worker;
};

namespace {

// The threads of all queues, so that the threads of released queues are joined once they
// ended, and the process can wait for them as it quits. Never destroyed: a thread left
// running at exit must not find it gone.
struct Workers {
    struct Worker {
        std::thread thread;
        bool ended = false;
    };

    std::mutex mutex;
    std::condition_variable someEnded;
    std::list<Worker> list; // stable addresses: each thread marks its own entry

    static Workers& shared()
    {
        static Workers* const instance = new Workers;
        return *instance;
    }

    void markEnded(Worker& worker)
    {
        {
            std::lock_guard lock(mutex);
            worker.ended = true;
        }
        someEnded.notify_all();
    }

    // Joins the threads that have ended; they are past their last step, so this is quick.
    // Takes the lock held on the list and gives it up.
    void reapEnded(std::unique_lock<std::mutex> lock)
    {
        std::list<Worker> ended;
        for (auto it = list.begin(); it != list.end();) {
            const auto next = std::next(it);
            if (it->ended)
                ended.splice(ended.end(), list, it);
            it = next;
        }
        lock.unlock();
        for (Worker& worker : ended)
            worker.thread.join();
    }
};

} // namespace

SerialQueue::SerialQueue(QString label)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->label = std::move(label);
    Workers& workers = Workers::shared();
    std::lock_guard lock(workers.mutex);
    Workers::Worker& entry = workers.list.emplace_back();
    entry.thread = std::thread([queue = m_shared, worker = &entry]() mutable {
        run(std::move(queue));
        Workers::shared().markEnded(*worker);
    });
    // Written before any task is submitted; the queue's mutex orders it before every read
    // on the worker.
    m_shared->worker = entry.thread.get_id();
}

SerialQueue::~SerialQueue()
{
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->released = true;
    }
    m_shared->wake.notify_one();
    m_shared.reset();
    // Threads of queues released earlier that have ended meanwhile.
    Workers& workers = Workers::shared();
    workers.reapEnded(std::unique_lock(workers.mutex));
}

const QString& SerialQueue::label() const
{
    return m_shared->label;
}

void SerialQueue::async(std::function<void()> task)
{
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->tasks.push_back(std::move(task));
    }
    m_shared->wake.notify_one();
}

bool SerialQueue::isCurrent() const
{
    return std::this_thread::get_id() == m_shared->worker;
}

bool SerialQueue::waitUntilAllEnded(std::chrono::milliseconds limit)
{
    Workers& workers = Workers::shared();
    std::unique_lock lock(workers.mutex);
    const bool allEnded = workers.someEnded.wait_for(lock, limit, [&] {
        return std::all_of(workers.list.begin(), workers.list.end(), [](const auto& worker) { return worker.ended; });
    });
    workers.reapEnded(std::move(lock));
    return allEnded;
}

void SerialQueue::run(std::shared_ptr<Shared> queue)
{
    // Thread names are limited to 15 bytes; the tail of the label is the telling part.
    pthread_setname_np(pthread_self(), queue->label.right(15).toUtf8().constData());
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(queue->mutex);
            queue->wake.wait(lock, [&] { return queue->released || !queue->tasks.empty(); });
            if (queue->tasks.empty())
                return; // released and drained; what the queue held goes with `queue`
            task = std::move(queue->tasks.front());
            queue->tasks.pop_front();
        }
        task();
    }
}

} // namespace velvorn
