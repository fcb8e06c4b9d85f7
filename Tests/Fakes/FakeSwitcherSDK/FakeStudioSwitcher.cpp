/*
 * Builds one fixed switcher model for tests to start from and adapt. Each call makes a new model
 * by value, so changes in one test don't reach another. Inputs are filled in completely before
 * they are appended, because the list stores copies.
 */
#include "FakeStudioSwitcher.h"

namespace velvorn::fake {

namespace {

// Starts an input at its defaults, with current and default names equal. The caller renames it by
// changing only longName and shortName.
FakeInput input(std::int64_t id, BMDFourCC portType, std::string longName, std::string shortName)
{
    FakeInput result;
    result.id = id;
    result.portType = portType;
    result.defaultLongName = longName;
    result.defaultShortName = shortName;
    // Moved only after the defaults were copied; the other way round the defaults could end up
    // empty.
    result.longName = std::move(longName);
    result.shortName = std::move(shortName);
    return result;
}

} // namespace

FakeSwitcherModel studioModel()
{
    FakeSwitcherModel model;
    model.productName = "ATEM Fake Studio";
    model.videoMode = bmdFourCC("10p5");

    FakeInput camera = input(1, bmdFourCC("extn"), "Camera 1", "CAM1");
    camera.longName = "Kamera Bühne";
    camera.shortName = "KB";
    camera.programTallied = true;
    model.inputs.push_back(camera);

    FakeInput second = input(2, bmdFourCC("extn"), "Camera 2", "CAM2");
    second.previewTallied = true;
    model.inputs.push_back(second);

    FakeInput bars = input(1000, bmdFourCC("colb"), "Farbbalken", "FB");
    bars.longName = "Color Bars";
    bars.shortName = "BARS";
    model.inputs.push_back(bars);

    FakeInput aux = input(8001, bmdFourCC("auxo"), "Aux 1", "AUX1");
    aux.auxSource = 2;
    model.inputs.push_back(aux);

    // Comes after id 8001, so position and id order differ; reordering the inputs breaks tests
    // that pick them by position.
    FakeInput superSource = input(6000, bmdFourCC("ssrc"), "SuperSource", "SSRC");
    FakeSuperSource art;
    art.fillInputId = 1;
    art.cutInputId = 2;
    art.artOption = bmdFourCC("frgd");
    art.preMultiplied = true;
    // For i = 0 the box shows input 1 at x = -8.5 and is enabled; for i = 3 it shows input 4 at x
    // = -5.5, disabled but cropped.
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

    for (std::uint32_t m = 0; m < 2; ++m) {
        FakeMultiview multiview;
        multiview.layout = 5 + m;
        // Window 4, for example, shows input 5 with safe-area type 1 and has a meter; window 9
        // shows input 10 with type 0.
        for (std::uint32_t w = 0; w < 10; ++w) {
            FakeMultiviewWindow window;
            window.inputId = w + 1;
            window.safeAreaType = w % 3;
            window.supportsVuMeter = w >= 2;
            multiview.windows.push_back(window);
        }
        model.multiviews.push_back(multiview);
    }

    // The empty middle entry keeps "Wipe" at index 2.
    model.macroPool = std::vector<FakeMacro>{
        {true, false, "Intro", "Opening"},
        {false, false, "", ""},
        {true, true, "Wipe", "Old"},
    };
    model.macroControl = FakeMacroControl{};
    // Filled by position, so the values depend on the field order of FakeStreaming.
    model.streaming = FakeStreaming{"YouTube", "rtmp://a.example/live", "key-1", 4000000, 6000000, 96000, 128000};
    model.recording = FakeRecording{"Show"};
    // Entry 1 keeps its defaults, leaving a gap between the two named stills.
    model.mediaPool = std::vector<FakeStill>(3);
    (*model.mediaPool)[0].valid = true;
    (*model.mediaPool)[0].name = "Logo";
    (*model.mediaPool)[2].valid = true;
    (*model.mediaPool)[2].name = "Maske";
    model.mediaPlayers = {FakeMediaPlayer{}, FakeMediaPlayer{}};
    return model;
}

} // namespace velvorn::fake
