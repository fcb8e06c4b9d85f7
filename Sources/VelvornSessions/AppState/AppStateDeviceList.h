#pragma once

#include "AppState/DeviceGroupStatus.h"
#include "AppState/DeviceList.h"

namespace velvorn {

class AppState;

// One device kind of the application state as the page containers see it. Announces
// `changed` only when what it shows differs: the listed sessions report far more changes
// than a tab shows.
class AppStateDeviceList final : public DeviceList {
    Q_OBJECT

public:
    AppStateDeviceList(AppState& state, DeviceGroup group);

    std::vector<Entry> entries() const override;
    std::optional<QUuid> selectedId() const override;
    void setSelectedId(const QUuid& id) override;

    // The entries of one kind, in list order.
    static std::vector<Entry> entriesOf(const AppState& state, DeviceGroup group);

private:
    void refresh();

    AppState& m_state;
    DeviceGroup m_group;
    std::vector<Entry> m_shown;
    std::optional<QUuid> m_shownSelection;
};

} // namespace velvorn
