#pragma once

#include "Simulator/SimulatorSpeicher.h"

#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace velvorn {

// Where the application state's simulators keep their state: the simulator store, guarded
// so that an entry once removed is never written again. A change or a transfer still under
// way when its entry goes would otherwise bring the deleted records back, and with them an
// orphaned simulator state. Main thread only; the writers it hands out may outlive it.
class SimulatorAblage {
public:
    // Without a store nothing is kept and every read gives none.
    explicit SimulatorAblage(std::shared_ptr<SimulatorSpeicher> speicher);

    // A writer for one device kind's simulators: keeps a state under the entry's id unless
    // the entry was removed.
    template <typename Stand>
    static std::function<void(const QUuid&, const Stand&)> schreiber(std::shared_ptr<SimulatorAblage> ablage)
    {
        return [ablage = std::move(ablage)](const QUuid& id, const Stand& stand) { ablage->schreiben(id, stand); };
    }

    template <typename Stand>
    void schreiben(const QUuid& id, const Stand& stand) const
    {
        if (m_speicher && !m_entfernt.contains(id))
            m_speicher->schreiben(stand, id);
    }

    // A stored state that is there but cannot be read is kept aside first, before the
    // simulator starting afresh writes over it, and its entry counts as not restored.
    std::optional<SimulierterAtemStand> atemStand(const QUuid& id);
    std::optional<VideohubSnapshot> videohubStand(const QUuid& id);
    std::optional<PanelSnapshot> panelStand(const QUuid& id);
    std::optional<HyperDeckSnapshot> hyperDeckStand(const QUuid& id);
    // Whether the entry's stored state was there but could not be read.
    bool nichtWiederhergestellt(const QUuid& id) const { return m_unlesbar.contains(id); }

    // Detaches the entry's writers for good, then deletes every record it has.
    void entfernen(const QUuid& id);

private:
    template <typename Stand>
    std::optional<Stand> lesen(const QString& art, const QUuid& id, std::optional<Stand> gelesen);

    std::shared_ptr<SimulatorSpeicher> m_speicher;
    std::set<QUuid> m_entfernt;
    std::set<QUuid> m_unlesbar;
};

} // namespace velvorn
