/*
 * Draws the enabled boxes on a 16:9 canvas and lets the user select and drag them. Boxes and
 * selection live behind bindings, so the widget keeps only the state of the current mouse action.
 * A press notes the box under the mouse, moves past a threshold turn it into a drag, and the
 * release ends either one. Painting and mouse handling measure from the same canvas corner.
 */
#include "SuperSource/BuilderCanvas.h"

#include "UI/SystemFont.h"
#include "UI/Theme.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace velvorn {

BuilderCanvas::BuilderCanvas(Binding<std::vector<SuperSourceBox>> boxes, Binding<std::int64_t> gewaehlt,
                             std::function<Raster()> raster, std::function<bool()> zeigeHilfslinien,
                             std::function<void()> onChange, QWidget* parent)
    : QWidget(parent)
    , m_boxes(std::move(boxes))
    , m_gewaehlt(std::move(gewaehlt))
    , m_raster(std::move(raster))
    , m_zeigeHilfslinien(std::move(zeigeHilfslinien))
    , m_onChange(std::move(onChange))
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Layouts ask heightForWidth only if the size policy says so.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QRectF BuilderCanvas::canvasRect() const
{
    const QSizeF canvas = BuilderGeometry::canvasSize(size());
    // Spare width is split evenly on both sides, while spare height stays below the canvas.
    return {QPointF((width() - canvas.width()) / 2.0, 0), canvas};
}

int BuilderCanvas::heightForWidth(int width) const
{
    // Rounded up so the canvas is not cut short: a width of 481 needs 270.56 and gets 271.
    return int(std::ceil(width * 9.0 / 16.0));
}

QSize BuilderCanvas::sizeHint() const
{
    return {480, 270};
}

QSize BuilderCanvas::minimumSizeHint() const
{
    return {240, 135};
}

void BuilderCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF frame = canvasRect();
    painter.translate(frame.topLeft());
    const QSizeF canvas = frame.size();
    painter.fillRect(QRectF(QPointF(), canvas), Theme::background());
    painter.setPen(QPen(Theme::border(), 1));
    painter.drawRect(QRectF(QPointF(), canvas).adjusted(0.5, 0.5, -0.5, -0.5));
    if (m_zeigeHilfslinien()) {
        QPen dashed(Theme::border(), 1);
        dashed.setDashPattern({3, 3});
        painter.setPen(dashed);
        painter.drawLine(QPointF(canvas.width() / 2, 0), QPointF(canvas.width() / 2, canvas.height()));
        painter.drawLine(QPointF(0, canvas.height() / 2), QPointF(canvas.width(), canvas.height() / 2));
    }
    painter.setFont(systemFont(11, QFont::Bold));
    const std::int64_t selected = m_gewaehlt.get();
    // Boxes are painted in list order, so a later one covers an earlier one where they overlap.
    for (const SuperSourceBox& box : m_boxes.get()) {
        if (!box.isEnabled)
            continue;
        const QRectF area = BuilderGeometry::boxRect(box, canvas, minimumSide);
        QColor fill = BuilderGeometry::boxColor(box.index);
        fill.setAlphaF(box.index == selected ? 1.0f : 0.8f);
        painter.fillRect(area, fill);
        QColor white(Qt::white);
        white.setAlphaF(0.9f);
        painter.setPen(white);
        painter.drawText(area, Qt::AlignCenter, QString::number(box.index + 1));
        if (box.index == selected) {
            painter.setPen(QPen(Qt::white, 2));
            // Moved in by half the pen's width, so the frame of the selected box stays within its
            // area.
            painter.drawRect(area.adjusted(1, 1, -1, -1));
        }
    }
}

void BuilderCanvas::mousePressEvent(QMouseEvent* event)
{
    // Drops an earlier press first; a press beside the boxes then leaves none, and move and
    // release do nothing.
    m_press.reset();
    if (event->button() != Qt::LeftButton)
        return;
    const QRectF frame = canvasRect();
    const QPointF at = event->position() - frame.topLeft();
    if (auto index = BuilderGeometry::boxAt(m_boxes.get(), at, frame.size(), minimumSide))
        m_press = Press{*index, at};
}

void BuilderCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_press)
        return;
    const QRectF frame = canvasRect();
    const QPointF at = event->position() - frame.topLeft();
    // The threshold counts only until the drag has begun. Afterwards small distances apply too, so
    // a box can be brought back to where it started.
    if (!m_zieheAb && !BuilderGeometry::isDrag(m_press->at, at))
        return;
    const std::int64_t index = m_press->index;
    m_gewaehlt.set(index);
    std::vector<SuperSourceBox> boxes = m_boxes.get();
    auto box = std::find_if(boxes.begin(), boxes.end(), [&](const SuperSourceBox& b) { return b.index == index; });
    // Remembers the box's position once, at the start of the drag. Each move adds the whole
    // distance since the press to it, so rounding to the raster cannot build up from move to move.
    if (!m_zieheAb || m_zieheAb->index != index) {
        if (box == boxes.end())
            return;
        m_zieheAb = Drag{index, box->x, box->y};
    }
    // The list is read afresh on each move, and the box may have left it since the drag began.
    if (box == boxes.end())
        return;
    const QPointF moved = BuilderGeometry::draggedPosition(QPointF(m_zieheAb->x, m_zieheAb->y), at - m_press->at,
                                                           frame.size(), m_raster());
    box->x = moved.x();
    box->y = moved.y();
    m_boxes.set(boxes);
    update();
}

void BuilderCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_press)
        return;
    const std::int64_t index = m_press->index;
    m_press.reset();
    // A finished drag is reported once, after its state has been cleared. A press without a drag
    // is a click: it selects the box and reports no change.
    if (m_zieheAb) {
        m_zieheAb.reset();
        m_onChange();
    } else {
        m_gewaehlt.set(index);
    }
    update();
}

} // namespace velvorn
