#pragma once

#include "Discovery/DeviceDiscovery.h"
#include "Verbindungen/RowSession.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QUuid>

#include <memory>
#include <vector>

namespace velvorn {

// What the connections page needs of the application state: the entries of each kind in
// list order, adding a real entry and removing one. announce() after every change of a list.
class ConnectionsModel : public QObject {
    Q_OBJECT

public:
    using Kind = DeviceDiscovery::Kind;
    using QObject::QObject;

    virtual std::vector<std::shared_ptr<RowSession>> entries(Kind kind) const = 0;
    // A real entry with `host`, an empty custom name (and short label) and `discoveredName`;
    // it is not connected.
    virtual void add(Kind kind, const QString& host, const QString& discoveredName) = 0;
    // Ends the entry's connection and takes it out of its list; nothing when it is not listed.
    virtual QCoro::Task<void> remove(Kind kind, const QUuid& id) = 0;

    void announce() { emit listsChanged(); }

signals:
    void listsChanged();
};

} // namespace velvorn
