/*
 * Turns a 0-based index into the decimal text of the number after it.
 */
#include "Text/OneBasedNumber.h"

#include <limits>

namespace velvorn {

QString oneBasedNumber(std::int64_t index)
{
    // Signed overflow is undefined, so the largest index is raised in unsigned arithmetic.
    if (index == std::numeric_limits<std::int64_t>::max())
        return QString::number(quint64(index) + 1);
    return QString::number(index + 1);
}

} // namespace velvorn
