#include "UI/ScrollIntoView.h"

#include <QEvent>
#include <QPointer>
#include <QRect>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <utility>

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
// width, the scrolled content grows after that, the part holding it may be built anew):
// whenever the part it stands in moves or changes size, or the scroll range changes, the
// widget found then is brought into view again. The user's own scrolling ends it, and so
// does the end of the stretch.
class PlacementFollower final : public QObject {
public:
    PlacementFollower(QWidget& holder, QScrollArea& area, std::function<QWidget*()> target)
        : QObject(&holder)
        , m_target(std::move(target))
    {
        for (QWidget* part = &holder; part && part != area.viewport(); part = part->parentWidget())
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
            QWidget* widget = m_target();
            if (widget && widget->isVisible())
                scrollIntoView(*widget);
        });
    }

    std::function<QWidget*()> m_target;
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

QObject* scrollIntoViewWhenPlaced(QWidget& widget)
{
    QPointer<QWidget> guarded(&widget);
    return scrollIntoViewWhenPlaced(widget, [guarded] { return guarded.data(); });
}

QObject* scrollIntoViewWhenPlaced(QWidget& holder, std::function<QWidget*()> target)
{
    QScrollArea* area = scrollAreaAround(holder);
    return area ? new PlacementFollower(holder, *area, std::move(target)) : nullptr;
}

} // namespace velvorn
