/*
 * Paints a small filled circle in a settable colour; a new colour schedules a repaint, and setting
 * the same one again does nothing.
 */
#include "UI/StatusDot.h"

#include <QPainter>

namespace velvorn {

namespace {
constexpr int diameter = 8;
}

StatusDot::StatusDot(const QColor& color, QWidget* parent)
    : QWidget(parent)
    , m_color(color)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void StatusDot::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

QSize StatusDot::sizeHint() const
{
    return {diameter, diameter};
}

void StatusDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    const QRectF circle(QPointF(0, 0), QSizeF(diameter, diameter));
    // Centres in floating point: a 20 by 8 frame has its centre at (10, 4), so the circle moves by
    // (6, 0).
    painter.drawEllipse(circle.translated(QRectF(rect()).center() - circle.center()));
}

} // namespace velvorn
