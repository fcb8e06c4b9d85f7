#pragma once

#include "Concurrency/Waiter.h"

#include <deque>
#include <exception>

namespace velvorn {

// The commands of one connection that wait for their reply, oldest first. Replies are
// matched strictly in sending order: each reply completes the oldest waiter. A waiter
// resumes its command through the event loop, so a command continues only after the
// code that completed it has finished.
template <typename Reply = void>
class ReplyWaiters {
public:
    // Appends a waiter for a command about to be written. Append and write in one step,
    // without suspending in between, so that the list keeps the sending order.
    Waiter<Reply> enqueue()
    {
        m_waiters.emplace_back();
        return m_waiters.back();
    }

    bool empty() const { return m_waiters.empty(); }
    std::size_t size() const { return m_waiters.size(); }

    // Complete the oldest waiter; false when none waits (the reply is then ignored).
    template <typename R = Reply>
        requires std::is_void_v<R>
    bool resumeOldest()
    {
        if (m_waiters.empty())
            return false;
        takeOldest().resume();
        return true;
    }

    template <typename R = Reply>
        requires(!std::is_void_v<R>)
    bool resumeOldest(R reply)
    {
        if (m_waiters.empty())
            return false;
        takeOldest().resume(std::move(reply));
        return true;
    }

    bool failOldest(std::exception_ptr error)
    {
        if (m_waiters.empty())
            return false;
        takeOldest().fail(std::move(error));
        return true;
    }

    // Takes the whole list, then fails every waiter in it, oldest first.
    void failAll(std::exception_ptr error)
    {
        auto waiters = std::exchange(m_waiters, {});
        for (auto& waiter : waiters)
            waiter.fail(error);
    }

private:
    Waiter<Reply> takeOldest()
    {
        Waiter<Reply> oldest = std::move(m_waiters.front());
        m_waiters.pop_front();
        return oldest;
    }

    std::deque<Waiter<Reply>> m_waiters;
};

} // namespace velvorn
