#pragma once

#include "Models/MultiviewLayoutStyle.h"

#include <QRect>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

namespace velvorn {

// The 2 × 2 picture of a multiview style: each quadrant one block or four, as the style
// splits it; a click on a quadrant asks for the style with that quadrant flipped.
class QuadrantGrid final : public QWidget {
    Q_OBJECT

public:
    using Choose = std::function<void(MultiviewLayoutStyle)>;

    QuadrantGrid(MultiviewLayoutStyle style, int side, Choose choose, QWidget* parent = nullptr);

    MultiviewLayoutStyle style() const { return m_style; }
    void setStyle(MultiviewLayoutStyle style);
    // The clickable square of a quadrant.
    QRect quadrantRect(bool topRow, bool leftColumn) const;
    // The quadrant under a point, as (top row, left column).
    std::optional<std::pair<bool, bool>> quadrantAt(const QPoint& point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    MultiviewLayoutStyle m_style;
    int m_side;
    Choose m_choose;
};

} // namespace velvorn
