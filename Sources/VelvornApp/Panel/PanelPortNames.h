#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace velvorn {

// Names of router ports by 0-based port number.
using PanelPortNames = std::map<std::int64_t, QString>;

// A router or switcher entry that may name the ports of a panel's router.
struct PortNameCandidate {
    QString host;
    bool connected = false;
    // Asked only of the entry that names the ports.
    std::function<PanelPortNames()> names;
};

// The names of the ports of the router at `routerAddress` (compared as typed): the input
// labels of the first connected router entry with that address, else the input names of
// the first connected switcher with it (by list position), else none.
PanelPortNames panelPortNames(const QString& routerAddress, const std::vector<PortNameCandidate>& routers,
                              const std::vector<PortNameCandidate>& switchers);

// Where the Smart Control page gets the names of its panel's router ports from; the
// application state provides it. Announces changed() when names may have changed.
class PanelPortNameSource : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual PanelPortNames portNames(const QString& routerAddress) const = 0;

signals:
    void changed();
};

} // namespace velvorn
