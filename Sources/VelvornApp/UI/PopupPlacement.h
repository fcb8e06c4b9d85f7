#pragma once

#include <QRect>

class QAction;
class QMenu;
class QWidget;

namespace velvorn {

// Where `widget` stands on the screen.
QRect globalRect(const QWidget& widget);

// Where a pop-up that was put at `popup`, opened from `anchor`, stands (all in screen
// coordinates): where it was put as long as that is inside `window`. Past the window's right
// edge it ends with the anchor's right edge, or with the window's when that is not enough;
// past the window's bottom it opens above the anchor when it fits there. Wider or taller than
// the window, it stays inside `screen`. Only the part of the window on the screen counts.
QRect placedPopup(QRect popup, const QRect& anchor, const QRect& window, const QRect& screen);

// Where a list of `content` size (its frame included), opened from `anchor`, stands: below
// the anchor where it fits in the window, else above it, else on the side with more room and
// only as high as that room (it then scrolls, and is `scrollBar` wider for its bar). At least
// as wide as the anchor; across as placedPopup() puts it.
QRect placedList(QSize content, int scrollBar, const QRect& anchor, const QRect& window, const QRect& screen);

// Where a list box's pop-up list put at `list` stands: moved by as little as brings it inside
// the window and, taller than the window, cut to its height (the list then scrolls). Only the
// part of the window on the screen counts; a list wider than that stays inside the screen.
QRect listInsideWindow(QRect list, const QRect& window, const QRect& screen);

// Keeps `popup` (a menu or list whose parent widget is the control that opens it) where
// placedPopup() puts it, at every showing. What it installs belongs to the pop-up; a second
// call adds nothing.
void keepInsideWindow(QWidget& popup);

// Keeps the pop-up list of a list box (its parent widget is the box) where listInsideWindow()
// puts it, at every showing. What it installs belongs to the list; a second call adds nothing.
void keepListInsideWindow(QWidget& list);

// Opens `menu` below `anchor`, at least as wide, with `current` (when there is one) marked,
// so that the keyboard goes on from what is chosen now. Not modal: the page goes on updating.
void popUpBelow(QMenu& menu, QWidget& anchor, QAction* current);

} // namespace velvorn
