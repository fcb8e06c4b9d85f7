#pragma once

#include "Models/SwitcherConnectionState.h"
#include "Text/Message.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <exception>
#include <functional>
#include <optional>

namespace velvorn {

class Localization;

// What the sessions of routers, panels and recorders share: the entry's identity, address
// and names, the published connection state and error text, the two callbacks and the
// display name. Lives on the main thread. `changed()` follows every real change of a
// published field.
//
// Neither a slot of `changed()` nor a callback may delete the session directly: the code
// that announced goes on with it afterwards (use deleteLater()).
class DeviceSession : public QObject {
    Q_OBJECT

public:
    using Callback = std::function<void()>;
    using StateCallback = std::function<void(const SwitcherConnectionState& state)>;

    ~DeviceSession() override;

    const QUuid& id() const { return m_id; }

    // The address and the names: every assignment calls `onChange`, also one that keeps
    // the value, so that the owner stores the device list.
    const QString& host() const { return m_host; }
    void setHost(QString host);
    const QString& customName() const { return m_customName; }
    void setCustomName(QString name);
    const QString& discoveredName() const { return m_discoveredName; }
    void setDiscoveredName(QString name);

    // Written by the session and, after they disconnected its client, by other code.
    const SwitcherConnectionState& state() const { return m_state; }
    void setState(SwitcherConnectionState state);

    // The message of the last failed operation (pages render it through
    // Localization::render()); pages and other code may set or clear it too.
    const std::optional<Message>& errorMessage() const { return m_errorMessage; }
    void setErrorMessage(std::optional<Message> message);

    // Called after each assignment of the address, a name or the simulated model.
    void setOnChange(Callback callback) { m_onChange = std::move(callback); }
    // Called after each real change of `state`, with the new state.
    void setOnZustandGeaendert(StateCallback callback) { m_onStateChanged = std::move(callback); }

    // The first that applies: the custom name trimmed; the simulated model's name; the
    // name the device reports; the discovered name; the address as typed, when it holds
    // more than blanks; the device kind's "new entry" text in the chosen language.
    QString displayName() const;

signals:
    void changed();

protected:
    DeviceSession(QUuid id, QString host, QString customName, QString discoveredName,
                  const Localization& localization, QObject* parent);

    // Stores `value` and announces it when it differs; true when it did.
    template <typename T>
    bool publish(T& field, T value)
    {
        if (field == value)
            return false;
        field = std::move(value);
        emit changed();
        return true;
    }

    // Stores `value`, announces a real change, then calls `onChange` in any case.
    template <typename T>
    void publishAndReport(T& field, T value)
    {
        publish(field, std::move(value));
        reportChange();
    }

    void reportChange() const;

    // The message kept of a failed operation, which the pages show in the language chosen
    // at that time.
    static Message failureMessage(const std::exception& error);

    virtual std::optional<QString> simulatedModelName() const = 0;
    // The name the device reports for itself; empty while none is known.
    virtual QString reportedDeviceName() const = 0;
    // The German text shown for an entry without any name or address.
    virtual QString newEntryText() const = 0;

private:
    QUuid m_id;
    QString m_host;
    QString m_customName;
    QString m_discoveredName;
    SwitcherConnectionState m_state;
    std::optional<Message> m_errorMessage;
    Callback m_onChange;
    StateCallback m_onStateChanged;
    const Localization& m_localization;
};

} // namespace velvorn
