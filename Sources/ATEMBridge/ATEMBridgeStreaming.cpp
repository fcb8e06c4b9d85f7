// Streaming and recording.

#include "ATEMBridgeConnection.h"
#include "ATEMBridgeTasks.h"
#include "ATEMSDKReads.h"

namespace velvorn {

namespace {

// The stream interface is queried during connect and is null if the switcher does not offer it, so
// each streaming operation starts here. The pointer is borrowed from the state and must not
// outlive the task.
IBMDSwitcherStreamRTMP* streamOf(const ATEMBridgeState& state)
{
    if (!state.stream)
        throw ATEMErrorFeatureUnavailable(QStringLiteral("Streaming"));
    return state.stream.get();
}

// The counterpart for recording. The two are checked separately, so a switcher with only one of
// them can still use that one.
IBMDSwitcherRecordAV* recordOf(const ATEMBridgeState& state)
{
    if (!state.record)
        throw ATEMErrorFeatureUnavailable(QStringLiteral("Aufnahme"));
    return state.record.get();
}

// These words are what callers get in the status, so changing one changes the interface. A state
// without a case is reported as "idle".
QString streamStateText(BMDSwitcherStreamRTMPState state)
{
    switch (state) {
    case bmdFourCC("rtsc"): return QStringLiteral("connecting");
    case bmdFourCC("rtss"): return QStringLiteral("streaming");
    case bmdFourCC("rtst"): return QStringLiteral("stopping");
    default: return QStringLiteral("idle");
    }
}

// Unlisted codes become "none", not "unknown"; "unknown" is kept for the switcher's own code of
// that kind. A new error code stays invisible to callers until it has a case here.
QString streamErrorText(BMDSwitcherStreamRTMPError error)
{
    switch (error) {
    case bmdFourCC("rtei"): return QStringLiteral("invalidState");
    case bmdFourCC("rteu"): return QStringLiteral("unknown");
    default: return QStringLiteral("none");
    }
}

QString recordStateText(BMDSwitcherRecordAVState state)
{
    switch (state) {
    case bmdFourCC("rasr"): return QStringLiteral("recording");
    case bmdFourCC("rass"): return QStringLiteral("stopping");
    default: return QStringLiteral("idle");
    }
}

// Follows the same rule as the stream errors: a code without a case reads as "none".
QString recordErrorText(BMDSwitcherRecordAVError error)
{
    switch (error) {
    case bmdFourCC("renm"): return QStringLiteral("noMedia");
    case bmdFourCC("remf"): return QStringLiteral("mediaFull");
    case bmdFourCC("reme"): return QStringLiteral("mediaError");
    case bmdFourCC("remu"): return QStringLiteral("mediaUnformatted");
    case bmdFourCC("redf"): return QStringLiteral("droppingFrames");
    case bmdFourCC("reuk"): return QStringLiteral("unknown");
    default: return QStringLiteral("none");
    }
}

} // namespace

void ATEMBridgeConnection::fetchStreamSettingsWithCompletion(ATEMBridgeCompletion<ATEMBridgeStreamSettings> completion)
{
    submit(readTask(std::move(completion), [](ATEMBridgeState& state) {
        using S = IBMDSwitcherStreamRTMP;
        S* stream = streamOf(state);
        ATEMBridgeStreamSettings settings;
        // The texts are read one by one, and the key is part of the result just like the name and
        // the address.
        settings.serviceName = sdkText(stream, &S::GetServiceName);
        settings.url = sdkText(stream, &S::GetUrl);
        settings.streamKey = sdkText(stream, &S::GetKey);
        // Low and high come from one call and are zeroed as a pair if it fails, so a caller never
        // sees a real low next to a leftover high. Video and audio are separate calls: one pair
        // can be 0 while the other is valid.
        if (stream->GetVideoBitrates(&settings.lowVideoBitrate, &settings.highVideoBitrate) != S_OK)
            settings.lowVideoBitrate = settings.highVideoBitrate = 0;
        if (stream->GetAudioBitrates(&settings.lowAudioBitrate, &settings.highAudioBitrate) != S_OK)
            settings.lowAudioBitrate = settings.highAudioBitrate = 0;
        return settings;
    }));
}

void ATEMBridgeConnection::setStreamServiceName(QString serviceName, QString url, QString key,
                                                std::uint32_t videoBitrateLow, std::uint32_t videoBitrateHigh,
                                                std::uint32_t audioBitrateLow, std::uint32_t audioBitrateHigh,
                                                ATEMBridgeCommandCompletion completion)
{
    // The strings are captured by value because the task runs after this method has returned.
    // Copying a QString only shares its data, so this is cheap.
    submit(commandTask(std::move(completion), [=](ATEMBridgeState& state) {
        IBMDSwitcherStreamRTMP* stream = streamOf(state);
        // In this order, stopping at the first refusal; earlier writes stay.
        const char* operation = "Streaming-Einstellungen setzen";
        // toUtf8() makes a temporary that lasts until the end of the statement. Keeping its
        // constData() in a variable for later use would leave a dangling pointer.
        throwIfFailed(stream->SetServiceName(serviceName.toUtf8().constData()), operation);
        throwIfFailed(stream->SetUrl(url.toUtf8().constData()), operation);
        throwIfFailed(stream->SetKey(key.toUtf8().constData()), operation);
        throwIfFailed(stream->SetVideoBitrates(videoBitrateLow, videoBitrateHigh), operation);
        throwIfFailed(stream->SetAudioBitrates(audioBitrateLow, audioBitrateHigh), operation);
    }));
}

void ATEMBridgeConnection::startStreamingWithCompletion(ATEMBridgeCommandCompletion completion)
{
    submit(commandTask(std::move(completion), [](ATEMBridgeState& state) {
        // Succeeds once the switcher accepts the call; the task does not wait for a state.
        // Progress is read with fetchStreamStatusWithCompletion, which can report "connecting"
        // before "streaming".
        throwIfFailed(streamOf(state)->StartStreaming(), "Streaming starten");
    }));
}

void ATEMBridgeConnection::stopStreamingWithCompletion(ATEMBridgeCommandCompletion completion)
{
    submit(commandTask(std::move(completion), [](ATEMBridgeState& state) {
        // As with starting, nothing is awaited here, and the status may read "stopping" for a
        // while.
        throwIfFailed(streamOf(state)->StopStreaming(), "Streaming stoppen");
    }));
}

void ATEMBridgeConnection::fetchStreamStatusWithCompletion(ATEMBridgeCompletion<ATEMBridgeStreamStatus> completion)
{
    submit(readTask(std::move(completion), [](ATEMBridgeState& state) {
        using S = IBMDSwitcherStreamRTMP;
        S* stream = streamOf(state);
        BMDSwitcherStreamRTMPState streamState = bmdStreamStateIdle;
        BMDSwitcherStreamRTMPError streamError = bmdStreamErrorNone;
        // State and error are filled by one call, so a failed one resets both in case it wrote
        // only one. The caller then sees "idle" with "none", the same as for a stream that is not
        // running.
        if (stream->GetStatus(&streamState, &streamError) != S_OK) {
            streamState = bmdStreamStateIdle;
            streamError = bmdStreamErrorNone;
        }
        ATEMBridgeStreamStatus status;
        status.state = streamStateText(streamState);
        status.errorCode = streamErrorText(streamError);
        // Duration and bitrate are read after the status in calls of their own, so the four values
        // are not one snapshot: a stream that ends in between can show "streaming" with a duration
        // that no longer fits.
        status.durationSeconds = sdkValueOr<std::uint64_t>(0, stream, &S::GetDuration);
        status.encodingBitrate = sdkValueOr<std::uint32_t>(0, stream, &S::GetEncodingBitrate);
        return status;
    }));
}

void ATEMBridgeConnection::fetchRecordFilenameWithCompletion(ATEMBridgeCompletion<QString> completion)
{
    // Unlike the stream settings, the file name is a single text, so it is the whole result and
    // needs no struct.
    submit(readTask(std::move(completion), [](ATEMBridgeState& state) {
        return sdkText(recordOf(state), &IBMDSwitcherRecordAV::GetFilename);
    }));
}

void ATEMBridgeConnection::setRecordFilename(QString filename, ATEMBridgeCommandCompletion completion)
{
    // The name is moved into the task, which owns it until it runs. It is not checked here for
    // length or characters; the switcher's answer decides.
    submit(commandTask(std::move(completion), [filename = std::move(filename)](ATEMBridgeState& state) {
        throwIfFailed(recordOf(state)->SetFilename(filename.toUtf8().constData()), "Dateiname setzen");
    }));
}

void ATEMBridgeConnection::startRecordingWithCompletion(ATEMBridgeCommandCompletion completion)
{
    submit(commandTask(std::move(completion), [](ATEMBridgeState& state) {
        // Does not look at the medium first. A missing or full one shows up either as a failure of
        // this call or later as the error code in the record status.
        throwIfFailed(recordOf(state)->StartRecording(), "Aufnahme starten");
    }));
}

void ATEMBridgeConnection::stopRecordingWithCompletion(ATEMBridgeCommandCompletion completion)
{
    submit(commandTask(std::move(completion), [](ATEMBridgeState& state) {
        // Returns after the request; "stopping" in the record status tells that the switcher is
        // not done yet.
        throwIfFailed(recordOf(state)->StopRecording(), "Aufnahme stoppen");
    }));
}

void ATEMBridgeConnection::fetchRecordStatusWithCompletion(ATEMBridgeCompletion<ATEMBridgeRecordStatus> completion)
{
    submit(readTask(std::move(completion), [](ATEMBridgeState& state) {
        using R = IBMDSwitcherRecordAV;
        R* record = recordOf(state);
        BMDSwitcherRecordAVState recordState = bmdRecordStateIdle;
        BMDSwitcherRecordAVError recordError = bmdRecordErrorNone;
        // Same rule as for the stream: both outputs go back to their defaults together, and a
        // failed read looks like an idle recorder without an error.
        if (record->GetStatus(&recordState, &recordError) != S_OK) {
            recordState = bmdRecordStateIdle;
            recordError = bmdRecordErrorNone;
        }
        ATEMBridgeRecordStatus status;
        status.state = recordStateText(recordState);
        status.errorCode = recordErrorText(recordError);
        // Read independently of the status above, so a duration can be present even when the
        // status call failed.
        status.durationSeconds = sdkValueOr<std::uint64_t>(0, record, &R::GetDuration);
        return status;
    }));
}

} // namespace velvorn
