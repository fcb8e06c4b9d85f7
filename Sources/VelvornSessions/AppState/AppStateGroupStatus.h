#pragma once

#include "AppState/DeviceGroupStatus.h"

#include <array>

namespace velvorn {

class AppState;

// The sidebar's group lights over the application state. Announces `changed` only when a
// group's states or simulator flags differ from what it announced last.
class AppStateGroupStatus final : public DeviceGroupStatus {
    Q_OBJECT

public:
    explicit AppStateGroupStatus(const AppState& state);

    Entries entries(DeviceGroup group) const override;
    const Ablagehinweise* hinweise() const override;

private:
    void refresh();

    const AppState& m_state;
    std::array<Entries, 4> m_shown;
};

} // namespace velvorn
