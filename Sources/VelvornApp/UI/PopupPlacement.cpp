#include "UI/PopupPlacement.h"

#include <QEvent>
#include <QMenu>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace velvorn {

QRect globalRect(const QWidget& widget)
{
    return {widget.mapToGlobal(QPoint(0, 0)), widget.size()};
}

namespace {

class PlacementKeeper final : public QObject {
public:
    explicit PlacementKeeper(QWidget& popup)
        : QObject(&popup)
        , m_popup(popup)
    {
        popup.installEventFilter(this);
    }

    static PlacementKeeper& of(QWidget& popup)
    {
        for (QObject* child : popup.children()) {
            if (auto* keeper = dynamic_cast<PlacementKeeper*>(child))
                return *keeper;
        }
        return *new PlacementKeeper(popup);
    }

    // Where the next showing is put. Qt moves a menu that does not fit below on the screen
    // up over its anchor; from where it was put it opens above the anchor instead.
    void intend(QPoint topLeft) { m_intended = topLeft; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Placed before the window system shows it, which would report the old place later.
        if (watched == &m_popup && event->type() == QEvent::Show) {
            const QPoint at = m_intended.value_or(m_popup.pos());
            m_intended.reset();
            if (const QWidget* anchor = m_popup.parentWidget()) {
                const QScreen* screen = anchor->screen();
                const QRect placed = placedPopup(QRect(at, m_popup.size()), globalRect(*anchor), globalRect(*anchor->window()),
                                                 screen ? screen->availableGeometry() : QRect());
                if (placed.topLeft() != m_popup.pos())
                    m_popup.move(placed.topLeft());
            }
        }
        return false;
    }

private:
    QWidget& m_popup;
    std::optional<QPoint> m_intended;
};

// Moves `popup` by as little as brings it between `low` and `high` on one axis, its start
// first when it is longer.
int within(int start, int length, int low, int high)
{
    if (start + length - 1 > high)
        start = high - length + 1;
    return std::max(start, low);
}

// The part of `window` on `screen`: only that counts.
QRect visiblePart(const QRect& window, const QRect& screen)
{
    return screen.isValid() && screen.intersects(window) ? window.intersected(screen) : window;
}

} // namespace

QRect placedPopup(QRect popup, const QRect& anchor, const QRect& shownWindow, const QRect& screen)
{
    const QRect window = visiblePart(shownWindow, screen);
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

QRect placedList(QSize content, int scrollBar, const QRect& anchor, const QRect& shownWindow, const QRect& screen)
{
    const QRect window = visiblePart(shownWindow, screen);
    const int roomBelow = window.bottom() - anchor.bottom();
    const int roomAbove = anchor.top() - window.top();
    int height = content.height();
    bool below = true;
    if (height > roomBelow) {
        below = height > roomAbove && roomBelow >= roomAbove;
        if (height > roomAbove && height > roomBelow)
            height = std::max(below ? roomBelow : roomAbove, 1);
    }
    const int width = std::max(anchor.width(), content.width() + (height < content.height() ? scrollBar : 0));
    const QRect list(anchor.left(), below ? anchor.bottom() + 1 : anchor.top() - height, width, height);
    return placedPopup(list, anchor, shownWindow, screen);
}

void keepInsideWindow(QWidget& popup)
{
    PlacementKeeper::of(popup);
}

void popUpBelow(QMenu& menu, QWidget& anchor, QAction* current)
{
    menu.setMinimumWidth(anchor.width());
    const QPoint below = anchor.mapToGlobal(QPoint(0, anchor.height()));
    PlacementKeeper::of(menu).intend(below);
    menu.popup(below);
    if (current)
        menu.setActiveAction(current);
}

} // namespace velvorn
