#include "Net/TcpChannel.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTcpSocket>

namespace velvorn {

TcpChannel::TcpChannel(Handlers handlers)
    : m_handlers(std::move(handlers))
{
}

QCoro::Task<std::unique_ptr<TcpChannel>> TcpChannel::open(QString host, quint16 port, Handlers handlers,
                                                          std::chrono::milliseconds connectLimit)
{
    std::unique_ptr<TcpChannel> channel(new TcpChannel(std::move(handlers)));
    channel->start(host, port, connectLimit);
    Waiter<void> opened = channel->m_opened;
    co_await opened; // a failure leaves the channel closed; unwinding destroys it
    co_return channel;
}

void TcpChannel::start(const QString& host, quint16 port, std::chrono::milliseconds connectLimit)
{
    m_socket = new QTcpSocket;
    m_connectTimer.setSingleShot(true);
    m_connectTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_connectTimer, &QTimer::timeout, this, [this] {
        // The socket has no limit of its own on an unanswered connect.
        failOpen(QCoreApplication::translate("QAbstractSocket", "Socket operation timed out"));
    });
    connect(m_socket, &QTcpSocket::connected, this, &TcpChannel::onConnected);
    // Not readyRead: the socket holds that back while a handler runs a nested event loop,
    // and would then never report the text that arrived meanwhile.
    connect(m_socket, &QTcpSocket::channelReadyRead, this, &TcpChannel::onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &TcpChannel::onDisconnected);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &TcpChannel::onError);
    m_connectTimer.start(connectLimit);
    // Unbuffered: a write goes straight to the socket instead of waiting for the event loop.
    m_socket->connectToHost(host, port, QIODevice::ReadWrite | QIODevice::Unbuffered);
}

TcpChannel::~TcpChannel()
{
    close();
}

void TcpChannel::write(const QByteArray& bytes)
{
    // A write on a channel that has ended goes nowhere; its waiter ends with the channel.
    if (!m_open || m_aborted || m_closeReported || m_silenced)
        return;
    m_socket->write(bytes); // unbuffered: what the socket cannot take at once, it keeps and sends on
}

void TcpChannel::abort()
{
    if (!m_open || m_aborted || m_closeReported || m_silenced)
        return;
    m_aborted = true;
    m_socket->abort();
    // Reported from the event loop, so that it never runs inside the handler that aborted.
    QMetaObject::invokeMethod(this, [this] { reportClosed(); }, Qt::QueuedConnection);
}

void TcpChannel::close()
{
    if (m_silenced)
        return;
    m_silenced = true;
    m_connectTimer.stop();
    if (!m_socket)
        return;
    m_socket->disconnect(this);
    m_socket->abort();
    // Inside a handler the socket may still be on the stack, reporting.
    if (m_reporting > 0)
        m_socket->deleteLater();
    else
        delete m_socket;
    m_socket = nullptr;
}

void TcpChannel::onConnected()
{
    if (m_openSettled || m_silenced)
        return;
    m_openSettled = true;
    m_open = true;
    m_connectTimer.stop();
    m_opened.resume();
}

void TcpChannel::onReadyRead()
{
    if (!m_open || m_aborted || m_closeReported || m_silenced)
        return;
    // One piece at a time: what is left makes the socket report again from the event loop,
    // so that a peer that sends without pause never keeps this thread busy for long.
    const Received received = takeReceived(Amount::onePiece);
    if (!deliver(received.text) || !received.ended)
        return;
    // An unbuffered socket learns of the end of the stream only by reading it.
    if (m_socket->error() == QAbstractSocket::RemoteHostClosedError)
        reportClosed();
    else
        reportError(m_socket->errorString());
}

void TcpChannel::onDisconnected()
{
    if (m_open && !m_aborted)
        reportClosed();
}

void TcpChannel::onError(QAbstractSocket::SocketError error)
{
    if (m_silenced)
        return;
    if (!m_open) {
        failOpen(m_socket->errorString());
        return;
    }
    if (m_aborted || m_closeReported)
        return;
    // The peer's orderly close is the end of the channel, not an error.
    if (error == QAbstractSocket::RemoteHostClosedError) {
        reportClosed();
        return;
    }
    const QString description = m_socket->errorString();
    if (m_socket->bytesAvailable() > 0 && !deliver(takeReceived(Amount::everything).text))
        return;
    reportError(description);
}

void TcpChannel::reportError(const QString& description)
{
    if (m_aborted || m_closeReported || m_silenced)
        return;
    if (m_handlers.error && !report([&] { m_handlers.error(ChannelError::platform(description)); }))
        return;
    if (m_aborted || m_closeReported)
        return; // ended meanwhile, in an event loop a handler ran
    m_aborted = true;
    m_socket->abort();
    reportClosed();
}

TcpChannel::Received TcpChannel::takeReceived(Amount amount)
{
    static constexpr qint64 kReadSize = 64 * 1024;
    m_readBuffer.resize(kReadSize);
    Received received;
    for (;;) {
        const qint64 got = m_socket->read(m_readBuffer.data(), kReadSize);
        received.ended = got < 0;
        if (got <= 0)
            break;
        received.text += m_decoder.decode(QByteArrayView(m_readBuffer.constData(), got));
        if (amount == Amount::onePiece || got < kReadSize)
            break;
    }
    return received;
}

void TcpChannel::failOpen(const QString& description)
{
    if (m_openSettled || m_silenced)
        return;
    m_openSettled = true;
    m_connectTimer.stop();
    m_socket->disconnect(this);
    m_socket->abort();
    m_opened.fail(ChannelError::platform(description));
}

void TcpChannel::reportClosed()
{
    if (m_closeReported || m_silenced)
        return;
    m_closeReported = true;
    // Text that arrived with the close comes first, then what is left of a split character.
    QString rest;
    if (!m_aborted && m_socket->bytesAvailable() > 0)
        rest = takeReceived(Amount::everything).text;
    rest += m_decoder.finish();
    if (!deliver(rest))
        return;
    if (m_handlers.closed)
        report([&] { m_handlers.closed(); });
}

bool TcpChannel::deliver(const QString& text)
{
    if (text.isEmpty() || !m_handlers.text)
        return true;
    return report([&] { m_handlers.text(text); });
}

template <typename Call>
bool TcpChannel::report(Call&& call)
{
    QPointer<TcpChannel> alive(this);
    ++m_reporting;
    call();
    if (!alive)
        return false;
    --m_reporting;
    return !m_silenced;
}

} // namespace velvorn
