#pragma once

#include "Concurrency/Waiter.h"
#include "Net/ChannelError.h"
#include "Net/Utf8StreamDecoder.h"

#include <QAbstractSocket>
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

class QTcpSocket;

namespace velvorn {

// One TCP connection, shared by every device connection. It lives on the thread that
// opens it (the main thread) with its socket, as Qt's own idiom has it: a command goes
// out and its reply comes in without a hand-over between threads.
//
// open() connects; an attempt that gets no answer is given up after `connectLimit`.
// Received bytes are decoded as one continuous UTF-8 stream. The handlers run in arrival
// order: text, then at most one error, then one close; one at a time, except that a
// handler running a nested event loop gets the later reports inside it. A peer's orderly
// close is a close, never an error. After an error the channel closes itself. Handlers
// may already run before open() has returned.
//
// write() sends at once, in the order written. abort() closes both directions; the close
// is reported afterwards. close() ends the connection: from then on no handler runs.
// Destroying the channel closes it. A handler may destroy the channel.
class TcpChannel : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kConnectLimit{10'000};

    struct Handlers {
        std::function<void(const QString& text)> text;
        std::function<void(const ChannelError& error)> error;
        std::function<void()> closed;
    };

    // Throws ChannelError with the platform's description when the connection cannot be opened.
    static QCoro::Task<std::unique_ptr<TcpChannel>> open(QString host, quint16 port, Handlers handlers,
                                                         std::chrono::milliseconds connectLimit = kConnectLimit);

    ~TcpChannel() override;

    void write(const QByteArray& bytes);
    void abort();
    void close();

private:
    explicit TcpChannel(Handlers handlers);
    void start(const QString& host, quint16 port, std::chrono::milliseconds connectLimit);
    void onConnected();
    void onReadyRead();
    void onDisconnected();
    void onError(QAbstractSocket::SocketError error);
    enum class Amount { onePiece, everything };
    struct Received {
        QString text;
        bool ended = false; // the stream has ended (closed by the peer, or failed)
    };
    Received takeReceived(Amount amount);
    void failOpen(const QString& description);
    // Reports an error of the open channel, then closes it.
    void reportError(const QString& description);
    void reportClosed();
    bool deliver(const QString& text);
    // Runs a handler; false when the handler closed or destroyed the channel.
    template <typename Call>
    bool report(Call&& call);

    Handlers m_handlers;
    QTcpSocket* m_socket = nullptr;
    int m_reporting = 0; // handlers under way, which the socket's own signals may have called
    QTimer m_connectTimer;
    Utf8StreamDecoder m_decoder;
    QByteArray m_readBuffer;
    Waiter<void> m_opened;
    bool m_openSettled = false; // opened or failed to
    bool m_open = false;
    bool m_aborted = false;
    bool m_closeReported = false;
    bool m_silenced = false;
};

} // namespace velvorn
