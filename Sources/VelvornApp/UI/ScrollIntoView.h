#pragma once

#include <functional>

class QObject;
class QWidget;

namespace velvorn {

// Scrolls the nearest scroll area around `widget` just far enough that the widget stands in
// view, its top first when it is taller than the view. Nothing happens outside a scroll area.
void scrollIntoView(QWidget& widget);

// The same for a widget just made: its page lays it out over several turns of the event
// loop (wrapped texts find their height one pass after their width), so it is scrolled into
// view again whenever its place or the scroll range changes, for a short while and until the
// user scrolls.
// Returns what follows it, to end it early by deleting it; none outside a scroll area.
QObject* scrollIntoViewWhenPlaced(QWidget& widget);
// The same for whatever `target` finds in `holder` each time: for a part that may be built
// anew while it is followed.
QObject* scrollIntoViewWhenPlaced(QWidget& holder, std::function<QWidget*()> target);

} // namespace velvorn
