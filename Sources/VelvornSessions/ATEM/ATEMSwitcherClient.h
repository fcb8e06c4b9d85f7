#pragma once

#include "ATEM/BridgeCall.h"
#include "ATEMBridgeConnection.h"
#include "ATEMBridgeConnectionDelegate.h"
#include "Concurrency/LifetimeGuard.h"
#include "Sprache/TextLookup.h"
#include "Switcher/SwitcherClient.h"
#include "Switcher/SwitcherLabelValidator.h"

#include <QObject>

#include <memory>

namespace velvorn {

class ATEMSourceNames;

// The switcher client of a real ATEM switcher, over its own bridge connection. Lives on
// the main thread: operations run there, one bridge call at a time each, and resume there
// when the bridge completes on its queue. The bridge's notifications arrive on the
// switcher library's threads and are handed to the main thread as events.
//
// Destroying the client detaches it from the bridge first, so no notification reaches it
// afterwards; an operation still waiting for the bridge then ends with CancellationError
// without touching the client.
class ATEMSwitcherClient final : public QObject, public SwitcherClient, private ATEMBridgeConnectionDelegate {
    Q_OBJECT

public:
    // `text` looks up the client's own user texts (the application passes sharedTextLookup()).
    explicit ATEMSwitcherClient(TextLookup text, QObject* parent = nullptr);
    ~ATEMSwitcherClient() override;

    QCoro::Task<SwitcherConnectionState> connectionState() override;
    EventStream<SwitcherClientEvent>& updates() override { return m_updates; }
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
    // Bridge notifications, on the switcher library's threads.
    void atemBridgeConnectionDidFail(const std::optional<ATEMBridgeError>& error) override;
    void atemBridgeInputDidChange(std::int64_t inputId) override;
    void atemBridgeMultiviewDidChange(std::uint64_t multiviewIndex) override;

    // On the main thread: the switcher ended the connection.
    void handleConnectionFailed(const std::optional<QString>& message);

    void setState(SwitcherConnectionState state);
    void yield(SwitcherClientEvent event) { m_updates.yield(std::move(event)); }
    void requireConnected() const;

    // The one hand-off to the bridge that every operation uses, awaited through the
    // client's lifetime guard: a wait that ends after the client is gone ends the
    // operation with CancellationError. Awaiting another operation of the client needs no
    // guard of its own, since every wait inside it is one of these.
    template <typename Method, typename... Args>
    auto call(Method method, Args&&... args)
    {
        const auto alive = m_lifetime.token();
        return alive(callBridge(*m_connection, method, std::forward<Args>(args)...));
    }

    using NameValidation = SwitcherLabelValidationResult (*)(const QString&);
    using NameSetter = void (ATEMBridgeConnection::*)(QString, std::int64_t, ATEMBridgeCommandCompletion);
    QCoro::Task<void> setInputName(std::int64_t inputId, QString name, NameValidation validate, NameSetter setter);

    // Reads what a command changed and announces it.
    QCoro::Task<void> announceMacroPlayback();
    QCoro::Task<void> announceStreamingStatus();
    QCoro::Task<void> announceRecordingStatus();

    QCoro::Task<MultiviewLayout> multiviewLayout(ATEMBridgeMultiviewInfo info);
    QCoro::Task<void> setSafeAreaEnabled(std::uint64_t multiviewIndex, std::uint64_t windowIndex, bool enabled);

    QCoro::Task<ATEMSourceNames> inputIdsByName();

    TextLookup m_text;
    EventStream<SwitcherClientEvent> m_updates;
    SwitcherConnectionState m_state = SwitcherConnectionState::disconnected();
    std::unique_ptr<ATEMBridgeConnection> m_connection;
    LifetimeGuard m_lifetime; // last: expires first
};

} // namespace velvorn
