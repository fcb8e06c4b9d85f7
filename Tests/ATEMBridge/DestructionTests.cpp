#include "BridgeTestSupport.h"
#include "Concurrency/SerialQueue.h"
#include "Support/AsyncTest.h"

#include <algorithm>

using namespace velvorn;
using namespace velvorn::test;

namespace {

const std::pair<int, QString> kNotConnected{3, QStringLiteral("Nicht mit dem Switcher verbunden.")};

// Only the destruction of a connection lets its queue's thread end; nothing here may keep
// one waiting (the limit only keeps a broken bridge from hanging the run).
bool queueThreadsEnded()
{
    return SerialQueue::waitUntilAllEnded(10s);
}

bool madeCall(const FakeSwitcherDevice& device, const std::string& call)
{
    const auto calls = device.calls();
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

} // namespace

// The upload waits for a lock the fake holds back until the test grants it, with no
// time-out that could end the wait: destruction returns all the same, the upload and the
// write queued behind it complete with code 3, the write never reaches the switcher, and a
// lock granted later is handed back at once.
TEST_F(BridgeTest, DestroyingTheConnectionDuringALockWaitReturnsBeforeTheLockIsGranted)
{
    connection->setStillUploadWaits(1h, 1h);
    auto device = connectTo();
    fake::FakeMediaPoolBehaviour heldElsewhere;
    heldElsewhere.lockGranted = false;
    device->setMediaPoolBehaviour(heldElsewhere);

    CompletionProbe<std::optional<ATEMBridgeError>> upload;
    connection->uploadStillAtIndex(0, QStringLiteral("Logo"), 1, 1, QByteArray(4, '\x7f'),
                                   [upload](std::optional<ATEMBridgeError> error) { upload.deliver(error); });
    CompletionProbe<std::optional<ATEMBridgeError>> behind;
    connection->setLongName(QStringLiteral("Später"), 1,
                            [behind](std::optional<ATEMBridgeError> error) { behind.deliver(error); });
    ASSERT_TRUE(waitUntil([&] { return device->lockRequests() == 1; }));
    device->clearCalls();

    connection.reset();
    EXPECT_FALSE(device->mediaPoolLocked()) << "returned while the lock was still held back";

    EXPECT_EQ(codeAndText(upload.wait()), kNotConnected);
    EXPECT_EQ(codeAndText(behind.wait()), kNotConnected);
    ASSERT_TRUE(queueThreadsEnded());
    EXPECT_TRUE(device->calls().empty());
    EXPECT_EQ(device->model().inputs[0].longName, "Kamera Bühne");
    EXPECT_EQ(device->registeredCallbackCount(), 0u) << "torn down, the transfer callback included";

    device->grantHeldLocks();
    device->waitForNotifications();
    EXPECT_EQ(device->unlockRequests(), 1);
    EXPECT_FALSE(device->mediaPoolLocked());
}

TEST_F(BridgeTest, DestroyingTheConnectionDuringATransferThatNeverEndsUnlocksAndUnregisters)
{
    connection->setStillUploadWaits(1h, 1h);
    auto device = connectTo();
    fake::FakeMediaPoolBehaviour silent;
    silent.transferReported = false;
    device->setMediaPoolBehaviour(silent);

    CompletionProbe<std::optional<ATEMBridgeError>> upload;
    connection->uploadStillAtIndex(0, QStringLiteral("Logo"), 1, 1, QByteArray(4, '\x7f'),
                                   [upload](std::optional<ATEMBridgeError> error) { upload.deliver(error); });
    ASSERT_TRUE(waitUntil([&] { return madeCall(*device, "Stills.Upload(0,Logo)"); }));

    connection.reset();
    EXPECT_EQ(codeAndText(upload.wait()), kNotConnected);
    ASSERT_TRUE(queueThreadsEnded());
    EXPECT_FALSE(device->mediaPoolLocked());
    EXPECT_EQ(device->unlockRequests(), 1);
    EXPECT_EQ(device->registeredCallbackCount(), 0u);
}

// A connection whose owner let go connects no more, and its completions still come.
TEST_F(BridgeTest, AConnectQueuedBeforeTheDestructionLeavesTheSwitcherAlone)
{
    const std::string address = nextAddress();
    auto device = FakeSwitcherSDK::install(address, studioModel());
    fake::FakeMediaPoolBehaviour heldElsewhere;
    heldElsewhere.lockGranted = false;
    connection->setStillUploadWaits(1h, 1h);
    auto first = connectTo();
    first->setMediaPoolBehaviour(heldElsewhere);

    CompletionProbe<std::optional<ATEMBridgeError>> upload;
    connection->uploadStillAtIndex(0, QStringLiteral("Logo"), 1, 1, QByteArray(4, 0),
                                   [upload](std::optional<ATEMBridgeError> error) { upload.deliver(error); });
    CompletionProbe<BridgeOutcome<QString>> connect;
    connection->connectToHost(QString::fromStdString(address), [connect](auto name, auto error) {
        connect.deliver({std::move(name), std::move(error)});
    });
    const int attempts = FakeSwitcherSDK::connectAttempts();
    ASSERT_TRUE(waitUntil([&] { return first->lockRequests() == 1; }));

    connection.reset();
    const auto connected = connect.wait();
    EXPECT_FALSE(connected.value);
    EXPECT_EQ(codeAndText(connected.error), kNotConnected);
    ASSERT_TRUE(queueThreadsEnded());
    EXPECT_EQ(FakeSwitcherSDK::connectAttempts(), attempts);
    EXPECT_EQ(device->registeredCallbackCount(), 0u);
}
