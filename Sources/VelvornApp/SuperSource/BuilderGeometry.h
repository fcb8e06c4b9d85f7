#pragma once

#include "SuperSource/SuperSourceModels.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace velvorn {

// The snapping step of the layout builder's canvas. The raw text equals the case name.
enum class Raster { fein, mittel, grob };
inline constexpr std::array<Raster, 3> alleRaster{Raster::fein, Raster::mittel, Raster::grob};

// "Fein", "Mittel", "Grob": the key for the text lookup.
QString rasterLabel(Raster raster);
// 0.1, 0.5 and 1 frame units.
double rasterSchritt(Raster raster);

// Pure geometry of the SuperSource views: the 16:9 canvas inside the space a view gets,
// boxes on it, the palette, and the snapping of dragged boxes.
namespace BuilderGeometry {

// The nearest integer, halves away from zero.
double nearest(double value);
// The value on the step's grid. Coarse steps are computed by whole numbers, so that
// 2.5 becomes 3 and not 2.9999.
double snap(double value, Raster raster);

// The largest 16:9 size inside `offered`.
QSizeF canvasSize(QSizeF offered);

// The box's visible rectangle on a canvas of `canvas` points, at least `minimumSide`
// points wide and high, anchored at its top left.
QRectF boxRect(const SuperSourceBox& box, QSizeF canvas, double minimumSide);

// The index of the topmost enabled box under `point` (later boxes lie over earlier ones).
std::optional<std::int64_t> boxAt(const std::vector<SuperSourceBox>& boxes, QPointF point, QSizeF canvas,
                                  double minimumSide);

// A box dragged by `translation` points on a canvas of `canvas` points from where it was
// at the start of the drag: snapped on both axes, never held inside the frame.
QPointF draggedPosition(QPointF start, QPointF translation, QSizeF canvas, Raster raster);

// A drag begins once the pointer has moved this far from where it was pressed.
inline constexpr double dragThreshold = 10;
bool isDrag(QPointF pressed, QPointF now);

// The colour of a box number, the index held into the four colours of the palette.
const QColor& boxColor(std::int64_t index);
// The previews write a box's number only on boxes larger than 22 × 16 points.
bool previewShowsNumber(QSizeF boxSize);

} // namespace BuilderGeometry
} // namespace velvorn
