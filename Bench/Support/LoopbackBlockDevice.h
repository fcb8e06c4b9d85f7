#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace velvorn::bench {

// What a loopback device answers: each request (ended by `requestEnd`) on its own.
struct LoopbackAnswers {
    QByteArray requestEnd = "\n\n";
    // Called on the device's thread with one request, without its end.
    std::function<QByteArray(QByteArrayView request)> answer = [](QByteArrayView) { return QByteArray("ACK\n\n"); };
};

// A router for benchmarks on 127.0.0.1, in a thread of its own on plain POSIX sockets so
// that it costs every client the same: greets each client with `greeting`, then answers
// every block the client sends ("\n\n" ends one) with "ACK\n\n", all answers to one read
// in one write. Each client is served by a thread of its own. `sendToAll` pushes blocks of
// its own to every greeted client, as a router reports changes made elsewhere.
//
// Other devices that answer each request on its own are served the same way with their
// own `Answers`: a recorder's requests are lines.
class LoopbackBlockDevice {
public:
    using Answers = LoopbackAnswers;

    explicit LoopbackBlockDevice(QByteArray greeting, Answers answers = {});
    ~LoopbackBlockDevice();

    LoopbackBlockDevice(const LoopbackBlockDevice&) = delete;
    LoopbackBlockDevice& operator=(const LoopbackBlockDevice&) = delete;

    std::uint16_t port() const { return m_port; }
    // Writes `bytes` to every client that has been greeted; callable from any thread.
    void sendToAll(const QByteArray& bytes);

private:
    void accept();
    void answer(int client);

    QByteArray m_greeting;
    Answers m_answers;
    int m_listener = -1;
    std::uint16_t m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_acceptor;
    std::mutex m_mutex;
    std::vector<int> m_clients;
    std::vector<int> m_greeted; // guarded by m_mutex, as every write to a client is
    std::vector<std::thread> m_servers;
};

} // namespace velvorn::bench
