#pragma once

#include "SuperSource/BuilderGeometry.h"
#include "UI/Binding.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace velvorn {

// The builder's 16:9 picture of the frame: click a box to select it, drag it to move it
// on the snapping grid. It owns nothing; it reports a finished drag through onChange.
class BuilderCanvas final : public QWidget {
    Q_OBJECT

public:
    BuilderCanvas(Binding<std::vector<SuperSourceBox>> boxes, Binding<std::int64_t> gewaehlt,
                  std::function<Raster()> raster, std::function<bool()> zeigeHilfslinien,
                  std::function<void()> onChange, QWidget* parent = nullptr);

    // The canvas inside the widget: top, centred horizontally.
    QRectF canvasRect() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Press {
        std::int64_t index;
        QPointF at; // canvas coordinates
    };
    struct Drag {
        std::int64_t index;
        double x;
        double y;
    };

    static constexpr double minimumSide = 4;

    Binding<std::vector<SuperSourceBox>> m_boxes;
    Binding<std::int64_t> m_gewaehlt;
    std::function<Raster()> m_raster;
    std::function<bool()> m_zeigeHilfslinien;
    std::function<void()> m_onChange;
    std::optional<Press> m_press;
    std::optional<Drag> m_zieheAb;
};

} // namespace velvorn
