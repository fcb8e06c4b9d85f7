#pragma once

class QWidget;

namespace velvorn {

// Whether Tab stops at `widget`: shown (or shown once its window is), enabled, taking the
// focus by Tab and not handing it on to another widget.
bool isTabStop(const QWidget& widget);

// The first control inside `part` (not `part` itself) at which Tab stops, in the order of
// the focus chain; none where there is none.
QWidget* firstTabStopIn(const QWidget& part);

} // namespace velvorn
