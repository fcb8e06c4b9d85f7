/*
 * Draws a multiview style as four squares and turns a left click into a request for another style.
 * Painting and hit testing both take their geometry from quadrantRect, so what is seen and what
 * can be clicked agree. A click leaves the shown style alone and only calls m_choose; the picture
 * changes when the owner calls setStyle.
 */
#include "ATEM/Multiview/QuadrantGrid.h"

#include "ATEM/Multiview/MultiviewStyleChoice.h"
#include "ATEM/Multiview/OutlinedBox.h"
#include "UI/Theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace velvorn {

namespace {

constexpr int margin = 3;
constexpr int quadrantSpacing = 2;
constexpr int cellSpacing = 1;
constexpr qreal frameRadius = 3;
constexpr qreal cellRadius = 1;
constexpr qreal cellOpacity = 0.55;
constexpr qreal disabledOpacity = 0.4;

} // namespace

QuadrantGrid::QuadrantGrid(MultiviewLayoutStyle style, int side, Choose choose, QWidget* parent)
    : QWidget(parent)
    , m_style(style)
    , m_side(side)
    , m_choose(std::move(choose))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setToolTip(quadrantGridToolTip(style));
}

void QuadrantGrid::setStyle(MultiviewLayoutStyle style)
{
    if (style == m_style)
        return;
    m_style = style;
    setToolTip(quadrantGridToolTip(style));
    update();
}

QSize QuadrantGrid::sizeHint() const
{
    // A side of 20 gives 2 * 3 + 2 * 20 + 2 = 48.
    const int edge = 2 * margin + 2 * m_side + quadrantSpacing;
    return {edge, edge};
}

QRect QuadrantGrid::quadrantRect(bool topRow, bool leftColumn) const
{
    // With a side of 20 the left column starts at 3 and the right one at 3 + 20 + 2 = 25.
    const int x = margin + (leftColumn ? 0 : m_side + quadrantSpacing);
    const int y = margin + (topRow ? 0 : m_side + quadrantSpacing);
    return {x, y, m_side, m_side};
}

std::optional<std::pair<bool, bool>> QuadrantGrid::quadrantAt(const QPoint& point) const
{
    for (const bool topRow : {true, false}) {
        for (const bool leftColumn : {true, false}) {
            if (quadrantRect(topRow, leftColumn).contains(point))
                return std::pair{topRow, leftColumn};
        }
    }
    // The margin and the gap between the squares belong to no quadrant.
    return std::nullopt;
}

void QuadrantGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn before the opacity is lowered, so the frame keeps its full strength when disabled.
    paintOutlinedBox(painter, rect(), Theme::background(), frameRadius);

    if (!isEnabled())
        painter.setOpacity(disabledOpacity);
    QColor cellColor = Theme::textSecondary();
    cellColor.setAlphaF(float(cellOpacity));
    const auto drawCell = [&](const QRectF& cell) {
        QPainterPath path;
        path.addRoundedRect(cell, cellRadius, cellRadius);
        painter.fillPath(path, cellColor);
    };
    for (const bool topRow : {true, false}) {
        for (const bool leftColumn : {true, false}) {
            const QRectF square = quadrantRect(topRow, leftColumn);
            if (!m_style.isSmall(topRow, leftColumn)) {
                drawCell(square);
                continue;
            }
            // A square of 20 gives cells of (20 - 1) / 2 = 9.5, starting at 0 and 10.5.
            const qreal half = (square.width() - cellSpacing) / 2;
            for (int i = 0; i < 4; ++i)
                drawCell({square.x() + (i % 2) * (half + cellSpacing), square.y() + (i / 2) * (half + cellSpacing),
                          half, half});
        }
    }
}

void QuadrantGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    // The point of release alone decides: after a drag out of the squares there is no quadrant and
    // nothing is asked for.
    if (const auto quadrant = quadrantAt(event->position().toPoint()); quadrant && m_choose)
        m_choose(quadrantClick(m_style, quadrant->first, quadrant->second));
}

} // namespace velvorn
