#include "ATEM/Pages/AppStateLinkedRouter.h"

#include "AppState/AppState.h"

namespace velvorn {

AppStateLinkedRouter::AppStateLinkedRouter(AppState& state, QObject* parent)
    : LinkedRouterLookup(parent)
    , m_state(state)
{
    // The lists and the hidden routers change only together with this signal.
    connect(&state, &AppState::changed, this, &LinkedRouterLookup::changed);
}

VideohubSession* AppStateLinkedRouter::kreuzschiene(const ATEMSession& switcher) const
{
    return m_state.kreuzschiene(switcher);
}

} // namespace velvorn
