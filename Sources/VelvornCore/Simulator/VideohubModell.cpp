/*
 * Makes router models comparable and hashable by name and port counts.
 */
#include "Simulator/VideohubModell.h"

#include "Text/CanonicalText.h"

#include <QHashFunctions>

namespace velvorn {

bool operator==(const VideohubModell& a, const VideohubModell& b)
{
    return canonicallyEqual(a.name, b.name) && a.inputCount == b.inputCount && a.outputCount == b.outputCount;
}

size_t qHash(const VideohubModell& modell, size_t seed)
{
    // Composed and decomposed spellings of one name must hash alike because equality treats them
    // as the same.
    return qHashMulti(seed, modell.name.normalized(QString::NormalizationForm_C), modell.inputCount,
                      modell.outputCount);
}

} // namespace velvorn
