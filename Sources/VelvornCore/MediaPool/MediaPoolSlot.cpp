/*
 * Compares slots field by field, leaving the names to canonicallyEqual.
 */
#include "MediaPool/MediaPoolSlot.h"

#include "Text/CanonicalText.h"

namespace velvorn {

bool operator==(const MediaPoolSlot& a, const MediaPoolSlot& b)
{
    return a.index == b.index && a.isValid == b.isValid && canonicallyEqual(a.name, b.name);
}

} // namespace velvorn
