#include "UI/ScrollWheelGuard.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>

namespace velvorn {

namespace {

bool holdsAValue(const QWidget& widget)
{
    if (qobject_cast<const QComboBox*>(&widget) || qobject_cast<const QAbstractSpinBox*>(&widget))
        return true;
    // A scroll bar is the page's own way to scroll.
    return qobject_cast<const QAbstractSlider*>(&widget) && !qobject_cast<const QScrollBar*>(&widget);
}

bool insideScrollArea(const QWidget& widget)
{
    for (const QWidget* above = widget.parentWidget(); above && !above->isWindow(); above = above->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(above))
            return true;
    }
    return false;
}

// The wheel alone no longer gives the focus; a click or Tab still does.
void takeFocusOnlyOnPurpose(QWidget& widget)
{
    if (holdsAValue(widget) && widget.focusPolicy() == Qt::WheelFocus)
        widget.setFocusPolicy(Qt::StrongFocus);
}

} // namespace

ScrollWheelGuard::ScrollWheelGuard(QObject* parent)
    : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
    // Widgets polished before the guard came do not pass by it again.
    for (QWidget* widget : QApplication::allWidgets())
        takeFocusOnlyOnPurpose(*widget);
}

bool ScrollWheelGuard::guards(const QWidget& widget)
{
    return holdsAValue(widget);
}

bool ScrollWheelGuard::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Polish:
        if (watched->isWidgetType())
            takeFocusOnlyOnPurpose(*static_cast<QWidget*>(watched));
        break;
    case QEvent::Wheel:
        if (watched->isWidgetType()) {
            const auto* widget = static_cast<QWidget*>(watched);
            if (!widget->hasFocus() && guards(*widget)) {
                // Left untaken, the turn goes on to the widgets around, up to the scroll area;
                // with none around, nothing else is there to take it.
                if (insideScrollArea(*widget))
                    event->ignore();
                else
                    event->accept();
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace velvorn
