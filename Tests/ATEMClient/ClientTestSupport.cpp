/*
 * Gives each test a fresh client, connects it to fake devices at unused addresses, and collects
 * what comes out on both sides: events from the client's stream and calls recorded by the device.
 * Both kinds of take empty their source, so a second take returns just what came since the first.
 */
#include "ClientTestSupport.h"

#include "Concurrency/SerialQueue.h"
#include "Support/EventStreamTest.h"

namespace velvorn::test {

void ClientTest::SetUp()
{
    setBMDSwitcherBundlePath(VELVORN_FAKE_SWITCHER_BUNDLE); // refused once loaded, which is fine
    ASSERT_EQ(bmdSwitcherBundlePath(), VELVORN_FAKE_SWITCHER_BUNDLE);
    client = std::make_unique<ATEMSwitcherClient>(testTextLookup);
}

void ClientTest::TearDown()
{
    // Goes before the wait below, because the client's bridge queue is expected to have ended
    // there.
    client.reset();
    // Every client a test made is gone by now; its bridge's queue thread must end by itself.
    EXPECT_TRUE(SerialQueue::waitUntilAllEnded(10s));
    device.reset();
    FakeSwitcherSDK::reset();
}

std::string ClientTest::nextAddress()
{
    return "fake-switcher-" + std::to_string(++m_addresses);
}

std::shared_ptr<FakeSwitcherDevice> ClientTest::connectTo(FakeSwitcherModel model)
{
    const std::string address = nextAddress();
    device = FakeSwitcherSDK::install(address, std::move(model));
    runTask(client->connect(QString::fromStdString(address)));
    takeEvents();
    return device;
}

std::vector<SwitcherClientEvent> ClientTest::takeEvents()
{
    return drainEvents(client->updates());
}

std::vector<SwitcherClientEvent> ClientTest::waitForEvents(std::size_t count)
{
    std::vector<SwitcherClientEvent> events;
    // The result is not checked: if too few events come, the caller gets the short list and its
    // own comparison fails.
    waitUntil([&] {
        for (auto& event : takeEvents())
            events.push_back(std::move(event));
        return events.size() >= count;
    });
    spinFor(30ms);
    for (auto& event : takeEvents())
        events.push_back(std::move(event));
    return events;
}

std::vector<std::string> ClientTest::takeWrites()
{
    auto writes = device->calls();
    device->clearCalls();
    return writes;
}

} // namespace velvorn::test
