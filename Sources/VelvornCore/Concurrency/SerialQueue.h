#pragma once

#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace velvorn {

// One worker thread that runs tasks one at a time in submission order.
// Destruction runs the tasks already submitted, then joins the worker; it must not
// happen on the worker itself.
class SerialQueue {
public:
    explicit SerialQueue(QString label);
    ~SerialQueue();

    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const QString& label() const { return m_label; }

    // Never blocks on the work itself. Once destruction began, only the queue's own tasks
    // may submit more; work from other threads is dropped.
    void async(std::function<void()> task);

    // True when called from a task of this queue.
    bool isCurrent() const;

private:
    void run();

    QString m_label;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    bool m_stopping = false;
    std::thread m_worker;
};

} // namespace velvorn
