/*
 * Waits by running a nested Qt event loop, so timers and sockets keep working; spinUntil polls
 * through spinFor.
 */
#include "Support/EventLoopWait.h"

#include <QEventLoop>
#include <QTimer>

namespace velvorn::bench {

void spinFor(std::chrono::milliseconds duration)
{
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

bool spinUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    // Tested before the clock, so a condition that already holds succeeds even with a zero limit.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        spinFor(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace velvorn::bench
