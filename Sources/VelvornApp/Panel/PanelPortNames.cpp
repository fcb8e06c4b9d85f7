/*
 * Picks the entry that names a router's ports, trying routers before switchers, and asks only that
 * entry for its names.
 */
#include "Panel/PanelPortNames.h"

namespace velvorn {

namespace {

const PortNameCandidate* firstAt(const QString& address, const std::vector<PortNameCandidate>& candidates)
{
    for (const PortNameCandidate& candidate : candidates) {
        if (candidate.connected && candidate.host == address)
            return &candidate;
    }
    return nullptr;
}

} // namespace

PanelPortNames panelPortNames(const QString& routerAddress, const std::vector<PortNameCandidate>& routers,
                              const std::vector<PortNameCandidate>& switchers)
{
    const PortNameCandidate* named = firstAt(routerAddress, routers);
    if (!named)
        named = firstAt(routerAddress, switchers);
    // A matching router without a names function yields no names; the switchers are not tried
    // then.
    if (!named || !named->names)
        return {};
    return named->names();
}

} // namespace velvorn
