// The streaming encoder and the recorder.
#include "ATEM/ATEMSwitcherClient.h"
#include "ATEM/ATEMValueConversion.h"

namespace velvorn {

QCoro::Task<StreamingSettings> ATEMSwitcherClient::fetchStreamingSettings()
{
    requireConnected();
    // Not const, so that the settings can be moved out of the optional below instead of being
    // copied.
    auto settings = co_await call(&ATEMBridgeConnection::fetchStreamSettingsWithCompletion);
    co_return toStreamingSettings(
        requiredValue(std::move(settings), QStringLiteral("Keine Streaming-Einstellungen erhalten.")));
}

// The settings are taken by value, so the coroutine owns the strings and can move them into the
// bridge call.
QCoro::Task<void> ATEMSwitcherClient::setStreamingSettings(StreamingSettings settings)
{
    requireConnected();
    // The switcher takes 32-bit rates; anything else is refused here rather than cut off.
    const std::uint32_t video = bitrateToBridge(settings.videoBitrateBitsPerSecond);
    // Both rates are converted before the call, so a refused one, such as 5000000000, also leaves
    // the service name, URL and key unwritten.
    const std::uint32_t audio = bitrateToBridge(settings.audioBitrateBitsPerSecond);
    // One rate is given; the switcher's low and high rate both get it.
    co_await call(&ATEMBridgeConnection::setStreamServiceName, std::move(settings.serviceName), std::move(settings.url),
                  std::move(settings.streamKey), video, video, audio, audio);
}

QCoro::Task<StreamingStatus> ATEMSwitcherClient::fetchStreamingStatus()
{
    requireConnected();
    auto status = co_await call(&ATEMBridgeConnection::fetchStreamStatusWithCompletion);
    co_return toStreamingStatus(requiredValue(std::move(status), QStringLiteral("Kein Streaming-Status erhalten.")));
}

// The status is announced only once the command has completed; if the command throws, no event
// goes out. A failing status read also ends this method with an error, although the command itself
// went through.
QCoro::Task<void> ATEMSwitcherClient::startStreaming()
{
    requireConnected();
    co_await call(&ATEMBridgeConnection::startStreamingWithCompletion);
    co_await announceStreamingStatus();
}

QCoro::Task<void> ATEMSwitcherClient::stopStreaming()
{
    requireConnected();
    co_await call(&ATEMBridgeConnection::stopStreamingWithCompletion);
    co_await announceStreamingStatus();
}

// Reads the status afresh instead of assuming the command's outcome, so right after a start the
// event may still say connecting.
QCoro::Task<void> ATEMSwitcherClient::announceStreamingStatus()
{
    auto status = co_await fetchStreamingStatus();
    yield(SwitcherClientEvent::streamingStatusChanged(std::move(status)));
}

QCoro::Task<RecordingSettings> ATEMSwitcherClient::fetchRecordingSettings()
{
    requireConnected();
    const auto filename = co_await call(&ATEMBridgeConnection::fetchRecordFilenameWithCompletion);
    // A missing file name is no failure here and becomes an empty prefix, unlike the streaming
    // settings and both statuses, whose absence throws.
    co_return toRecordingSettings(filename);
}

QCoro::Task<void> ATEMSwitcherClient::setRecordingSettings(RecordingSettings settings)
{
    requireConnected();
    // The switcher chooses its disks itself; only the file name is written.
    co_await call(&ATEMBridgeConnection::setRecordFilename, std::move(settings.filenamePrefix));
}

// The duration is converted as well, so a value beyond the signed range fails the read just as a
// missing status does.
QCoro::Task<RecordingStatus> ATEMSwitcherClient::fetchRecordingStatus()
{
    requireConnected();
    auto status = co_await call(&ATEMBridgeConnection::fetchRecordStatusWithCompletion);
    co_return toRecordingStatus(requiredValue(std::move(status), QStringLiteral("Kein Aufnahme-Status erhalten.")));
}

QCoro::Task<void> ATEMSwitcherClient::startRecording()
{
    requireConnected();
    co_await call(&ATEMBridgeConnection::startRecordingWithCompletion);
    co_await announceRecordingStatus();
}

QCoro::Task<void> ATEMSwitcherClient::stopRecording()
{
    requireConnected();
    co_await call(&ATEMBridgeConnection::stopRecordingWithCompletion);
    co_await announceRecordingStatus();
}

// Shared by start and stop; the event is sent only after the status read succeeded, so listeners
// get a complete status or none.
QCoro::Task<void> ATEMSwitcherClient::announceRecordingStatus()
{
    auto status = co_await fetchRecordingStatus();
    yield(SwitcherClientEvent::recordingStatusChanged(std::move(status)));
}

} // namespace velvorn
