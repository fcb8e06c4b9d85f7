#pragma once

#include "Concurrency/LifetimeGuard.h"

#include <coroutine>
#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace velvorn {

// The commands of one connection that wait for their reply, oldest first. Replies are
// matched strictly in sending order: each reply completes the oldest waiter. Main thread
// only.
//
// Completing a waiter does not resume its command yet. The owner first finishes what it
// is doing, then resumes every completed command in completion order: at once, as the
// very last thing it does (resumeCompleted), or through the event loop (postCompleted).
// A resumed command may run a nested event loop, in which later replies complete and
// resume their commands; the order stays that of completion.
//
// The queue holds waiters of any reply type; DeviceLink<Reply> keeps it to one.
class ReplyQueue {
    struct Slot {
        bool completed = false;
        std::exception_ptr error;
        std::coroutine_handle<> waiting;
    };
    template <typename Reply>
    struct TypedSlot : Slot {
        std::optional<Reply> reply;
    };
    template <typename Reply>
    using SlotFor = std::conditional_t<std::is_void_v<Reply>, Slot, TypedSlot<Reply>>;

public:
    // What a command awaits: its reply, or the error its waiter was failed with.
    template <typename Reply>
    class Awaiter {
    public:
        bool await_ready() const { return m_slot->completed; }
        void await_suspend(std::coroutine_handle<> handle) { m_slot->waiting = handle; }
        Reply await_resume()
        {
            if (m_slot->error)
                std::rethrow_exception(m_slot->error);
            if constexpr (!std::is_void_v<Reply>)
                return std::move(*m_slot->reply);
        }

    private:
        friend class ReplyQueue;
        explicit Awaiter(std::shared_ptr<SlotFor<Reply>> slot) : m_slot(std::move(slot)) {}
        std::shared_ptr<SlotFor<Reply>> m_slot;
    };

    ReplyQueue() = default;
    ReplyQueue(const ReplyQueue&) = delete;
    ReplyQueue& operator=(const ReplyQueue&) = delete;
    // Commands completed but not resumed yet still get resumed, through the event loop.
    ~ReplyQueue() { postCompleted(); }

    // Appends a waiter for a command about to be written. Append and write in one step,
    // without suspending in between, so that the queue keeps the sending order.
    template <typename Reply>
    Awaiter<Reply> enqueue()
    {
        auto slot = std::make_shared<SlotFor<Reply>>();
        m_waiting.push_back(slot);
        return Awaiter<Reply>(std::move(slot));
    }

    bool empty() const { return m_waiting.empty(); }

    // Completes the oldest waiter with `reply` (nothing for void); false when none waits.
    template <typename Reply, typename... Value>
    bool completeOldest(Value&&... reply)
    {
        if (m_waiting.empty())
            return false;
        auto slot = std::static_pointer_cast<SlotFor<Reply>>(std::move(m_waiting.front()));
        m_waiting.pop_front();
        if constexpr (!std::is_void_v<Reply>)
            slot->reply.emplace(std::forward<Value>(reply)...);
        complete(*slot);
        return true;
    }

    bool failOldest(std::exception_ptr error);
    // Fails every waiter, oldest first.
    void failAll(const std::exception_ptr& error);

    // Resumes the completed commands now. The caller touches nothing of its own afterwards:
    // a resumed command may do anything, even destroy the queue's owner.
    void resumeCompleted();
    // Resumes the completed commands from the event loop, after the caller has returned.
    void postCompleted();

private:
    void complete(Slot& slot);

    std::deque<std::shared_ptr<Slot>> m_waiting;
    std::deque<std::coroutine_handle<>> m_completed;
    LifetimeGuard m_lifetime; // last: expires first
};

} // namespace velvorn
