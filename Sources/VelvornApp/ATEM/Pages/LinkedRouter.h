#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace velvorn {

class ATEMSession;
class VideohubSession;

// Finds the router built into a switcher, as the application state keeps it: a visible
// real router entry at the switcher's address, or the hidden session opened for it.
class LinkedRouterLookup : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The session of the router at `switcher`'s address, or none. Opens nothing.
    virtual VideohubSession* kreuzschiene(const ATEMSession& switcher) const = 0;

signals:
    // The lookup may now give another answer (a router entry or hidden session came or went).
    void changed();
};

// Makes the routing panel of a router under a title; the caller owns it.
using RoutingPanelMaker = std::function<QWidget*(VideohubSession& router, const QString& title)>;

} // namespace velvorn
