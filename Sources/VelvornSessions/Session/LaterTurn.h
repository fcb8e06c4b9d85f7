#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>

namespace velvorn {

// `co_await LaterTurn()` resumes from the event loop after everything posted before it,
// among that the wake-up of a stream reader for events yielded earlier.
struct LaterTurn {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
    }
    void await_resume() const noexcept {}
};

} // namespace velvorn
