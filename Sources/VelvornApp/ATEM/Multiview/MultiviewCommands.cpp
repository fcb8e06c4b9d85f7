/*
 * Both commands send through one helper, which turns the outcome into a bool and the session's
 * error text. The command for all windows awaits each reply before it sends the next. The session
 * can be destroyed during a wait, so it travels as a QPointer and is tested again before it is
 * used.
 */
#include "ATEM/Multiview/MultiviewCommands.h"

#include "ATEM/ATEMSession.h"
#include "Concurrency/CancellationError.h"

namespace velvorn {

namespace {

// One overlay call; false when it failed, with the failure published on the session.
QCoro::Task<bool> sendOverlays(QPointer<ATEMSession> session, std::shared_ptr<SwitcherClient> client,
                               std::int64_t multiviewIndex, std::int64_t windowIndex, OverlayFlags flags)
{
    try {
        co_await client->setMultiviewWindowOverlays(multiviewIndex, windowIndex, flags.showSafeArea,
                                                    flags.showAudioMeter, flags.showLabel);
        if (session)
            session->setErrorMessage(std::nullopt);
        co_return true;
    } catch (const CancellationError&) {
        // Cancelling stops the loop over the windows as a failure does, but leaves the error text
        // as it was.
        co_return false;
    } catch (const Error& error) {
        if (session)
            session->setErrorMessage(error.messageValue());
        co_return false;
    }
}

} // namespace

QCoro::Task<void> setOverlayOnAllWindows(QPointer<ATEMSession> session, MultiviewOverlay overlay, bool newState)
{
    if (!session)
        co_return;
    const auto layout = session->multiview();
    if (!layout)
        co_return;
    const auto client = session->client();
    for (const MultiviewWindow& window : layout->windows) {
        if (!co_await sendOverlays(session, client, layout->multiviewIndex, window.index,
                                   overlayFlags(window, overlay, newState)))
            co_return;
        // sendOverlays() also returns true when the session was destroyed during a successful
        // call, so the pointer is tested before the next window and before the refresh.
        if (!session)
            co_return;
    }
    try {
        co_await session->refreshMultiview();
    } catch (const CancellationError&) {
        // The session went away while it read.
    }
}

QCoro::Task<void> setWindowOverlays(QPointer<ATEMSession> session, std::int64_t windowIndex, OverlayFlags flags)
{
    if (!session)
        co_return;
    const auto layout = session->multiview();
    if (!layout)
        co_return;
    co_await sendOverlays(session, session->client(), layout->multiviewIndex, windowIndex, flags);
}

} // namespace velvorn
