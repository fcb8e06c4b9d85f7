/*
 * Lets GoogleTest print a state as its kind, with any reason in parentheses.
 */
#pragma once

#include "Models/SwitcherConnectionState.h"

#include <ostream>

namespace velvorn {

// Readable failure output for connection states.
inline void PrintTo(const SwitcherConnectionState& state, std::ostream* os)
{
    // Indexed by the kind's integer value, so the order must follow the enum.
    static const char* const names[] = {"disconnected", "connecting", "connected", "connectionLost", "failed"};
    *os << names[int(state.kind)];
    if (!state.reason.isEmpty())
        *os << "(" << state.reason.toStdString() << ")";
}

} // namespace velvorn
