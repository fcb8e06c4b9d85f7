#pragma once

#include "Discovery/DeviceDiscovery.h"
#include "Models/SwitcherConnectionState.h"
#include "Text/Message.h"
#include "Verbindungen/ConnectionRules.h"

#include <QCoroTask>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace velvorn {

class ATEMSession;
class HyperDeckSession;
class PanelSession;
class VideohubSession;

// One device entry as a row of the connections page sees it, whatever its kind: what the
// row shows and edits, and the operations it starts. Holds the session weakly: once the
// session is gone, alive() is false and the operations do nothing.
class RowSession {
public:
    using LookUp = ConnectionRules::LookUp;

    virtual ~RowSession() = default;

    virtual DeviceDiscovery::Kind kind() const = 0;
    virtual bool alive() const = 0;
    // Calls `handler` after every change of the session's published values, while both
    // `context` and the session live; `gone` once when the session is destroyed.
    virtual void observe(QObject* context, std::function<void()> handler, std::function<void()> gone) const = 0;

    virtual QUuid id() const = 0;
    virtual bool isSimulator() const = 0;
    virtual QString host() const = 0;
    virtual void setHost(const QString& host) = 0;
    virtual QString customName() const = 0;
    virtual void setCustomName(const QString& name) = 0;
    virtual void setDiscoveredName(const QString& name) = 0;
    // Recorders only; the others have no short label.
    virtual bool hasShortLabel() const { return false; }
    virtual QString shortLabel() const { return {}; }
    virtual void setShortLabel(const QString&) {}

    virtual SwitcherConnectionState state() const = 0;
    virtual std::optional<Message> errorMessage() const = 0;
    virtual QString displayName() const = 0;
    // What the device says it is, looked up and filled; none while it said nothing.
    virtual std::optional<QString> identity(const LookUp& lookUp) const = 0;

    virtual QCoro::Task<void> connect() = 0;
    // The kind's disconnect: the session's own, or its client's and then `disconnected`.
    virtual QCoro::Task<void> disconnect() = 0;

    // Simulated entries: the model picker, the second line and (recorders) the USB-C disk.
    virtual int modelPickerWidth() const = 0;
    virtual ConnectionRules::ModelChoice models(const LookUp& lookUp) const = 0;
    // Changes to the model of `row` of models(); a row that stands for no model does nothing.
    virtual QCoro::Task<void> chooseModel(std::size_t row) = 0;
    virtual std::optional<QString> summary(const LookUp& lookUp) const = 0;
    virtual bool showsUsbC() const { return false; }
    virtual bool usbCAttached() const { return false; }
    virtual QCoro::Task<void> setUsbC(bool) { co_return; }
};

std::shared_ptr<RowSession> rowSession(ATEMSession& session);
std::shared_ptr<RowSession> rowSession(VideohubSession& session);
std::shared_ptr<RowSession> rowSession(PanelSession& session);
std::shared_ptr<RowSession> rowSession(HyperDeckSession& session);

} // namespace velvorn
