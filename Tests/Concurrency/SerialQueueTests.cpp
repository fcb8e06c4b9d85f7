#include "Concurrency/SerialQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

using namespace velvorn;
using namespace std::chrono_literals;

// Every test ends with all queue threads gone; the limit only keeps a broken queue from
// hanging the run.
constexpr auto kHangGuard = 10s;

TEST(SerialQueue, RunsTasksOneAtATimeInSubmissionOrderOnItsOwnThread)
{
    std::vector<int> order;
    std::atomic<int> running = 0;
    std::atomic<bool> overlapped = false;
    std::atomic<bool> offCaller = true;
    const auto caller = std::this_thread::get_id();
    {
        SerialQueue queue(QStringLiteral("com.Quorvel.Velvorn.test"));
        EXPECT_EQ(queue.label(), QStringLiteral("com.Quorvel.Velvorn.test"));
        for (int i = 0; i < 200; ++i) {
            queue.async([&, i] {
                if (running.fetch_add(1) != 0)
                    overlapped = true;
                if (std::this_thread::get_id() == caller)
                    offCaller = false;
                if (i % 50 == 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                order.push_back(i); // only the worker touches it
                running.fetch_sub(1);
            });
        }
        EXPECT_FALSE(queue.isCurrent());
    }
    ASSERT_TRUE(SerialQueue::waitUntilAllEnded(kHangGuard)); // joined: the worker's writes are visible
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(order[i], i);
    EXPECT_FALSE(overlapped);
    EXPECT_TRUE(offCaller);
}

TEST(SerialQueue, IsCurrentInsideItsTasksAndTasksMaySubmitMoreWork)
{
    std::atomic<bool> current = false;
    std::promise<void> nestedRan;
    {
        SerialQueue queue(QStringLiteral("q"));
        queue.async([&] {
            current = queue.isCurrent();
            queue.async([&] { nestedRan.set_value(); });
        });
        nestedRan.get_future().wait(); // the queue must outlive the task that uses it
    }
    EXPECT_TRUE(current);
    EXPECT_TRUE(SerialQueue::waitUntilAllEnded(kHangGuard));
}

// Releasing never waits for the work: a task that cannot end yet keeps only the queue's own
// thread busy, the tasks behind it still run, and then the thread ends by itself.
TEST(SerialQueue, ReleasingReturnsAtOnceAndTheThreadEndsOnItsOwnAfterTheQueuedTasks)
{
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    std::vector<int> ran;
    {
        SerialQueue queue(QStringLiteral("q"));
        queue.async([opened] { opened.wait(); });
        queue.async([&ran] { ran.push_back(1); });
        queue.async([&ran] { ran.push_back(2); });
    } // returns while the first task is still blocked
    EXPECT_FALSE(SerialQueue::waitUntilAllEnded(0ms)) << "the first task is still waiting";
    gate.set_value();
    ASSERT_TRUE(SerialQueue::waitUntilAllEnded(kHangGuard));
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST(SerialQueue, ATaskOwnsWhatItUsesAndMayReleaseItsOwnQueue)
{
    auto queue = std::make_unique<SerialQueue>(QStringLiteral("q"));
    auto resource = std::make_shared<int>(7);
    const std::weak_ptr<int> watched = resource;
    std::atomic<int> seen = 0;
    queue->async([&queue, &seen, resource = std::move(resource)] {
        seen = *resource;
        queue.reset(); // released from inside: no join of itself
    });
    ASSERT_TRUE(SerialQueue::waitUntilAllEnded(kHangGuard));
    EXPECT_EQ(seen, 7);
    EXPECT_FALSE(queue);
    EXPECT_TRUE(watched.expired()) << "the task and what it held went with the thread";
}
