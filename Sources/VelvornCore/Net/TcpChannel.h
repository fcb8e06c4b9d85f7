#pragma once

#include "Concurrency/Waiter.h"
#include "Net/ChannelError.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class QThread;

namespace velvorn {

class TcpChannelWorker;

// One TCP connection in a thread of its own, shared by every device connection.
//
// open() starts a new thread, creates the socket there and connects; an attempt that gets
// no answer is given up after `connectLimit`. Received bytes are decoded as one
// continuous UTF-8 stream. The handlers run on the thread that opened the channel (the
// main thread), one at a time and in arrival order: text, then at most one error, then
// one close. A peer's orderly close is a close, never an error. After an error the
// channel closes itself. Handlers may already run before open() has returned.
//
// write() hands bytes to the channel thread, which sends them in the order written.
// close() ends the connection and the thread without blocking the caller's thread; from
// the moment close() is called no handler runs any more. Destroying an open channel
// does the same without waiting.
class TcpChannel : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kConnectLimit{10'000};

    struct Handlers {
        std::function<void(const QString& text)> text;
        std::function<void(const ChannelError& error)> error;
        std::function<void()> closed;
    };

    // Throws ChannelError with the platform's description when the connection cannot be
    // opened; the channel's thread has ended by then.
    static QCoro::Task<std::unique_ptr<TcpChannel>> open(QString host, quint16 port, Handlers handlers,
                                                         std::chrono::milliseconds connectLimit = kConnectLimit);

    ~TcpChannel() override;

    void write(const QByteArray& bytes);

    // Closes both directions at once, without waiting; the close is reported to the
    // handlers. The thread stays until close().
    void abort();

    QCoro::Task<void> close();

private:
    explicit TcpChannel(Handlers handlers);
    void start(const QString& host, quint16 port, std::chrono::milliseconds connectLimit);
    void shutDownThread();

    Handlers m_handlers;
    QThread* m_thread = nullptr;          // deletes itself once it has finished
    TcpChannelWorker* m_worker = nullptr; // lives in m_thread until it finishes
    Waiter<void> m_opened;
    Waiter<void> m_threadEnded;
    bool m_shutDownRequested = false;
};

} // namespace velvorn
