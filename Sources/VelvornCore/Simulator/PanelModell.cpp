/*
 * Equality and hashing for panel models, kept in step so that they work as keys in hashed
 * containers.
 */
#include "Simulator/PanelModell.h"

#include "Text/CanonicalText.h"

#include <QHashFunctions>

namespace velvorn {

bool operator==(const PanelModell& a, const PanelModell& b)
{
    return canonicallyEqual(a.name, b.name) && a.tastenQuer == b.tastenQuer && a.tastenHoch == b.tastenHoch;
}

size_t qHash(const PanelModell& modell, size_t seed)
{
    // Equal models must hash alike: "ü" as one character or as u plus a combining mark gives one
    // NFC form, hence one hash.
    return qHashMulti(seed, modell.name.normalized(QString::NormalizationForm_C), modell.tastenQuer,
                      modell.tastenHoch);
}

} // namespace velvorn
