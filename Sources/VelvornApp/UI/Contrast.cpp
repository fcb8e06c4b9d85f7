/*
 * Computes luminance, contrast and blending of colours; contrastRatio builds on relativeLuminance,
 * which first undoes the sRGB curve for each channel.
 */
#include "UI/Contrast.h"

#include <algorithm>
#include <cmath>

namespace velvorn {

namespace {

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

double relativeLuminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double contrastRatio(const QColor& first, const QColor& second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    // Sorting by luminance makes the argument order irrelevant: black and white give 1.05 / 0.05 =
    // 21 either way.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor composited(const QColor& top, const QColor& bottom, double opacity)
{
    const QColor over = top.toRgb();
    const QColor under = bottom.toRgb();
    // Both opacities multiply: a half-transparent top at opacity 0.5 contributes 0.25, the bottom
    // 0.75.
    const double alpha = std::clamp(over.alphaF() * opacity, 0.0, 1.0);
    const auto mix = [alpha](double a, double b) { return a * alpha + b * (1 - alpha); };
    return QColor::fromRgbF(float(mix(over.redF(), under.redF())), float(mix(over.greenF(), under.greenF())),
                            float(mix(over.blueF(), under.blueF())));
}

} // namespace velvorn
