#include "ClientTestSupport.h"

namespace velvorn::test {
namespace {

TEST_F(ClientTest, DestroyingTheClientEndsTheOperationsStillWaitingForTheBridge)
{
    connectTo();
    fake::FakeMediaPoolBehaviour slowLock;
    slowLock.lockDelay = 300ms;
    device->setMediaPoolBehaviour(slowLock);

    StillImage image{2, 1, QByteArray(8, '\x7f')};
    auto upload = startTask(client->uploadStill(1, QStringLiteral("Maske"), image));
    auto behind = startTask(client->fetchMultiviews()); // queued on the bridge behind the upload
    ASSERT_TRUE(waitUntil([&] { return device->lockRequests() == 1; }));

    client.reset(); // lets the bridge finish what it holds; the completions find no client

    ASSERT_TRUE(waitUntil([&] { return upload->done && behind->done; }));
    EXPECT_THROW(std::rethrow_exception(upload->error), CancellationError);
    EXPECT_THROW(std::rethrow_exception(behind->error), CancellationError);
}

TEST_F(ClientTest, NotificationsPostedBeforeTheClientWentAwayAreDropped)
{
    connectTo();
    device->raiseInputEvent(0, bmdFourCC("lgnm"));
    device->raiseMultiviewEvent(0, bmdFourCC("mvlc"));
    device->raiseSwitcherEvent(bmdFourCC("sedi"));
    device->waitForNotifications(); // handed to the main thread, not yet run there

    client.reset();
    spinFor(50ms); // a posted notification running now would touch the dead client
}

TEST_F(ClientTest, DestroyingTheClientDuringANotificationStormIsClean)
{
    connectTo();
    device->startNotificationStorm(3, false);
    EXPECT_FALSE(waitForEvents(20).empty()) << "the storm reached the client";

    client.reset();
    spinFor(50ms);
    device->stopNotificationStorm();
}

} // namespace
} // namespace velvorn::test
