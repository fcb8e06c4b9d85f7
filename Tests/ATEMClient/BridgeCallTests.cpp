/*
 * Checks how a bridge completion settles the coroutine waiting for it, without a client or a
 * switcher. settledWaiter makes the completion type that a given bridge method expects, lets the
 * test call it or drop it, and returns the waiter. awaited turns that waiter into a task, so that
 * runTask and the error helpers can drive it. The completion has been used or dropped before the
 * waiting starts, so the outcome has to be kept until someone awaits it.
 */
#include "ATEM/BridgeCall.h"
#include "ClientTestSupport.h"

namespace velvorn::test {
namespace {

// The waiter of a call of `Method`, after `useCompletion` did what it does with the
// completion the bridge would have been given.
template <auto Method, typename Use>
auto settledWaiter(Use useCompletion)
{
    using Shape = typename velvorn::detail::BridgeMethod<decltype(Method)>::Shape;
    using Result = typename Shape::Result;
    Waiter<Result> waiter;
    // The completion is passed as a temporary, so unless `useCompletion` stores a copy elsewhere,
    // none is left when this statement ends.
    useCompletion(Shape::make(std::make_shared<velvorn::detail::Settlement<Result>>(waiter)));
    return waiter;
}

template <typename T>
QCoro::Task<T> awaited(Waiter<T> waiter)
{
    co_return co_await waiter;
}

TEST(BridgeCall, ACompletionTheBridgeDropsUnusedEndsTheWaitWithNotConnected)
{
    auto dropped = settledWaiter<&ATEMBridgeConnection::fetchInputsWithCompletion>([](auto completion) {
        auto copy = completion; // the last copy going away counts, not the first
    });
    const auto error = errorOf<SwitcherClientError>(awaited(dropped));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), SwitcherClientError::Kind::notConnected);

    auto droppedCommand = settledWaiter<&ATEMBridgeConnection::stopMacroWithCompletion>([](auto) {});
    EXPECT_EQ(failureOf(awaited(droppedCommand)), notConnectedText);
}

TEST(BridgeCall, ACalledCompletionPassesItsResultOrTheBridgesErrorAndIsNotAbandonedLater)
{
    auto read = settledWaiter<&ATEMBridgeConnection::fetchRecordFilenameWithCompletion>(
        [](auto completion) { completion(QStringLiteral("Show"), std::nullopt); });
    EXPECT_EQ(runTask(awaited(read)), std::optional<QString>(QStringLiteral("Show")));

    auto count = settledWaiter<&ATEMBridgeConnection::resetAllInputNamesWithCompletion>(
        [](auto completion) { completion(3, std::nullopt); });
    EXPECT_EQ(runTask(awaited(count)), 3u);

    const ATEMBridgeError refused = ATEMErrorWithCode(ATEMBridgeErrorCodeUnknownPort, QStringLiteral("Unbekannter Eingang."));
    // `refused` can be captured by reference because settledWaiter runs the lambda before it
    // returns.
    auto failed = settledWaiter<&ATEMBridgeConnection::setAuxSource>([&](auto completion) { completion(refused); });
    const auto error = errorOf<ATEMBridgeError>(awaited(failed));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), ATEMBridgeErrorCodeUnknownPort);
    EXPECT_EQ(error->message(), QStringLiteral("Unbekannter Eingang."));
}

} // namespace
} // namespace velvorn::test
