/*
 * Compares and hashes catalogue rows over the same ten fields; a field that was hashed but not
 * compared would let equal rows hash differently.
 */
#include "Simulator/AtemModell.h"

#include "Text/CanonicalText.h"

#include <QHashFunctions>

namespace velvorn {

bool operator==(const AtemModell& a, const AtemModell& b)
{
    // An "ü" stored as one code point equals "u" plus a combining diaeresis; the counts must match
    // exactly.
    return canonicallyEqual(a.name, b.name) && a.externalInputs == b.externalInputs && a.meCount == b.meCount
        && a.auxCount == b.auxCount && a.superSourceCount == b.superSourceCount
        && a.multiviewCount == b.multiviewCount && a.mediaPlayerCount == b.mediaPlayerCount
        && a.mediaPoolSlots == b.mediaPoolSlots && a.frameWidth == b.frameWidth && a.frameHeight == b.frameHeight;
}

std::size_t qHash(const AtemModell& m, std::size_t seed) noexcept
{
    // Canonically equal names must hash alike.
    return qHashMulti(seed, m.name.normalized(QString::NormalizationForm_C), m.externalInputs, m.meCount, m.auxCount,
                      m.superSourceCount, m.multiviewCount, m.mediaPlayerCount, m.mediaPoolSlots, m.frameWidth,
                      m.frameHeight);
}

} // namespace velvorn
