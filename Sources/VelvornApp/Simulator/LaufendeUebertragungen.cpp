/*
 * Keeps a set of busy targets and emits changed() just when an insert or erase really altered it,
 * so repeated calls stay silent.
 */
#include "Simulator/LaufendeUebertragungen.h"

namespace velvorn {

LaufendeUebertragungen& LaufendeUebertragungen::shared()
{
    static LaufendeUebertragungen instanz;
    return instanz;
}

bool LaufendeUebertragungen::beginnt(const QUuid& ziel)
{
    if (!m_ziele.insert(ziel).second)
        return false;
    emit changed();
    return true;
}

void LaufendeUebertragungen::endet(const QUuid& ziel)
{
    if (m_ziele.erase(ziel) != 0)
        emit changed();
}

} // namespace velvorn
