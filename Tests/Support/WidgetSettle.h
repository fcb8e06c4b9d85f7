#pragma once

#include "Support/AsyncTest.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace velvorn::test {

// Runs the event loop until `widget` has settled: rows made while painting, layout passes
// and repaints have all run, so that a test counting what a change lays out or paints
// starts from rest. Settled means several full turns of the event loop, and a stretch of
// time after the last one, went by without a paint, update or layout request for the
// widget, its window or anything inside it. False when that never happened within the deadline.
inline bool waitUntilSettled(QWidget& widget, std::chrono::milliseconds deadline = generousDeadline)
{
    class Watcher : public QObject {
    public:
        explicit Watcher(QWidget& watched) : m_watched(&watched) {}
        bool busy = false;

    protected:
        bool eventFilter(QObject* target, QEvent* event) override
        {
            const QEvent::Type type = event->type();
            if (type != QEvent::Paint && type != QEvent::UpdateRequest && type != QEvent::LayoutRequest)
                return false;
            auto* receiver = qobject_cast<QWidget*>(target);
            if (receiver && m_watched
                && (receiver == m_watched || m_watched->isAncestorOf(receiver) || receiver == m_watched->window()))
                busy = true;
            return false;
        }

    private:
        QPointer<QWidget> m_watched;
    };

    Watcher watcher(widget);
    QCoreApplication::instance()->installEventFilter(&watcher);
    constexpr int quietTurnsNeeded = 3;
    constexpr qint64 quietMillisecondsNeeded = 100;
    QDeadlineTimer timer(deadline);
    QElapsedTimer sinceBusy;
    sinceBusy.start();
    int quietTurns = 0;
    bool settled = false;
    while (!timer.hasExpired()) {
        turnEventLoop();
        if (watcher.busy) {
            watcher.busy = false;
            quietTurns = 0;
            sinceBusy.restart();
        } else if (++quietTurns >= quietTurnsNeeded && sinceBusy.elapsed() >= quietMillisecondsNeeded) {
            settled = true;
            break;
        }
    }
    QCoreApplication::instance()->removeEventFilter(&watcher);
    return settled;
}

} // namespace velvorn::test
