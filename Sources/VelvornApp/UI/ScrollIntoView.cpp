#include "UI/ScrollIntoView.h"

#include <QPointer>
#include <QRect>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace velvorn {

namespace {

// Room kept between the widget and the edge of the view.
constexpr int revealMargin = 12;
// Turns of the event loop a widget's place must stay the same to count as laid out, and the
// most turns waited for that.
constexpr int settledTurns = 2;
constexpr int mostTurns = 50;

QScrollArea* scrollAreaAround(QWidget& widget)
{
    for (QWidget* ancestor = widget.parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(ancestor);
        if (area && area->widget() && area->widget()->isAncestorOf(&widget))
            return area;
    }
    return nullptr;
}

// The widget's place in the scrolled content.
QRect placeIn(const QScrollArea& area, const QWidget& widget)
{
    return {widget.mapTo(area.widget(), QPoint(0, 0)), widget.size()};
}

void revealTurn(QPointer<QWidget> widget, QRect lastPlace, int steadyTurns, int turn)
{
    if (!widget)
        return;
    QScrollArea* area = scrollAreaAround(*widget);
    if (!area)
        return;
    const QRect place = placeIn(*area, *widget);
    steadyTurns = place == lastPlace ? steadyTurns + 1 : 0;
    scrollIntoView(*widget);
    if (steadyTurns >= settledTurns || turn >= mostTurns)
        return;
    QTimer::singleShot(0, widget, [widget, place, steadyTurns, turn] { revealTurn(widget, place, steadyTurns, turn + 1); });
}

} // namespace

void scrollIntoView(QWidget& widget)
{
    QScrollArea* area = scrollAreaAround(widget);
    if (!area)
        return;
    const QRect placed = placeIn(*area, widget);
    QScrollBar* bar = area->verticalScrollBar();
    const int view = area->viewport()->height();
    int target = bar->value();
    if (placed.bottom() + revealMargin >= target + view)
        target = placed.bottom() + revealMargin - view + 1;
    if (placed.top() - revealMargin < target)
        target = placed.top() - revealMargin;
    bar->setValue(target);
}

void scrollIntoViewWhenPlaced(QWidget& widget)
{
    QPointer<QWidget> guarded(&widget);
    QTimer::singleShot(0, &widget, [guarded] { revealTurn(guarded, QRect(), 0, 0); });
}

} // namespace velvorn
