#include "ATEM/ATEMSession.h"

// The session checks nothing itself: names, ranges and the connection are the client's
// business, and its refusal ends as the error text like any other failure. What a command
// changes on the switcher comes back through the client's events, except where noted.

namespace velvorn {

QCoro::Task<bool> ATEMSession::command(QCoro::Task<void> call)
{
    const auto alive = m_lifetime.token();
    const auto succeeded = co_await alive(attempt(std::move(call), &ATEMSession::m_errorMessage));
    // What went wrong before is over once the switcher took a command.
    if (succeeded)
        setErrorMessage(std::nullopt);
    co_return succeeded.has_value();
}

QCoro::Task<void> ATEMSession::runCommand(QCoro::Task<void> call)
{
    const auto alive = m_lifetime.token();
    co_await alive(command(std::move(call)));
}

std::optional<std::int64_t> ATEMSession::selectedMultiviewTarget() const
{
    if (const auto layout = multiview())
        return layout->multiviewIndex;
    return std::nullopt;
}

QCoro::Task<void> ATEMSession::setInputLongName(std::int64_t inputId, QString name)
{
    return runCommand(m_client->setInputLongName(inputId, std::move(name)));
}

QCoro::Task<void> ATEMSession::setInputShortName(std::int64_t inputId, QString name)
{
    return runCommand(m_client->setInputShortName(inputId, std::move(name)));
}

// No event reads aux outputs again, so the aux commands do it themselves.
QCoro::Task<void> ATEMSession::setAuxSource(std::int64_t auxId, std::int64_t sourceId)
{
    const auto alive = m_lifetime.token();
    if (co_await alive(command(m_client->setAuxSource(auxId, sourceId))))
        co_await alive(refreshAuxOutputs());
}

// Aux outputs are named like inputs, under their own id.
QCoro::Task<void> ATEMSession::setAuxLongName(std::int64_t auxId, QString name)
{
    const auto alive = m_lifetime.token();
    if (co_await alive(command(m_client->setInputLongName(auxId, std::move(name)))))
        co_await alive(refreshAuxOutputs());
}

QCoro::Task<void> ATEMSession::setAuxShortName(std::int64_t auxId, QString name)
{
    const auto alive = m_lifetime.token();
    if (co_await alive(command(m_client->setInputShortName(auxId, std::move(name)))))
        co_await alive(refreshAuxOutputs());
}

QCoro::Task<void> ATEMSession::runMacro(std::int64_t index)
{
    return runCommand(m_client->runMacro(index));
}

QCoro::Task<void> ATEMSession::stopMacro()
{
    return runCommand(m_client->stopMacro());
}

// The multiview commands take the selection once, before they wait, so a selection
// changed meanwhile does not redirect them; without a multiview they do nothing at all.

QCoro::Task<void> ATEMSession::setMultiviewStyle(MultiviewLayoutStyle style)
{
    const auto alive = m_lifetime.token();
    if (const auto target = selectedMultiviewTarget())
        co_await alive(runCommand(m_client->setMultiviewStyle(*target, style)));
}

QCoro::Task<void> ATEMSession::setMultiviewProgramPreviewSwapped(bool swapped)
{
    const auto alive = m_lifetime.token();
    if (const auto target = selectedMultiviewTarget())
        co_await alive(runCommand(m_client->setMultiviewProgramPreviewSwapped(*target, swapped)));
}

QCoro::Task<void> ATEMSession::setMultiviewWindowSource(std::int64_t windowIndex, std::int64_t inputId)
{
    const auto alive = m_lifetime.token();
    if (const auto target = selectedMultiviewTarget())
        co_await alive(runCommand(m_client->setMultiviewWindowSource(*target, windowIndex, inputId)));
}

QCoro::Task<void> ATEMSession::setMultiviewWindowSafeAreaType(std::int64_t windowIndex, MultiviewSafeAreaType type)
{
    const auto alive = m_lifetime.token();
    if (const auto target = selectedMultiviewTarget())
        co_await alive(runCommand(m_client->setMultiviewWindowSafeAreaType(*target, windowIndex, type)));
}

QCoro::Task<void> ATEMSession::setMultiviewBorderColor(MultiviewBorderColor color)
{
    const auto alive = m_lifetime.token();
    if (const auto target = selectedMultiviewTarget())
        co_await alive(runCommand(m_client->setMultiviewBorderColor(*target, color)));
}

QCoro::Task<void> ATEMSession::setMultiviewBorderVisibleForAllWindows(bool visible)
{
    const auto alive = m_lifetime.token();
    const auto layout = multiview();
    if (!layout)
        co_return;
    // Windows changed before a failure stay changed; only a complete run is read back.
    for (const auto& window : layout->windows) {
        if (!co_await alive(command(m_client->setMultiviewWindowBorder(layout->multiviewIndex, window.index, visible))))
            co_return;
    }
    co_await alive(refreshMultiview());
}

// Saved settings are shown exactly as given, stream key included, without reading back.

QCoro::Task<void> ATEMSession::saveStreamingSettings(StreamingSettings settings)
{
    const auto alive = m_lifetime.token();
    if (co_await alive(command(m_client->setStreamingSettings(settings))))
        publish(m_streamingSettings, std::move(settings));
}

QCoro::Task<void> ATEMSession::saveRecordingSettings(RecordingSettings settings)
{
    const auto alive = m_lifetime.token();
    if (co_await alive(command(m_client->setRecordingSettings(settings))))
        publish(m_recordingSettings, std::move(settings));
}

QCoro::Task<void> ATEMSession::startStreaming()
{
    return runCommand(m_client->startStreaming());
}

QCoro::Task<void> ATEMSession::stopStreaming()
{
    return runCommand(m_client->stopStreaming());
}

QCoro::Task<void> ATEMSession::startRecording()
{
    return runCommand(m_client->startRecording());
}

QCoro::Task<void> ATEMSession::stopRecording()
{
    return runCommand(m_client->stopRecording());
}

} // namespace velvorn
