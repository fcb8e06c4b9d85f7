#pragma once

namespace velvorn {

// The whole state a client's snapshotChanged event carries. Sessions read it only here.
template <typename Event>
const auto& snapshotOf(const Event& event)
{
    return event.snapshot();
}

} // namespace velvorn
