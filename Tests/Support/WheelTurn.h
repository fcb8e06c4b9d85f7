#pragma once

#include <QCoreApplication>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

namespace velvorn::test {

// Turns the mouse wheel by `notches` (positive: towards the user, down the page) over the
// middle of `target`, as the window system reports it: to the shown window, which hands it
// to the widget under the pointer, gives the focus as the widgets' policies say and passes
// an untaken turn on to the widgets around.
inline void turnWheelOver(QWidget& target, int notches)
{
    QWidget* top = target.window();
    const QPoint inTop = target.mapTo(top, target.rect().center());
    QWheelEvent wheel(QPointF(inTop), QPointF(top->mapToGlobal(inTop)), QPoint(), QPoint(0, -120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent() would take the mark of a window system event off again.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QCoreApplication::instance()->notify(top->windowHandle(), &wheel);
}

} // namespace velvorn::test
