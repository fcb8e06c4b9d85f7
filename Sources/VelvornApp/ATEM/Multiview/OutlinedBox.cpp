/*
 * Draws one small rounded box and hands the painter back in the state it came in.
 */
#include "ATEM/Multiview/OutlinedBox.h"

#include "UI/Theme.h"

#include <QPainter>
#include <QPainterPath>

namespace velvorn {

void paintOutlinedBox(QPainter& painter, const QRect& rect, const QColor& fill, qreal radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    // Half a pixel inwards puts the 1-wide line on whole pixels and inside the rect.
    outline.addRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(outline, fill);
    painter.setPen(QPen(Theme::border(), 1));
    painter.drawPath(outline);
    painter.restore();
}

} // namespace velvorn
