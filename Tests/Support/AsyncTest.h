#pragma once

#include <QCoreApplication>
#include <QCoroTask>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QObject>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace velvorn::test {

using namespace std::chrono_literals;

// A test that hangs must fail, not block CTest: past the deadline the process ends with
// a message (each test runs in its own process under CTest).
[[noreturn]] inline void failHung(const char* what, std::chrono::milliseconds deadline)
{
    ADD_FAILURE() << what << " did not finish within " << deadline.count() << " ms";
    std::fprintf(stderr, "%s did not finish within %lld ms\n", what, static_cast<long long>(deadline.count()));
    std::fflush(stderr);
    std::_Exit(1);
}

// How long a wait for something that must happen may take by default: far more than it
// needs on a quiet machine, so that a machine busy with other work does not fail a test.
inline constexpr std::chrono::milliseconds generousDeadline = 20s;

// Runs the event loop until `condition` holds; false when the deadline passed first.
inline bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline = generousDeadline)
{
    QDeadlineTimer timer(deadline);
    while (!condition()) {
        if (timer.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

namespace detail {

// Posted last, at the lowest priority, it is handled after everything posted before it;
// meanwhile it counts the other events the loop handles.
class LoopMarker final : public QObject {
public:
    LoopMarker() { QCoreApplication::instance()->installEventFilter(this); }
    ~LoopMarker() override { QCoreApplication::instance()->removeEventFilter(this); }

    // Runs the event loop until the marker comes round; true when nothing else was handled meanwhile.
    bool turn()
    {
        m_reached = false;
        m_others = 0;
        QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::LowEventPriority);
        while (!m_reached)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        return m_others == 0;
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        m_reached = true;
        return true;
    }
    bool eventFilter(QObject* target, QEvent*) override
    {
        if (target != this)
            ++m_others;
        return false;
    }

private:
    bool m_reached = false;
    int m_others = 0;
};

} // namespace detail

// Runs the event loop until everything posted to it before the call has been handled.
inline void turnEventLoop()
{
    detail::LoopMarker().turn();
}

// Runs the event loop until it has nothing left to do right now: until a full turn handled
// nothing. Work posted from turn to turn (a chain of coroutine steps over a fake, say) has
// then run to its end, however slowly the machine goes. Work waiting for a timer or another
// thread is not waited for. False when the loop never fell idle within the deadline.
inline bool waitUntilIdle(std::chrono::milliseconds deadline = generousDeadline)
{
    QDeadlineTimer timer(deadline);
    detail::LoopMarker marker;
    while (!marker.turn()) {
        if (timer.hasExpired())
            return false;
    }
    return true;
}

// Runs the event loop for `duration`, and then until it is idle (see waitUntilIdle): on a
// busy machine the time alone may pass before the loop got to what was queued. For checks
// that something does NOT happen, and for letting ended work wind down; a wait for
// something that must happen uses waitUntil(). A loop kept busy without end (a stream of
// notifications, say) is left after a while.
inline void spinFor(std::chrono::milliseconds duration)
{
    QDeadlineTimer timer(duration);
    while (!timer.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    waitUntilIdle(5s);
}

namespace detail {

template <typename T>
struct TaskOutcome {
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
};
template <>
struct TaskOutcome<void> {
    std::exception_ptr error;
    bool done = false;
};

template <typename T>
QCoro::Task<void> drive(QCoro::Task<T> task, std::shared_ptr<TaskOutcome<T>> outcome)
{
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(task);
        else
            outcome->value.emplace(co_await std::move(task));
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
}

} // namespace detail

// Runs a coroutine to its end on the event loop and returns its result or rethrows its
// error. A coroutine that does not end within `deadline` fails the test.
template <typename T>
T runTask(QCoro::Task<T> task, std::chrono::milliseconds deadline = 15s)
{
    auto outcome = std::make_shared<detail::TaskOutcome<T>>();
    auto driver = detail::drive(std::move(task), outcome);
    if (!waitUntil([&] { return outcome->done; }, deadline))
        failHung("coroutine", deadline);
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*outcome->value);
}

// A coroutine started without awaiting it, so that several can be under way at once;
// the event loop drives it (see waitUntil). `done` is set when it ended, `error` when it
// threw; StartedTaskOf<T> keeps the `value` it returned.
struct StartedTask {
    bool done = false;
    std::exception_ptr error;
};

template <typename T>
struct StartedTaskOf : StartedTask {
    std::optional<T> value;
};

template <>
struct StartedTaskOf<void> : StartedTask {};

namespace detail {

template <typename T>
QCoro::Task<void> track(QCoro::Task<T> task, std::shared_ptr<StartedTaskOf<T>> started)
{
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(task);
        else
            started->value.emplace(co_await std::move(task));
    } catch (...) {
        started->error = std::current_exception();
    }
    started->done = true;
}

} // namespace detail

template <typename T>
std::shared_ptr<StartedTaskOf<T>> startTask(QCoro::Task<T> task)
{
    auto started = std::make_shared<StartedTaskOf<T>>();
    detail::track(std::move(task), started);
    return started;
}

// Runs the event loop until the started task has ended; false when the deadline passed first.
inline bool finishes(const std::shared_ptr<StartedTask>& started, std::chrono::milliseconds deadline = generousDeadline)
{
    return waitUntil([&] { return started->done; }, deadline);
}

// The error of type E that a task ended with, or nothing when it succeeded. Any other
// error is thrown on, so that the test fails with it.
//
//     EXPECT_EQ(errorOf<VideohubClientError>(connection.setRoute(0, 1)), VideohubClientError::notConnected());
template <typename E, typename T>
std::optional<E> errorOf(QCoro::Task<T> task, std::chrono::milliseconds deadline = 15s)
{
    try {
        runTask(std::move(task), deadline);
    } catch (const E& error) {
        return error;
    }
    return std::nullopt;
}

// The same for a task started with startTask() that has ended.
template <typename E>
std::optional<E> errorOf(const std::shared_ptr<StartedTask>& started)
{
    EXPECT_TRUE(started->done) << "the task is still under way";
    if (!started->error)
        return std::nullopt;
    try {
        std::rethrow_exception(started->error);
    } catch (const E& error) {
        return error;
    }
    return std::nullopt;
}

} // namespace velvorn::test
