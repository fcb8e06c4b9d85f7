// Multiviews.

#include "ATEMBridgeConnection.h"
#include "ATEMBridgeTasks.h"
#include "ATEMSDKReads.h"

namespace velvorn {

namespace {

using MV = IBMDSwitcherMultiView;

// Window indices reach the switcher as 32-bit numbers; the switcher judges them.
std::uint32_t window32(std::uint64_t windowIndex)
{
    return static_cast<std::uint32_t>(windowIndex);
}

} // namespace

// Builds one entry per multiview held in the state, without asking the switcher for its list
// again. No multiviews means an empty result, not an error, unlike the methods that name a
// multiview and go through multiViewAt.
void ATEMBridgeConnection::fetchMultiviewsWithCompletion(
    ATEMBridgeCompletion<std::vector<ATEMBridgeMultiviewInfo>> completion)
{
    submit(readTask(std::move(completion), [](ATEMBridgeState& state) {
        std::vector<ATEMBridgeMultiviewInfo> infos;
        for (std::size_t i = 0; i < state.multiViews.size(); ++i) {
            MV* mv = state.multiViews[i].get();
            ATEMBridgeMultiviewInfo info;
            // This position is the multiviewIndex the other methods here expect. It stays
            // meaningful until the next connect or teardown rebuilds `multiViews`.
            info.index = i;
            // Each property is read on its own with its own fallback, so one that cannot be read
            // does not spoil the rest. The capability flags fall back to false, which makes a
            // feature look absent rather than present.
            info.windowCount = sdkValueOr<std::uint32_t>(0, mv, &MV::GetWindowCount);
            info.layout = sdkValueOr<BMDSwitcherMultiViewLayout>(0, mv, &MV::GetLayout);
            info.canChangeLayout = sdkValueOr(false, mv, &MV::CanChangeLayout);
            info.supportsQuadrantLayout = sdkValueOr(false, mv, &MV::SupportsQuadrantLayout);
            info.supportsVuMeters = sdkValueOr(false, mv, &MV::SupportsVuMeters);
            info.canToggleSafeArea = sdkValueOr(false, mv, &MV::CanToggleSafeAreaEnabled);
            info.canChangeOverlayProperties = sdkValueOr(false, mv, &MV::CanChangeOverlayProperties);
            info.supportsProgramPreviewSwap = sdkValueOr(false, mv, &MV::SupportsProgramPreviewSwap);
            info.programPreviewSwapped = sdkValueOr(false, mv, &MV::GetProgramPreviewSwapped);
            info.canAdjustVuMeterOpacity = sdkValueOr(false, mv, &MV::CanAdjustVuMeterOpacity);
            // Falls back to 1.0, not 0, so that an unreadable opacity is reported as fully opaque.
            info.vuMeterOpacity = sdkValueOr(1.0, mv, &MV::GetVuMeterOpacity);
            info.supportedSafeAreaTypes = sdkValueOr<BMDSwitcherSafeAreaTypeMask>(0, mv, &MV::GetSupportedSafeAreaTypes);
            double red = 1.0, green = 1.0, blue = 1.0, alpha = 1.0;
            // The call fills four values at once, and a failed one may have written some of them.
            // All four are put back together, so a failure gives opaque white (1, 1, 1, 1) and
            // never a mix such as (0.2, 1, 1, 1).
            if (mv->GetBorderColor(&red, &green, &blue, &alpha) != S_OK)
                red = green = blue = alpha = 1.0;
            info.borderRed = red;
            info.borderGreen = green;
            info.borderBlue = blue;
            info.borderAlpha = alpha;
            infos.push_back(info);
        }
        return infos;
    }));
}

// Reads the windows of a single multiview. An index beyond the list throws in multiViewAt before
// the switcher is asked anything.
void ATEMBridgeConnection::fetchMultiviewWindowsAtIndex(
    std::uint64_t multiviewIndex, ATEMBridgeCompletion<std::vector<ATEMBridgeMultiviewWindow>> completion)
{
    submit(readTask(std::move(completion), [multiviewIndex](ATEMBridgeState& state) {
        // A borrowed pointer: the state keeps the reference. It holds for the length of this task
        // because the state is touched only by the connection's queue, so no teardown can run in
        // between.
        MV* mv = state.multiViewAt(multiviewIndex);
        std::vector<ATEMBridgeMultiviewWindow> windows;
        // Read anew on each fetch instead of remembered. With the fallback of 0 the result is an
        // empty list.
        const std::uint32_t count = sdkValueOr<std::uint32_t>(0, mv, &MV::GetWindowCount);
        for (std::uint32_t w = 0; w < count; ++w) {
            ATEMBridgeMultiviewWindow window;
            // Windows are numbered from 0 without gaps, and each one gets an entry even when its
            // reads fall back. The index can therefore be passed back as windowIndex to the
            // setters below.
            window.index = w;
            // Input id 0 is also what an unreadable window reports, so a caller cannot tell the
            // two apart from this field.
            window.inputId = sdkValueOr<BMDSwitcherInputId>(0, mv, &MV::GetWindowInput, w);
            window.safeAreaEnabled = sdkValueOr(false, mv, &MV::GetSafeAreaEnabled, w);
            window.vuMeterEnabled = sdkValueOr(false, mv, &MV::GetVuMeterEnabled, w);
            window.labelVisible = sdkValueOr(false, mv, &MV::GetLabelVisible, w);
            window.borderVisible = sdkValueOr(false, mv, &MV::GetBorderVisible, w);
            window.safeAreaType = sdkValueOr<BMDSwitcherSafeAreaType>(0, mv, &MV::GetSafeAreaType, w);
            // The two Supports calls and the one for labels take the window index: they are
            // answers for this window, separate from the multiview-wide flags in
            // ATEMBridgeMultiviewInfo.
            window.supportsVuMeter = sdkValueOr(false, mv, &MV::SupportsVuMeter, w);
            window.supportsSafeArea = sdkValueOr(false, mv, &MV::SupportsSafeArea, w);
            window.supportsLabelOverlay = sdkValueOr(false, mv, &MV::SupportsLabelOverlay, w);
            windows.push_back(window);
        }
        return windows;
    }));
}

// The layout value is handed on as it comes, with no check against canChangeLayout; a refusal
// reaches the caller as the failed call's error. The other setters here follow the same pattern:
// look up the multiview inside the task, make the call, turn its result into an error.
void ATEMBridgeConnection::setMultiviewLayout(std::uint32_t layout, std::uint64_t multiviewIndex,
                                              ATEMBridgeCommandCompletion completion)
{
    submit(commandTask(std::move(completion), [layout, multiviewIndex](ATEMBridgeState& state) {
        throwIfFailed(state.multiViewAt(multiviewIndex)->SetLayout(layout), "Multiview-Ansicht umstellen");
    }));
}

void ATEMBridgeConnection::setMultiviewProgramPreviewSwapped(bool swapped, std::uint64_t multiviewIndex,
                                                             ATEMBridgeCommandCompletion completion)
{
    // The index is captured, not the multiview itself. The lookup happens when the task runs, so a
    // reconnect that was queued earlier has already taken effect by then.
    submit(commandTask(std::move(completion), [swapped, multiviewIndex](ATEMBridgeState& state) {
        throwIfFailed(state.multiViewAt(multiviewIndex)->SetProgramPreviewSwapped(swapped), "Programm/Vorschau tauschen");
    }));
}

void ATEMBridgeConnection::setMultiviewBorderVisible(bool visible, std::uint64_t windowIndex,
                                                     std::uint64_t multiviewIndex, ATEMBridgeCommandCompletion completion)
{
    submit(commandTask(std::move(completion), [visible, windowIndex, multiviewIndex](ATEMBridgeState& state) {
        throwIfFailed(state.multiViewAt(multiviewIndex)->SetBorderVisible(window32(windowIndex), visible), "Rahmen setzen");
    }));
}

void ATEMBridgeConnection::setMultiviewSafeAreaType(std::uint32_t type, std::uint64_t windowIndex,
                                                    std::uint64_t multiviewIndex, ATEMBridgeCommandCompletion completion)
{
    // The type is a single value, while supportedSafeAreaTypes from the fetch is a mask of the
    // possible ones. Nothing is compared with that mask here.
    submit(commandTask(std::move(completion), [type, windowIndex, multiviewIndex](ATEMBridgeState& state) {
        throwIfFailed(state.multiViewAt(multiviewIndex)->SetSafeAreaType(window32(windowIndex), type),
                      "Bildrandmarkierung setzen");
    }));
}

void ATEMBridgeConnection::setMultiviewBorderColorRed(double red, double green, double blue, double alpha,
                                                      std::uint64_t multiviewIndex, ATEMBridgeCommandCompletion completion)
{
    // Sets the colour for the whole multiview, hence no window index, whereas border visibility is
    // set window by window. The components are passed in the order red, green, blue, alpha and are
    // not clamped.
    submit(commandTask(std::move(completion), [red, green, blue, alpha, multiviewIndex](ATEMBridgeState& state) {
        throwIfFailed(state.multiViewAt(multiviewIndex)->SetBorderColor(red, green, blue, alpha), "Rahmenfarbe setzen");
    }));
}

void ATEMBridgeConnection::setMultiviewVuMeterOpacity(double opacity, std::uint64_t multiviewIndex,
                                                      ATEMBridgeCommandCompletion completion)
{
    // The opacity is not clamped here, so the switcher decides about values out of range.
    submit(commandTask(std::move(completion), [opacity, multiviewIndex](ATEMBridgeState& state) {
        throwIfFailed(state.multiViewAt(multiviewIndex)->SetVuMeterOpacity(opacity), "Deckkraft der Pegelmeter setzen");
    }));
}

void ATEMBridgeConnection::setMultiviewWindowAtIndex(std::uint64_t windowIndex, std::uint64_t multiviewIndex,
                                                     std::int64_t inputId, ATEMBridgeCommandCompletion completion)
{
    // Note the order of the public arguments: window first, then multiview, then input. Both
    // indices have the same type, so the compiler will not catch them being swapped.
    submit(commandTask(std::move(completion), [windowIndex, multiviewIndex, inputId](ATEMBridgeState& state) {
        throwIfFailed(state.multiViewAt(multiviewIndex)->SetWindowInput(window32(windowIndex), inputId),
                      "Multiview-Fenster zuweisen");
    }));
}

void ATEMBridgeConnection::setMultiviewOverlaysAtIndex(std::uint64_t windowIndex, std::uint64_t multiviewIndex,
                                                       bool safeArea, bool vuMeter, bool label,
                                                       ATEMBridgeCommandCompletion completion)
{
    // Copies the arguments and uses no member of the connection; all the task needs of the
    // switcher comes through `state`.
    submit(commandTask(std::move(completion), [=](ATEMBridgeState& state) {
        MV* mv = state.multiViewAt(multiviewIndex);
        const std::uint32_t window = window32(windowIndex);
        // The three overlays are independent, so each result is noted instead of thrown at once.
        // If the safe area is refused, the meter and the label are still set, and the failure is
        // raised only after all three calls.
        ATEMFirstFailure failure;
        failure.note(mv->SetSafeAreaEnabled(window, safeArea), "Multiview-Overlay setzen");
        failure.note(mv->SetVuMeterEnabled(window, vuMeter), "Multiview-Overlay setzen");
        failure.note(mv->SetLabelVisible(window, label), "Multiview-Overlay setzen");
        failure.throwIfAny();
    }));
}

} // namespace velvorn
