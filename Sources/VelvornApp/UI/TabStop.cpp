/*
 * Decides where Tab stops and, for a part, walks the focus chain, which is a ring, from the part
 * until a stop inside it or the part itself comes up.
 */
#include "UI/TabStop.h"

#include <QWidget>

namespace velvorn {

bool isTabStop(const QWidget& widget)
{
    return widget.isVisibleTo(widget.window()) && widget.isEnabled() && (widget.focusPolicy() & Qt::TabFocus)
        && !widget.focusProxy();
}

QWidget* firstTabStopIn(const QWidget& part)
{
    for (QWidget* widget = part.nextInFocusChain(); widget && widget != &part; widget = widget->nextInFocusChain()) {
        if (part.isAncestorOf(widget) && isTabStop(*widget))
            return widget;
    }
    return nullptr;
}

} // namespace velvorn
