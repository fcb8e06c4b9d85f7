#pragma once

#include "AppState/DeviceList.h"

namespace velvorn::test {

// A device kind with entries and a selection set by the test.
class FakeDeviceList final : public DeviceList {
public:
    std::vector<Entry> list;
    std::optional<QUuid> selection;

    std::vector<Entry> entries() const override { return list; }
    std::optional<QUuid> selectedId() const override { return selection; }
    void setSelectedId(const QUuid& id) override
    {
        selection = id;
        emit changed();
    }

    // Adds a real, disconnected entry and selects it, as adding a device does.
    QUuid add(const QString& name, bool simulator = false,
              SwitcherConnectionState state = SwitcherConnectionState::disconnected())
    {
        const QUuid id = QUuid::createUuid();
        list.push_back({id, name, state, simulator});
        selection = id;
        emit changed();
        return id;
    }
};

} // namespace velvorn::test
