#include "AppState/SimulatorAblage.h"

namespace velvorn {

SimulatorAblage::SimulatorAblage(std::shared_ptr<SimulatorSpeicher> speicher)
    : m_speicher(std::move(speicher))
{
}

std::optional<SimulierterAtemStand> SimulatorAblage::atemStand(const QUuid& id) const
{
    return m_speicher ? m_speicher->atemStand(id) : std::nullopt;
}

std::optional<VideohubSnapshot> SimulatorAblage::videohubStand(const QUuid& id) const
{
    return m_speicher ? m_speicher->videohubStand(id) : std::nullopt;
}

std::optional<PanelSnapshot> SimulatorAblage::panelStand(const QUuid& id) const
{
    return m_speicher ? m_speicher->panelStand(id) : std::nullopt;
}

std::optional<HyperDeckSnapshot> SimulatorAblage::hyperDeckStand(const QUuid& id) const
{
    return m_speicher ? m_speicher->hyperDeckStand(id) : std::nullopt;
}

void SimulatorAblage::entfernen(const QUuid& id)
{
    m_entfernt.insert(id);
    if (m_speicher)
        m_speicher->loeschen(id);
}

} // namespace velvorn
