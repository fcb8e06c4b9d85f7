#pragma once

#include "MediaPool/StillImage.h"
#include "SuperSource/Maskenentwurf.h"

#include <QImage>
#include <QPainterPath>

#include <cstdint>
#include <optional>

namespace velvorn {

// Draws mask designs into stills for the media pool, and stills into images for previews.
namespace Maskenwerk {

// The design at `breite` × `hoehe` pixels: premultiplied alpha, red, green, blue bytes,
// rows from the top. The plate fills the frame, the shape (its size relative to the
// height, centred) is cleared to full transparency with anti-aliased edges, and the
// outline, when on, is stroked over the edge at least one pixel wide. None for a size of
// 0 or less, or one larger than StillImage::largestWidth × StillImage::largestHeight.
std::optional<StillImage> zeichne(const Maskenentwurf& entwurf, std::int64_t breite, std::int64_t hoehe);

// The still's pixels, unchanged, as an image of the same size; none when the still is not
// well formed or too large to show.
std::optional<QImage> alsBild(const StillImage& still);

// The outline of a shape, in pixels with the origin at the bottom left and y upwards.
QPainterPath pfadFuer(Maskenform form, double breite, double hoehe, double groesse);
// A heart `hoehe` high and 1.06 times as wide, centred on the point, its tip downwards.
QPainterPath herzpfad(double mitteX, double mitteY, double hoehe);

} // namespace Maskenwerk

} // namespace velvorn
