// Multiviews: every read goes to the switcher; setters announce nothing, since the
// switcher reports its own multiview changes.
#include "ATEM/ATEMSwitcherClient.h"
#include "ATEM/ATEMValueConversion.h"

#include <algorithm>

namespace velvorn {

// One bridge read brings the list, then multiviewLayout reads the windows of each entry, so three
// multiviews cost four reads. The result keeps the bridge's order.
QCoro::Task<std::vector<MultiviewLayout>> ATEMSwitcherClient::fetchMultiviews()
{
    requireConnected();
    const auto infos = co_await call(&ATEMBridgeConnection::fetchMultiviewsWithCompletion);
    std::vector<MultiviewLayout> layouts;
    // No list and no error counts as no multiviews here, whereas fetchMultiviewLayout throws in
    // the same case.
    if (!infos)
        co_return layouts;
    // One multiview after the other; any failure ends the whole read.
    for (const ATEMBridgeMultiviewInfo& info : *infos)
        layouts.push_back(co_await multiviewLayout(info));
    co_return layouts;
}

// Reads the whole list and picks the entry by its reported index, not by its position; windows are
// read only for that entry.
QCoro::Task<MultiviewLayout> ATEMSwitcherClient::fetchMultiviewLayout(std::int64_t multiviewIndex)
{
    requireConnected();
    const auto infos = co_await call(&ATEMBridgeConnection::fetchMultiviewsWithCompletion);
    // The sign check has to come before the cast below, which would turn -1 into
    // 18446744073709551615 and compare it as a real index.
    if (infos && multiviewIndex >= 0) {
        const auto found = std::find_if(infos->begin(), infos->end(), [multiviewIndex](const auto& info) {
            return info.index == std::uint64_t(multiviewIndex);
        });
        if (found != infos->end())
            co_return co_await multiviewLayout(*found);
    }
    // Reached for a negative index, an absent list or an index nobody reported; index 2 is named
    // as multiview 3.
    throw SwitcherClientError::operationFailed(missingMultiviewText(multiviewIndex));
}

// The info is taken by value so that the coroutine owns its copy while it is suspended in the
// window read.
QCoro::Task<MultiviewLayout> ATEMSwitcherClient::multiviewLayout(ATEMBridgeMultiviewInfo info)
{
    // Converted first, so an index beyond the signed range throws before the window read starts.
    const std::int64_t index = signedFromBridge(info.index);
    const auto windows = co_await call(&ATEMBridgeConnection::fetchMultiviewWindowsAtIndex, info.index);
    co_return toMultiviewLayout(index, info, convertedList(windows, toMultiviewWindow));
}

// Both indices are converted while the arguments are evaluated, so a refused one throws before the
// bridge is asked. The bridge takes the window before the multiview; both are plain 64-bit
// numbers, so the compiler would not notice a swap.
QCoro::Task<void> ATEMSwitcherClient::setMultiviewWindowSource(std::int64_t multiviewIndex, std::int64_t windowIndex,
                                                               std::int64_t inputId)
{
    requireConnected();
    co_await call(&ATEMBridgeConnection::setMultiviewWindowAtIndex, windowIndexToBridge(windowIndex),
                  multiviewIndexToBridge(multiviewIndex), inputId);
}

QCoro::Task<void> ATEMSwitcherClient::setMultiviewWindowOverlays(std::int64_t multiviewIndex, std::int64_t windowIndex,
                                                                 bool showSafeArea, bool showAudioMeter, bool showLabel)
{
    requireConnected();
    co_await call(&ATEMBridgeConnection::setMultiviewOverlaysAtIndex, windowIndexToBridge(windowIndex),
                  multiviewIndexToBridge(multiviewIndex), showSafeArea, showAudioMeter, showLabel);
}

QCoro::Task<void> ATEMSwitcherClient::setMultiviewStyle(std::int64_t multiviewIndex, MultiviewLayoutStyle style)
{
    requireConnected();
    co_await call(&ATEMBridgeConnection::setMultiviewLayout, style.rawValue(), multiviewIndexToBridge(multiviewIndex));
}

// The new value goes first and the multiview index last, the reverse of this method's own
// parameter order.
QCoro::Task<void> ATEMSwitcherClient::setMultiviewProgramPreviewSwapped(std::int64_t multiviewIndex, bool swapped)
{
    requireConnected();
    co_await call(&ATEMBridgeConnection::setMultiviewProgramPreviewSwapped, swapped,
                  multiviewIndexToBridge(multiviewIndex));
}

QCoro::Task<void> ATEMSwitcherClient::setMultiviewWindowBorder(std::int64_t multiviewIndex, std::int64_t windowIndex,
                                                               bool visible)
{
    requireConnected();
    co_await call(&ATEMBridgeConnection::setMultiviewBorderVisible, visible, windowIndexToBridge(windowIndex),
                  multiviewIndexToBridge(multiviewIndex));
}

// The type is written before the marker is switched on, so a failed type write leaves the marker
// as it was. For aspect16x9 that makes a type write and then an overlay write; for off, only the
// overlay write.
QCoro::Task<void> ATEMSwitcherClient::setMultiviewWindowSafeAreaType(std::int64_t multiviewIndex,
                                                                     std::int64_t windowIndex,
                                                                     MultiviewSafeAreaType type)
{
    requireConnected();
    // Both conversions happen before the first write, so a bad index cannot leave the change half
    // done.
    const std::uint64_t multiview = multiviewIndexToBridge(multiviewIndex);
    const std::uint64_t window = windowIndexToBridge(windowIndex);
    // "Off" switches the marker off and keeps the stored type; a type also switches it on.
    if (type != MultiviewSafeAreaType::off)
        co_await call(&ATEMBridgeConnection::setMultiviewSafeAreaType, rawValue(type), window, multiview);
    co_await setSafeAreaEnabled(multiview, window, type != MultiviewSafeAreaType::off);
}

// Takes indices already converted for the bridge and relies on the caller having checked the
// connection.
QCoro::Task<void> ATEMSwitcherClient::setSafeAreaEnabled(std::uint64_t multiviewIndex, std::uint64_t windowIndex,
                                                         bool enabled)
{
    // The overlay write sets all three overlays, so the other two are sent as the switcher has them.
    const auto windows = co_await call(&ATEMBridgeConnection::fetchMultiviewWindowsAtIndex, multiviewIndex);
    // Without the current values there is nothing to send for the audio meter and label, so this
    // ends without a write or an error; an unknown window below ends the same way.
    if (!windows)
        co_return;
    const auto found = std::find_if(windows->begin(), windows->end(),
                                    [windowIndex](const auto& window) { return window.index == windowIndex; });
    if (found == windows->end())
        co_return;
    // For a window with its meter on and its label off, enabling the safe area sends true, true,
    // false.
    co_await call(&ATEMBridgeConnection::setMultiviewOverlaysAtIndex, found->index, multiviewIndex, enabled,
                  found->vuMeterEnabled, found->labelVisible);
}

QCoro::Task<void> ATEMSwitcherClient::setMultiviewBorderColor(std::int64_t multiviewIndex, MultiviewBorderColor color)
{
    requireConnected();
    co_await call(&ATEMBridgeConnection::setMultiviewBorderColorRed, color.red, color.green, color.blue, color.alpha,
                  multiviewIndexToBridge(multiviewIndex));
}

// Only the index is checked here; the opacity goes to the bridge as given.
QCoro::Task<void> ATEMSwitcherClient::setMultiviewAudioMeterOpacity(std::int64_t multiviewIndex, double opacity)
{
    requireConnected();
    co_await call(&ATEMBridgeConnection::setMultiviewVuMeterOpacity, opacity, multiviewIndexToBridge(multiviewIndex));
}

} // namespace velvorn
