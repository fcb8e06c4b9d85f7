/*
 * Keeps one shared register of which writer is at work on which device, with at most one per
 * device, and signals each change to it.
 */
#include "Session/GeraeteSchreiber.h"

namespace velvorn {

GeraeteSchreiber& GeraeteSchreiber::shared()
{
    static GeraeteSchreiber instanz;
    return instanz;
}

std::optional<GeraeteSchreiber::Schreiber> GeraeteSchreiber::schreiber(const QUuid& geraet) const
{
    const auto gefunden = m_geraete.find(geraet);
    if (gefunden == m_geraete.end())
        return std::nullopt;
    return gefunden->second;
}

bool GeraeteSchreiber::beginnt(const QUuid& geraet, Schreiber schreiber)
{
    // emplace leaves an existing entry alone, so a second writer gets false and no signal goes
    // out.
    if (!m_geraete.emplace(geraet, schreiber).second)
        return false;
    emit changed();
    return true;
}

void GeraeteSchreiber::endet(const QUuid& geraet)
{
    if (m_geraete.erase(geraet) != 0)
        emit changed();
}

} // namespace velvorn
