/*
 * Works out where pop-ups stand as plain rectangle arithmetic in global coordinates, and applies
 * it from an event filter that lives as a child of the pop-up. The placing functions read no
 * widget; the filter gathers the anchor, window and screen rectangles when a Show event arrives
 * and picks the function by its rule. popUpBelow() leaves the wanted point with the filter first
 * and only then shows the menu, so the filter starts from that point and not from where Qt moved
 * the menu.
 */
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
    // For a window this is the area inside its frame: the title bar is not part of it.
    return {widget.mapToGlobal(QPoint(0, 0)), widget.size()};
}

namespace {

class PlacementKeeper final : public QObject {
public:
    // How a showing is put: as placedPopup() or as listInsideWindow() puts it.
    enum class Rule { beside, cut };

    PlacementKeeper(QWidget& popup, Rule rule)
        : QObject(&popup)
        , m_popup(popup)
        , m_rule(rule)
    {
        popup.installEventFilter(this);
    }

    // One keeper per pop-up: when one is there already it is returned as it is, and keeps the rule
    // it was made with.
    static PlacementKeeper& of(QWidget& popup, Rule rule)
    {
        for (QObject* child : popup.children()) {
            // The class has no Q_OBJECT of its own, so dynamic_cast tells it from the other
            // children.
            if (auto* keeper = dynamic_cast<PlacementKeeper*>(child))
                return *keeper;
        }
        return *new PlacementKeeper(popup, rule);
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
            // An intended point counts for one showing; without a new one the next showing starts
            // from the pop-up's own position.
            m_intended.reset();
            if (const QWidget* anchor = m_popup.parentWidget()) {
                const QScreen* screen = anchor->screen();
                // Without a screen the rectangle is null, which the placing functions take as no
                // screen limit.
                const QRect shownScreen = screen ? screen->availableGeometry() : QRect();
                const QRect put(at, m_popup.size());
                const QRect placed = m_rule == Rule::cut
                    ? listInsideWindow(put, globalRect(*anchor->window()), shownScreen)
                    : placedPopup(put, globalRect(*anchor), globalRect(*anchor->window()), shownScreen);
                if (placed != m_popup.geometry())
                    m_popup.setGeometry(placed);
            }
        }
        // The event is only watched: the pop-up still has to get its own Show.
        return false;
    }

private:
    QWidget& m_popup;
    Rule m_rule;
    std::optional<QPoint> m_intended;
};

// Moves `popup` by as little as brings it between `low` and `high` on one axis, its start
// first when it is longer.
int within(int start, int length, int low, int high)
{
    // Both ends are inclusive, as in QRect. Between 0 and 99, a length of 20 at 90 would end at
    // 109 and moves to 80; a length of 120 gives -20, which the next line lifts to 0.
    if (start + length - 1 > high)
        start = high - length + 1;
    return std::max(start, low);
}

// The part of `window` on `screen`: only that counts.
QRect visiblePart(const QRect& window, const QRect& screen)
{
    // A window wholly off the screen counts whole, as an empty intersection would leave no range
    // to place in.
    return screen.isValid() && screen.intersects(window) ? window.intersected(screen) : window;
}

} // namespace

QRect placedPopup(QRect popup, const QRect& anchor, const QRect& shownWindow, const QRect& screen)
{
    const QRect window = visiblePart(shownWindow, screen);
    if (popup.right() > window.right()) {
        // In a window from 0 to 999 with an anchor from 900 to 979, a pop-up 200 wide put at 900
        // would end at 1099. Ending with the anchor it starts at 780, which is inside, so it goes
        // there.
        if (anchor.right() - popup.width() + 1 >= window.left())
            popup.moveRight(std::min(anchor.right(), window.right()));
        else
            popup.moveLeft(within(popup.left(), popup.width(), window.left(), window.right()));
    }
    if (popup.left() < window.left() && popup.width() <= window.width())
        popup.moveLeft(window.left());
    // Only a pop-up that starts under the anchor may flip above it; one standing beside the anchor
    // keeps its side.
    const bool below = popup.top() >= anchor.bottom();
    if (below && popup.bottom() > window.bottom() && anchor.top() - popup.height() >= window.top())
        popup.moveBottom(anchor.top() - 1);
    // The screen comes last and so wins over the window where the two disagree.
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
        // With 120 below and 200 above, a height of 150 goes above uncut, while 300 goes above cut
        // to 200. The lower limit of 1 keeps the list from an empty or negative height when the
        // anchor leaves no room.
        below = height > roomAbove && roomBelow >= roomAbove;
        if (height > roomAbove && height > roomBelow)
            height = std::max(below ? roomBelow : roomAbove, 1);
    }
    // Only a cut list gets the bar's width, and only as far as the anchor is not wide enough
    // already: content 180 and bar 16 beside an anchor of 190 give 196.
    const int width = std::max(anchor.width(), content.width() + (height < content.height() ? scrollBar : 0));
    const QRect list(anchor.left(), below ? anchor.bottom() + 1 : anchor.top() - height, width, height);
    return placedPopup(list, anchor, shownWindow, screen);
}

QRect listInsideWindow(QRect list, const QRect& shownWindow, const QRect& screen)
{
    const QRect window = visiblePart(shownWindow, screen);
    // Cut before it is moved, so that the height fits the range it is moved into.
    list.setHeight(std::min(list.height(), window.height()));
    list.moveTop(within(list.top(), list.height(), window.top(), window.bottom()));
    if (list.width() <= window.width())
        list.moveLeft(within(list.left(), list.width(), window.left(), window.right()));
    else if (screen.isValid())
        list.moveLeft(within(list.left(), list.width(), screen.left(), screen.right()));
    return list;
}

void keepInsideWindow(QWidget& popup)
{
    PlacementKeeper::of(popup, PlacementKeeper::Rule::beside);
}

void keepListInsideWindow(QWidget& list)
{
    PlacementKeeper::of(list, PlacementKeeper::Rule::cut);
}

void popUpBelow(QMenu& menu, QWidget& anchor, QAction* current)
{
    menu.setMinimumWidth(anchor.width());
    const QPoint below = anchor.mapToGlobal(QPoint(0, anchor.height()));
    // Must come before popup(), which shows the menu and so makes the filter use up the point.
    PlacementKeeper::of(menu, PlacementKeeper::Rule::beside).intend(below);
    menu.popup(below);
    if (current)
        menu.setActiveAction(current);
}

} // namespace velvorn
