/*
 * Exercises a one-shot result that one side completes with resume or fail while a coroutine awaits
 * it on the other. Copies share the completion, so a callback or another thread can hold its own.
 * The tests complete it before, during and without an await, and from a second thread. The last
 * test covers a sleep that a stop request cuts short.
 */
#include "Concurrency/Cancellation.h"
#include "Concurrency/Waiter.h"
#include "Error.h"
#include "Support/AsyncTest.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <thread>

using namespace velvorn;
using namespace velvorn::test;

TEST(Waiter, ResumesExactlyOnceWithTheFirstValue)
{
    Waiter<int> waiter;
    int resumed = 0;
    int got = 0;
    auto task = [](Waiter<int> w, int* out, int* count) -> QCoro::Task<void> {
        *out = co_await w;
        ++*count;
    }(waiter, &got, &resumed);

    // True marks the call that completed the waiter. The next two return false and change nothing,
    // so neither 8 nor the error reaches the coroutine.
    EXPECT_TRUE(waiter.resume(7));
    EXPECT_FALSE(waiter.resume(8));
    EXPECT_FALSE(waiter.fail(Error(QStringLiteral("zu spät"))));
    EXPECT_EQ(resumed, 0) << "resumption goes through the event loop";
    ASSERT_TRUE(waitUntil([&] { return resumed == 1; }));
    // The wait above returns as soon as the count is 1; this extra time lets a second resumption
    // show itself.
    spinFor(20ms);
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(got, 7);
}

TEST(Waiter, CompletedBeforeAwaitDoesNotSuspend)
{
    Waiter<void> waiter;
    waiter.resume();
    bool done = false;
    // The task starts at once and finds the waiter completed, so its body has ended before the
    // call returns. No event loop runs in this test.
    auto task = [](Waiter<void> w, bool* out) -> QCoro::Task<void> {
        co_await w;
        *out = true;
    }(waiter, &done);
    EXPECT_TRUE(done);
}

TEST(Waiter, FailureIsRethrownInTheAwaitingCoroutine)
{
    Waiter<QString> waiter;
    std::thread completer([waiter]() mutable { waiter.fail(Error(QStringLiteral("Nicht verbunden."))); });
    // Joining first means the failure is already stored when the coroutine reaches its await.
    completer.join();
    try {
        runTask([](Waiter<QString> w) -> QCoro::Task<QString> { co_return co_await w; }(waiter));
        FAIL() << "expected an error";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Nicht verbunden."));
    }
}

TEST(Waiter, CompletionFromAnotherThreadResumesOnTheAwaitingThread)
{
    Waiter<int> waiter;
    std::thread::id resumedOn;
    const auto mainThread = std::this_thread::get_id();
    auto task = [](Waiter<int> w, std::thread::id* on) -> QCoro::Task<int> {
        const int v = co_await w;
        *on = std::this_thread::get_id();
        co_return v;
    }(waiter, &resumedOn);
    // The task is already suspended when this thread starts, so the value does cross from one
    // thread to the other.
    std::thread completer([w = waiter]() mutable { w.resume(42); });
    EXPECT_EQ(runTask(std::move(task)), 42);
    completer.join();
    EXPECT_EQ(resumedOn, mainThread);
}

TEST(Waiter, CompletingAfterTheCreatorIsGoneIsSafe)
{
    std::optional<Waiter<int>> completer;
    {
        Waiter<int> owned;
        completer = owned; // e.g. a callback still holding it
    }
    EXPECT_TRUE(completer->resume(1));
    spinFor(10ms);
}

TEST(Cancellation, SleepEndsEarlyWhenStopped)
{
    StopSource source;
    const auto start = std::chrono::steady_clock::now();
    QTimer::singleShot(60, [&] { source.request_stop(); });
    // False reports a sleep cut short, true one that lasted its full time. The stop comes after 60
    // ms, so the limit of 2 s lies far from both the stop and the 5 s.
    EXPECT_FALSE(runTask(sleepFor(5s, source.get_token())));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);

    EXPECT_TRUE(runTask(sleepFor(30ms, StopSource().get_token())));
}
