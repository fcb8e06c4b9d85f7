#include "UI/PopupPlacement.h"

#include <QEvent>
#include <QMenu>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace velvorn {

namespace {

QRect globalRect(const QWidget& widget)
{
    return {widget.mapToGlobal(QPoint(0, 0)), widget.size()};
}

class PlacementKeeper final : public QObject {
public:
    explicit PlacementKeeper(QWidget& popup)
        : QObject(&popup)
        , m_popup(popup)
    {
        popup.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_popup && event->type() == QEvent::Show) {
            if (const QWidget* anchor = m_popup.parentWidget()) {
                const QScreen* screen = anchor->screen();
                const QRect placed = placedPopup(m_popup.geometry(), globalRect(*anchor), globalRect(*anchor->window()),
                                                 screen ? screen->availableGeometry() : QRect());
                if (placed.topLeft() != m_popup.pos())
                    m_popup.move(placed.topLeft());
            }
        }
        return false;
    }

private:
    QWidget& m_popup;
};

// Moves `popup` by as little as brings it between `low` and `high` on one axis, its start
// first when it is longer.
int within(int start, int length, int low, int high)
{
    if (start + length - 1 > high)
        start = high - length + 1;
    return std::max(start, low);
}

} // namespace

QRect placedPopup(QRect popup, const QRect& anchor, const QRect& window, const QRect& screen)
{
    if (popup.right() > window.right()) {
        if (anchor.right() - popup.width() + 1 >= window.left())
            popup.moveRight(std::min(anchor.right(), window.right()));
        else
            popup.moveLeft(within(popup.left(), popup.width(), window.left(), window.right()));
    }
    if (popup.left() < window.left() && popup.width() <= window.width())
        popup.moveLeft(window.left());
    const bool below = popup.top() >= anchor.bottom();
    if (below && popup.bottom() > window.bottom() && anchor.top() - popup.height() >= window.top())
        popup.moveBottom(anchor.top() - 1);
    if (screen.isValid()) {
        popup.moveLeft(within(popup.left(), popup.width(), screen.left(), screen.right()));
        popup.moveTop(within(popup.top(), popup.height(), screen.top(), screen.bottom()));
    }
    return popup;
}

void keepInsideWindow(QWidget& popup)
{
    new PlacementKeeper(popup);
}

void popUpBelow(QMenu& menu, QWidget& anchor, QAction* current)
{
    menu.popup(anchor.mapToGlobal(QPoint(0, anchor.height())));
    if (current)
        menu.setActiveAction(current);
}

QAction* checkedAction(const QMenu& menu)
{
    for (QAction* action : menu.actions()) {
        if (action->isChecked())
            return action;
    }
    return nullptr;
}

} // namespace velvorn
