#pragma once

#include "ATEMBridgeConnection.h"
#include "Concurrency/Waiter.h"
#include "Switcher/SwitcherClientError.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

namespace velvorn {

namespace detail {

// Ends a bridge call whose completion was dropped unused.
inline SwitcherClientError bridgeCallAbandoned()
{
    return SwitcherClientError::notConnected();
}

// Settles a waiter at most once. When the last copy of the completion goes away without
// having been called, the waiting operation ends with an error instead of waiting forever.
template <typename T>
struct Settlement {
    explicit Settlement(Waiter<T> waiter) : waiter(std::move(waiter)) {}
    ~Settlement() { waiter.fail(bridgeCallAbandoned()); }

    Settlement(const Settlement&) = delete;
    Settlement& operator=(const Settlement&) = delete;

    Waiter<T> waiter;
};

// What each kind of bridge completion hands to the waiting operation.
template <typename Completion>
struct CompletionShape;

// A read: a result or an error. No result and no error stays an empty optional; the
// operation decides what that means.
template <typename R>
struct CompletionShape<std::function<void(std::optional<R>, std::optional<ATEMBridgeError>)>> {
    using Result = std::optional<R>;
    static auto make(std::shared_ptr<Settlement<Result>> settle)
    {
        return [settle](std::optional<R> result, std::optional<ATEMBridgeError> error) {
            if (error)
                settle->waiter.fail(std::move(*error));
            else
                settle->waiter.resume(std::move(result));
        };
    }
};

// A command: nothing or an error.
template <>
struct CompletionShape<std::function<void(std::optional<ATEMBridgeError>)>> {
    using Result = void;
    static auto make(std::shared_ptr<Settlement<Result>> settle)
    {
        return [settle](std::optional<ATEMBridgeError> error) {
            if (error)
                settle->waiter.fail(std::move(*error));
            else
                settle->waiter.resume();
        };
    }
};

// A count, which an error overrides.
template <>
struct CompletionShape<std::function<void(std::uint64_t, std::optional<ATEMBridgeError>)>> {
    using Result = std::uint64_t;
    static auto make(std::shared_ptr<Settlement<Result>> settle)
    {
        return [settle](std::uint64_t count, std::optional<ATEMBridgeError> error) {
            if (error)
                settle->waiter.fail(std::move(*error));
            else
                settle->waiter.resume(count);
        };
    }
};

// Plain "done".
template <>
struct CompletionShape<std::function<void()>> {
    using Result = void;
    static auto make(std::shared_ptr<Settlement<Result>> settle)
    {
        return [settle] { settle->waiter.resume(); };
    }
};

template <typename Method>
struct BridgeMethod;

template <typename... Params>
struct BridgeMethod<void (ATEMBridgeConnection::*)(Params...)> {
    // Every bridge operation takes its completion last.
    using Completion = std::remove_cvref_t<std::tuple_element_t<sizeof...(Params) - 1, std::tuple<Params...>>>;
    using Shape = CompletionShape<Completion>;
};

} // namespace detail

// Starts one bridge operation with a completion that settles the returned waiter:
// `co_await callBridge(connection, &ATEMBridgeConnection::setAuxSource, source, aux)`.
// The bridge completes it on its own queue; the awaiting operation resumes on the thread
// it awaited on, through that thread's event loop. Bridge errors are rethrown unchanged; a
// completion the bridge drops unused ends the wait with notConnected. The completion holds
// nothing of the caller, so a late one is harmless; a caller that may be gone by then
// awaits the waiter through its lifetime guard.
template <typename Method, typename... Args>
auto callBridge(ATEMBridgeConnection& connection, Method method, Args&&... args)
{
    using Shape = typename detail::BridgeMethod<Method>::Shape;
    using Result = typename Shape::Result;
    Waiter<Result> waiter;
    auto settle = std::make_shared<detail::Settlement<Result>>(waiter);
    (connection.*method)(std::forward<Args>(args)..., Shape::make(std::move(settle)));
    return waiter;
}

} // namespace velvorn
