/*
 * Reads and deletes simulator states through the store and remembers two sets of ids: removed
 * entries, which schreiben then refuses, and entries whose record was unreadable. Without a store,
 * reads give none.
 */
#include "AppState/SimulatorAblage.h"

namespace velvorn {

SimulatorAblage::SimulatorAblage(std::shared_ptr<SimulatorSpeicher> speicher)
    : m_speicher(std::move(speicher))
{
}

// The caller has already done the read. Only when it gave nothing is the store asked to set a
// record aside, and the id is marked only if it did so.
template <typename Stand>
std::optional<Stand> SimulatorAblage::lesen(const QString& art, const QUuid& id, std::optional<Stand> gelesen)
{
    if (!gelesen && m_speicher && m_speicher->unlesbarenDatensatzSichern(art, id))
        m_unlesbar.insert(id);
    return gelesen;
}

std::optional<SimulierterAtemStand> SimulatorAblage::atemStand(const QUuid& id)
{
    return lesen(SimulatorSpeicher::atemArt(), id, m_speicher ? m_speicher->atemStand(id) : std::nullopt);
}

std::optional<VideohubSnapshot> SimulatorAblage::videohubStand(const QUuid& id)
{
    return lesen(SimulatorSpeicher::videohubArt(), id, m_speicher ? m_speicher->videohubStand(id) : std::nullopt);
}

std::optional<PanelSnapshot> SimulatorAblage::panelStand(const QUuid& id)
{
    return lesen(SimulatorSpeicher::panelArt(), id, m_speicher ? m_speicher->panelStand(id) : std::nullopt);
}

std::optional<HyperDeckSnapshot> SimulatorAblage::hyperDeckStand(const QUuid& id)
{
    return lesen(SimulatorSpeicher::hyperDeckArt(), id, m_speicher ? m_speicher->hyperDeckStand(id) : std::nullopt);
}

// The id is never taken out of the set again, so it must not be reused for a new simulator.
void SimulatorAblage::entfernen(const QUuid& id)
{
    m_entfernt.insert(id);
    if (m_speicher)
        m_speicher->loeschen(id);
}

} // namespace velvorn
