/*
 * Test doubles whose setters store the new value before emitting changed, so a slot that reads
 * back at once sees the new state.
 */
#pragma once

#include "AppState/DeviceGroupStatus.h"
#include "Aktualisierung/UpdateService.h"

#include <map>

namespace velvorn::test {

// Group lights set by the test.
class FakeGroupStatus final : public DeviceGroupStatus {
public:
    std::map<DeviceGroup, Entries> groups;
    // Not owned: the test keeps the object alive. Assigning it emits nothing.
    const Ablagehinweise* notices = nullptr;

    const Ablagehinweise* hinweise() const override { return notices; }

    Entries entries(DeviceGroup group) const override
    {
        const auto found = groups.find(group);
        // A group never set reads as empty, and the lookup inserts nothing.
        return found == groups.end() ? Entries {} : found->second;
    }

    void set(DeviceGroup group, Entries entries)
    {
        groups[group] = std::move(entries);
        emit changed();
    }
};

// An update check whose readiness the test sets.
class FakeUpdateService final : public UpdateService {
public:
    bool ready = false;
    int checks = 0;

    bool kannPruefen() const override { return ready; }
    void jetztPruefen() override { ++checks; }

    void setReady(bool value)
    {
        ready = value;
        emit changed();
    }
};

} // namespace velvorn::test
