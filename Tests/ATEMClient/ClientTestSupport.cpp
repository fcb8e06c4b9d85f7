#include "ClientTestSupport.h"

#include "Support/EventStreamTest.h"

namespace velvorn::test {

FakeSwitcherModel studioModel()
{
    using namespace fake;
    FakeSwitcherModel model;
    model.productName = "ATEM Fake Studio";

    auto input = [](std::int64_t id, BMDFourCC portType, std::string longName, std::string shortName) {
        FakeInput result;
        result.id = id;
        result.portType = portType;
        result.longName = longName;
        result.shortName = shortName;
        result.defaultLongName = longName;
        result.defaultShortName = shortName;
        return result;
    };
    model.inputs.push_back(input(1, bmdFourCC("extn"), "Camera 1", "CAM1"));
    model.inputs.back().programTallied = true;
    model.inputs.push_back(input(2, bmdFourCC("extn"), "Kamera Zwei", "K2"));
    model.inputs.back().previewTallied = true;
    model.inputs.push_back(input(3010, bmdFourCC("mpfl"), "Media Player 1", "MP1"));

    FakeInput superSource = input(6000, bmdFourCC("ssrc"), "SuperSource", "SSRC");
    FakeSuperSource art;
    art.fillInputId = 3010;
    art.cutInputId = 3010;
    for (int i = 0; i < 4; ++i) {
        FakeBox box;
        box.enabled = i < 2;
        box.inputId = i + 1;
        box.positionX = -8.5 + i;
        box.positionY = 4.25;
        box.size = 0.5;
        art.boxes.push_back(box);
    }
    superSource.superSource = art;
    model.inputs.push_back(superSource);

    FakeInput aux = input(8001, bmdFourCC("auxo"), "Aux 1", "AUX1");
    aux.auxSource = 2;
    model.inputs.push_back(aux);

    for (int m = 0; m < 2; ++m) {
        FakeMultiview multiview;
        multiview.layout = 12;
        for (int w = 0; w < 10; ++w) {
            FakeMultiviewWindow window;
            window.inputId = w + 1;
            multiview.windows.push_back(window);
        }
        model.multiviews.push_back(multiview);
    }

    model.macroPool = std::vector<FakeMacro>{{true, false, "Intro", "Start"}, {}, {true, true, "Wipe", ""}};
    model.macroControl = FakeMacroControl{};
    model.streaming = FakeStreaming{"YouTube", "rtmp://a.example/live", "key-1", 4000000, 6000000, 96000, 128000};
    model.recording = FakeRecording{"Show"};
    model.mediaPool = std::vector<FakeStill>(3);
    (*model.mediaPool)[0].valid = true;
    (*model.mediaPool)[0].name = "Logo";
    (*model.mediaPool)[2].valid = true;
    (*model.mediaPool)[2].name = "Maske";
    model.mediaPlayers = {FakeMediaPlayer{}, FakeMediaPlayer{}};
    return model;
}

void ClientTest::SetUp()
{
    setBMDSwitcherBundlePath(VELVORN_FAKE_SWITCHER_BUNDLE); // refused once loaded, which is fine
    ASSERT_EQ(bmdSwitcherBundlePath(), VELVORN_FAKE_SWITCHER_BUNDLE);
    client = std::make_unique<ATEMSwitcherClient>();
}

void ClientTest::TearDown()
{
    client.reset();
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
