/*
 * Holds the arithmetic behind the SuperSource builder: labels and steps of the snapping grid, the
 * fit of the canvas, and the way between frame units and canvas points. The functions keep no
 * state apart from a constant palette, so a result depends on the arguments alone. boxAt tests the
 * pointer against the rectangles boxRect returns, and draggedPosition scales a pointer movement to
 * frame units before snap rounds each axis.
 */
#include "SuperSource/BuilderGeometry.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

namespace velvorn {

QString rasterLabel(Raster raster)
{
    switch (raster) {
    case Raster::fein:
        return QStringLiteral("Fein");
    case Raster::mittel:
        return QStringLiteral("Mittel");
    case Raster::grob:
        return QStringLiteral("Grob");
    }
    return {};
}

double rasterSchritt(Raster raster)
{
    switch (raster) {
    case Raster::fein:
        return 0.1;
    case Raster::mittel:
        return 0.5;
    case Raster::grob:
        return 1.0;
    }
    return 1.0;
}

namespace BuilderGeometry {

double nearest(double value)
{
    return std::round(value); // std::round rounds halves away from zero
}

// With mittel, 2.3 becomes 4.6, then 5, then 2.5. With fein, 0.26 becomes 3 steps, and 3 * 0.1 is
// not exactly 0.3 in binary, so compare snapped values with a tolerance.
double snap(double value, Raster raster)
{
    switch (raster) {
    case Raster::fein:
        return nearest(value / 0.1) * 0.1;
    case Raster::mittel:
        return nearest(value * 2) * 0.5;
    case Raster::grob:
        return nearest(value);
    }
    return value;
}

QSizeF canvasSize(QSizeF offered)
{
    // An offer of 400 × 180 is limited by its height: 180 * 16 / 9 gives 320 × 180. A negative
    // offer ends as an empty size.
    const double width = std::max(0.0, std::min(offered.width(), offered.height() * 16.0 / 9.0));
    return {width, width * 9.0 / 16.0};
}

QRectF boxRect(const SuperSourceBox& box, QSizeF canvas, double minimumSide)
{
    const SuperSourceRect r = box.unitRect();
    return {r.x * canvas.width(), r.y * canvas.height(), std::max(minimumSide, r.width * canvas.width()),
            std::max(minimumSide, r.height * canvas.height())};
}

std::optional<std::int64_t> boxAt(const std::vector<SuperSourceBox>& boxes, QPointF point, QSizeF canvas,
                                  double minimumSide)
{
    for (auto it = boxes.rbegin(); it != boxes.rend(); ++it) {
        // Disabled boxes are skipped, so a click passes through to the box beneath. The result is
        // the box's own index field, not its place in the vector.
        if (it->isEnabled && boxRect(*it, canvas, minimumSide).contains(point))
            return it->index;
    }
    return std::nullopt;
}

QPointF draggedPosition(QPointF start, QPointF translation, QSizeF canvas, Raster raster)
{
    // An empty canvas would mean dividing by zero, so the movement is ignored and just the start
    // is snapped.
    if (canvas.width() <= 0 || canvas.height() <= 0)
        return {snap(start.x(), raster), snap(start.y(), raster)};
    const double dx = translation.x() / canvas.width() * SuperSourceBox::frameWidth;
    // Canvas y grows downwards and frame y upwards, hence the minus sign: 90 points down on a
    // canvas 180 high lowers y by half of frameHeight.
    const double dy = -translation.y() / canvas.height() * SuperSourceBox::frameHeight;
    return {snap(start.x() + dx, raster), snap(start.y() + dy, raster)};
}

bool isDrag(QPointF pressed, QPointF now)
{
    return QLineF(pressed, now).length() >= dragThreshold;
}

const QColor& boxColor(std::int64_t index)
{
    static const std::array<QColor, 4> palette{
        QColor::fromRgbF(0.247f, 0.663f, 0.71f),
        QColor::fromRgbF(0.878f, 0.639f, 0.235f),
        QColor::fromRgbF(0.478f, 0.549f, 0.651f),
        QColor::fromRgbF(0.761f, 0.439f, 0.247f),
    };
    // The palette is static, so the returned reference stays valid after the call.
    return palette[std::size_t(std::clamp<std::int64_t>(index, 0, 3))];
}

bool previewShowsNumber(QSizeF boxSize)
{
    return boxSize.width() > 22 && boxSize.height() > 16;
}

} // namespace BuilderGeometry
} // namespace velvorn
