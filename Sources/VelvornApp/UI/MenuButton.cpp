/*
 * Opens a list of entries from a button whose content is a layout filled from outside. Clicks and
 * arrow keys both end in popUp(), which creates the list on first use, refills it and then shows
 * it. One pointer keeps the list for reuse, a second is set only from opening until the list
 * reports that it closed. The button's size comes from its layout, while its background is painted
 * by hand.
 */
#include "UI/MenuButton.h"

#include "UI/ArrowKey.h"
#include "UI/Theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace velvorn {

MenuButton::MenuButton(QColor fill, qreal cornerRadius, QWidget* parent)
    : QAbstractButton(parent)
    , m_fill(std::move(fill))
    , m_radius(cornerRadius)
    , m_face(new QHBoxLayout(this))
{
    m_face->setContentsMargins(0, 0, 0, 0);
    m_face->setSpacing(0);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, &MenuButton::popUp);
}

void MenuButton::setFill(const QColor& fill)
{
    if (fill == m_fill)
        return;
    m_fill = fill;
    update();
}

void MenuButton::setCurrent(std::optional<RouteList::Value> value)
{
    m_current = value;
    if (m_menu)
        m_menu->setCurrent(value);
}

std::unique_ptr<RouteList> MenuButton::makeMenu()
{
    auto list = std::make_unique<RouteList>();
    list->refill(m_current);
    if (m_filler)
        m_filler(*list);
    return list;
}

void MenuButton::popUp()
{
    // A second request while the list is open must not refill it under the user.
    if (m_open)
        return;
    if (!m_menu) {
        // Goes with the button; a button that is rebuilt closes its menu.
        // No style sheet of its own: a menu with one leaves pictures in Qt's cache for good.
        m_menu = new RouteList(this);
        connect(m_menu, &RouteList::closed, this, [this] { m_open = nullptr; });
    }
    m_menu->refill(m_current);
    if (m_filler)
        m_filler(*m_menu);
    // Set before the call, so that a closed signal sent from within it is not overwritten
    // afterwards.
    m_open = m_menu;
    m_menu->popUp();
}

void MenuButton::keyPressEvent(QKeyEvent* event)
{
    // Other keys keep the usual button behaviour, such as the space bar clicking.
    if (!openedByArrowKey(*event, [this] { popUp(); }))
        QAbstractButton::keyPressEvent(event);
}

QSize MenuButton::sizeHint() const
{
    return m_face->sizeHint();
}

QSize MenuButton::minimumSizeHint() const
{
    return m_face->minimumSize();
}

void MenuButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inward, the one-pixel outline falls on whole pixels and stays inside the
    // widget.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(area, m_radius, m_radius);
    QColor fill = m_fill;
    if (isDown())
        fill = fill.lighter(130);
    painter.fillPath(shape, fill);
    painter.setPen(QPen(Theme::border(), 1));
    painter.drawPath(shape);
    // Darkens fill and outline only: child widgets in the face are painted after this, on top.
    if (!isEnabled())
        painter.fillPath(shape, QColor(0, 0, 0, 90));
}

} // namespace velvorn
