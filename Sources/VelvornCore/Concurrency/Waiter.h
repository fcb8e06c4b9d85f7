#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <coroutine>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <variant>

namespace velvorn {

namespace detail {
struct WaiterVoid {};
} // namespace detail

// A one-shot result that one coroutine awaits and another party completes exactly once,
// with a value or an exception, from any thread. The awaiting coroutine is resumed
// through the event loop of the thread it awaited on. Copies share one state, so the
// completing side may outlive whoever created the waiter; later completions are ignored.
template <typename T = void>
class Waiter {
    using Stored = std::conditional_t<std::is_void_v<T>, detail::WaiterVoid, T>;

    struct State {
        std::mutex mutex;
        std::variant<std::monostate, Stored, std::exception_ptr> result;
        std::coroutine_handle<> handle;
        QObject* context = nullptr; // created in the awaiting thread at suspension

        ~State()
        {
            if (!context)
                return;
            if (context->thread() == QThread::currentThread())
                delete context;
            else
                context->deleteLater();
        }
    };

public:
    Waiter() : m_state(std::make_shared<State>()) {}

    // Returns false when the waiter was completed before (the value is then dropped).
    template <typename U = T>
        requires(!std::is_void_v<U>)
    bool resume(U value)
    {
        return complete(Stored(std::move(value)));
    }

    template <typename U = T>
        requires std::is_void_v<U>
    bool resume()
    {
        return complete(Stored{});
    }

    bool fail(std::exception_ptr error) { return complete(std::move(error)); }

    template <typename E>
    bool fail(E error)
    {
        return fail(std::make_exception_ptr(std::move(error)));
    }

    bool isCompleted() const
    {
        std::lock_guard lock(m_state->mutex);
        return m_state->result.index() != 0;
    }

    bool await_ready() const { return isCompleted(); }

    bool await_suspend(std::coroutine_handle<> handle)
    {
        std::lock_guard lock(m_state->mutex);
        if (m_state->result.index() != 0)
            return false;
        if (!m_state->context)
            m_state->context = new QObject;
        m_state->handle = handle;
        return true;
    }

    T await_resume()
    {
        std::lock_guard lock(m_state->mutex);
        if (auto* error = std::get_if<std::exception_ptr>(&m_state->result))
            std::rethrow_exception(*error);
        if constexpr (!std::is_void_v<T>)
            return std::get<Stored>(m_state->result);
    }

private:
    template <typename R>
    bool complete(R&& result)
    {
        std::lock_guard lock(m_state->mutex);
        if (m_state->result.index() != 0)
            return false;
        m_state->result = std::forward<R>(result);
        if (auto handle = std::exchange(m_state->handle, {})) {
            QMetaObject::invokeMethod(
                m_state->context, [state = m_state, handle] { handle.resume(); },
                Qt::QueuedConnection);
        }
        return true;
    }

    std::shared_ptr<State> m_state;
};

} // namespace velvorn
