#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace velvorn {

// The rounded rectangle of every panel, button, field and tab.
QPainterPath roundedPanelPath(const QRectF& rect);

// Fills `rect` with `fill` and draws the outline: a 1-point stroke of the border colour
// centred on the rounded edge, clipped to it, so its inner half shows.
void paintRoundedPanel(QPainter& painter, const QRectF& rect, const QColor& fill);
void paintRoundedOutline(QPainter& painter, const QRectF& rect);

} // namespace velvorn
