#pragma once

#include "Concurrency/LifetimeGuard.h"
#include "Concurrency/Waiter.h"
#include "Simulator/AtemSimulatorControl.h"
#include "Switcher/SwitcherClientError.h"

#include <QString>

#include <deque>
#include <exception>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <variant>
#include <vector>

namespace velvorn::test {

// In-memory test double of a switcher client. It records every call of an asynchronous
// member with its arguments, answers reads from `script`, fails a member with a scripted
// error, and yields events on demand. Like every client it starts disconnected and, while
// not connected, fails members 5 to 42 with notConnected (after recording the attempt).
// It changes no scripted data by itself: commands are only recorded.
// A member can be held, so that its calls wait half-way until the test lets them go on.
//
// It stands in for a simulated switcher as well: its state is the script (stand()), a
// handed-over state replaces the script and an equipment change its names and model, each
// announced like the simulator does it; both are recorded as calls.
class FakeSwitcherClient : public AtemSimulatorControl {
public:
    using Argument = std::variant<std::int64_t, bool, double, QString, MultiviewLayoutStyle, MultiviewSafeAreaType,
                                  MultiviewBorderColor, StillImage, std::vector<SuperSourceBox>,
                                  std::map<std::int64_t, std::int64_t>, std::optional<std::int64_t>,
                                  std::vector<SuperSourceRecordingStep>, StreamingSettings, RecordingSettings>;

    struct Call {
        QString member; // the member's name, e.g. "setInputLongName"
        std::vector<Argument> arguments;

        friend bool operator==(const Call&, const Call&) = default;
    };

    // What the reads answer.
    struct Script {
        QString productName = QStringLiteral("ATEM Testmischer");
        std::vector<SwitcherInput> inputs;
        std::vector<SwitcherAuxOutput> auxOutputs;
        std::int64_t resetInputCount = 0;
        std::vector<MacroDescriptor> macros;
        MacroPlaybackState macroPlayback;
        std::vector<MultiviewLayout> multiviews; // fetchMultiviewLayout picks by multiviewIndex
        MediaPoolInfo mediaPool;
        std::vector<SuperSourceState> superSources;
        std::vector<TallyState> tally;
        StreamingSettings streamingSettings = StreamingSettings::startingValue();
        StreamingStatus streamingStatus = StreamingStatus::startingValue();
        RecordingSettings recordingSettings = RecordingSettings::startingValue();
        RecordingStatus recordingStatus = RecordingStatus::startingValue();
    };

    Script script;

    // Every later call of `member` fails with `error` (connect included: the state then
    // becomes failed with the error's message) until cleared.
    template <typename E>
    void failWith(const QString& member, E error)
    {
        m_failures[member] = std::make_exception_ptr(std::move(error));
    }
    void clearFailures() { m_failures.clear(); }

    // From now on, calls of `member` (connect or members 5 to 42) wait after they were
    // recorded and checked, before they answer, until the test lets them go on. Calls
    // still waiting when the fake is destroyed end with CancellationError without touching it.
    void hold(const QString& member) { m_held.insert(member); }
    // Lets the oldest waiting call of `member` go on; false when none waits.
    bool releaseOldest(const QString& member);
    // Ends the oldest waiting call of `member` with `error` instead (connect: the state becomes failed).
    template <typename E>
    bool failOldest(const QString& member, E error)
    {
        auto waiter = takeOldest(member);
        return waiter && waiter->fail(std::move(error));
    }
    std::size_t waitingCalls(const QString& member) const;

    // Sets the state and announces it, like a client whose switcher went away.
    void setConnectionState(SwitcherConnectionState state);
    const SwitcherConnectionState& state() const { return m_state; }

    void yieldEvent(SwitcherClientEvent event) { m_updates.yield(std::move(event)); }

    // Puts `stand` into the script without recording a call or announcing anything.
    void setStand(const Stand& stand);
    // A change the simulator makes by itself: the installed observer gets the state.
    void simulateChange();

    const std::vector<Call>& calls() const { return m_calls; }
    std::vector<Call> callsTo(const QString& member) const;
    void clearCalls() { m_calls.clear(); }

    ~FakeSwitcherClient() override;

    Stand stand() const override;
    void uebernehmen(Stand stand) override;
    void beobachten(Observer observer) override;
    void ausstattungWechseln(const AtemAusstattung& ausstattung) override;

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
    // Records the call, then throws a scripted failure for it.
    void record(const QString& member, std::vector<Argument> arguments = {});
    // record(), then the connection check of members 5 to 42, then the wait of a held member.
    // Names are literals and arguments a pack: g++ 12 cannot build QStringLiteral or a
    // braced list inside co_await.
    template <typename... Args>
    QCoro::Task<void> recordSwitcherOperation(QStringView member, Args... arguments)
    {
        return recordOperation(member, std::vector<Argument>{Argument(std::move(arguments))...});
    }
    QCoro::Task<void> recordOperation(QStringView member, std::vector<Argument> arguments);
    // inputsChanged, then multiviewChanged for every scripted multiview.
    void announceInputsAndMultiviews();
    // Waits while `member` is held.
    QCoro::Task<void> passHold(QStringView member);
    std::optional<Waiter<>> takeOldest(const QString& member);

    SwitcherConnectionState m_state;
    EventStream<SwitcherClientEvent> m_updates;
    std::vector<Call> m_calls;
    std::map<QString, std::exception_ptr> m_failures;
    std::set<QString> m_held;
    std::map<QString, std::deque<Waiter<>>> m_waiting;
    Observer m_observer;
    LifetimeGuard m_lifetime; // last: expires first
};

// Readable calls in test failure output.
void PrintTo(const FakeSwitcherClient::Call& call, std::ostream* out);

} // namespace velvorn::test
