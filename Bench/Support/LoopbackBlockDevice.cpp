/*
 * Serves a greeting and request replies over a loopback TCP socket with blocking calls. The
 * constructor opens the listener and starts the acceptor thread; accept() starts one server thread
 * per connection, and answer() greets its client, collects bytes until a request end appears and
 * writes the replies back. One mutex guards the client lists while threads run and also serialises
 * writes, so sendToAll can push from another thread. The destructor wakes and joins the threads
 * before it closes the sockets.
 */
#include "Support/LoopbackBlockDevice.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace velvorn::bench {

LoopbackBlockDevice::LoopbackBlockDevice(QByteArray greeting, Answers answers)
    : m_greeting(std::move(greeting))
    , m_answers(std::move(answers))
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so the kernel picks a free one; getsockname below reads it back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(m_listener, 4) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    m_port = ntohs(address.sin_port);
    // Started last, as the thread uses the listener at once.
    m_acceptor = std::thread([this] { accept(); });
}

LoopbackBlockDevice::~LoopbackBlockDevice()
{
    m_stopping = true;
    ::shutdown(m_listener, SHUT_RDWR); // wakes the accept
    // Joined first, so that no client or server thread is added after this.
    m_acceptor.join();
    {
        std::lock_guard lock(m_mutex);
        for (const int client : m_clients)
            ::shutdown(client, SHUT_RDWR); // wakes the reads
    }
    // The lock is released by now: a server thread may still need it to finish a write.
    for (std::thread& server : m_servers)
        server.join();
    for (const int client : m_clients)
        ::close(client);
    ::close(m_listener);
}

void LoopbackBlockDevice::accept()
{
    while (!m_stopping) {
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0)
            continue;
        std::lock_guard lock(m_mutex);
        m_clients.push_back(client);
        m_servers.emplace_back([this, client] { answer(client); });
    }
}

void LoopbackBlockDevice::answer(int client)
{
    const int on = 1;
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    {
        // Greeting and registering under one lock keeps sendToAll's blocks behind the greeting.
        std::lock_guard lock(m_mutex);
        if (::write(client, m_greeting.constData(), m_greeting.size()) != m_greeting.size())
            return;
        m_greeted.push_back(client);
    }
    std::vector<char> buffer(64 * 1024);
    QByteArray received; // the start of a request not yet ended
    QByteArray replies;
    for (;;) {
        const ssize_t got = ::read(client, buffer.data(), buffer.size());
        if (got <= 0)
            return;
        // Only the new bytes and the end's length before them can complete a request.
        const qsizetype searchFrom = std::max<qsizetype>(0, received.size() - m_answers.requestEnd.size() + 1);
        // With a two-byte end and 5 bytes held, the search starts at 4, so an end split across two
        // reads is found.
        received.append(buffer.data(), got);
        replies.clear();
        qsizetype from = 0;
        for (qsizetype end = received.indexOf(m_answers.requestEnd, searchFrom); end >= 0;
             end = received.indexOf(m_answers.requestEnd, from)) {
            replies += m_answers.answer(QByteArrayView(received).sliced(from, end - from));
            from = end + m_answers.requestEnd.size();
        }
        // An unfinished request moves to the front and waits for the next read.
        received.remove(0, from);
        if (replies.isEmpty())
            continue;
        std::lock_guard lock(m_mutex);
        if (::write(client, replies.constData(), replies.size()) != replies.size())
            return;
    }
}

void LoopbackBlockDevice::sendToAll(const QByteArray& bytes)
{
    std::lock_guard lock(m_mutex);
    for (const int client : m_greeted) {
        // A client that went away is simply not written to again.
        if (::send(client, bytes.constData(), bytes.size(), MSG_NOSIGNAL) != bytes.size())
            ::shutdown(client, SHUT_RDWR);
    }
}

} // namespace velvorn::bench
