#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace velvorn {

// One worker thread that runs tasks one at a time in submission order.
//
// Destroying the queue releases it and returns at once, also while a task runs: the tasks
// already submitted still run, then the thread ends on its own. A task therefore owns
// (shares) whatever it uses and never points at the queue or its owner. The queue may be
// released from inside one of its own tasks.
class SerialQueue {
public:
    explicit SerialQueue(QString label);
    ~SerialQueue();

    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const QString& label() const;

    // Never blocks on the work itself.
    void async(std::function<void()> task);

    // True when called from a task of this queue.
    bool isCurrent() const;

    // Waits at most `limit` until the thread of every queue of the process has ended (only
    // released queues end) and reaps them; true when none is left. The application calls it
    // as it quits, so that no queue thread still runs while the process winds down.
    static bool waitUntilAllEnded(std::chrono::milliseconds limit);

private:
    struct Shared;
    // The worker's loop; ends once the queue is released and drained.
    static void run(std::shared_ptr<Shared> queue);

    std::shared_ptr<Shared> m_shared;
};

} // namespace velvorn
