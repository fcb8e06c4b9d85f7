#pragma once

#include "Concurrency/CancellationError.h"

#include <coroutine>
#include <memory>
#include <type_traits>
#include <utility>

namespace velvorn {

namespace detail {

template <typename A>
concept HasMemberCoAwait = requires(A&& a) { std::forward<A>(a).operator co_await(); };

template <typename A>
concept HasFreeCoAwait = requires(A&& a) { operator co_await(std::forward<A>(a)); };

template <typename A>
decltype(auto) awaiterOf(A&& awaitable)
{
    if constexpr (HasMemberCoAwait<A>)
        return std::forward<A>(awaitable).operator co_await();
    else if constexpr (HasFreeCoAwait<A>)
        return operator co_await(std::forward<A>(awaitable));
    else
        return std::forward<A>(awaitable);
}

} // namespace detail

// The one idiom for a coroutine that may outlive the object that started it.
//
// The owner keeps a LifetimeGuard member (declared last, so it expires first); the
// coroutine takes a token at its start and awaits through it:
//
//     const auto alive = m_lifetime.token();
//     auto reply = co_await alive(send(line));   // CancellationError if the owner is gone
//
// A guarded await runs the awaited operation to its end as usual; when it resumes and the
// owner has been destroyed meanwhile, the coroutine ends with CancellationError instead of
// going on with a dangling `this`. Main-thread use only: the guard is not a lock.
class LifetimeGuard {
    struct Flag {
        bool alive = true;
    };

public:
    class Token {
    public:
        Token() = default;

        bool alive() const { return m_flag && m_flag->alive; }

        // Ends the calling coroutine (or function) when the owner is gone.
        void ensureAlive() const
        {
            if (!alive())
                throw CancellationError();
        }

        // Awaits `awaitable`, then checks the owner. The awaited operation's own result or
        // error is passed on only while the owner lives.
        template <typename Awaitable>
        auto operator()(Awaitable&& awaitable) const
        {
            using Inner = std::remove_cvref_t<decltype(detail::awaiterOf(std::declval<Awaitable>()))>;
            struct Guarded {
                Inner inner;
                std::shared_ptr<const Flag> flag;

                bool await_ready() { return inner.await_ready(); }
                auto await_suspend(std::coroutine_handle<> handle) { return inner.await_suspend(handle); }
                decltype(auto) await_resume()
                {
                    if (!flag->alive) {
                        // Let the inner awaiter finish its own bookkeeping, then drop its result.
                        try {
                            (void)inner.await_resume();
                        } catch (...) {
                        }
                        throw CancellationError();
                    }
                    return inner.await_resume();
                }
            };
            return Guarded{detail::awaiterOf(std::forward<Awaitable>(awaitable)), m_flag};
        }

    private:
        friend class LifetimeGuard;
        explicit Token(std::shared_ptr<const Flag> flag) : m_flag(std::move(flag)) {}
        std::shared_ptr<const Flag> m_flag;
    };

    LifetimeGuard() = default;
    ~LifetimeGuard() { m_flag->alive = false; }

    LifetimeGuard(const LifetimeGuard&) = delete;
    LifetimeGuard& operator=(const LifetimeGuard&) = delete;

    Token token() const { return Token(m_flag); }

private:
    std::shared_ptr<Flag> m_flag = std::make_shared<Flag>();
};

} // namespace velvorn
