#include "BridgeTestSupport.h"

namespace velvorn::test {

FakeSwitcherModel studioModel()
{
    using namespace fake;
    FakeSwitcherModel model;
    model.productName = "ATEM Fake Studio";
    model.videoMode = bmdFourCC("10p5");

    FakeInput camera;
    camera.id = 1;
    camera.portType = bmdFourCC("extn");
    camera.longName = "Kamera Bühne";
    camera.shortName = "KB";
    camera.defaultLongName = "Camera 1";
    camera.defaultShortName = "CAM1";
    camera.programTallied = true;
    model.inputs.push_back(camera);

    FakeInput second = camera;
    second.id = 2;
    second.longName = "Camera 2";
    second.shortName = "CAM2";
    second.defaultLongName = "Camera 2";
    second.defaultShortName = "CAM2";
    second.programTallied = false;
    second.previewTallied = true;
    model.inputs.push_back(second);

    FakeInput bars;
    bars.id = 1000;
    bars.portType = bmdFourCC("colb");
    bars.longName = "Color Bars";
    bars.shortName = "BARS";
    bars.defaultLongName = "Farbbalken";
    bars.defaultShortName = "FB";
    model.inputs.push_back(bars);

    FakeInput aux;
    aux.id = 8001;
    aux.portType = bmdFourCC("auxo");
    aux.longName = "Aux 1";
    aux.shortName = "AUX1";
    aux.defaultLongName = "Aux 1";
    aux.defaultShortName = "AUX1";
    aux.auxSource = 2;
    model.inputs.push_back(aux);

    FakeInput superSource;
    superSource.id = 6000;
    superSource.portType = bmdFourCC("ssrc");
    superSource.longName = "SuperSource";
    superSource.shortName = "SSRC";
    superSource.defaultLongName = "SuperSource";
    superSource.defaultShortName = "SSRC";
    FakeSuperSource art;
    art.fillInputId = 1;
    art.cutInputId = 2;
    art.artOption = bmdFourCC("frgd");
    art.preMultiplied = true;
    for (int i = 0; i < 4; ++i) {
        FakeBox box;
        box.enabled = i < 2;
        box.inputId = i + 1;
        box.positionX = -8.5 + i;
        box.positionY = 4.25;
        box.size = 0.5;
        box.cropped = i == 3;
        box.cropLeft = 1;
        box.cropRight = 2;
        box.cropTop = 3;
        box.cropBottom = 4;
        art.boxes.push_back(box);
    }
    superSource.superSource = art;
    model.inputs.push_back(superSource);

    for (int m = 0; m < 2; ++m) {
        FakeMultiview multiview;
        multiview.layout = 5 + m;
        for (int w = 0; w < 10; ++w) {
            FakeMultiviewWindow window;
            window.inputId = w + 1;
            window.safeAreaType = w % 3;
            window.supportsVuMeter = w >= 2;
            multiview.windows.push_back(window);
        }
        model.multiviews.push_back(multiview);
    }

    model.macroPool = std::vector<FakeMacro>{
        {true, false, "Intro", "Opening"},
        {false, false, "", ""},
        {true, true, "Wipe", "Old"},
    };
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

void BridgeTest::SetUp()
{
    setBMDSwitcherBundlePath(VELVORN_FAKE_SWITCHER_BUNDLE);  // refused once loaded
    ASSERT_EQ(bmdSwitcherBundlePath(), VELVORN_FAKE_SWITCHER_BUNDLE);
    connection = std::make_unique<ATEMBridgeConnection>();
    connection->setStillUploadWaits(300ms, 300ms);
}

void BridgeTest::TearDown()
{
    connection.reset();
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
