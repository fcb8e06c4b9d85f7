/*
 * Guards that stop a bad argument by throwing, so code after the call runs only with values that
 * passed. The colour and box overloads gather their numbers for one list helper, which hands them
 * one by one to the scalar check; the first non-finite number ends the call.
 */
#include "Simulator/SwitcherArgumentChecks.h"

#include "Switcher/SwitcherClientError.h"

#include <cmath>
#include <initializer_list>

namespace velvorn::SwitcherArgumentChecks {

namespace {

void requireAllFinite(std::initializer_list<double> values)
{
    for (const double value : values)
        requireFinite(value);
}

} // namespace

void requireFinite(double value)
{
    if (!std::isfinite(value))
        throw SwitcherClientError::operationFailed(QStringLiteral("Der Wert ist keine gültige Zahl."));
}

void requireFinite(const MultiviewBorderColor& color)
{
    requireAllFinite({color.red, color.green, color.blue, color.alpha});
}

void requireFinite(const std::vector<SuperSourceBox>& boxes)
{
    // Disabled boxes are checked like enabled ones, and an empty list passes.
    for (const SuperSourceBox& box : boxes)
        requireAllFinite({box.size, box.x, box.y, box.cropLeft, box.cropRight, box.cropTop, box.cropBottom});
}

void requireStillByteCount(const StillImage& image)
{
    const std::int64_t expected = image.expectedByteCount();
    // A negative count marks unusable sides. It is caught before the comparison, whose message
    // would otherwise print it as a byte count.
    if (expected < 0)
        throw SwitcherClientError::operationFailed(
            Message(QStringLiteral("Das Bild hat ungültige Maße (%1$@ × %2$@)."),
                    {QString::number(image.width), QString::number(image.height)}));
    if (std::int64_t(image.argb.size()) != expected)
        throw SwitcherClientError::operationFailed(
            Message(QStringLiteral("Das Bild hat %1$@ Bytes statt %2$@."),
                    {QString::number(image.argb.size()), QString::number(expected)}));
}

} // namespace velvorn::SwitcherArgumentChecks
