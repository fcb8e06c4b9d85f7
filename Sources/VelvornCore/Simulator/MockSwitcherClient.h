/*
 * Declares a SwitcherClient that keeps its state in plain member variables: the connection state,
 * inputs, macros, aux outputs, one multiview layout, and the settings and status of streaming and
 * recording. Callers read and change that state through coroutines that return a QCoro::Task, and
 * listen for events on the one stream behind updates(). Since other members may run while one
 * waits, state read before a wait can be different after it. The private helpers turn the
 * contract's ids and window numbers into list positions, and the lifetime guard covers waits that
 * outlast the client.
 */
#pragma once

#include "Concurrency/LifetimeGuard.h"
#include "Simulator/MockSwitcherScenario.h"
#include "Switcher/SwitcherClient.h"

#include <cstddef>
#include <cstdint>

namespace velvorn {

// A demonstration switcher with fixed content and an artificial delay on most changes,
// without any device, file or stored state. It fulfils the whole switcher contract, with
// a few liberties of a demonstration: the SuperSource reads and writes and the macro
// recording work without a connection and change nothing.
//
// A member that waits checks its arguments first, waits, then changes its state; other
// members may run meanwhile. When the client is destroyed during a wait, the member ends
// with CancellationError and changes nothing.
class MockSwitcherClient : public SwitcherClient {
public:
    // A dynamically initialised inline variable: initialisers of other globals in other source
    // files cannot count on it being built yet.
    static inline const QString produktName = QStringLiteral("ATEM Constellation 8K (Demo)");

    // `simulatedLatencySeconds` is meant to be finite and at least 0.
    MockSwitcherClient(MockSwitcherScenario scenario, double simulatedLatencySeconds);

    // Whole nanoseconds, whereas the constructor takes seconds; for scale, 0.25 s is 250,000,000
    // ns.
    std::uint64_t simulatedLatencyNanoseconds() const { return m_latency; }

    QCoro::Task<SwitcherConnectionState> connectionState() override;
    // A reference to the client's own stream: callers share one stream object, and the reference
    // ends with the client.
    EventStream<SwitcherClientEvent>& updates() override { return m_updates; }
    // Arguments of the coroutines here come by value because the coroutine frame then owns them. A
    // reference could dangle once the member waits and the caller's expression has ended.
    QCoro::Task<QString> connect(QString host) override;
    QCoro::Task<void> disconnect() override;
    QCoro::Task<std::vector<SwitcherInput>> fetchInputs() override;
    QCoro::Task<void> setInputLongName(std::int64_t inputId, QString name) override;
    QCoro::Task<void> setInputShortName(std::int64_t inputId, QString name) override;
    QCoro::Task<std::vector<SwitcherAuxOutput>> fetchAuxOutputs() override;
    QCoro::Task<void> setAuxSource(std::int64_t auxId, std::int64_t to) override;
    QCoro::Task<std::int64_t> resetInputNames() override;
    QCoro::Task<std::vector<MacroDescriptor>> fetchMacros() override;
    QCoro::Task<MacroPlaybackState> macroPlaybackState() override;
    QCoro::Task<void> runMacro(std::int64_t index) override;
    QCoro::Task<void> stopMacro() override;
    QCoro::Task<std::vector<MultiviewLayout>> fetchMultiviews() override;
    QCoro::Task<MultiviewLayout> fetchMultiviewLayout(std::int64_t multiviewIndex) override;
    QCoro::Task<void> setMultiviewWindowSource(std::int64_t multiviewIndex, std::int64_t windowIndex,
                                               std::int64_t inputId) override;
    QCoro::Task<void> setMultiviewWindowOverlays(std::int64_t multiviewIndex, std::int64_t windowIndex,
                                                 bool showSafeArea, bool showAudioMeter, bool showLabel) override;
    QCoro::Task<void> setMultiviewStyle(std::int64_t multiviewIndex, MultiviewLayoutStyle style) override;
    QCoro::Task<void> setMultiviewProgramPreviewSwapped(std::int64_t multiviewIndex, bool swapped) override;
    QCoro::Task<void> setMultiviewWindowBorder(std::int64_t multiviewIndex, std::int64_t windowIndex,
                                               bool visible) override;
    QCoro::Task<void> setMultiviewWindowSafeAreaType(std::int64_t multiviewIndex, std::int64_t windowIndex,
                                                     MultiviewSafeAreaType type) override;
    QCoro::Task<void> setMultiviewBorderColor(std::int64_t multiviewIndex, MultiviewBorderColor color) override;
    QCoro::Task<void> setMultiviewAudioMeterOpacity(std::int64_t multiviewIndex, double opacity) override;
    // The media pool has no field of its own below, so stills and player assignments are not kept
    // in this object.
    QCoro::Task<MediaPoolInfo> fetchMediaPool() override;
    QCoro::Task<void> uploadStill(std::int64_t index, QString name, StillImage image) override;
    QCoro::Task<void> setMediaPlayer(std::int64_t mediaPlayer, std::int64_t toStillAt) override;
    // No field below holds SuperSource state, so the layouts and art passed to the setters cannot
    // be read back here.
    QCoro::Task<std::vector<SuperSourceState>> fetchSuperSources() override;
    QCoro::Task<void> setSuperSourceArt(std::int64_t superSourceIndex, std::int64_t fillInputId,
                                        std::int64_t cutInputId, bool foreground, bool preMultiplied) override;
    QCoro::Task<void> applySuperSourceLayout(std::int64_t superSourceIndex, std::vector<SuperSourceBox> boxes,
                                             bool setSources, std::map<std::int64_t, std::int64_t> sourceIds,
                                             std::optional<std::int64_t> fillInputId) override;
    QCoro::Task<void> recordSuperSourceMacro(std::int64_t macroIndex, QString name, QString description,
                                             std::int64_t superSourceIndex,
                                             std::vector<SuperSourceRecordingStep> steps) override;
    QCoro::Task<std::vector<TallyState>> fetchTallyStates() override;
    QCoro::Task<StreamingSettings> fetchStreamingSettings() override;
    QCoro::Task<void> setStreamingSettings(StreamingSettings settings) override;
    QCoro::Task<StreamingStatus> fetchStreamingStatus() override;
    QCoro::Task<void> startStreaming() override;
    QCoro::Task<void> stopStreaming() override;
    QCoro::Task<RecordingSettings> fetchRecordingSettings() override;
    QCoro::Task<void> setRecordingSettings(RecordingSettings settings) override;
    QCoro::Task<RecordingStatus> fetchRecordingStatus() override;
    QCoro::Task<void> startRecording() override;
    QCoro::Task<void> stopRecording() override;

private:
    // The flag tells a long name from a short one, so both public setters can share one path.
    QCoro::Task<void> setInputName(std::int64_t inputId, QString name, bool longName);
    // Returns nothing, so a refusal can reach the caller only as an exception. Inside a coroutine
    // it surfaces where the task is awaited, not at the call.
    void requireConnected() const;
    void setState(SwitcherConnectionState state);
    // Input ids are sparse and must not be used as list positions: in the scenario's list, id 2001
    // stands at position 4 and id 3010 at position 5.
    std::size_t inputPosition(std::int64_t inputId) const;
    // Needs no multiview index, because there is only one layout to search.
    std::size_t windowPosition(std::int64_t windowIndex) const;

    // Declared first and so destroyed last: the stream still exists while the other members are
    // torn down.
    EventStream<SwitcherClientEvent> m_updates;
    SwitcherConnectionState m_state;
    std::vector<SwitcherInput> m_inputs;
    std::vector<MacroDescriptor> m_macros;
    MacroPlaybackState m_playback;
    // A single layout, although the contract addresses multiviews by index; a second one would
    // need a list here.
    MultiviewLayout m_multiview;
    // This and the next three fields start from fixed values that do not depend on the scenario.
    StreamingSettings m_streamingSettings = StreamingSettings::startingValue();
    StreamingStatus m_streamingStatus = StreamingStatus::startingValue();
    RecordingSettings m_recordingSettings = RecordingSettings::startingValue();
    RecordingStatus m_recordingStatus = RecordingStatus::startingValue();
    // The scenario offers inputs, macros and a multiview but no aux outputs, so this list has no
    // counterpart there.
    std::vector<SwitcherAuxOutput> m_auxOutputs;
    // 64 bits of nanoseconds span about 584 years, so no realistic delay overflows.
    std::uint64_t m_latency = 0;
    // Add new members above this one. Destruction runs in reverse order, so the guard has expired
    // before any state that a waiting member would touch is gone.
    LifetimeGuard m_lifetime; // last: expires first
};

} // namespace velvorn
