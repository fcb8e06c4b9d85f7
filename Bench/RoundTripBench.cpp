// Command round trip (route command → "ACK") of the router connection against a raw
// POSIX client, both talking to the same loopback router in the same run: one command at
// a time, and 2,000 commands sent before the first reply is read.

#include "Support/Bench.h"
#include "Support/LoopbackBlockDevice.h"
#include "Videohub/VideohubCommandEncoder.h"
#include "Videohub/VideohubConnection.h"

#include <QCoroTask>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace velvorn::bench {

namespace {

constexpr int kCommands = 2'000;
constexpr int kRounds = 11;
// Has to agree with the input and output counts written out in the greeting, since the route
// numbers are taken modulo this value.
constexpr int kPorts = 288;

// One block, ended by its only blank line. RawClient's constructor reads exactly one block, so a
// second block here would later be counted as a reply.
const QByteArray greeting = "VIDEOHUB DEVICE:\nDevice present: true\nModel name: Bench Router\n"
                            "Video inputs: 288\nVideo outputs: 288\n\n";

// The second number depends only on i % 288, so the same 288 pairs repeat: i = 50 gives 50 and 350
// % 288 = 62, and so does i = 338. The connection rounds below use the same formula, so that both
// sides ask for the same routes.
QByteArray routeCommand(int i)
{
    return VideohubCommandEncoder::setRoute(i % kPorts, (i * 7) % kPorts).toUtf8();
}

// The floor: blocking writes and reads on a plain socket, nothing else.
class RawClient {
public:
    explicit RawClient(std::uint16_t port)
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        if (m_socket < 0 || ::connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("raw client cannot connect");
        readBlocks(1); // the greeting
    }
    ~RawClient() { ::close(m_socket); }

    void send(const QByteArray& bytes)
    {
        // A short write counts as a failure too: a command cut in half would never get its reply.
        if (::write(m_socket, bytes.constData(), bytes.size()) != bytes.size())
            throw std::runtime_error("raw client cannot write");
    }

    // Reads until `count` blocks ("\n\n") have ended.
    void readBlocks(int count)
    {
        // Blocks beyond `count` that arrive in the same read are consumed and not kept for the
        // next call, so a caller asks for all replies still due.
        char buffer[16 * 1024];
        while (count > 0) {
            const ssize_t got = ::read(m_socket, buffer, sizeof buffer);
            if (got <= 0)
                throw std::runtime_error("raw client lost the router");
            for (ssize_t i = 0; i < got; ++i) {
                const bool lineFeed = buffer[i] == '\n';
                if (lineFeed && m_lineFeedBefore) {
                    --count;
                    // Cleared so that a third line feed does not end another block: "\n\n\n"
                    // counts once.
                    m_lineFeedBefore = false;
                    continue;
                }
                m_lineFeedBefore = lineFeed;
            }
        }
    }

private:
    int m_socket = -1;
    // Kept between reads, because a block's two line feeds can arrive in different reads.
    bool m_lineFeedBefore = false;
};

Seconds rawSequential(RawClient& client, const std::vector<QByteArray>& commands)
{
    return timed([&] {
        for (const QByteArray& command : commands) {
            client.send(command);
            client.readBlocks(1);
        }
    });
}

Seconds rawPipelined(RawClient& client, const std::vector<QByteArray>& commands)
{
    return timed([&] {
        for (const QByteArray& command : commands)
            client.send(command);
        // Replies wait in the socket buffers until here; one block is expected per command.
        client.readBlocks(int(commands.size()));
    });
}

QCoro::Task<Seconds> connectionSequential(VideohubConnection& connection)
{
    const auto began = std::chrono::steady_clock::now();
    for (int i = 0; i < kCommands; ++i)
        co_await connection.setRoute(i % kPorts, (i * 7) % kPorts);
    co_return std::chrono::steady_clock::now() - began;
}

// QCoro tasks start when called, so the first loop sets all commands going before the second
// awaits any. Awaiting inside the first loop would make this the sequential case.
QCoro::Task<Seconds> connectionPipelined(VideohubConnection& connection)
{
    const auto began = std::chrono::steady_clock::now();
    std::vector<QCoro::Task<void>> commands;
    commands.reserve(kCommands);
    for (int i = 0; i < kCommands; ++i)
        commands.push_back(connection.setRoute(i % kPorts, (i * 7) % kPorts));
    for (QCoro::Task<void>& command : commands)
        co_await std::move(command);
    co_return std::chrono::steady_clock::now() - began;
}

} // namespace

int run()
{
    // Declared before both clients, so it is destroyed after them.
    LoopbackBlockDevice router(greeting);
    // Encoded beforehand, so the floor's timing holds only socket work.
    std::vector<QByteArray> commands;
    for (int i = 0; i < kCommands; ++i)
        commands.push_back(routeCommand(i));

    RawClient raw(router.port());
    VideohubConnection connection;
    // waitFor runs an event loop on this thread until the task is done, which lets the connection
    // handle its socket meanwhile.
    QCoro::waitFor(connection.connect(QStringLiteral("127.0.0.1"), router.port()));

    const auto measure = [&](auto rawRound, auto connectionRound) {
        // Alternating rounds share whatever else the machine is doing.
        std::vector<Seconds> rawRounds, connectionRounds;
        for (int round = 0; round < kRounds; ++round) {
            rawRounds.push_back(rawRound());
            connectionRounds.push_back(connectionRound());
        }
        // The connection's median comes first although the raw round runs first; the bindings
        // below rely on this order.
        return std::pair{median(connectionRounds), median(rawRounds)};
    };

    std::printf("Command round trip against a loopback router (%d commands, median of %d rounds)\n", kCommands,
                kRounds);
    const auto [sequential, rawSeq] = measure([&] { return rawSequential(raw, commands); },
                                              [&] { return QCoro::waitFor(connectionSequential(connection)); });
    printRatio("route command → ACK, one at a time", sequential, rawSeq, kCommands, 1.5);
    const auto [pipelined, rawPipe] = measure([&] { return rawPipelined(raw, commands); },
                                              [&] { return QCoro::waitFor(connectionPipelined(connection)); });
    printRatio("route command → ACK, 2,000 pipelined", pipelined, rawPipe, kCommands, 1.5);

    QCoro::waitFor(connection.disconnect());
    return 0;
}

} // namespace velvorn::bench
