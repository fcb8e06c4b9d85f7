#include "Concurrency/SerialQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace velvorn;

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
    } // destruction drains, then joins
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(order[i], i);
    EXPECT_FALSE(overlapped);
    EXPECT_TRUE(offCaller);
}

TEST(SerialQueue, IsCurrentInsideItsTasksAndTasksMaySubmitMoreWork)
{
    std::atomic<bool> current = false;
    std::atomic<bool> nestedRan = false;
    {
        SerialQueue queue(QStringLiteral("q"));
        queue.async([&] {
            current = queue.isCurrent();
            queue.async([&] { nestedRan = true; });
        });
    }
    EXPECT_TRUE(current);
    EXPECT_TRUE(nestedRan);
}
