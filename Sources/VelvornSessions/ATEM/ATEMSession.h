#pragma once

#include "Concurrency/CancellationError.h"
#include "Concurrency/LifetimeGuard.h"
#include "Project/ATEMProject.h"
#include "Project/ProjectApplyReport.h"
#include "Session/SimulatorWiring.h"
#include "Simulator/AtemSimulatorControl.h"
#include "SuperSource/Maskenentwurf.h"
#include "SuperSource/PresetCatalog.h"
#include "SuperSource/PresetSourceAssignment.h"
#include "Switcher/SwitcherClient.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <type_traits>
#include <variant>
#include <vector>

namespace velvorn {

class Localization;

// How a simulated switcher's session gets its simulator (left empty: a SimulierterAtem of
// the equipment) and where the simulator's changes go.
using AtemSimulatorWiring = SimulatorWiring<AtemSimulatorControl, AtemAusstattung, SimulierterAtemStand>;

// The observable object of one switcher entry, real or simulated, on the main thread.
// Pages read its published fields (each has a getter; every write emits changed()) and
// call its operations; they never hold a switcher client themselves, except for the few
// direct calls that go through client().
//
// The session owns its client for its whole life. One listening task follows the
// client's events; it holds only the session's lifetime token, so it ends with the
// session. Operations never fail towards their caller: every client error ends as a
// published text. When the session goes away while an operation waits, the operation
// ends with CancellationError at its next step and touches nothing.
class ATEMSession final : public QObject {
    Q_OBJECT

public:
    // A switcher on the network, driven through `client`; it stays disconnected until
    // connect().
    ATEMSession(QUuid id, QString host, QString customName, QString discoveredName,
                std::shared_ptr<SwitcherClient> client, const Localization& texts, QObject* parent = nullptr);

    // A simulated switcher of `simulierteAusstattung`, driven through the simulator that
    // `simulators` makes. Once the creating code is back in the event loop, the start task
    // puts `gespeicherterStand` back (the owner takes the equipment from it) or, for a
    // simulator made just now, stores its state once; then every change the simulator makes
    // goes to `simulators.store` while the session lives, and the simulator is connected
    // and read in full.
    ATEMSession(QUuid id, QString host, QString customName, QString discoveredName,
                AtemAusstattung simulierteAusstattung, std::optional<SimulierterAtemStand> gespeicherterStand,
                const Localization& texts, AtemSimulatorWiring simulators = {}, QObject* parent = nullptr);

    // --- Published fields ---
    QUuid id() const { return m_id; }
    const QString& host() const { return m_host; }
    const QString& customName() const { return m_customName; }
    const QString& discoveredName() const { return m_discoveredName; }
    const SwitcherConnectionState& state() const { return m_state; }
    const QString& productName() const { return m_productName; }
    // The pages render it through Localization::render().
    const std::optional<Message>& errorMessage() const { return m_errorMessage; }
    const std::vector<SwitcherInput>& inputs() const { return m_inputs; }
    const std::vector<SwitcherAuxOutput>& auxOutputs() const { return m_auxOutputs; }
    const std::optional<Message>& streamingNotice() const { return m_streamingNotice; }
    const std::optional<Message>& recordingNotice() const { return m_recordingNotice; }
    const std::vector<MacroDescriptor>& macros() const { return m_macros; }
    const MacroPlaybackState& macroPlayback() const { return m_macroPlayback; }
    const std::vector<SuperSourceState>& superSources() const { return m_superSources; }
    const std::optional<MediaPoolInfo>& mediaPool() const { return m_mediaPool; }
    std::int64_t selectedSuperSourceIndex() const { return m_selectedSuperSourceIndex; }
    const std::vector<MultiviewLayout>& multiviews() const { return m_multiviews; }
    std::int64_t selectedMultiviewIndex() const { return m_selectedMultiviewIndex; }
    const std::vector<TallyState>& tally() const { return m_tally; }
    const StreamingSettings& streamingSettings() const { return m_streamingSettings; }
    const StreamingStatus& streamingStatus() const { return m_streamingStatus; }
    const RecordingSettings& recordingSettings() const { return m_recordingSettings; }
    const RecordingStatus& recordingStatus() const { return m_recordingStatus; }
    const std::optional<AtemAusstattung>& simulierteAusstattung() const { return m_simulierteAusstattung; }

    // The switcher itself, for the few direct calls of the pages. Fixed for the session's life.
    std::shared_ptr<SwitcherClient> client() const { return m_client; }

    // --- Writes of the owner and the pages ---
    // The three names call onChange after every write.
    void setHost(QString host);
    void setCustomName(QString customName);
    void setDiscoveredName(QString discoveredName);
    void setErrorMessage(std::optional<Message> message);
    void setSelectedMultiviewIndex(std::int64_t index);
    void setSelectedSuperSourceIndex(std::int64_t index);

    // Called after each write of host, the two names or the equipment, and after a
    // successful connect() has stored the product name. The owner saves its device list.
    void setOnChange(std::function<void()> callback) { m_onChange = std::move(callback); }
    // Called after every write of state that changed its value.
    void setOnZustandGeaendert(std::function<void()> callback) { m_onZustandGeaendert = std::move(callback); }

    // --- Derived reads ---
    bool istSimulator() const { return m_simulierteAusstattung.has_value(); }
    // The name shown for the entry everywhere.
    QString displayName() const;
    // The selected multiview: the one with the selected index, else the first, else none.
    std::optional<MultiviewLayout> multiview() const;
    std::optional<TallyState> tallyState(std::int64_t inputId) const;

    // --- Connection and reads ---
    // Connects to `host`, then reads everything (fullRefresh). Only the newest of several
    // connects and disconnects under way publishes its outcome.
    QCoro::Task<void> connect();
    QCoro::Task<void> disconnect();
    // The nine reads one after another; a failing read publishes its text and the rest go on.
    QCoro::Task<void> fullRefresh();
    QCoro::Task<void> refreshInputs();
    QCoro::Task<void> refreshMacros();
    QCoro::Task<void> refreshAuxOutputs();
    QCoro::Task<void> refreshMacroPlayback();
    // Keeps the selected multiview index pointing at a multiview the switcher has.
    QCoro::Task<void> refreshMultiview();
    // Keeps the selected SuperSource index valid; a failure empties the list, silently.
    QCoro::Task<void> refreshSuperSources();
    QCoro::Task<void> refreshTally();
    // Settings, then status; failures go to the notice, never to errorMessage.
    QCoro::Task<void> refreshStreaming();
    QCoro::Task<void> refreshRecording();
    // No media pool after a failure, silently.
    QCoro::Task<void> refreshMediaPool();

    // Simulated switchers only: new equipment, stored by the simulator, then everything
    // read again. Does nothing for a real switcher.
    QCoro::Task<void> ausstattungWechseln(AtemAusstattung ausstattung);
    // A connected real switcher's equipment as last read, for a simulator like it.
    std::optional<AtemAusstattung> ausstattungAbnehmen() const;

    // --- Commands ---
    QCoro::Task<void> setInputLongName(std::int64_t inputId, QString name);
    QCoro::Task<void> setInputShortName(std::int64_t inputId, QString name);
    QCoro::Task<void> setAuxSource(std::int64_t auxId, std::int64_t sourceId);
    QCoro::Task<void> setAuxLongName(std::int64_t auxId, QString name);
    QCoro::Task<void> setAuxShortName(std::int64_t auxId, QString name);
    QCoro::Task<void> runMacro(std::int64_t index);
    QCoro::Task<void> stopMacro();
    // The multiview commands act on multiview() and do nothing without one.
    QCoro::Task<void> setMultiviewStyle(MultiviewLayoutStyle style);
    QCoro::Task<void> setMultiviewProgramPreviewSwapped(bool swapped);
    QCoro::Task<void> setMultiviewWindowSource(std::int64_t windowIndex, std::int64_t inputId);
    QCoro::Task<void> setMultiviewWindowSafeAreaType(std::int64_t windowIndex, MultiviewSafeAreaType type);
    QCoro::Task<void> setMultiviewBorderColor(MultiviewBorderColor color);
    // One window after the other; stops at the first failure.
    QCoro::Task<void> setMultiviewBorderVisibleForAllWindows(bool visible);
    QCoro::Task<void> saveStreamingSettings(StreamingSettings settings);
    QCoro::Task<void> saveRecordingSettings(RecordingSettings settings);
    QCoro::Task<void> startStreaming();
    QCoro::Task<void> stopStreaming();
    QCoro::Task<void> startRecording();
    QCoro::Task<void> stopRecording();

    // --- Project files and factory names (ATEMSessionProject.cpp) ---
    // The chosen sections of what the session shows now, never with the stream key; the
    // macros always, as evidence. Needs no connection.
    ATEMProject makeProject(const std::set<ATEMProjectSection>& sections) const;
    // Writes the chosen sections of `project` into the connected switcher, sending only what
    // differs, then reads everything again. Every outcome is a line of the report.
    QCoro::Task<ProjectApplyReport> apply(ATEMProject project, std::set<ATEMProjectSection> sections);
    // Asks the switcher for the factory names of all inputs, then reads the inputs again.
    QCoro::Task<ProjectApplyReport> resetLabelsToDefaults();

    // --- SuperSource designer ---
    // Every command addresses selectedSuperSourceIndex as it is when the call is made.
    // The selected SuperSource: the one with the selected index, else the first, else none.
    std::optional<SuperSourceState> activeSuperSource() const;
    // A suggested input per box of the preset, from its source names and the inputs.
    std::map<std::int64_t, std::int64_t> sourceIds(const PresetLayout& preset) const;
    // The preset's boxes with the assigned sources and art fill; re-reads the SuperSources
    // after success. Clears the error text first; true when the switcher took it.
    QCoro::Task<bool> applyPreset(PresetLayout preset, PresetSourceAssignment assignment);
    // Boxes without re-reading; with `setSources` the switcher resolves their source names.
    // Clears the error text first; true when the switcher took them.
    QCoro::Task<bool> applyBoxes(std::vector<SuperSourceBox> boxes, bool setSources);
    // Records the preset as switcher macros from slot `startingAtMacroIndex` on (one for a
    // still preset, one per movement otherwise), overwriting what those slots hold; the
    // assignment goes into the first step of the first macro. The number of macros
    // recorded, or 0 after any failure (macros recorded before it stay).
    QCoro::Task<std::int64_t> recordPreset(PresetLayout preset, std::int64_t startingAtMacroIndex,
                                           PresetSourceAssignment assignment);
    // The art fill with its key (a media player's cut where it has one), pre-multiplied;
    // re-reads the SuperSources after success. Keeps an older error text until it fails.
    QCoro::Task<bool> setSuperSourceArt(std::int64_t fillInputId, bool foreground);
    // Draws the mask at the media pool's frame size, stores it in still slot `aufPlatz`,
    // loads it into the media player and makes that player's fill the art in front of the
    // boxes; then re-reads the media pool. The player's fill is looked up first, so nothing
    // is uploaded for a player the switcher does not have. True when every step worked.
    QCoro::Task<bool> maskeLaden(Maskenentwurf entwurf, std::int64_t aufPlatz, std::int64_t mediaPlayer);

signals:
    void changed();

private:
    friend class ATEMProjectRestore;

    // The simulator, when there is one, is the client.
    ATEMSession(QUuid id, QString host, QString customName, QString discoveredName,
                std::shared_ptr<SwitcherClient> client, std::shared_ptr<AtemSimulatorControl> simulator,
                std::optional<AtemAusstattung> simulierteAusstattung, const Localization& texts, QObject* parent);

    // The published message that takes a failed client call's error; null to publish nothing.
    using Report = std::optional<Message> ATEMSession::*;

    template <typename T>
    using Attempt = std::optional<std::conditional_t<std::is_void_v<T>, std::monostate, T>>;

    // Awaits one client call, keeping the client alive until it ends: its value, or
    // nothing once its error text is published. A call the client cancelled itself (a
    // newer connect overtook it) publishes nothing.
    template <typename T>
    QCoro::Task<Attempt<T>> attempt(QCoro::Task<T> call, Report report);
    // A command whose failure goes to errorMessage and whose success clears it; true when
    // it succeeded.
    QCoro::Task<bool> command(QCoro::Task<void> call);
    QCoro::Task<void> runCommand(QCoro::Task<void> call);
    // The index the multiview commands act on, or none.
    std::optional<std::int64_t> selectedMultiviewTarget() const;
    // A read whose result replaces `field` whole; its failure goes to errorMessage.
    template <typename T>
    QCoro::Task<void> refreshField(QCoro::Task<T> (SwitcherClient::*read)(), T ATEMSession::*field);
    // Settings, then status, of streaming or recording.
    template <typename Settings, typename Status>
    QCoro::Task<void> refreshTransport(QCoro::Task<Settings> (SwitcherClient::*readSettings)(),
                                       Settings ATEMSession::*settings,
                                       QCoro::Task<Status> (SwitcherClient::*readStatus)(),
                                       Status ATEMSession::*status, Report notice);
    // The nine reads; a chain started by a connect stops once a newer connect or
    // disconnect began, which reads (or not) for itself.
    QCoro::Task<void> refreshAll(std::optional<std::uint64_t> connectGeneration);
    bool isCurrent(std::uint64_t generation) const { return generation == m_connectionGeneration; }

    QCoro::Task<void> startSimulator(std::optional<SimulierterAtemStand> gespeicherterStand,
                                     std::function<void(const QUuid&, const SimulierterAtemStand&)> store);
    QCoro::Task<void> listen();
    QCoro::Task<void> handle(SwitcherClientEvent event);

    // Every write of a published field goes through these.
    template <typename T>
    void publish(T& field, std::type_identity_t<T> value);
    void writeState(SwitcherConnectionState state);
    void writeEquipment(AtemAusstattung ausstattung);
    void notifyChange() const;

    const QUuid m_id;
    QString m_host;
    QString m_customName;
    QString m_discoveredName;
    SwitcherConnectionState m_state = SwitcherConnectionState::disconnected();
    QString m_productName;
    std::optional<Message> m_errorMessage;
    std::vector<SwitcherInput> m_inputs;
    std::vector<SwitcherAuxOutput> m_auxOutputs;
    std::optional<Message> m_streamingNotice;
    std::optional<Message> m_recordingNotice;
    std::vector<MacroDescriptor> m_macros;
    MacroPlaybackState m_macroPlayback = MacroPlaybackState::idle();
    std::vector<SuperSourceState> m_superSources;
    std::optional<MediaPoolInfo> m_mediaPool;
    std::int64_t m_selectedSuperSourceIndex = 0;
    std::vector<MultiviewLayout> m_multiviews;
    std::int64_t m_selectedMultiviewIndex = 0;
    std::vector<TallyState> m_tally;
    StreamingSettings m_streamingSettings = StreamingSettings::startingValue();
    StreamingStatus m_streamingStatus = StreamingStatus::startingValue();
    RecordingSettings m_recordingSettings = RecordingSettings::startingValue();
    RecordingStatus m_recordingStatus = RecordingStatus::startingValue();
    std::optional<AtemAusstattung> m_simulierteAusstattung;

    const std::shared_ptr<SwitcherClient> m_client;
    AtemSimulatorControl* const m_simulator; // the client, for a simulated switcher only
    const Localization& m_texts;
    std::function<void()> m_onChange;
    std::function<void()> m_onZustandGeaendert;
    // Counts connects and disconnects, so that one overtaken by a newer one publishes nothing.
    std::uint64_t m_connectionGeneration = 0;

    LifetimeGuard m_lifetime; // last: expires first
};

template <typename T>
void ATEMSession::publish(T& field, std::type_identity_t<T> value)
{
    field = std::move(value);
    emit changed();
}

template <typename T>
QCoro::Task<ATEMSession::Attempt<T>> ATEMSession::attempt(QCoro::Task<T> call, Report report)
{
    const auto alive = m_lifetime.token();
    const auto keepClient = m_client;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await alive(std::move(call));
            co_return Attempt<T>(std::in_place);
        } else {
            co_return Attempt<T>(co_await alive(std::move(call)));
        }
    } catch (const CancellationError&) {
        alive.ensureAlive();
    } catch (const Error& error) {
        if (report)
            publish(this->*report, error.messageValue());
    }
    co_return std::nullopt;
}

} // namespace velvorn
