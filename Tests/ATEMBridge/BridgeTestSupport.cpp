/*
 * Gives each bridge test a new connection to the fake switcher library and takes it apart
 * afterwards. A test installs a fake device at an unused address, connects through the
 * asynchronous calls and blocks until the completion has come.
 */
#include "BridgeTestSupport.h"

#include "Concurrency/SerialQueue.h"

namespace velvorn::test {

void BridgeTest::SetUp()
{
    setBMDSwitcherBundlePath(VELVORN_FAKE_SWITCHER_BUNDLE);  // refused once loaded
    // From the second test in a process on, the setter is refused, so the path in force is checked
    // instead of its result.
    ASSERT_EQ(bmdSwitcherBundlePath(), VELVORN_FAKE_SWITCHER_BUNDLE);
    connection = std::make_unique<ATEMBridgeConnection>();
    connection->setStillUploadWaits(300ms, 300ms);
}

void BridgeTest::TearDown()
{
    // Must come before the wait: a live connection still holds its queue.
    connection.reset();
    // Every bridge a test made is gone by now; its queue's thread must end by itself.
    EXPECT_TRUE(SerialQueue::waitUntilAllEnded(10s));
    FakeSwitcherSDK::reset();
}

std::string BridgeTest::nextAddress()
{
    return "fake-switcher-" + std::to_string(++m_addresses);
}

std::shared_ptr<FakeSwitcherDevice> BridgeTest::connectTo(FakeSwitcherModel model)
{
    const std::string address = nextAddress();
    auto device = FakeSwitcherSDK::install(address, std::move(model));
    const auto outcome = connect(address);
    // The message is built only on failure, when there is an error to dereference.
    EXPECT_FALSE(outcome.error) << outcome.error->what();
    return device;
}

BridgeOutcome<QString> BridgeTest::connect(const std::string& address)
{
    return awaitRead<QString>([&](auto done) { connection->connectToHost(QString::fromStdString(address), done); });
}

void BridgeTest::disconnect()
{
    CompletionProbe<bool> probe;
    connection->disconnectWithCompletion([probe] { probe.deliver(true); });
    EXPECT_TRUE(probe.wait());
}

} // namespace velvorn::test
