/*
 * Condenses the application state's change signals into one signal for the group lights. Each
 * signal leads to refresh, which reads all groups anew through AppStateDeviceList and compares
 * them with the copy announced last. Names and selection are not part of that comparison, so a
 * mere rename stays silent.
 */
#include "AppState/AppStateGroupStatus.h"

#include "AppState/AppState.h"
#include "AppState/AppStateDeviceList.h"

namespace velvorn {

namespace {

// The position here is also the index into m_shown, so the two must keep the same length.
constexpr std::array<DeviceGroup, 4> groups{DeviceGroup::atem, DeviceGroup::videohub, DeviceGroup::hyperDeck,
                                            DeviceGroup::panel};

} // namespace

AppStateGroupStatus::AppStateGroupStatus(const AppState& state)
    : m_state(state)
{
    connect(&m_state, &AppState::changed, this, &AppStateGroupStatus::refresh);
    connect(&m_state, &AppState::entryChanged, this, &AppStateGroupStatus::refresh);
}

const Ablagehinweise* AppStateGroupStatus::hinweise() const
{
    return &m_state.hinweise();
}

DeviceGroupStatus::Entries AppStateGroupStatus::entries(DeviceGroup group) const
{
    Entries entries;
    for (const DeviceList::Entry& entry : AppStateDeviceList::entriesOf(m_state, group)) {
        entries.zustaende.push_back(entry.state);
        entries.simulatoren.push_back(entry.simulator);
    }
    return entries;
}

void AppStateGroupStatus::refresh()
{
    bool anders = false;
    for (std::size_t index = 0; index < groups.size(); ++index) {
        Entries now = entries(groups[index]);
        // The copy is updated before the signal, which goes out once however many groups differ.
        if (now.zustaende != m_shown[index].zustaende || now.simulatoren != m_shown[index].simulatoren) {
            m_shown[index] = std::move(now);
            anders = true;
        }
    }
    if (anders)
        emit changed();
}

} // namespace velvorn
