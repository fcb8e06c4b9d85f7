/*
 * Filters the application's events and takes a scroll area out of the focus order when it is shown
 * or focused while a Tab stop lies inside it. If the area has just received the focus, passOn
 * moves it on, choosing the receiver by the reason for the change. That relies on focusChanged
 * arriving after the FocusIn event, so m_current still names the widget being left.
 */
#include "UI/ScrollAreaFocus.h"

#include "UI/TabStop.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QScrollArea>

namespace velvorn {

namespace {

// The first Tab stop before or after `area` in its window's focus chain, outside it.
QWidget* neighbourOutside(QScrollArea& area, bool after)
{
    const auto step = [after](QWidget* widget) {
        return after ? widget->nextInFocusChain() : widget->previousInFocusChain();
    };
    // The focus chain is a ring, so coming back to the area means that no stop was found.
    for (QWidget* widget = step(&area); widget && widget != &area; widget = step(widget)) {
        if (!area.isAncestorOf(widget) && widget->window() == area.window() && isTabStop(*widget))
            return widget;
    }
    return nullptr;
}

} // namespace

ScrollAreaFocus::ScrollAreaFocus(QApplication& application)
    : QObject(&application)
{
    setObjectName(QStringLiteral("velvornScrollAreaFocus"));
    application.installEventFilter(this);
    connect(&application, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { m_current = now; });
    // A focus set before the connection was made is not announced, so it is read once here.
    m_current = QApplication::focusWidget();
}

void ScrollAreaFocus::install(QApplication& application)
{
    // The watcher is a direct child of the application, which is how an earlier one is found and
    // who deletes it.
    if (!application.findChild<ScrollAreaFocus*>(QString(), Qt::FindDirectChildrenOnly))
        new ScrollAreaFocus(application);
}

bool ScrollAreaFocus::holdsControls(const QScrollArea& area)
{
    const QWidget* content = area.widget();
    return content && (isTabStop(*content) || firstTabStopIn(*content));
}

void ScrollAreaFocus::passOn(QScrollArea& area, Qt::FocusReason reason)
{
    switch (reason) {
    case Qt::BacktabFocusReason:
        // Shift+Tab must go on backwards; entering the first control inside would turn it round.
        if (QWidget* before = neighbourOutside(area, false))
            before->setFocus(reason);
        return;
    case Qt::MouseFocusReason:
        // The focus stays with the control the keyboard or mouse left it on.
        if (m_current && m_current != &area && m_current->window() == area.window() && isTabStop(*m_current))
            m_current->setFocus(Qt::OtherFocusReason);
        return;
    default:
        // The content exists here, as eventFilter calls this only after holdsControls has found
        // it.
        if (QWidget* inside = firstTabStopIn(*area.widget()))
            inside->setFocus(reason);
        return;
    }
}

bool ScrollAreaFocus::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::FocusIn) && watched->isWidgetType()) {
        auto* area = qobject_cast<QScrollArea*>(watched);
        // Only an area that still takes the focus is looked into: the search walks the window.
        if (area && area->focusPolicy() != Qt::NoFocus && holdsControls(*area)) {
            // Set before the focus moves on, and not undone here: later events for this area stop
            // at the policy check.
            area->setFocusPolicy(Qt::NoFocus);
            if (type == QEvent::FocusIn && area->hasFocus())
                passOn(*area, static_cast<QFocusEvent*>(event)->reason());
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace velvorn
