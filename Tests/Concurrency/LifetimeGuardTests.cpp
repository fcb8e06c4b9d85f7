/*
 * Checks how a suspended operation is tied to the life of the object that started it. An owner
 * takes a token from its guard and wraps what it awaits in that token. While the owner lives,
 * results and errors pass through; once it is gone, the coroutine ends with a CancellationError
 * before it touches a member. The tests therefore vary whether the owner is destroyed before or
 * after the awaited work completes.
 */
#include "Concurrency/LifetimeGuard.h"
#include "Concurrency/Waiter.h"
#include "Error.h"
#include "Support/AsyncTest.h"

#include <gtest/gtest.h>

#include <memory>

using namespace velvorn;
using namespace velvorn::test;

namespace {

// An owner whose operation suspends on a waiter and then writes into the owner.
struct Owner {
    int value = 0;
    Waiter<int> pending;
    LifetimeGuard lifetime; // last: expires first

    QCoro::Task<void> operation()
    {
        // The token lies in the coroutine's own frame before the first suspension, so the check
        // after resuming does not have to read a member of an owner that may be freed.
        const auto alive = lifetime.token();
        value = co_await alive(pending);
    }

    QCoro::Task<int> nested(Waiter<int> inner)
    {
        const auto alive = lifetime.token();
        // The waiter goes in as a parameter because this closure is gone after the statement while
        // the coroutine may still be suspended. Adding one shows that the result came through the
        // inner task: 1 becomes 2.
        auto task = [](Waiter<int> w) -> QCoro::Task<int> { co_return co_await w + 1; }(inner);
        co_return co_await alive(std::move(task));
    }
};

} // namespace

TEST(LifetimeGuard, PassesResultsAndErrorsThroughWhileTheOwnerLives)
{
    Owner owner;
    auto started = startTask(owner.operation());
    owner.pending.resume(42);
    ASSERT_TRUE(waitUntil([&] { return started->done; }));
    EXPECT_FALSE(started->error);
    EXPECT_EQ(owner.value, 42);

    Waiter<int> inner;
    inner.fail(Error(QStringLiteral("kaputt")));
    try {
        runTask(owner.nested(inner));
        FAIL() << "the inner error must come through";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), QStringLiteral("kaputt"));
    }

    Waiter<int> ok;
    ok.resume(1);
    EXPECT_EQ(runTask(owner.nested(ok)), 2);
}

TEST(LifetimeGuard, EndsTheCoroutineWithCancellationWhenTheOwnerIsGone)
{
    auto owner = std::make_unique<Owner>();
    // Copies of a waiter share one completion, so this one can still complete the operation after
    // the owner and its member are destroyed.
    Waiter<int> pending = owner->pending;
    auto started = startTask(owner->operation());
    owner.reset();
    // Resuming after the owner is gone must not write into freed memory (ASan would say so).
    pending.resume(7);
    ASSERT_TRUE(waitUntil([&] { return started->done; }));
    ASSERT_TRUE(started->error);
    EXPECT_THROW(std::rethrow_exception(started->error), CancellationError);

    // An error of the awaited operation is dropped for the cancellation too.
    auto second = std::make_unique<Owner>();
    Waiter<int> failing;
    auto nested = startTask(second->nested(failing));
    second.reset();
    failing.fail(Error(QStringLiteral("egal")));
    ASSERT_TRUE(waitUntil([&] { return nested->done; }));
    EXPECT_THROW(std::rethrow_exception(nested->error), CancellationError);
}

TEST(LifetimeGuard, TokenWithoutOwnerIsNeverAlive)
{
    LifetimeGuard::Token none;
    EXPECT_FALSE(none.alive());
    EXPECT_THROW(none.ensureAlive(), CancellationError);
    // Declared outside the block so that the token outlives its guard and can be seen to change
    // from alive to not alive.
    LifetimeGuard::Token token;
    {
        LifetimeGuard guard;
        token = guard.token();
        EXPECT_TRUE(token.alive());
        EXPECT_NO_THROW(token.ensureAlive());
    }
    EXPECT_FALSE(token.alive());
}
