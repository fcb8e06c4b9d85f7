#pragma once

#include <QCoreApplication>
#include <QCoroTask>
#include <QDeadlineTimer>
#include <QEventLoop>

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

// Runs the event loop until `condition` holds; false when the deadline passed first.
inline bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline = 5s)
{
    QDeadlineTimer timer(deadline);
    while (!condition()) {
        if (timer.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

// Runs the event loop for `duration`, letting queued work happen.
inline void spinFor(std::chrono::milliseconds duration)
{
    QDeadlineTimer timer(duration);
    while (!timer.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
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
inline bool finishes(const std::shared_ptr<StartedTask>& started, std::chrono::milliseconds deadline = 5s)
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
