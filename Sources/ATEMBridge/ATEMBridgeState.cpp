/*
 * Builds and takes down what the bridge holds of one switcher. connect() first clears the previous
 * connection, then finds the switcher, registers monitors on it, its inputs and its multiviews,
 * and sets `connected` last. Teardown unregisters and detaches those monitors before it drops the
 * interfaces. The operations rely on the checks at the end, which throw when there is no
 * connection or no such multiview.
 */
#include "ATEMBridgeState.h"

#include "ATEMBridgeError.h"
#include "ATEMSDKReads.h"
#include "BMDSwitcherLoader.h"

namespace velvorn {

QString ATEMBridgeState::connect(const QString& host, const std::shared_ptr<ATEMNotificationRelay>& relay)
{
    // Comes before the release check, so even a connect that is then refused leaves no old
    // switcher behind.
    teardownConnectionState();
    if (release.isReleased())
        throw ATEMErrorNotConnected();

    // Created once and kept across teardowns; a failed creation leaves it null, so the next
    // connect tries again.
    if (!discovery) {
        discovery = BMDRef<IBMDSwitcherDiscovery>::adopt(CreateBMDSwitcherDiscoveryInstance());
        if (!discovery)
            throw ATEMErrorWithCode(ATEMBridgeErrorCodeSDKMissing,
                                    QStringLiteral("Die ATEM-Switcher-Treiber (Desktop Video) sind auf diesem Mac nicht installiert."));
    }

    // Preset, so that the failure text has a defined reason even if ConnectTo does not write one.
    BMDSwitcherConnectToFailure reason = bmdConnectFailureNoResponse;
    BMDRef<IBMDSwitcher> candidate;
    const HRESULT result = discovery->ConnectTo(host.toUtf8().constData(), candidate.put(), &reason);
    if (result != S_OK || !candidate) {
        const QString text = ATEMConnectFailureText(reason);
        throw ATEMErrorWithCode(ATEMBridgeErrorCodeConnectFailed, text,
                                {{QString::fromLatin1(ATEMBridgeConnectFailureReasonKey), text}});
    }
    switcher = std::move(candidate);

    switcherMonitor = BMDRef<ATEMSwitcherMonitor>::adopt(new ATEMSwitcherMonitor(relay));
    switcher->AddCallback(switcherMonitor.get());

    const auto inputs = sdkItems<IBMDSwitcherInput>(sdkIterator<IBMDSwitcherInputIterator>(switcher.get()).get());
    for (const BMDRef<IBMDSwitcherInput>& input : inputs) {
        auto monitor = BMDRef<ATEMInputMonitor>::adopt(new ATEMInputMonitor(input, relay));
        input->AddCallback(monitor.get());
        inputMonitors.push_back(monitor);
        BMDSwitcherInputId id = 0;
        const bool idRead = input->GetInputId(&id) == S_OK;
        // An input whose id cannot be read is still monitored, but monitorForInputId cannot find
        // it.
        if (idRead)
            inputMonitorsById[id] = monitor.get();
        if (auto superSource = bmdQueryInterface<IBMDSwitcherInputSuperSource>(input.get())) {
            superSources.push_back(std::move(superSource));
            // Pushed for each SuperSource, with 0 for an unreadable id, because both vectors share
            // one index.
            superSourceInputIds.push_back(idRead ? id : 0);
        }
    }

    macroPool = bmdQueryInterface<IBMDSwitcherMacroPool>(switcher.get());
    macroControl = bmdQueryInterface<IBMDSwitcherMacroControl>(switcher.get());
    stream = bmdQueryInterface<IBMDSwitcherStreamRTMP>(switcher.get());
    record = bmdQueryInterface<IBMDSwitcherRecordAV>(switcher.get());

    multiViews = sdkItems<IBMDSwitcherMultiView>(sdkIterator<IBMDSwitcherMultiViewIterator>(switcher.get()).get());
    for (std::size_t i = 0; i < multiViews.size(); ++i) {
        // The monitor is given its position as the multiview index, matching multiViewAt.
        auto monitor = BMDRef<ATEMMultiViewMonitor>::adopt(new ATEMMultiViewMonitor(multiViews[i], i, relay));
        multiViews[i]->AddCallback(monitor.get());
        multiViewMonitors.push_back(std::move(monitor));
    }

    char* name = nullptr;
    const HRESULT nameResult = switcher->GetProductName(&name);
    // A failed read gives "ATEM"; a successful one without a string gives an empty name. The text
    // is copied before the buffer is freed, and free accepts null.
    const QString productName = nameResult != S_OK ? QStringLiteral("ATEM")
                                : name            ? QString::fromUtf8(name)
                                                  : QStringLiteral("");
    std::free(name);

    connected = true;
    return productName;
}

void ATEMBridgeState::teardownConnectionState()
{
    // Removing the callback stops new notifications from the input; detach() then follows whether
    // or not the input could still be had.
    for (const BMDRef<ATEMInputMonitor>& monitor : inputMonitors) {
        if (auto input = monitor->input())
            input->RemoveCallback(monitor.get());
        monitor->detach();
    }
    inputMonitors.clear();
    // The map holds plain pointers into inputMonitors, so the two must be emptied together.
    inputMonitorsById.clear();

    if (switcherMonitor) {
        if (switcher)
            switcher->RemoveCallback(switcherMonitor.get());
        switcherMonitor->detach();
        switcherMonitor.reset();
    }

    for (std::size_t i = 0; i < multiViewMonitors.size(); ++i) {
        // Monitor i belongs to multiview i, so `multiViews` may be cleared only after this loop.
        if (i < multiViews.size())
            multiViews[i]->RemoveCallback(multiViewMonitors[i].get());
        multiViewMonitors[i]->detach();
    }
    multiViewMonitors.clear();

    multiViews.clear();
    superSources.clear();
    superSourceInputIds.clear();

    macroPool.reset();
    macroControl.reset();
    stream.reset();
    record.reset();
    switcher.reset();

    connected = false;
}

void ATEMBridgeState::requireConnected() const
{
    // Checks the release too, since `connected` stays true until a teardown runs.
    if (!connected || release.isReleased())
        throw ATEMErrorNotConnected();
}

IBMDSwitcherMultiView* ATEMBridgeState::multiViewAt(std::uint64_t index) const
{
    if (index >= multiViews.size())
        throw ATEMErrorFeatureUnavailable(QStringLiteral("Multiview"));
    return multiViews[index].get();
}

ATEMInputMonitor* ATEMBridgeState::monitorForInputId(std::int64_t inputId) const
{
    // An unknown id is no error here: it gives null, which the caller has to handle.
    const auto it = inputMonitorsById.find(inputId);
    return it == inputMonitorsById.end() ? nullptr : it->second;
}

} // namespace velvorn
