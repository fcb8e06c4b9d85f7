/*
 * Draws panels from one shared path, so that fill, clip and outline follow the same edge. The
 * outline goes on after the fill, which would otherwise cover it, and the painter's state is
 * restored for the caller.
 */
#include "UI/RoundedPanel.h"

#include "UI/Theme.h"

#include <QPainter>

namespace velvorn {

QPainterPath roundedPanelPath(const QRectF& rect)
{
    QPainterPath path;
    path.addRoundedRect(rect, Theme::cornerRadius, Theme::cornerRadius);
    return path;
}

void paintRoundedPanel(QPainter& painter, const QRectF& rect, const QColor& fill)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedPanelPath(rect), fill);
    painter.restore();
    paintRoundedOutline(painter, rect);
}

void paintRoundedOutline(QPainter& painter, const QRectF& rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = roundedPanelPath(rect);
    // Intersecting keeps a clip the caller has set; replacing it would let the outline show
    // outside that.
    painter.setClipPath(path, Qt::IntersectClip);
    painter.strokePath(path, QPen(Theme::border(), 1.0));
    painter.restore();
}

} // namespace velvorn
