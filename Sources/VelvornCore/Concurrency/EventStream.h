#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <coroutine>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

namespace velvorn {

// Unbounded single-consumer stream of events. yield() never blocks and never drops;
// `co_await stream.next()` gives the next value in order, or std::nullopt once the
// stream is finished and drained. A waiting consumer is resumed through the event loop
// of the thread the stream was created on, never re-entrantly inside yield().
template <typename T>
class EventStream {
    struct State {
        std::mutex mutex;
        std::deque<T> queue;
        bool finished = false;
        std::coroutine_handle<> waiter;
        // Lives as long as the state, so a resumption posted before the stream died still runs.
        std::unique_ptr<QObject> context = std::make_unique<QObject>();

        ~State()
        {
            if (context && context->thread() != QThread::currentThread())
                context.release()->deleteLater();
        }

        void wakeLocked(const std::shared_ptr<State>& self)
        {
            if (!waiter)
                return;
            auto handle = std::exchange(waiter, {});
            // The lambda keeps the state alive until the consumer has taken its value.
            QMetaObject::invokeMethod(
                context.get(), [self, handle] { handle.resume(); }, Qt::QueuedConnection);
        }
    };

public:
    class NextAwaiter {
    public:
        explicit NextAwaiter(std::shared_ptr<State> state) : m_state(std::move(state)) {}

        bool await_ready() const
        {
            std::lock_guard lock(m_state->mutex);
            return !m_state->queue.empty() || m_state->finished;
        }
        bool await_suspend(std::coroutine_handle<> handle)
        {
            std::lock_guard lock(m_state->mutex);
            if (!m_state->queue.empty() || m_state->finished)
                return false;
            Q_ASSERT(!m_state->waiter && "EventStream has a single consumer");
            m_state->waiter = handle;
            return true;
        }
        std::optional<T> await_resume()
        {
            std::lock_guard lock(m_state->mutex);
            if (m_state->queue.empty())
                return std::nullopt;
            T value = std::move(m_state->queue.front());
            m_state->queue.pop_front();
            return value;
        }

    private:
        std::shared_ptr<State> m_state;
    };

    EventStream() : m_state(std::make_shared<State>()) {}
    ~EventStream() { finish(); }

    EventStream(const EventStream&) = delete;
    EventStream& operator=(const EventStream&) = delete;

    // Values yielded after finish() are dropped: the consumer has been told the stream ended.
    void yield(T value)
    {
        std::lock_guard lock(m_state->mutex);
        if (m_state->finished)
            return;
        m_state->queue.push_back(std::move(value));
        m_state->wakeLocked(m_state);
    }

    void finish()
    {
        std::lock_guard lock(m_state->mutex);
        m_state->finished = true;
        m_state->wakeLocked(m_state);
    }

    bool isFinished() const
    {
        std::lock_guard lock(m_state->mutex);
        return m_state->finished;
    }

    NextAwaiter next() { return NextAwaiter(m_state); }

private:
    std::shared_ptr<State> m_state;
};

} // namespace velvorn
