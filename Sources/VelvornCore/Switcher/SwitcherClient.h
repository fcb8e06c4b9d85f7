#pragma once

#include "Concurrency/EventStream.h"
#include "MediaPool/MediaPoolInfo.h"
#include "MediaPool/StillImage.h"
#include "Models/MacroDescriptor.h"
#include "Models/MacroPlaybackState.h"
#include "Models/MultiviewBorderColor.h"
#include "Models/MultiviewLayout.h"
#include "Models/MultiviewLayoutStyle.h"
#include "Models/MultiviewSafeAreaType.h"
#include "Models/RecordingSettings.h"
#include "Models/RecordingStatus.h"
#include "Models/StreamingSettings.h"
#include "Models/StreamingStatus.h"
#include "Models/SwitcherAuxOutput.h"
#include "Models/SwitcherInput.h"
#include "Models/TallyState.h"
#include "SuperSource/SuperSourceModels.h"
#include "Switcher/SwitcherClientEvent.h"
#include "Models/SwitcherConnectionState.h"

#include <QCoroTask>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace velvorn {

// The one way the program drives a switcher, real or simulated. A session owns exactly
// one client for its whole life and holds it by pointer.
//
// Rules every implementation keeps:
// - While not connected, members 5 to 42 fail with SwitcherClientError::notConnected
//   and change nothing. The connection is checked first, with two exceptions: the two
//   name setters validate the name, and uploadStill checks the picture size, before that
//   (a real client; the simulator checks the connection before the names).
// - A refused name is never sent; the stored name is the validated, trimmed text.
// - A failed member leaves the connection state as it was; only connect, disconnect and
//   a connection loss change it, and every change is announced with
//   connectionStateChanged after the state has changed.
// - Failures are SwitcherClientError or a bridge error passed on unchanged.
// - Members run one at a time; one that waits lets others of the same client run meanwhile.
// Arguments are taken by value: a coroutine must own what it reads after suspending.
// An implementation that is also a QObject must write QObject::connect in full, since
// connect and disconnect here hide QObject's.
// Indices of multiviews, windows, macros, SuperSources and still slots are 0-based;
// input ids are the switcher's own numbers.
class SwitcherClient {
public:
    virtual ~SwitcherClient() = default;

    // 1. The current connection state; never fails.
    virtual QCoro::Task<SwitcherConnectionState> connectionState() = 0;
    // 2. The client's single event stream, the same for its whole life; never finished, one reader.
    virtual EventStream<SwitcherClientEvent>& updates() = 0;
    // 3. Connects to the switcher at `host` in any state; returns its product name.
    virtual QCoro::Task<QString> connect(QString host) = 0;
    // 4. Ends the connection; the state becomes disconnected; never fails.
    virtual QCoro::Task<void> disconnect() = 0;
    // 5. Checks the connection first; reads every source with names, port type and signal flag.
    virtual QCoro::Task<std::vector<SwitcherInput>> fetchInputs() = 0;
    // 6. Validates the name (at most 20 characters) before the connection; sets an input's long name.
    virtual QCoro::Task<void> setInputLongName(std::int64_t inputId, QString name) = 0;
    // 7. Validates the name (at most 4 characters) before the connection; sets an input's short name.
    virtual QCoro::Task<void> setInputShortName(std::int64_t inputId, QString name) = 0;
    // 8. Checks the connection first; reads every aux output with names and routed source.
    virtual QCoro::Task<std::vector<SwitcherAuxOutput>> fetchAuxOutputs() = 0;
    // 9. Checks the connection first; routes a source to an aux output.
    virtual QCoro::Task<void> setAuxSource(std::int64_t auxId, std::int64_t to) = 0;
    // 10. Checks the connection first; resets all input names to the switcher's defaults, returns how many.
    virtual QCoro::Task<std::int64_t> resetInputNames() = 0;
    // 11. Checks the connection first; reads the macro slots that hold a macro.
    virtual QCoro::Task<std::vector<MacroDescriptor>> fetchMacros() = 0;
    // 12. Checks the connection first; reads the running macro, its waiting and looping flags.
    virtual QCoro::Task<MacroPlaybackState> macroPlaybackState() = 0;
    // 13. Checks the connection first; starts the macro in that slot.
    virtual QCoro::Task<void> runMacro(std::int64_t index) = 0;
    // 14. Checks the connection first; stops the running macro.
    virtual QCoro::Task<void> stopMacro() = 0;
    // 15. Checks the connection first; reads every multiview with its windows.
    virtual QCoro::Task<std::vector<MultiviewLayout>> fetchMultiviews() = 0;
    // 16. Checks the connection first; reads one multiview.
    virtual QCoro::Task<MultiviewLayout> fetchMultiviewLayout(std::int64_t multiviewIndex) = 0;
    // 17. Checks the connection first; shows an input in a window.
    virtual QCoro::Task<void> setMultiviewWindowSource(std::int64_t multiviewIndex, std::int64_t windowIndex,
                                                       std::int64_t inputId) = 0;
    // 18. Checks the connection first; sets a window's safe-area, audio-meter and label overlays.
    virtual QCoro::Task<void> setMultiviewWindowOverlays(std::int64_t multiviewIndex, std::int64_t windowIndex,
                                                         bool showSafeArea, bool showAudioMeter, bool showLabel) = 0;
    // 19. Checks the connection first; sets which quadrants are split.
    virtual QCoro::Task<void> setMultiviewStyle(std::int64_t multiviewIndex, MultiviewLayoutStyle style) = 0;
    // 20. Checks the connection first; swaps program and preview or not.
    virtual QCoro::Task<void> setMultiviewProgramPreviewSwapped(std::int64_t multiviewIndex, bool swapped) = 0;
    // 21. Checks the connection first; shows or hides a window's border.
    virtual QCoro::Task<void> setMultiviewWindowBorder(std::int64_t multiviewIndex, std::int64_t windowIndex,
                                                       bool visible) = 0;
    // 22. Checks the connection first; sets a window's safe-area marker.
    virtual QCoro::Task<void> setMultiviewWindowSafeAreaType(std::int64_t multiviewIndex, std::int64_t windowIndex,
                                                             MultiviewSafeAreaType type) = 0;
    // 23. Checks the connection first; sets the border colour of a multiview.
    virtual QCoro::Task<void> setMultiviewBorderColor(std::int64_t multiviewIndex, MultiviewBorderColor color) = 0;
    // 24. Checks the connection first; sets the audio-meter opacity of a multiview.
    virtual QCoro::Task<void> setMultiviewAudioMeterOpacity(std::int64_t multiviewIndex, double opacity) = 0;
    // 25. Checks the connection first; reads the still frame size and the still slots.
    virtual QCoro::Task<MediaPoolInfo> fetchMediaPool() = 0;
    // 26. Refuses a picture of the wrong byte count before the connection; stores it in a still slot.
    virtual QCoro::Task<void> uploadStill(std::int64_t index, QString name, StillImage image) = 0;
    // 27. Checks the connection first; loads a still into a media player.
    virtual QCoro::Task<void> setMediaPlayer(std::int64_t mediaPlayer, std::int64_t toStillAt) = 0;
    // 28. Checks the connection first; reads every SuperSource with its boxes.
    virtual QCoro::Task<std::vector<SuperSourceState>> fetchSuperSources() = 0;
    // 29. Checks the connection first; sets a SuperSource's art sources and keying.
    virtual QCoro::Task<void> setSuperSourceArt(std::int64_t superSourceIndex, std::int64_t fillInputId,
                                                std::int64_t cutInputId, bool foreground, bool preMultiplied) = 0;
    // 30. Checks the connection first; applies a designed box layout, with sources (box index to input id) if asked.
    virtual QCoro::Task<void> applySuperSourceLayout(std::int64_t superSourceIndex, std::vector<SuperSourceBox> boxes,
                                                     bool setSources, std::map<std::int64_t, std::int64_t> sourceIds,
                                                     std::optional<std::int64_t> fillInputId) = 0;
    // 31. Checks the connection first; records a sequence of layouts as a macro.
    virtual QCoro::Task<void> recordSuperSourceMacro(std::int64_t macroIndex, QString name, QString description,
                                                     std::int64_t superSourceIndex,
                                                     std::vector<SuperSourceRecordingStep> steps) = 0;
    // 32. Checks the connection first; reads program and preview tally of every input.
    virtual QCoro::Task<std::vector<TallyState>> fetchTallyStates() = 0;
    // 33. Checks the connection first; reads the streaming service, address, key and bit rates.
    virtual QCoro::Task<StreamingSettings> fetchStreamingSettings() = 0;
    // 34. Checks the connection first; writes the streaming settings.
    virtual QCoro::Task<void> setStreamingSettings(StreamingSettings settings) = 0;
    // 35. Checks the connection first; reads the streaming state.
    virtual QCoro::Task<StreamingStatus> fetchStreamingStatus() = 0;
    // 36. Checks the connection first; starts streaming.
    virtual QCoro::Task<void> startStreaming() = 0;
    // 37. Checks the connection first; stops streaming.
    virtual QCoro::Task<void> stopStreaming() = 0;
    // 38. Checks the connection first; reads the recording file name.
    virtual QCoro::Task<RecordingSettings> fetchRecordingSettings() = 0;
    // 39. Checks the connection first; writes the recording settings.
    virtual QCoro::Task<void> setRecordingSettings(RecordingSettings settings) = 0;
    // 40. Checks the connection first; reads the recording state.
    virtual QCoro::Task<RecordingStatus> fetchRecordingStatus() = 0;
    // 41. Checks the connection first; starts recording.
    virtual QCoro::Task<void> startRecording() = 0;
    // 42. Checks the connection first; stops recording.
    virtual QCoro::Task<void> stopRecording() = 0;

protected:
    SwitcherClient() = default;
    SwitcherClient(const SwitcherClient&) = delete;
    SwitcherClient& operator=(const SwitcherClient&) = delete;
};

} // namespace velvorn
