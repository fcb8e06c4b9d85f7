#pragma once

#include <QColor>

namespace velvorn {

// Contrast of two colours as the accessibility guidelines define it: the ratio of their
// relative luminances, each plus 0.05, the lighter over the darker (1 to 21). Text needs
// at least 4.5, the outline of a control at least 3 against what lies around it.
double contrastRatio(const QColor& first, const QColor& second);

// The relative luminance of an sRGB colour (0 for black, 1 for white); opacity ignored.
double relativeLuminance(const QColor& colour);

// `top` painted with its opacity (times `opacity`) over the opaque `bottom`.
QColor composited(const QColor& top, const QColor& bottom, double opacity = 1.0);

inline constexpr double minimumTextContrast = 4.5;
inline constexpr double minimumOutlineContrast = 3.0;

} // namespace velvorn
