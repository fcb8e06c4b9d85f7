#pragma once

#include "Models/MacroDescriptor.h"
#include "Models/MultiviewLayout.h"
#include "Models/SwitcherInput.h"

#include <cstddef>
#include <vector>

namespace velvorn {

// The fixed content of the demonstration switcher. One scenario exists; its values are
// built afresh on every read.
struct MockSwitcherScenario {
    enum class Kind { constellation8K };

    Kind kind = Kind::constellation8K;

    static MockSwitcherScenario constellation8K() { return {Kind::constellation8K}; }

    // Four cameras, a media player and colour bars.
    std::vector<SwitcherInput> inputs() const;
    // Two valid macros and an empty slot.
    std::vector<MacroDescriptor> macros() const;
    // One multiview with eight windows, program on input 1 and preview on input 2.
    MultiviewLayout multiviewLayout() const;

    friend bool operator==(const MockSwitcherScenario&, const MockSwitcherScenario&) = default;
};

// The case's position.
inline std::size_t qHash(const MockSwitcherScenario& scenario, std::size_t seed = 0) noexcept
{
    return std::size_t(scenario.kind) ^ seed;
}

} // namespace velvorn
