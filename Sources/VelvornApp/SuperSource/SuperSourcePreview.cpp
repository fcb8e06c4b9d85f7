/*
 * Paints a list of boxes to scale inside a frame sized from the widget. The constructor and
 * setBoxes fill the list, and each paint reads it afresh in list order, so a later box covers an
 * earlier one where they overlap. The number switch and the highlighted index are fixed at
 * construction.
 */
#include "SuperSource/SuperSourcePreview.h"

#include "SuperSource/BuilderGeometry.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"

#include <QPainter>

#include <cmath>

namespace velvorn {

SuperSourcePreview::SuperSourcePreview(std::vector<SuperSourceBox> boxes, bool showsNumbers,
                                       std::optional<std::int64_t> highlighted, QWidget* parent)
    : QWidget(parent)
    , m_boxes(std::move(boxes))
    , m_showsNumbers(showsNumbers)
    , m_highlighted(highlighted)
{
    // Layouts ask heightForWidth only when the size policy carries this flag too.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void SuperSourcePreview::setBoxes(std::vector<SuperSourceBox> boxes)
{
    m_boxes = std::move(boxes);
    update();
}

int SuperSourcePreview::heightForWidth(int width) const
{
    // Rounded up so the frame is not cut short: a width of 100 gives 56.25, hence 57.
    return int(std::ceil(width * 9.0 / 16.0));
}

QSize SuperSourcePreview::sizeHint() const
{
    return {160, 90};
}

void SuperSourcePreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setClipRect(rect()); // hard edge, no anti-aliasing of the clip
    const QSizeF canvas = BuilderGeometry::canvasSize(size());
    const QRectF frame(QPointF(0, 0), canvas);
    painter.fillRect(frame, Theme::background());
    painter.setPen(QPen(Theme::border(), 1));
    painter.drawRect(frame.adjusted(0.5, 0.5, -0.5, -0.5));

    painter.setFont(systemFont(10, QFont::Bold));
    for (const SuperSourceBox& box : m_boxes) {
        if (!box.isEnabled)
            continue;
        const SuperSourceRect r = box.unitRect();
        // The unrounded size decides whether a number is shown; the rectangle from boxRect is what
        // gets painted.
        const QSizeF exact(r.width * canvas.width(), r.height * canvas.height());
        const QRectF area = BuilderGeometry::boxRect(box, canvas, 1);
        QColor fill = BuilderGeometry::boxColor(box.index);
        // Fades the other boxes only while one is highlighted; with no highlight all keep their
        // full colour.
        if (m_highlighted && *m_highlighted != box.index)
            fill.setAlphaF(0.45f);
        painter.fillRect(area, fill);
        if (m_showsNumbers && BuilderGeometry::previewShowsNumber(exact)) {
            QColor white(Qt::white);
            white.setAlphaF(0.9f);
            painter.setPen(white);
            painter.drawText(area, Qt::AlignCenter, QString::number(box.index + 1));
        }
        // An empty optional equals no index, so nothing is outlined then. The 2-pixel pen is
        // centred on its path, and the inset of 1 keeps it inside the box.
        if (m_highlighted == box.index) {
            painter.setPen(QPen(Qt::white, 2));
            painter.drawRect(area.adjusted(1, 1, -1, -1));
        }
    }
}

} // namespace velvorn
