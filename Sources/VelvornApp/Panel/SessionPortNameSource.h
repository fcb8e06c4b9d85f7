#pragma once

#include "Panel/PanelPortNames.h"

#include <QMetaObject>

#include <functional>
#include <vector>

namespace velvorn {

class ATEMSession;
class VideohubSession;

// Port names from the application's router and switcher entries, read through the two
// given lists (in list order, the hidden routers of switchers not among them). Follows
// every change of a listed entry; the owner calls listsChanged() when a list changes.
class SessionPortNameSource final : public PanelPortNameSource {
    Q_OBJECT

public:
    using Routers = std::function<std::vector<VideohubSession*>()>;
    using Switchers = std::function<std::vector<ATEMSession*>()>;

    SessionPortNameSource(Routers routers, Switchers switchers, QObject* parent = nullptr);

    PanelPortNames portNames(const QString& routerAddress) const override;

    // Follows the entries now listed, and announces the change.
    void listsChanged();

private:
    Routers m_routers;
    Switchers m_switchers;
    std::vector<QMetaObject::Connection> m_followed;
};

} // namespace velvorn
