#pragma once

#include <QColor>
#include <QRect>

class QPainter;

namespace velvorn {

// The small boxes of the multiview controls: `rect` filled and outlined with a 1-point line
// in the border colour, with rounded corners of `radius`.
void paintOutlinedBox(QPainter& painter, const QRect& rect, const QColor& fill, qreal radius);

} // namespace velvorn
