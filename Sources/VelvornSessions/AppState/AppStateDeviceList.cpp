/*
 * Presents one device group of an AppState as plain entries plus a selection, and tells listeners
 * only when these differ from what was last announced. Reads go straight to the state each time;
 * the kept snapshot serves for comparison alone. Both signals of the state lead to refresh(),
 * which takes a new snapshot, compares and announces. A selection set here is handed to the state
 * and comes back along that same path.
 */
#include "AppState/AppStateDeviceList.h"

#include "AppState/AppState.h"

#include <algorithm>

namespace velvorn {

namespace {

template <typename Session>
DeviceList::Entry entryOf(const Session& session, bool simulator)
{
    return {session.id(), session.displayName(), session.state(), simulator};
}

template <typename Session>
std::vector<DeviceList::Entry> entriesOfList(const std::vector<Session*>& list)
{
    std::vector<DeviceList::Entry> entries;
    entries.reserve(list.size());
    for (const Session* session : list)
        entries.push_back(entryOf(*session, session->simuliertesModell().has_value()));
    return entries;
}

// The four-iterator form of std::equal also compares lengths, so an added or removed entry counts
// as a difference. Order matters too: A, B against B, A is not the same.
bool same(const std::vector<DeviceList::Entry>& a, const std::vector<DeviceList::Entry>& b)
{
    const auto sameEntry = [](const DeviceList::Entry& x, const DeviceList::Entry& y) {
        return x.id == y.id && x.displayName == y.displayName && x.state == y.state && x.simulator == y.simulator;
    };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameEntry);
}

} // namespace

AppStateDeviceList::AppStateDeviceList(AppState& state, DeviceGroup group)
    : m_state(state)
    , m_group(group)
{
    connect(&m_state, &AppState::changed, this, &AppStateDeviceList::refresh);
    connect(&m_state, &AppState::entryChanged, this, &AppStateDeviceList::refresh);
}

std::vector<DeviceList::Entry> AppStateDeviceList::entriesOf(const AppState& state, DeviceGroup group)
{
    switch (group) {
    // Switchers need their own loop because their simulator flag comes from istSimulator(), while
    // the shared helper asks for a simulated model.
    case DeviceGroup::atem: {
        std::vector<Entry> entries;
        for (const ATEMSession* session : state.atems())
            entries.push_back(entryOf(*session, session->istSimulator()));
        return entries;
    }
    case DeviceGroup::videohub:
        return entriesOfList(state.videohubs());
    case DeviceGroup::panel:
        return entriesOfList(state.panels());
    case DeviceGroup::hyperDeck:
        break;
    }
    return entriesOfList(state.hyperDecks());
}

std::vector<DeviceList::Entry> AppStateDeviceList::entries() const
{
    return entriesOf(m_state, m_group);
}

std::optional<QUuid> AppStateDeviceList::selectedId() const
{
    switch (m_group) {
    case DeviceGroup::atem:
        return m_state.selectedATEMID();
    case DeviceGroup::videohub:
        return m_state.selectedVideohubID();
    case DeviceGroup::panel:
        return m_state.selectedPanelID();
    case DeviceGroup::hyperDeck:
        break;
    }
    return m_state.selectedHyperDeckID();
}

void AppStateDeviceList::setSelectedId(const QUuid& id)
{
    switch (m_group) {
    case DeviceGroup::atem:
        return m_state.setSelectedATEMID(id);
    case DeviceGroup::videohub:
        return m_state.setSelectedVideohubID(id);
    case DeviceGroup::panel:
        return m_state.setSelectedPanelID(id);
    case DeviceGroup::hyperDeck:
        break;
    }
    m_state.setSelectedHyperDeckID(id);
}

// The snapshot starts empty and without a selection, so a first call on an empty group stays
// silent.
void AppStateDeviceList::refresh()
{
    std::vector<Entry> now = entries();
    const std::optional<QUuid> selection = selectedId();
    if (same(now, m_shown) && selection == m_shownSelection)
        return;
    // Stored before the signal goes out: a listener that triggers another refresh is then compared
    // with the new snapshot and causes no repeated announcement.
    m_shown = std::move(now);
    m_shownSelection = selection;
    emit changed();
}

} // namespace velvorn
