/*
 * Compares and hashes recorder models over the same five fields; both texts are compared
 * canonically, so each is normalized before hashing, because models that compare equal must also
 * have equal hashes.
 */
#include "Simulator/HyperDeckModell.h"

#include "Text/CanonicalText.h"

#include <QHashFunctions>

namespace velvorn {

bool operator==(const HyperDeckModell& a, const HyperDeckModell& b)
{
    return canonicallyEqual(a.name, b.name) && a.ssdEinschuebe == b.ssdEinschuebe
        && a.sdEinschuebe == b.sdEinschuebe && a.hatUsbC == b.hatUsbC && canonicallyEqual(a.maximal, b.maximal);
}

size_t qHash(const HyperDeckModell& modell, size_t seed)
{
    return qHashMulti(seed, modell.name.normalized(QString::NormalizationForm_C), modell.ssdEinschuebe,
                      modell.sdEinschuebe, modell.hatUsbC, modell.maximal.normalized(QString::NormalizationForm_C));
}

} // namespace velvorn
