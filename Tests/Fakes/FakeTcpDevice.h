#pragma once

#include "Support/AsyncTest.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace velvorn::test {

// A scripted network device for tests: listens on 127.0.0.1 on a free port, records every
// byte each client sends, greets new clients, answers requests, sends text on demand
// (optionally in chunks with pauses), closes on command, or stays silent. Runs on the
// test's thread; the waits below turn the event loop.
class FakeTcpDevice : public QObject {
public:
    using Clock = std::chrono::milliseconds;

    FakeTcpDevice();
    ~FakeTcpDevice() override;

    quint16 port() const;

    // Sent to each client right after it was accepted. Without one the device stays silent.
    void setGreeting(QByteArray bytes);
    // Received bytes are cut at `terminator`; `reply` gets each request without it and
    // returns what to send back (nothing for an empty result).
    void setResponder(QByteArray terminator, std::function<QByteArray(const QByteArray& request)> reply);

    // Every client accepted so far counts; the latest one is "the client".
    int connectionCount() const;
    bool isClientConnected() const;
    // Clients whose connection has not been closed yet.
    int openConnectionCount() const;
    QByteArray received() const;
    QByteArray received(int connection) const;

    void send(const QByteArray& bytes);
    // Sends the chunks one by one with `pause` between them, each flushed on its own.
    void sendChunks(std::vector<QByteArray> chunks, Clock pause = Clock(30));
    // Orderly close of the client's connection.
    void closeConnection();
    // Stops accepting: later connects are refused.
    void stopListening();

    bool waitForConnection(int count = 1, Clock deadline = generousDeadline);
    bool waitForReceived(const QByteArray& needle, Clock deadline = generousDeadline);
    // Waits until the client's side has closed the connection.
    bool waitForClientClosed(Clock deadline = generousDeadline);

private:
    struct Client {
        QPointer<QTcpSocket> socket;
        QByteArray received;
        QByteArray unanswered;
        bool closed = false;
    };

    void accept();
    void onReadyRead(Client& client);
    void sendChunk(std::shared_ptr<std::vector<QByteArray>> chunks, std::size_t next, Clock pause);

    QTcpServer m_server;
    QByteArray m_greeting;
    QByteArray m_terminator;
    std::function<QByteArray(const QByteArray&)> m_reply;
    std::vector<std::unique_ptr<Client>> m_clients;
};

// Threads of this process right now, to check that a connection leaves none behind.
int processThreadCount();

} // namespace velvorn::test
