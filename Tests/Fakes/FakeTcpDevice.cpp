/*
 * Plays the remote end of TCP connections for tests, driven by Qt signals on the thread that owns
 * it. Each accepted socket gets its own Client record, which is kept after the connection closes
 * so that its bytes and the counts can still be read. Incoming bytes are recorded and, once a
 * terminator and a reply function are set, cut into requests and answered in order. Sending and
 * closing act on the latest client.
 */
#include "FakeTcpDevice.h"

#include "Support/AsyncTest.h"

#include <QDir>
#include <QHostAddress>
#include <QTimer>

#include <algorithm>

namespace velvorn::test {

FakeTcpDevice::FakeTcpDevice()
{
    connect(&m_server, &QTcpServer::newConnection, this, &FakeTcpDevice::accept);
    // Port 0 lets the system pick a free port, so devices running side by side do not collide;
    // port() reports the choice.
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        ADD_FAILURE() << "the fake device cannot listen: " << m_server.errorString().toStdString();
}

FakeTcpDevice::~FakeTcpDevice()
{
    // The sockets are children of this object and would be deleted only by the QObject base, after
    // m_clients is gone. Aborting them here ends the connections while the records still exist.
    for (auto& client : m_clients) {
        if (client->socket)
            client->socket->abort();
    }
}

quint16 FakeTcpDevice::port() const
{
    return m_server.serverPort();
}

void FakeTcpDevice::setGreeting(QByteArray bytes)
{
    m_greeting = std::move(bytes);
}

void FakeTcpDevice::setResponder(QByteArray terminator, std::function<QByteArray(const QByteArray&)> reply)
{
    m_terminator = std::move(terminator);
    m_reply = std::move(reply);
}

int FakeTcpDevice::connectionCount() const
{
    return int(m_clients.size());
}

bool FakeTcpDevice::isClientConnected() const
{
    return !m_clients.empty() && !m_clients.back()->closed;
}

int FakeTcpDevice::openConnectionCount() const
{
    return int(std::count_if(m_clients.begin(), m_clients.end(), [](const auto& client) { return !client->closed; }));
}

QByteArray FakeTcpDevice::received() const
{
    return m_clients.empty() ? QByteArray() : m_clients.back()->received;
}

QByteArray FakeTcpDevice::received(int connection) const
{
    // Connections are numbered from 0 in the order of acceptance, closed ones included; at()
    // throws for a number out of range.
    return m_clients.at(std::size_t(connection))->received;
}

void FakeTcpDevice::accept()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // The handlers below keep a raw pointer to the record. It stays valid while the vector
        // grows because the vector holds unique_ptrs, and records are not removed before the
        // destructor.
        m_clients.push_back(std::make_unique<Client>());
        Client* client = m_clients.back().get();
        client->socket = socket;
        connect(socket, &QTcpSocket::readyRead, this, [this, client] { onReadyRead(*client); });
        connect(socket, &QTcpSocket::disconnected, this, [client] { client->closed = true; });
        if (!m_greeting.isEmpty()) {
            socket->write(m_greeting);
            socket->flush();
        }
    }
}

void FakeTcpDevice::onReadyRead(Client& client)
{
    const QByteArray bytes = client.socket->readAll();
    client.received += bytes;
    if (!m_reply || m_terminator.isEmpty())
        return;
    // Keeps the unfinished tail between reads: with the terminator "\n", the reads "pl" and
    // "ay\nst" give the request "play" and leave "st".
    client.unanswered += bytes;
    for (qsizetype end = client.unanswered.indexOf(m_terminator); end >= 0;
         end = client.unanswered.indexOf(m_terminator)) {
        const QByteArray request = client.unanswered.first(end);
        // Removed before the reply function runs, so a reply that turns the event loop and
        // re-enters this method cannot get the same request answered twice.
        client.unanswered.remove(0, end + m_terminator.size());
        const QByteArray answer = m_reply(request);
        if (!answer.isEmpty() && client.socket) {
            client.socket->write(answer);
            client.socket->flush();
        }
    }
}

void FakeTcpDevice::send(const QByteArray& bytes)
{
    if (m_clients.empty() || !m_clients.back()->socket) {
        ADD_FAILURE() << "the fake device has no client to send to";
        return;
    }
    m_clients.back()->socket->write(bytes);
    m_clients.back()->socket->flush();
}

void FakeTcpDevice::sendChunks(std::vector<QByteArray> chunks, Clock pause)
{
    sendChunk(std::make_shared<std::vector<QByteArray>>(std::move(chunks)), 0, pause);
}

void FakeTcpDevice::sendChunk(std::shared_ptr<std::vector<QByteArray>> chunks, std::size_t next, Clock pause)
{
    if (next >= chunks->size())
        return;
    send(chunks->at(next));
    // The timer is bound to this object, so chunks still due when the device is destroyed are
    // dropped. Each chunk goes to whichever client is the latest at that moment.
    QTimer::singleShot(pause, this, [this, chunks, next, pause] { sendChunk(chunks, next + 1, pause); });
}

void FakeTcpDevice::closeConnection()
{
    if (!m_clients.empty() && m_clients.back()->socket)
        m_clients.back()->socket->disconnectFromHost();
}

void FakeTcpDevice::stopListening()
{
    m_server.close();
}

bool FakeTcpDevice::waitForConnection(int count, Clock deadline)
{
    return waitUntil([&] { return connectionCount() >= count; }, deadline);
}

bool FakeTcpDevice::waitForReceived(const QByteArray& needle, Clock deadline)
{
    return waitUntil([&] { return received().contains(needle); }, deadline);
}

bool FakeTcpDevice::waitForClientClosed(Clock deadline)
{
    return waitUntil([&] { return !m_clients.empty() && m_clients.back()->closed; }, deadline);
}

int processThreadCount()
{
    // Linux lists one directory per thread here; the count is 0 where that path does not exist.
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

} // namespace velvorn::test
