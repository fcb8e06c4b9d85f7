#pragma once

#include "Concurrency/Cancellation.h"
#include "Concurrency/EventStream.h"
#include "DeviceClientEvent.h"
#include "Error.h"
#include "Panel/PanelModels.h"
#include "Models/SwitcherConnectionState.h"

#include <QCoroTask>

#include <cstdint>

namespace velvorn {

// What a panel client announces: a new connection state, or a new whole snapshot.
using PanelClientEvent = DeviceClientEvent<PanelSnapshot>;

class PanelClientError : public Error {
public:
    enum class Kind { connectionFailed, unknownButton, notConnected, commandRejected };

    // "Verbindung fehlgeschlagen: " with the reason; a text is a German one of ours.
    static PanelClientError connectionFailed(const Message& reason);
    static PanelClientError connectionFailed(const QString& reason);
    static PanelClientError unknownButton(std::int64_t index);
    static PanelClientError notConnected();
    static PanelClientError commandRejected();

    Kind kind() const { return m_kind; }
    const QString& reason() const { return m_reason; } // connectionFailed, German
    std::int64_t buttonIndex() const { return m_buttonIndex; } // unknownButton

    friend bool operator==(const PanelClientError& a, const PanelClientError& b);

private:
    PanelClientError(Kind kind, const Message& reason, std::int64_t buttonIndex);

    Kind m_kind;
    QString m_reason;
    std::int64_t m_buttonIndex = 0;
};

// The one interface through which a session drives a Smart Control panel, real or
// simulated. Implementations run their operations one at a time on the main thread;
// every state change is announced before the operation that caused it returns.
class PanelClient {
public:
    virtual ~PanelClient() = default;

    virtual QCoro::Task<SwitcherConnectionState> connectionState() = 0;
    // The same stream every time, created with the client; one consumer.
    virtual EventStream<PanelClientEvent>& updates() = 0;
    // The panel's description once known; throws PanelClientError::connectionFailed,
    // or CancellationError when `stop` is triggered during the wait.
    virtual QCoro::Task<PanelDevice> connect(QString host, quint16 port, StopToken stop = {}) = 0;
    // Afterwards the state is `disconnected`, announced also when nothing was connected.
    virtual QCoro::Task<void> disconnect() = 0;
    virtual QCoro::Task<PanelSnapshot> currentSnapshot() = 0;
    virtual QCoro::Task<void> setButtonKind(std::int64_t index, PanelButtonKind kind) = 0;
    // A port of -1 clears the button's assignment on that level.
    virtual QCoro::Task<void> setButtonPort(std::int64_t index, PanelLevel level, std::int64_t port) = 0;
    virtual QCoro::Task<void> setTakeMode(std::int64_t value) = 0;
    virtual QCoro::Task<void> setBacklight(std::int64_t value) = 0;
    virtual QCoro::Task<void> setDestinationBacklight(std::int64_t value) = 0;
};

// The text of each command block sent to a panel. Validates nothing.
namespace PanelCommandEncoder {

QString setButtonKind(std::int64_t index, PanelButtonKind kind);
QString setButtonPort(std::int64_t index, PanelLevel level, std::int64_t port);
QString setSetting(const QString& name, std::int64_t value);

} // namespace PanelCommandEncoder

} // namespace velvorn
