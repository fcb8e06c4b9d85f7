#include "ClientTestSupport.h"

#include "Concurrency/SerialQueue.h"

#include <algorithm>
#include <functional>

namespace velvorn::test {
namespace {

// The client keeps the bridge's own waits (20 s for the lock, 120 s for the transfer), and
// the fake ends neither: destruction must return without them. The operations still
// waiting end cancelled without touching the client, the routing queued behind the upload
// never reaches the switcher, and the lock is handed back.
TEST_F(ClientTest, DestroyingTheClientDuringAnUploadReturnsAtOnceAndEndsWhatWaitsCancelled)
{
    struct Case {
        const char* what;
        fake::FakeMediaPoolBehaviour behaviour;
        std::function<bool(const FakeSwitcherDevice&)> waiting;
    };
    fake::FakeMediaPoolBehaviour heldElsewhere;
    heldElsewhere.lockGranted = false;
    fake::FakeMediaPoolBehaviour endless;
    endless.transferReported = false;
    const std::vector<Case> cases{
        {"waiting for the lock", heldElsewhere, [](const auto& d) { return d.lockRequests() == 1; }},
        {"waiting for the transfer", endless, [](const auto& d) {
             const auto calls = d.calls();
             return std::find(calls.begin(), calls.end(), "Stills.Upload(1,Maske)") != calls.end();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        client = std::make_unique<ATEMSwitcherClient>(testTextLookup);
        connectTo();
        device->setMediaPoolBehaviour(c.behaviour);
        auto upload = startTask(client->uploadStill(1, QStringLiteral("Maske"), {2, 1, QByteArray(8, '\x7f')}));
        auto behind = startTask(client->setAuxSource(8001, 1)); // queued on the bridge behind the upload
        ASSERT_TRUE(waitUntil([&] { return c.waiting(*device); }));

        client.reset();
        EXPECT_FALSE(upload->done) << "nothing of the client runs inside its destruction";

        ASSERT_TRUE(waitUntil([&] { return upload->done && behind->done; }));
        EXPECT_THROW(std::rethrow_exception(upload->error), CancellationError);
        EXPECT_THROW(std::rethrow_exception(behind->error), CancellationError);
        ASSERT_TRUE(SerialQueue::waitUntilAllEnded(10s)) << "the bridge's thread ended by itself";
        EXPECT_EQ(device->model().inputs[3].auxSource, 2) << "the routing never reached the switcher";

        device->grantHeldLocks(); // a lock granted after all is handed back at once
        device->waitForNotifications();
        EXPECT_FALSE(device->mediaPoolLocked());
        EXPECT_EQ(device->unlockRequests(), 1);
    }
}

// What the application does as it quits, in a process of its own: the sessions (and with
// them the clients) go, then it waits for the bridges' threads and exits through the
// ordinary exit handlers, which the sanitizers watch for anything still running.
TEST_F(ClientTest, QuittingDuringAnUploadEndsPromptlyAndCleanly)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            connectTo();
            fake::FakeMediaPoolBehaviour endless;
            endless.transferReported = false;
            device->setMediaPoolBehaviour(endless);
            auto upload = startTask(client->uploadStill(1, QStringLiteral("Maske"), {2, 1, QByteArray(8, 0)}));
            if (!waitUntil([&] { return device->unlockRequests() == 0 && device->mediaPoolLocked(); }))
                std::_Exit(2);
            client.reset();
            if (!SerialQueue::waitUntilAllEnded(10s))
                std::_Exit(3);
            if (!waitUntil([&] { return upload->done; }))
                std::_Exit(4);
            std::exit(device->mediaPoolLocked() ? 5 : 0);
        },
        testing::ExitedWithCode(0), "");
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
