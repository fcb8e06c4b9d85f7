#include "UI/DisplayNumber.h"

namespace velvorn {

QString displayNumber(std::int64_t index)
{
    // Adding 1 cannot overflow below zero, and above it the unsigned sum always fits.
    if (index < 0)
        return QString::number(index + 1);
    return QString::number(static_cast<std::uint64_t>(index) + 1U);
}

} // namespace velvorn
