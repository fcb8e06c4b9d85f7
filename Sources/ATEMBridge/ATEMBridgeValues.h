#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace velvorn {

// What the bridge hands to the switcher client, and the two instructions it takes from it.
// Plain values: a copy is independent of what it was made from, and there is no
// validation, behaviour or equality of their own.

struct ATEMBridgeInput {
    std::int64_t inputId = 0;
    QString longName;
    QString shortName;
    QString portType;  // "external", "black", "colorBars", ... or "unknown"
    bool isProgramTallied = false;
    bool isPreviewTallied = false;
};

struct ATEMBridgeAuxOutput {
    std::int64_t inputId = 0;  // the aux output's own id
    QString longName;
    QString shortName;
    std::int64_t sourceInputId = 0;  // the routed source
};

struct ATEMBridgeMacro {
    std::uint64_t index = 0;
    QString name;
    QString macroDescription;
    bool isValid = false;
    bool hasUnsupportedOps = false;
};

struct ATEMBridgeMacroRunStatus {
    bool isRunning = false;
    bool isWaitingForUser = false;
    bool isLooping = false;
    std::uint64_t runningIndex = 0;
};

struct ATEMBridgeMultiviewWindow {
    std::uint64_t index = 0;
    std::int64_t inputId = 0;
    bool safeAreaEnabled = false;
    bool vuMeterEnabled = false;
    bool labelVisible = false;
    bool borderVisible = false;
    std::uint32_t safeAreaType = 0;  // the switcher's value
    bool supportsVuMeter = false;
    bool supportsSafeArea = false;
    bool supportsLabelOverlay = false;
};

struct ATEMBridgeMultiviewInfo {
    std::uint64_t index = 0;
    std::uint64_t windowCount = 0;
    std::uint32_t layout = 0;  // the switcher's layout value
    bool canChangeLayout = false;
    bool supportsQuadrantLayout = false;
    bool supportsVuMeters = false;
    bool canToggleSafeArea = false;
    bool canChangeOverlayProperties = false;
    bool supportsProgramPreviewSwap = false;
    bool programPreviewSwapped = false;
    bool canAdjustVuMeterOpacity = false;
    double vuMeterOpacity = 1.0;
    std::uint32_t supportedSafeAreaTypes = 0;  // bit mask
    double borderRed = 1.0;
    double borderGreen = 1.0;
    double borderBlue = 1.0;
    double borderAlpha = 1.0;
};

struct ATEMBridgeStill {
    std::uint64_t index = 0;
    bool isValid = false;
    QString name;
};

struct ATEMBridgeMediaPoolInfo {
    std::uint64_t frameWidth = 0;
    std::uint64_t frameHeight = 0;
    std::vector<ATEMBridgeStill> stills;
};

struct ATEMBridgeStreamSettings {
    QString serviceName;
    QString url;
    QString streamKey;
    std::uint32_t lowVideoBitrate = 0;  // bits per second
    std::uint32_t highVideoBitrate = 0;
    std::uint32_t lowAudioBitrate = 0;
    std::uint32_t highAudioBitrate = 0;
};

struct ATEMBridgeStreamStatus {
    QString state;      // "idle", "connecting", "streaming", "stopping"
    QString errorCode;  // "none", "invalidState", "unknown"
    std::uint64_t durationSeconds = 0;
    std::uint32_t encodingBitrate = 0;
};

struct ATEMBridgeRecordStatus {
    QString state;      // "idle", "recording", "stopping"
    QString errorCode;  // "none", "noMedia", "mediaFull", ...
    std::uint64_t durationSeconds = 0;
};

struct ATEMBridgeSuperSourceBox {
    std::uint64_t index = 0;
    bool enabled = false;
    std::int64_t inputId = 0;
    double positionX = 0;
    double positionY = 0;
    double size = 0;
    bool cropped = false;
    double cropLeft = 0;
    double cropRight = 0;
    double cropTop = 0;
    double cropBottom = 0;
};

struct ATEMBridgeSuperSourceInfo {
    std::uint64_t index = 0;
    std::int64_t inputId = 0;  // under which the SuperSource itself is a source
    std::int64_t fillInputId = 0;
    std::int64_t cutInputId = 0;
    bool artIsForeground = false;
    bool artPreMultiplied = false;
    std::vector<ATEMBridgeSuperSourceBox> boxes;
};

// The changes to make to one box; an unset field leaves the box's value alone.
struct ATEMBridgeSuperSourceBoxSpec {
    std::uint64_t index = 0;  // position in the SuperSource's box list
    std::optional<bool> enabled;
    std::optional<std::int64_t> inputId;
    std::optional<double> positionX;
    std::optional<double> positionY;
    std::optional<double> size;
    std::optional<bool> cropped;
    std::optional<double> cropLeft;
    std::optional<double> cropRight;
    std::optional<double> cropTop;
    std::optional<double> cropBottom;
};

// One step of a recorded SuperSource macro.
struct ATEMBridgeSuperSourceStep {
    std::vector<ATEMBridgeSuperSourceBoxSpec> boxes;  // applied in list order
    std::optional<std::int64_t> fillInputId;          // set first, when given
    std::uint32_t pauseFrames = 0;                    // a pause after the step, when not 0
};

} // namespace velvorn
