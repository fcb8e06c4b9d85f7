#pragma once

#include "Net/Utf8StreamDecoder.h"

#include <QAbstractSocket>
#include <QObject>
#include <QString>

#include <chrono>

class QTcpSocket;
class QTimer;

namespace velvorn {

// The part of a TcpChannel that lives in the channel's own thread: it owns the socket
// (created in that thread), bounds the connect attempt, decodes what arrives and reports
// text, the end of the channel and errors as signals, which the TcpChannel receives
// queued on the main thread in the order they were emitted. Only TcpChannel uses it.
class TcpChannelWorker : public QObject {
    Q_OBJECT
public:
    TcpChannelWorker(QString host, quint16 port, std::chrono::milliseconds connectLimit);

    // All of these run in the channel thread.
    void start();
    void write(const QByteArray& bytes);
    // Closes both directions at once; pending output is dropped. Reports the close.
    void abortConnection();
    // Closes without reporting anything more and ends the thread.
    void shutDown();

signals:
    void opened();
    void openFailed(const QString& description);
    void textReceived(const QString& text);
    void errorCaught(const QString& description);
    void closed();

private:
    void onConnected();
    void onReadyRead();
    void onDisconnected();
    void onError(QAbstractSocket::SocketError error);
    void failOpen(const QString& description);
    void reportClosed();
    void deliver(const QString& text);

    QString m_host;
    quint16 m_port;
    std::chrono::milliseconds m_connectLimit;
    QTcpSocket* m_socket = nullptr;
    QTimer* m_connectTimer = nullptr;
    Utf8StreamDecoder m_decoder;
    bool m_openSettled = false; // opened or openFailed was emitted
    bool m_open = false;
    bool m_closeReported = false;
    bool m_silenced = false;
};

} // namespace velvorn
