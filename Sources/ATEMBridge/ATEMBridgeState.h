#pragma once

#include "ATEMBridgeRelease.h"
#include "ATEMMonitors.h"
#include "BMDRef.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace velvorn {

// Everything an ATEMBridgeConnection holds of its switcher, shared by the connection and
// each of its queued tasks, so that it lives as long as any of them. Touched only by the
// connection's queue, except `release`, which is thread-safe.
struct ATEMBridgeState {
    BMDRef<IBMDSwitcherDiscovery> discovery;  // from the first connect on
    BMDRef<IBMDSwitcher> switcher;
    BMDRef<IBMDSwitcherMacroPool> macroPool;
    BMDRef<IBMDSwitcherMacroControl> macroControl;
    BMDRef<IBMDSwitcherStreamRTMP> stream;
    BMDRef<IBMDSwitcherRecordAV> record;
    std::vector<BMDRef<IBMDSwitcherMultiView>> multiViews;  // position = multiview index
    std::vector<BMDRef<IBMDSwitcherInputSuperSource>> superSources;  // position = SuperSource index
    std::vector<std::int64_t> superSourceInputIds;
    BMDRef<ATEMSwitcherMonitor> switcherMonitor;
    std::vector<BMDRef<ATEMInputMonitor>> inputMonitors;  // the inputs, in the switcher's order
    std::map<std::int64_t, ATEMInputMonitor*> inputMonitorsById;
    std::vector<BMDRef<ATEMMultiViewMonitor>> multiViewMonitors;
    bool connected = false;

    std::chrono::milliseconds stillLockWait{20000};
    std::chrono::milliseconds stillTransferWait{120000};

    // Raised by the connection's destruction.
    ATEMBridgeRelease release;

    // Connects to `host` after a teardown; the product name, or throws ATEMBridgeError.
    // A released connection connects no more (code 3).
    QString connect(const QString& host, const std::shared_ptr<ATEMNotificationRelay>& relay);
    void teardownConnectionState();

    // Throw the shared errors of the operations; a released connection counts as not connected.
    void requireConnected() const;
    IBMDSwitcherMultiView* multiViewAt(std::uint64_t index) const;
    ATEMInputMonitor* monitorForInputId(std::int64_t inputId) const;
};

} // namespace velvorn
