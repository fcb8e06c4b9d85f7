/*
 * Exercises a stream that producers fill with yield and close with finish, while a consumer awaits
 * next until it gets an empty optional. Values are buffered until they are read, so a test may
 * fill and finish a stream before anything consumes it. A consumer that already waits is resumed
 * later by the event loop, and it is also released when the stream is destroyed.
 */
#include "Concurrency/EventStream.h"
#include "Support/AsyncTest.h"

#include <QCoroTask>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace velvorn;
using namespace velvorn::test;

namespace {

// Returns only once the stream has ended; on a stream left open it stays suspended. The stream is
// held by reference and must outlive the task.
QCoro::Task<std::vector<int>> drain(EventStream<int>& stream)
{
    std::vector<int> seen;
    // The condition tests the optional and not the number inside, so a delivered 0 does not end
    // the loop.
    while (auto value = co_await stream.next())
        seen.push_back(*value);
    co_return seen;
}

} // namespace

TEST(EventStream, DeliversEveryValueInOrderThenEndsAfterFinish)
{
    EventStream<int> stream;
    for (int i = 0; i < 1000; ++i)
        stream.yield(i);
    stream.finish();
    stream.yield(-1); // after finish: dropped

    const auto seen = runTask(drain(stream));
    ASSERT_EQ(seen.size(), 1000u);
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(seen[i], i);
}

TEST(EventStream, WaitingConsumerIsResumedThroughTheEventLoopNotInsideYield)
{
    EventStream<int> stream;
    std::vector<int> seen;
    bool ended = false;
    // Coroutine lambdas take what they use as parameters: captures die with the closure.
    auto consumer = [](EventStream<int>* s, std::vector<int>* out, bool* end) -> QCoro::Task<void> {
        while (auto value = co_await s->next())
            out->push_back(*value);
        *end = true;
    }(&stream, &seen, &ended);

    // The task started when the lambda was called, so the consumer is already suspended in next
    // when this first value arrives.
    stream.yield(1);
    EXPECT_TRUE(seen.empty()) << "yield must not run the consumer re-entrantly";
    stream.yield(2);
    ASSERT_TRUE(waitUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));

    stream.yield(3);
    stream.finish();
    ASSERT_TRUE(waitUntil([&] { return ended; }));
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST(EventStream, ValuesYieldedFromOtherThreadsAllArrive)
{
    EventStream<int> stream;
    std::vector<std::thread> producers;
    for (int p = 0; p < 4; ++p)
        producers.emplace_back([&stream, p] {
            // Packs the producer and its position into one number: 3017 is value 17 of producer 3,
            // taken apart below with / and %.
            for (int i = 0; i < 250; ++i)
                stream.yield(p * 1000 + i);
        });
    for (auto& t : producers)
        t.join();
    stream.finish();

    const auto seen = runTask(drain(stream));
    ASSERT_EQ(seen.size(), 1000u);
    // Each producer's values keep their own order.
    std::vector<int> last(4, -1);
    for (int v : seen) {
        // The order between producers is left open. Starting from -1 lets a producer's first
        // value, 0, meet the strict comparison, which a repeated value would fail.
        EXPECT_GT(v % 1000, last[v / 1000]);
        last[v / 1000] = v % 1000;
    }
}

TEST(EventStream, DestroyingTheStreamEndsAWaitingConsumer)
{
    bool ended = false;
    // Starts with a value, so that the last check can tell an end of stream, which empties it,
    // from a consumer that never wrote.
    std::optional<int> last = 0;
    {
        auto stream = std::make_unique<EventStream<int>>();
        auto consumer = [](EventStream<int>* s, std::optional<int>* out, bool* end) -> QCoro::Task<void> {
            *out = co_await s->next();
            *end = true;
        }(stream.get(), &last, &ended);
        stream.reset();
    }
    ASSERT_TRUE(waitUntil([&] { return ended; }));
    EXPECT_FALSE(last.has_value());
}
