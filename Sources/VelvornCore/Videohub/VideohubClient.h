#pragma once

#include "Concurrency/Cancellation.h"
#include "Concurrency/EventStream.h"
#include "DeviceClientEvent.h"
#include "Error.h"
#include "Models/SwitcherConnectionState.h"
#include "Videohub/VideohubModels.h"
#include "Videohub/VideohubProtocol.h"

#include <QCoroTask>

#include <cstdint>
#include <optional>

namespace velvorn {

// snapshotChanged carries the whole known state, shared with the connection.
using VideohubClientEvent = DeviceClientEvent<VideohubSnapshot>;

class VideohubClientError : public Error {
public:
    enum class Kind { connectionFailed, invalidLabel, unknownPort, notConnected, commandRejected };

    // "Verbindung fehlgeschlagen: " with the reason; a text is a German one of ours.
    static VideohubClientError connectionFailed(const Message& reason);
    static VideohubClientError connectionFailed(const QString& reason);
    static VideohubClientError invalidLabel(VideohubLabelValidationError error);
    static VideohubClientError unknownPort(std::int64_t port);
    static VideohubClientError notConnected();
    static VideohubClientError commandRejected();

    Kind kind() const { return m_kind; }
    const QString& reason() const { return m_reason; }                               // connectionFailed, German
    const std::optional<VideohubLabelValidationError>& labelError() const { return m_labelError; } // invalidLabel
    std::int64_t port() const { return m_port; }                                     // unknownPort

    friend bool operator==(const VideohubClientError& a, const VideohubClientError& b);

private:
    VideohubClientError(Kind kind, Message message);

    Kind m_kind;
    QString m_reason;
    std::optional<VideohubLabelValidationError> m_labelError;
    std::int64_t m_port = 0;
};

// How the rest of the system drives a router, real or simulated. Port numbers are
// 0-based. Every state change is followed by one connectionStateChanged event; every
// change of the known router state by a snapshotChanged event with the whole state.
class VideohubClient {
public:
    virtual ~VideohubClient() = default;

    virtual QCoro::Task<SwitcherConnectionState> connectionState() = 0;
    // The one event stream of the client, unbounded, with a single reader.
    virtual EventStream<VideohubClientEvent>& updates() = 0;
    // The router's description once known; throws VideohubClientError::connectionFailed,
    // or CancellationError when `stop` is triggered during the wait.
    virtual QCoro::Task<VideohubDevice> connect(QString host, quint16 port, StopToken stop = {}) = 0;
    // Afterwards the state is `disconnected`, announced also when nothing was connected.
    virtual QCoro::Task<void> disconnect() = 0;
    virtual QCoro::Task<VideohubSnapshot> currentSnapshot() = 0;
    virtual QCoro::Task<void> setInputLabel(std::int64_t index, QString label) = 0;
    virtual QCoro::Task<void> setOutputLabel(std::int64_t index, QString label) = 0;
    virtual QCoro::Task<void> setRoute(std::int64_t output, std::int64_t toInput) = 0;
    virtual QCoro::Task<void> setLock(std::int64_t output, VideohubLockState state) = 0;
};

} // namespace velvorn
