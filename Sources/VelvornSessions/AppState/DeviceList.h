#pragma once

#include "Models/SwitcherConnectionState.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace velvorn {

// One device kind of the application state as the page containers see it: the listed
// entries in list order, and the kind's selection. The application state provides one per
// kind; the containers never see a session.
class DeviceList : public QObject {
    Q_OBJECT

public:
    struct Entry {
        QUuid id;
        QString displayName;
        SwitcherConnectionState state;
        bool simulator = false; // the entry's session has a simulated model
    };

    using QObject::QObject;

    virtual std::vector<Entry> entries() const = 0;
    virtual std::optional<QUuid> selectedId() const = 0;
    // Written only when the user presses a device tab.
    virtual void setSelectedId(const QUuid& id) = 0;

signals:
    // After any change of the list, of the selection, or of a listed entry's display
    // name, connection state or simulator flag.
    void changed();
};

} // namespace velvorn
