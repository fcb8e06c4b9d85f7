/*
 * Runs one TCP connection on a QTcpSocket and turns its events into signals. start() comes first,
 * since it creates the socket and the timer that the later steps use. The attempt settles once, in
 * onConnected() or failOpen(), and reading and writing need m_open, which only a successful
 * connect sets. An abort, a peer's close and an error on the open connection end in
 * reportClosed(), while shutDown() silences further reports.
 */
#include "Net/TcpChannelWorker.h"

#include <QCoreApplication>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

namespace velvorn {

TcpChannelWorker::TcpChannelWorker(QString host, quint16 port, std::chrono::milliseconds connectLimit)
    : m_host(std::move(host))
    , m_port(port)
    , m_connectLimit(connectLimit)
{
}

void TcpChannelWorker::start()
{
    // Created here and not in the constructor, so that socket and timer belong to the thread that
    // runs start().
    m_socket = new QTcpSocket(this);
    m_connectTimer = new QTimer(this);
    m_connectTimer->setSingleShot(true);
    m_connectTimer->setTimerType(Qt::PreciseTimer);
    connect(m_connectTimer, &QTimer::timeout, this, [this] {
        // The socket has no limit of its own on an unanswered connect.
        failOpen(QCoreApplication::translate("QAbstractSocket", "Socket operation timed out"));
    });
    connect(m_socket, &QTcpSocket::connected, this, &TcpChannelWorker::onConnected);
    connect(m_socket, &QTcpSocket::readyRead, this, &TcpChannelWorker::onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &TcpChannelWorker::onDisconnected);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &TcpChannelWorker::onError);
    m_connectTimer->start(m_connectLimit);
    m_socket->connectToHost(m_host, m_port);
}

void TcpChannelWorker::write(const QByteArray& bytes)
{
    // A write on a channel that has ended goes nowhere; its waiter ends with the channel.
    if (!m_open || m_closeReported || m_silenced)
        return;
    m_socket->write(bytes);
    // Sends what the system takes now, without waiting for the event loop; the rest stays
    // buffered.
    m_socket->flush();
}

void TcpChannelWorker::abortConnection()
{
    if (!m_open || m_silenced)
        return;
    m_socket->abort();
    // Aborting a connected socket emits disconnected at once, so onDisconnected() may already have
    // reported; m_closeReported then makes this call return.
    reportClosed();
}

void TcpChannelWorker::shutDown()
{
    // Set before the abort, whose disconnected signal would otherwise lead to closed().
    m_silenced = true;
    if (m_socket)
        m_socket->abort();
    thread()->quit();
}

void TcpChannelWorker::onConnected()
{
    if (m_openSettled || m_silenced)
        return;
    m_openSettled = true;
    m_open = true;
    m_connectTimer->stop();
    emit opened();
}

void TcpChannelWorker::onReadyRead()
{
    if (m_open && !m_closeReported && !m_silenced)
        deliver(m_decoder.decode(m_socket->readAll()));
}

void TcpChannelWorker::onDisconnected()
{
    if (m_open)
        reportClosed();
}

void TcpChannelWorker::onError(QAbstractSocket::SocketError error)
{
    if (m_silenced)
        return;
    if (!m_open) {
        failOpen(m_socket->errorString());
        return;
    }
    if (m_closeReported)
        return;
    // The peer's orderly close is the end of the channel, not an error.
    if (error == QAbstractSocket::RemoteHostClosedError) {
        reportClosed();
        return;
    }
    // Emits text that arrived before the failure ahead of the error.
    onReadyRead();
    emit errorCaught(m_socket->errorString());
    m_socket->abort();
    reportClosed();
}

void TcpChannelWorker::failOpen(const QString& description)
{
    if (m_openSettled || m_silenced)
        return;
    m_openSettled = true;
    m_connectTimer->stop();
    emit openFailed(description);
    // m_open is still false, so a disconnected signal from here reports no close.
    m_socket->abort();
}

void TcpChannelWorker::reportClosed()
{
    if (m_closeReported || m_silenced)
        return;
    // Text that arrived with the close comes first, then what is left of a split character.
    if (m_socket->bytesAvailable() > 0)
        deliver(m_decoder.decode(m_socket->readAll()));
    m_closeReported = true;
    // Must follow the last decode, whose bytes may still complete the split character.
    deliver(m_decoder.finish());
    emit closed();
}

void TcpChannelWorker::deliver(const QString& text)
{
    if (!text.isEmpty())
        emit textReceived(text);
}

} // namespace velvorn
