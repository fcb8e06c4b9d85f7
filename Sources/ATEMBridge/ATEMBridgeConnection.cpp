#include "ATEMBridgeConnection.h"

#include "ATEMBridgeState.h"
#include "ATEMNotificationRelay.h"
#include "Concurrency/SerialQueue.h"

namespace velvorn {

ATEMBridgeConnection::ATEMBridgeConnection()
    : m_state(std::make_shared<ATEMBridgeState>())
    , m_relay(std::make_shared<ATEMNotificationRelay>())
    , m_queue(std::make_unique<SerialQueue>(QStringLiteral("com.Quorvel.Velvorn.atem")))
{
    // The relay is detached before the queue is released, so the request never reaches a
    // queue that is gone; the state is not kept alive by the relay (the monitors it serves
    // belong to the state).
    m_relay->setTeardownRequest([queue = m_queue.get(), weakState = std::weak_ptr(m_state)] {
        if (auto state = weakState.lock())
            queue->async([state] { state->teardownConnectionState(); });
    });
}

ATEMBridgeConnection::~ATEMBridgeConnection()
{
    m_relay->detach();
    m_state->release.release();
    submit([](ATEMBridgeState& state) { state.teardownConnectionState(); });
    // The queue runs out on its own thread, which then ends; the last task lets the state go.
    m_queue.reset();
}

ATEMBridgeConnectionDelegate* ATEMBridgeConnection::delegate() const
{
    return m_relay->delegate();
}

void ATEMBridgeConnection::setDelegate(ATEMBridgeConnectionDelegate* delegate)
{
    m_relay->setDelegate(delegate);
}

void ATEMBridgeConnection::setStillUploadWaits(std::chrono::milliseconds lockWait, std::chrono::milliseconds transferWait)
{
    submit([lockWait, transferWait](ATEMBridgeState& state) {
        state.stillLockWait = lockWait;
        state.stillTransferWait = transferWait;
    });
}

void ATEMBridgeConnection::submit(std::function<void(ATEMBridgeState&)> task)
{
    m_queue->async([state = m_state, task = std::move(task)] { task(*state); });
}

void ATEMBridgeConnection::connectToHost(QString host, ATEMBridgeConnectCompletion completion)
{
    submit([host = std::move(host), completion = std::move(completion), relay = m_relay](ATEMBridgeState& state) {
        std::optional<QString> name;
        std::optional<ATEMBridgeError> error;
        try {
            name = state.connect(host, relay);
        } catch (const ATEMBridgeError& failure) {
            state.teardownConnectionState();
            error = failure;
        }
        if (completion)
            completion(std::move(name), std::move(error));
    });
}

void ATEMBridgeConnection::disconnectWithCompletion(std::function<void()> completion)
{
    submit([completion = std::move(completion)](ATEMBridgeState& state) {
        state.teardownConnectionState();
        if (completion)
            completion();
    });
}

} // namespace velvorn
