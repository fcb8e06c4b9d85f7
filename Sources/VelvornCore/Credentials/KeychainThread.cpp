/*
 * Runs posted closures on one worker thread, made on the first request, by queueing them to a
 * context object that lives there. A Qt post routine tears it down, and jobs counted between
 * jobBegan() and jobEnded() hold that teardown back until the grace period is over.
 */
#include "Credentials/KeychainThread.h"

#include <QCoreApplication>

#include <chrono>

namespace velvorn {

namespace {

// How long the end of the application waits for keychain writes still under way.
constexpr std::chrono::seconds shutdownGrace{3};

struct Instance {
    std::mutex mutex;
    KeychainThread* thread = nullptr;
    bool ended = false;
};

Instance& instance()
{
    static Instance one;
    return one;
}

} // namespace

KeychainThread* KeychainThread::shared()
{
    Instance& one = instance();
    std::lock_guard lock(one.mutex);
    // After shutdown `ended` stays set, so a late caller gets null instead of a second thread.
    if (one.ended || !QCoreApplication::instance())
        return nullptr;
    if (!one.thread) {
        one.thread = new KeychainThread();
        qAddPostRoutine(&KeychainThread::shutdown);
    }
    return one.thread;
}

KeychainThread::KeychainThread()
    : m_context(std::make_unique<QObject>())
{
    m_thread.setObjectName(QStringLiteral("velvorn-keychain"));
    // Queued calls run in the thread of their receiver, so this move is what brings posted work
    // onto m_thread.
    m_context->moveToThread(&m_thread);
    m_thread.start();
}

KeychainThread::~KeychainThread()
{
    m_thread.quit();
    m_thread.wait();
    // The thread has ended: its objects may be destroyed from here.
    m_context.reset();
}

void KeychainThread::post(std::function<void()> work)
{
    QMetaObject::invokeMethod(m_context.get(), std::move(work), Qt::QueuedConnection);
}

void KeychainThread::jobBegan()
{
    std::lock_guard lock(m_mutex);
    ++m_jobs;
}

void KeychainThread::jobEnded()
{
    {
        std::lock_guard lock(m_mutex);
        --m_jobs;
    }
    m_idle.notify_all();
}

void KeychainThread::shutdown()
{
    Instance& one = instance();
    KeychainThread* thread = nullptr;
    {
        // The pointer is taken under the lock but the wait happens outside it, so shared() answers
        // null meanwhile instead of blocking.
        std::lock_guard lock(one.mutex);
        thread = std::exchange(one.thread, nullptr);
        one.ended = true;
    }
    if (!thread)
        return;
    {
        std::unique_lock lock(thread->m_mutex);
        thread->m_idle.wait_for(lock, shutdownGrace, [thread] { return thread->m_jobs == 0; });
    }
    delete thread;
}

} // namespace velvorn
