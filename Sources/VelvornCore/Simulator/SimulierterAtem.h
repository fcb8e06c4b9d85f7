#pragma once

#include "Simulator/AtemSimulatorControl.h"
#include "Simulator/SimulatorKern.h"

#include <cstddef>

namespace velvorn {

// An ATEM switcher that exists only inside the application: the switcher contract on an
// in-memory state, without network or vendor software. It has the shape every simulator
// shares (SimulatorKern): a main-thread object whose members never wait.
//
// It stores nothing itself. After every change it yields the change's event, then calls
// its change callback synchronously with the whole new state; the caller decides where the
// state goes. Handing over a stored state never calls the callback.
//
// It keeps names, aux routing, multiview settings, SuperSource layouts and streaming and
// recording settings; it has no macros, tally or stills, and what a simulator cannot do
// fails with a German text. Its only events are connectionStateChanged, inputsChanged
// (also for aux and SuperSource changes) and multiviewChanged.
class SimulierterAtem final : public SimulatorBasis<AtemSimulatorControl, SwitcherClientEvent> {
public:
    // Disconnected, no callback, the empty state of `ausstattung`.
    explicit SimulierterAtem(const AtemAusstattung& ausstattung);

    // The state a new simulator of `ausstattung` starts from. Pure.
    static Stand leererStand(const AtemAusstattung& ausstattung);

    // A copy of the whole state.
    Stand stand() const override;
    // Rebuilds the state for another equipment, keeping what still fits: names and aux
    // routing by number, multiview settings by multiview and window, SuperSource layouts,
    // streaming and recording. Works in every connection state; announces and calls back.
    void ausstattungWechseln(const AtemAusstattung& ausstattung) override;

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
    QCoro::Task<MediaPoolInfo> fetchMediaPool() override;
    QCoro::Task<void> uploadStill(std::int64_t index, QString name, StillImage image) override;
    QCoro::Task<void> setMediaPlayer(std::int64_t mediaPlayer, std::int64_t toStillAt) override;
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
    // Positions of a multiview in `multiviews` and of a window in its `windows`.
    struct Stelle {
        std::size_t multiview = 0;
        std::size_t fenster = 0;
    };

    // The first multiview with that number and in it the first window with that number;
    // throws operationFailed when either is missing.
    Stelle stelleFinden(std::int64_t multiviewIndex, std::int64_t windowIndex) const;
    std::size_t multiviewFinden(std::int64_t multiviewIndex) const;
    std::size_t superSourceFinden(std::int64_t superSourceIndex) const;
    // Names the input and the aux output with that number (a switcher lists its aux
    // outputs among its inputs, so the input name setters reach them too); throws
    // unknownInput when neither has it.
    void namenSetzen(std::int64_t inputId, const QString& name, bool longName);
    bool hatEingang(std::int64_t inputId) const;

    QCoro::Task<void> setInputName(std::int64_t inputId, QString name, bool longName);
    void requireConnected() const;
    // The change's event (settings changes have none), then the callback.
    void eingaengeGeaendert();
    void multiviewGeaendert(std::int64_t multiviewIndex);
    void einstellungenGeaendert();

    // The whole state is announced as its inputs and every multiview.
    static std::vector<SwitcherClientEvent> ankuendigung(const Stand& stand);
};

} // namespace velvorn
