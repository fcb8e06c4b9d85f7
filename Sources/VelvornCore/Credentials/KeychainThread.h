#pragma once

#include <QThread>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace velvorn {

// The one thread of the process that talks to the system keychain. The keychain library
// runs its jobs one at a time through an executor that belongs to the thread that first
// used it, so every job must be made on the same thread, and that thread must live as
// long as jobs can come: it starts on first use and ends with the application object,
// after the jobs under way have finished (or a short grace period has passed).
class KeychainThread {
public:
    // Nothing without an application object, or once it is being destroyed.
    static KeychainThread* shared();

    // Runs `work` on the keychain thread, in the order posted.
    void post(std::function<void()> work);

    // A job that must be let finish at shutdown (a write or a removal).
    void jobBegan();
    void jobEnded();

    KeychainThread(const KeychainThread&) = delete;
    KeychainThread& operator=(const KeychainThread&) = delete;

private:
    KeychainThread();
    ~KeychainThread();

    static void shutdown();

    QThread m_thread;
    std::unique_ptr<QObject> m_context; // lives on m_thread
    std::mutex m_mutex;
    std::condition_variable m_idle;
    int m_jobs = 0;
};

} // namespace velvorn
