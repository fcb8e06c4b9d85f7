#pragma once

#include "ATEM/Multiview/MultiviewOverlay.h"

#include <QCoroTask>
#include <QPointer>

#include <cstdint>

namespace velvorn {

class ATEMSession;

// The overlay commands of the multiview page. They go straight to the session's client,
// since the session has no operation for them; a failure becomes the session's error text.
// Both read the session's selected multiview when they start and do nothing without one,
// and end quietly when the session goes away meanwhile.

// Sets `overlay` to `newState` on every window of the selected multiview, one after the
// other, repeating each window's other two flags. The first failure stops the loop and
// skips the re-read; otherwise the multiviews are read again (also for no windows).
QCoro::Task<void> setOverlayOnAllWindows(QPointer<ATEMSession> session, MultiviewOverlay overlay, bool newState);

// Sends the three overlay flags of one window of the selected multiview. Reads nothing back:
// the switcher's change report brings the new state.
QCoro::Task<void> setWindowOverlays(QPointer<ATEMSession> session, std::int64_t windowIndex, OverlayFlags flags);

} // namespace velvorn
