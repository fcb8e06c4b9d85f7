#pragma once

#include "ATEM/Pages/LinkedRouter.h"

namespace velvorn {

class AppState;

// The switcher pages' router lookup over the application state: the visible router entry
// or the hidden session at the switcher's address.
class AppStateLinkedRouter final : public LinkedRouterLookup {
    Q_OBJECT

public:
    explicit AppStateLinkedRouter(AppState& state, QObject* parent = nullptr);

    VideohubSession* kreuzschiene(const ATEMSession& switcher) const override;

private:
    AppState& m_state;
};

} // namespace velvorn
