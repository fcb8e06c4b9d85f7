#include "UI/ScrollIntoView.h"

#include <QPointer>
#include <QRect>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace velvorn {

namespace {

// Room kept between the widget and the edge of the view.
constexpr int revealMargin = 12;
// How long a widget just made is followed while its page lays it out: long enough for the
// passes of a busy machine, short enough that nothing moves once the user acts elsewhere.
constexpr int followMs = 1500;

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

// Follows a widget just made while its page lays it out over several turns of the event loop
// (it shows a turn after it was added, wrapped texts find their height one pass after their
// width, the scrolled content grows after that): whenever the widget or a part around it
// moves or changes size, or the scroll range changes, it is brought into view again. The
// user's own scrolling ends it, and so does the end of the stretch.
class PlacementFollower final : public QObject {
public:
    PlacementFollower(QWidget& widget, QScrollArea& area)
        : QObject(&widget)
        , m_widget(&widget)
    {
        for (QWidget* part = &widget; part && part != area.viewport(); part = part->parentWidget())
            part->installEventFilter(this);
        QScrollBar* bar = area.verticalScrollBar();
        connect(bar, &QAbstractSlider::rangeChanged, this, &PlacementFollower::schedule);
        connect(bar, &QAbstractSlider::actionTriggered, this, &QObject::deleteLater);
        QTimer::singleShot(followMs, this, &QObject::deleteLater);
        schedule();
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::LayoutRequest:
            schedule();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // After the layout pass under way, not in the middle of it.
    void schedule()
    {
        if (m_scheduled)
            return;
        m_scheduled = true;
        QTimer::singleShot(0, this, [this] {
            m_scheduled = false;
            if (m_widget && m_widget->isVisible())
                scrollIntoView(*m_widget);
        });
    }

    QPointer<QWidget> m_widget;
    bool m_scheduled = false;
};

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
    if (QScrollArea* area = scrollAreaAround(widget))
        new PlacementFollower(widget, *area);
}

} // namespace velvorn
