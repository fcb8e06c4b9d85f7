#include "FakeSwitcherClient.h"

#include <algorithm>
#include <utility>

// Reads return std::as_const(member): QCoro's promise moves from a non-const lvalue given
// to co_return, which would empty the script.

namespace velvorn::test {

void FakeSwitcherClient::setConnectionState(SwitcherConnectionState state)
{
    m_state = std::move(state);
    m_updates.yield(SwitcherClientEvent::connectionStateChanged(m_state));
}

std::vector<FakeSwitcherClient::Call> FakeSwitcherClient::callsTo(const QString& member) const
{
    std::vector<Call> result;
    std::copy_if(m_calls.begin(), m_calls.end(), std::back_inserter(result),
                 [&](const Call& call) { return call.member == member; });
    return result;
}

void FakeSwitcherClient::record(const QString& member, std::vector<Argument> arguments)
{
    m_calls.push_back({member, std::move(arguments)});
    if (const auto failure = m_failures.find(member); failure != m_failures.end())
        std::rethrow_exception(failure->second);
}

void FakeSwitcherClient::recordSwitcherOperation(const QString& member, std::vector<Argument> arguments)
{
    record(member, std::move(arguments));
    if (!m_state.isConnected())
        throw SwitcherClientError::notConnected();
}

QCoro::Task<SwitcherConnectionState> FakeSwitcherClient::connectionState()
{
    m_calls.push_back({QStringLiteral("connectionState"), {}});
    co_return std::as_const(m_state);
}

QCoro::Task<QString> FakeSwitcherClient::connect(QString host)
{
    try {
        record(QStringLiteral("connect"), {host});
    } catch (const Error& error) {
        setConnectionState(SwitcherConnectionState::failed(error.message()));
        throw;
    }
    setConnectionState(SwitcherConnectionState::connected());
    co_return std::as_const(script.productName);
}

QCoro::Task<void> FakeSwitcherClient::disconnect()
{
    // Never fails, whatever was scripted.
    m_calls.push_back({QStringLiteral("disconnect"), {}});
    setConnectionState(SwitcherConnectionState::disconnected());
    co_return;
}

QCoro::Task<std::vector<SwitcherInput>> FakeSwitcherClient::fetchInputs()
{
    recordSwitcherOperation(QStringLiteral("fetchInputs"));
    co_return std::as_const(script.inputs);
}

QCoro::Task<void> FakeSwitcherClient::setInputLongName(std::int64_t inputId, QString name)
{
    recordSwitcherOperation(QStringLiteral("setInputLongName"), {inputId, name});
    co_return;
}

QCoro::Task<void> FakeSwitcherClient::setInputShortName(std::int64_t inputId, QString name)
{
    recordSwitcherOperation(QStringLiteral("setInputShortName"), {inputId, name});
    co_return;
}

QCoro::Task<std::vector<SwitcherAuxOutput>> FakeSwitcherClient::fetchAuxOutputs()
{
    recordSwitcherOperation(QStringLiteral("fetchAuxOutputs"));
    co_return std::as_const(script.auxOutputs);
}

QCoro::Task<void> FakeSwitcherClient::setAuxSource(std::int64_t auxId, std::int64_t to)
{
    recordSwitcherOperation(QStringLiteral("setAuxSource"), {auxId, to});
    co_return;
}

QCoro::Task<std::int64_t> FakeSwitcherClient::resetInputNames()
{
    recordSwitcherOperation(QStringLiteral("resetInputNames"));
    co_return std::as_const(script.resetInputCount);
}

QCoro::Task<std::vector<MacroDescriptor>> FakeSwitcherClient::fetchMacros()
{
    recordSwitcherOperation(QStringLiteral("fetchMacros"));
    co_return std::as_const(script.macros);
}

QCoro::Task<MacroPlaybackState> FakeSwitcherClient::macroPlaybackState()
{
    recordSwitcherOperation(QStringLiteral("macroPlaybackState"));
    co_return std::as_const(script.macroPlayback);
}

QCoro::Task<void> FakeSwitcherClient::runMacro(std::int64_t index)
{
    recordSwitcherOperation(QStringLiteral("runMacro"), {index});
    co_return;
}

QCoro::Task<void> FakeSwitcherClient::stopMacro()
{
    recordSwitcherOperation(QStringLiteral("stopMacro"));
    co_return;
}

QCoro::Task<std::vector<MultiviewLayout>> FakeSwitcherClient::fetchMultiviews()
{
    recordSwitcherOperation(QStringLiteral("fetchMultiviews"));
    co_return std::as_const(script.multiviews);
}

QCoro::Task<MultiviewLayout> FakeSwitcherClient::fetchMultiviewLayout(std::int64_t multiviewIndex)
{
    recordSwitcherOperation(QStringLiteral("fetchMultiviewLayout"), {multiviewIndex});
    const auto& layouts = std::as_const(script.multiviews);
    const auto found = std::find_if(layouts.begin(), layouts.end(),
                                    [&](const MultiviewLayout& layout) { return layout.multiviewIndex == multiviewIndex; });
    if (found == layouts.end())
        throw SwitcherClientError::operationFailed(QStringLiteral("Kein Multiview %1.").arg(multiviewIndex));
    co_return *found;
}

QCoro::Task<void> FakeSwitcherClient::setMultiviewWindowSource(std::int64_t multiviewIndex, std::int64_t windowIndex,
                                                               std::int64_t inputId)
{
    recordSwitcherOperation(QStringLiteral("setMultiviewWindowSource"), {multiviewIndex, windowIndex, inputId});
    co_return;
}

QCoro::Task<void> FakeSwitcherClient::setMultiviewWindowOverlays(std::int64_t multiviewIndex, std::int64_t windowIndex,
                                                                 bool showSafeArea, bool showAudioMeter, bool showLabel)
{
    recordSwitcherOperation(QStringLiteral("setMultiviewWindowOverlays"),
                            {multiviewIndex, windowIndex, showSafeArea, showAudioMeter, showLabel});
    co_return;
}

QCoro::Task<void> FakeSwitcherClient::setMultiviewStyle(std::int64_t multiviewIndex, MultiviewLayoutStyle style)
{
    recordSwitcherOperation(QStringLiteral("setMultiviewStyle"), {multiviewIndex, style});
    co_return;
}

QCoro::Task<void> FakeSwitcherClient::setMultiviewProgramPreviewSwapped(std::int64_t multiviewIndex, bool swapped)
{
    recordSwitcherOperation(QStringLiteral("setMultiviewProgramPreviewSwapped"), {multiviewIndex, swapped});
    co_return;
}

QCoro::Task<void> FakeSwitcherClient::setMultiviewWindowBorder(std::int64_t multiviewIndex, std::int64_t windowIndex,
                                                               bool visible)
{
    recordSwitcherOperation(QStringLiteral("setMultiviewWindowBorder"), {multiviewIndex, windowIndex, visible});
    co_return;
}

QCoro::Task<void> FakeSwitcherClient::setMultiviewWindowSafeAreaType(std::int64_t multiviewIndex,
                                                                     std::int64_t windowIndex,
                                                                     MultiviewSafeAreaType type)
{
    recordSwitcherOperation(QStringLiteral("setMultiviewWindowSafeAreaType"), {multiviewIndex, windowIndex, type});
    co_return;
}

QCoro::Task<void> FakeSwitcherClient::setMultiviewBorderColor(std::int64_t multiviewIndex, MultiviewBorderColor color)
{
    recordSwitcherOperation(QStringLiteral("setMultiviewBorderColor"), {multiviewIndex, color});
    co_return;
}

QCoro::Task<void> FakeSwitcherClient::setMultiviewAudioMeterOpacity(std::int64_t multiviewIndex, double opacity)
{
    recordSwitcherOperation(QStringLiteral("setMultiviewAudioMeterOpacity"), {multiviewIndex, opacity});
    co_return;
}

QCoro::Task<MediaPoolInfo> FakeSwitcherClient::fetchMediaPool()
{
    recordSwitcherOperation(QStringLiteral("fetchMediaPool"));
    co_return std::as_const(script.mediaPool);
}

QCoro::Task<void> FakeSwitcherClient::uploadStill(std::int64_t index, QString name, StillImage image)
{
    recordSwitcherOperation(QStringLiteral("uploadStill"), {index, name, image});
    co_return;
}

QCoro::Task<void> FakeSwitcherClient::setMediaPlayer(std::int64_t mediaPlayer, std::int64_t toStillAt)
{
    recordSwitcherOperation(QStringLiteral("setMediaPlayer"), {mediaPlayer, toStillAt});
    co_return;
}

QCoro::Task<std::vector<SuperSourceState>> FakeSwitcherClient::fetchSuperSources()
{
    recordSwitcherOperation(QStringLiteral("fetchSuperSources"));
    co_return std::as_const(script.superSources);
}

QCoro::Task<void> FakeSwitcherClient::setSuperSourceArt(std::int64_t superSourceIndex, std::int64_t fillInputId,
                                                        std::int64_t cutInputId, bool foreground, bool preMultiplied)
{
    recordSwitcherOperation(QStringLiteral("setSuperSourceArt"),
                            {superSourceIndex, fillInputId, cutInputId, foreground, preMultiplied});
    co_return;
}

QCoro::Task<void> FakeSwitcherClient::applySuperSourceLayout(std::int64_t superSourceIndex,
                                                             std::vector<SuperSourceBox> boxes, bool setSources,
                                                             std::map<std::int64_t, std::int64_t> sourceIds,
                                                             std::optional<std::int64_t> fillInputId)
{
    recordSwitcherOperation(QStringLiteral("applySuperSourceLayout"),
                            {superSourceIndex, boxes, setSources, sourceIds, fillInputId});
    co_return;
}

QCoro::Task<void> FakeSwitcherClient::recordSuperSourceMacro(std::int64_t macroIndex, QString name,
                                                             QString description, std::int64_t superSourceIndex,
                                                             std::vector<SuperSourceRecordingStep> steps)
{
    recordSwitcherOperation(QStringLiteral("recordSuperSourceMacro"),
                            {macroIndex, name, description, superSourceIndex, steps});
    co_return;
}

QCoro::Task<std::vector<TallyState>> FakeSwitcherClient::fetchTallyStates()
{
    recordSwitcherOperation(QStringLiteral("fetchTallyStates"));
    co_return std::as_const(script.tally);
}

QCoro::Task<StreamingSettings> FakeSwitcherClient::fetchStreamingSettings()
{
    recordSwitcherOperation(QStringLiteral("fetchStreamingSettings"));
    co_return std::as_const(script.streamingSettings);
}

QCoro::Task<void> FakeSwitcherClient::setStreamingSettings(StreamingSettings settings)
{
    recordSwitcherOperation(QStringLiteral("setStreamingSettings"), {settings});
    co_return;
}

QCoro::Task<StreamingStatus> FakeSwitcherClient::fetchStreamingStatus()
{
    recordSwitcherOperation(QStringLiteral("fetchStreamingStatus"));
    co_return std::as_const(script.streamingStatus);
}

QCoro::Task<void> FakeSwitcherClient::startStreaming()
{
    recordSwitcherOperation(QStringLiteral("startStreaming"));
    co_return;
}

QCoro::Task<void> FakeSwitcherClient::stopStreaming()
{
    recordSwitcherOperation(QStringLiteral("stopStreaming"));
    co_return;
}

QCoro::Task<RecordingSettings> FakeSwitcherClient::fetchRecordingSettings()
{
    recordSwitcherOperation(QStringLiteral("fetchRecordingSettings"));
    co_return std::as_const(script.recordingSettings);
}

QCoro::Task<void> FakeSwitcherClient::setRecordingSettings(RecordingSettings settings)
{
    recordSwitcherOperation(QStringLiteral("setRecordingSettings"), {settings});
    co_return;
}

QCoro::Task<RecordingStatus> FakeSwitcherClient::fetchRecordingStatus()
{
    recordSwitcherOperation(QStringLiteral("fetchRecordingStatus"));
    co_return std::as_const(script.recordingStatus);
}

QCoro::Task<void> FakeSwitcherClient::startRecording()
{
    recordSwitcherOperation(QStringLiteral("startRecording"));
    co_return;
}

QCoro::Task<void> FakeSwitcherClient::stopRecording()
{
    recordSwitcherOperation(QStringLiteral("stopRecording"));
    co_return;
}

void PrintTo(const FakeSwitcherClient::Call& call, std::ostream* out)
{
    *out << call.member.toStdString() << " with " << call.arguments.size() << " argument(s)";
}

} // namespace velvorn::test
