/*
 * Keeps one entry per device being written into, from beginnt() to endet(). The entry holds the
 * kind of writer and its latest progress, so ending a writer also discards its progress. Two
 * separate signals let a listener tell a change of writers from mere progress.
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
    return gefunden->second.schreiber;
}

bool GeraeteSchreiber::beginnt(const QUuid& geraet, Schreiber schreiber)
{
    // emplace() leaves an existing entry as it is, so a refused second writer disturbs neither the
    // first one's kind nor its progress.
    if (!m_geraete.emplace(geraet, Eintrag{schreiber, std::nullopt}).second)
        return false;
    emit changed();
    return true;
}

void GeraeteSchreiber::endet(const QUuid& geraet)
{
    if (m_geraete.erase(geraet) != 0)
        emit changed();
}

std::optional<ProjectRunProgress> GeraeteSchreiber::fortschritt(const QUuid& geraet) const
{
    const auto gefunden = m_geraete.find(geraet);
    if (gefunden == m_geraete.end())
        return std::nullopt;
    return gefunden->second.fortschritt;
}

void GeraeteSchreiber::fortschreiten(const QUuid& geraet, const ProjectRunProgress& fortschritt)
{
    const auto gefunden = m_geraete.find(geraet);
    // Repeated equal progress emits no signal.
    if (gefunden == m_geraete.end() || gefunden->second.fortschritt == fortschritt)
        return;
    gefunden->second.fortschritt = fortschritt;
    emit fortschrittGeaendert();
}

} // namespace velvorn
