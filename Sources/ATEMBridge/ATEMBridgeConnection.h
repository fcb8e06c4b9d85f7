#pragma once

#include "ATEMBridgeConnectionDelegate.h"
#include "ATEMBridgeError.h"
#include "ATEMBridgeValues.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace velvorn {

class ATEMNotificationRelay;
class SerialQueue;
struct ATEMBridgeState;

// A reading operation completes with a result and no error, or no result and an error.
template <typename T>
using ATEMBridgeCompletion = std::function<void(std::optional<T> result, std::optional<ATEMBridgeError> error)>;
// A writing operation completes with no error or with an error.
using ATEMBridgeCommandCompletion = std::function<void(std::optional<ATEMBridgeError> error)>;
using ATEMBridgeConnectCompletion =
    std::function<void(std::optional<QString> productName, std::optional<ATEMBridgeError> error)>;
using ATEMBridgeCountCompletion = std::function<void(std::uint64_t count, std::optional<ATEMBridgeError> error)>;

// The bridge to one switcher through the switcher library. Every operation copies its
// arguments, queues one task on the connection's own serial queue and returns at once;
// tasks run one at a time in submission order, check the connection first (code 3) and
// call their completion exactly once, on that queue. Notifications reach the delegate on
// the library's threads.
//
// Each queued task shares the connection's state (the switcher's objects and the
// monitors), so destruction never waits for the queue: it detaches the delegate, releases
// the state, queues the teardown and returns at once. The queue then runs out on its own
// thread: a running still upload stops waiting for the lock or the transfer, hands the lock
// back and unregisters; the tasks that had not begun leave the switcher alone; every one
// still calls its completion, with code 3 where it did not finish; the last task tears
// the connection down and the thread ends. Destruction may also happen inside a
// completion, though not inside a delegate call.
class ATEMBridgeConnection {
public:
    ATEMBridgeConnection();
    ~ATEMBridgeConnection();

    ATEMBridgeConnection(const ATEMBridgeConnection&) = delete;
    ATEMBridgeConnection& operator=(const ATEMBridgeConnection&) = delete;

    // Not owned. Once setDelegate() returns, the previous delegate is not being called and
    // will not be called again. Must not be called from inside a delegate call.
    ATEMBridgeConnectionDelegate* delegate() const;
    void setDelegate(ATEMBridgeConnectionDelegate* delegate);

    // How long a still upload waits for the media-pool lock and for the transfer
    // (20 and 120 seconds unless changed); applies to uploads queued after this call.
    void setStillUploadWaits(std::chrono::milliseconds lockWait, std::chrono::milliseconds transferWait);

    void connectToHost(QString host, ATEMBridgeConnectCompletion completion);
    void disconnectWithCompletion(std::function<void()> completion);

    // Inputs and aux outputs.
    void fetchInputsWithCompletion(ATEMBridgeCompletion<std::vector<ATEMBridgeInput>> completion);
    void setLongName(QString name, std::int64_t inputId, ATEMBridgeCommandCompletion completion);
    void setShortName(QString name, std::int64_t inputId, ATEMBridgeCommandCompletion completion);
    void resetAllInputNamesWithCompletion(ATEMBridgeCountCompletion completion);
    void fetchAuxOutputsWithCompletion(ATEMBridgeCompletion<std::vector<ATEMBridgeAuxOutput>> completion);
    void setAuxSource(std::int64_t sourceInputId, std::int64_t auxInputId, ATEMBridgeCommandCompletion completion);

    // Macros.
    void fetchMacrosWithCompletion(ATEMBridgeCompletion<std::vector<ATEMBridgeMacro>> completion);
    void fetchMacroRunStatusWithCompletion(ATEMBridgeCompletion<ATEMBridgeMacroRunStatus> completion);
    void runMacroAtIndex(std::uint64_t index, ATEMBridgeCommandCompletion completion);
    void stopMacroWithCompletion(ATEMBridgeCommandCompletion completion);
    void setMacroLoop(bool loop, ATEMBridgeCommandCompletion completion);

    // Multiviews, addressed by their position; window indices go to the switcher unchecked.
    void fetchMultiviewsWithCompletion(ATEMBridgeCompletion<std::vector<ATEMBridgeMultiviewInfo>> completion);
    void fetchMultiviewWindowsAtIndex(std::uint64_t multiviewIndex,
                                      ATEMBridgeCompletion<std::vector<ATEMBridgeMultiviewWindow>> completion);
    void setMultiviewLayout(std::uint32_t layout, std::uint64_t multiviewIndex, ATEMBridgeCommandCompletion completion);
    void setMultiviewProgramPreviewSwapped(bool swapped, std::uint64_t multiviewIndex,
                                           ATEMBridgeCommandCompletion completion);
    void setMultiviewBorderVisible(bool visible, std::uint64_t windowIndex, std::uint64_t multiviewIndex,
                                   ATEMBridgeCommandCompletion completion);
    void setMultiviewSafeAreaType(std::uint32_t type, std::uint64_t windowIndex, std::uint64_t multiviewIndex,
                                  ATEMBridgeCommandCompletion completion);
    void setMultiviewBorderColorRed(double red, double green, double blue, double alpha, std::uint64_t multiviewIndex,
                                    ATEMBridgeCommandCompletion completion);
    void setMultiviewVuMeterOpacity(double opacity, std::uint64_t multiviewIndex, ATEMBridgeCommandCompletion completion);
    void setMultiviewWindowAtIndex(std::uint64_t windowIndex, std::uint64_t multiviewIndex, std::int64_t inputId,
                                   ATEMBridgeCommandCompletion completion);
    // Always makes all three writes (safe area, VU meter, label); reports the first failure.
    void setMultiviewOverlaysAtIndex(std::uint64_t windowIndex, std::uint64_t multiviewIndex, bool safeArea,
                                     bool vuMeter, bool label, ATEMBridgeCommandCompletion completion);

    // Streaming and recording.
    void fetchStreamSettingsWithCompletion(ATEMBridgeCompletion<ATEMBridgeStreamSettings> completion);
    void setStreamServiceName(QString serviceName, QString url, QString key, std::uint32_t videoBitrateLow,
                              std::uint32_t videoBitrateHigh, std::uint32_t audioBitrateLow,
                              std::uint32_t audioBitrateHigh, ATEMBridgeCommandCompletion completion);
    void startStreamingWithCompletion(ATEMBridgeCommandCompletion completion);
    void stopStreamingWithCompletion(ATEMBridgeCommandCompletion completion);
    void fetchStreamStatusWithCompletion(ATEMBridgeCompletion<ATEMBridgeStreamStatus> completion);
    void fetchRecordFilenameWithCompletion(ATEMBridgeCompletion<QString> completion);
    void setRecordFilename(QString filename, ATEMBridgeCommandCompletion completion);
    void startRecordingWithCompletion(ATEMBridgeCommandCompletion completion);
    void stopRecordingWithCompletion(ATEMBridgeCommandCompletion completion);
    void fetchRecordStatusWithCompletion(ATEMBridgeCompletion<ATEMBridgeRecordStatus> completion);

    // Media pool, stills and media players. An upload keeps the queue busy while it waits
    // for the lock and the transfer.
    void fetchMediaPoolWithCompletion(ATEMBridgeCompletion<ATEMBridgeMediaPoolInfo> completion);
    void uploadStillAtIndex(std::uint32_t index, QString name, std::uint32_t width, std::uint32_t height,
                            QByteArray argbData, ATEMBridgeCommandCompletion completion);
    void setMediaPlayer(std::uint64_t player, std::uint32_t stillIndex, ATEMBridgeCommandCompletion completion);

    // SuperSource, addressed by position. Apply and record make every write and report
    // the first one that failed; a started recording is always stopped.
    void fetchSuperSourcesWithCompletion(ATEMBridgeCompletion<std::vector<ATEMBridgeSuperSourceInfo>> completion);
    void applySuperSourceBoxes(std::vector<ATEMBridgeSuperSourceBoxSpec> boxes, std::optional<std::int64_t> fillInputId,
                               std::uint64_t superSourceIndex, ATEMBridgeCommandCompletion completion = {});
    void setSuperSourceArtFill(std::int64_t fillInputId, std::int64_t cutInputId, bool foreground, bool preMultiplied,
                               std::uint64_t superSourceIndex, ATEMBridgeCommandCompletion completion);
    void recordSuperSourceMacroAtIndex(std::uint32_t macroIndex, QString name, QString description,
                                       std::uint64_t superSourceIndex, std::vector<ATEMBridgeSuperSourceStep> steps,
                                       ATEMBridgeCommandCompletion completion = {});

private:
    void submit(std::function<void(ATEMBridgeState&)> task);

    std::shared_ptr<ATEMBridgeState> m_state;
    std::shared_ptr<ATEMNotificationRelay> m_relay;
    std::unique_ptr<SerialQueue> m_queue;
};

} // namespace velvorn
