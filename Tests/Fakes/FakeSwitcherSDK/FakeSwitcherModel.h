#pragma once

#include "BMDSwitcherInterfaces.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velvorn::fake {

// The in-memory state of one fake switcher, as plain data that tests set up and inspect.

struct FakeBox {
    bool enabled = false;
    std::int64_t inputId = 0;
    double positionX = 0;
    double positionY = 0;
    double size = 1;
    bool cropped = false;
    double cropLeft = 0;
    double cropRight = 0;
    double cropTop = 0;
    double cropBottom = 0;
};

struct FakeSuperSource {
    std::int64_t fillInputId = 0;
    std::int64_t cutInputId = 0;
    BMDFourCC artOption = bmdFourCC("bkgd");
    bool preMultiplied = false;
    std::vector<FakeBox> boxes;
};

struct FakeInput {
    std::int64_t id = 0;
    BMDFourCC portType = bmdFourCC("extn");
    std::string longName;
    std::string shortName;
    std::string defaultLongName;
    std::string defaultShortName;
    bool programTallied = false;
    bool previewTallied = false;
    std::optional<std::int64_t> auxSource;       // set: the input is an aux output
    std::optional<FakeSuperSource> superSource;  // set: the input is a SuperSource
};

struct FakeMultiviewWindow {
    std::int64_t inputId = 0;
    bool safeAreaEnabled = false;
    bool vuMeterEnabled = false;
    bool labelVisible = true;
    bool borderVisible = true;
    std::uint32_t safeAreaType = 0;
    bool supportsVuMeter = true;
    bool supportsSafeArea = true;
    bool supportsLabelOverlay = true;
};

struct FakeMultiview {
    std::uint32_t layout = 0;
    std::vector<FakeMultiviewWindow> windows;
    bool canChangeLayout = true;
    bool supportsQuadrantLayout = true;
    bool supportsVuMeters = true;
    bool canToggleSafeArea = true;
    bool canChangeOverlayProperties = true;
    bool supportsProgramPreviewSwap = true;
    bool programPreviewSwapped = false;
    bool canAdjustVuMeterOpacity = true;
    double vuMeterOpacity = 0.5;
    std::uint32_t supportedSafeAreaTypes = 3;
    double borderRed = 1, borderGreen = 0, borderBlue = 0, borderAlpha = 1;
};

struct FakeMacro {
    bool valid = false;
    bool hasUnsupportedOps = false;
    std::string name;
    std::string description;
};

struct FakeMacroControl {
    std::uint32_t runStatus = 0;
    bool loop = false;
    std::uint32_t runningIndex = 0;
};

struct FakeStreaming {
    std::string serviceName;
    std::string url;
    std::string key;
    std::uint32_t lowVideoBitrate = 0, highVideoBitrate = 0;
    std::uint32_t lowAudioBitrate = 0, highAudioBitrate = 0;
    BMDFourCC state = bmdFourCC("rtsi");
    BMDFourCC error = bmdFourCC("rten");
    std::uint64_t durationSeconds = 0;
    std::uint32_t encodingBitrate = 0;
};

struct FakeRecording {
    std::string filename;
    BMDFourCC state = bmdFourCC("rasi");
    BMDFourCC error = bmdFourCC("renn");
    std::uint64_t durationSeconds = 0;
};

struct FakeStill {
    bool valid = false;
    std::string name;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> argb;  // width * height * 4 bytes once uploaded
};

struct FakeMediaPlayer {
    BMDFourCC sourceType = 0;
    std::uint32_t sourceIndex = 0;
};

struct FakeSwitcherModel {
    std::string productName = "ATEM Fake Studio";
    bool productNameMissing = false;  // the read succeeds but hands out no text
    BMDFourCC videoMode = bmdFourCC("10p5");
    std::vector<FakeInput> inputs;
    std::vector<FakeMultiview> multiviews;
    std::optional<std::vector<FakeMacro>> macroPool;   // none: the switcher has no macro pool
    std::optional<FakeMacroControl> macroControl;       // none: no macro control
    std::optional<FakeStreaming> streaming;
    std::optional<FakeRecording> recording;
    std::optional<std::vector<FakeStill>> mediaPool;    // the still slots; none: no media pool
    std::vector<FakeMediaPlayer> mediaPlayers;
};

// How the media pool answers a still upload.
struct FakeMediaPoolBehaviour {
    bool lockGranted = true;                        // false: another controller keeps it
    std::chrono::milliseconds lockDelay{0};         // until Obtained() is called
    bool transferReported = true;                   // false: the transfer never ends
    BMDFourCC transferEvent = bmdFourCC("cmpt");
    std::chrono::milliseconds transferDelay{0};
    std::int32_t extraRowBytes = 0;                 // padding after each row of a new frame
    std::optional<std::int32_t> reportedRowBytes;   // a row length that differs from the memory's
    bool frameWithoutMemory = false;
};

// How a connect to an address fails.
struct FakeConnectRefusal {
    HRESULT result = E_FAIL;                  // S_OK: the call succeeds but yields no switcher
    std::optional<BMDFourCC> reason;          // none: the reason is left as the caller preset it
};

} // namespace velvorn::fake
