// A recorder's clip list over TCP: the recorder connection's refresh (device, remote,
// transport, clip list, one slot) against a raw client sending the same commands one at a
// time and reading the same replies, both talking to the same loopback recorder in the same
// run. The recorder sends two lists of the same length in turn, so that every list the
// connection receives changes its snapshot, as a list does when it first arrives. The raw
// client only waits for each reply's end; it neither decodes nor cuts nor keeps anything,
// so the ratio also holds what storing the list costs, fresh memory included (the process
// runs on the plain allocator).

#include "HyperDeck/HyperDeckCommandEncoder.h"
#include "HyperDeck/HyperDeckConnection.h"
#include "Support/Bench.h"
#include "Support/LoopbackBlockDevice.h"
#include "Support/RecorderReplies.h"

#include <QCoroTask>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velvorn::bench {

namespace {

constexpr int kRounds = 7;

const QByteArray listEnd = "\r\n\r\n";
const QByteArray lineEnd = "\r\n";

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
        readUntil(listEnd); // the banner
    }
    ~RawClient() { ::close(m_socket); }

    void ask(const QByteArray& command, const QByteArray& replyEnd)
    {
        if (::write(m_socket, command.constData(), command.size()) != command.size())
            throw std::runtime_error("raw client cannot write");
        readUntil(replyEnd);
    }

private:
    // One command at a time: a reply is over when what arrived so far ends with `end`.
    void readUntil(const QByteArray& end)
    {
        char buffer[64 * 1024];
        QByteArray last;
        for (;;) {
            const ssize_t got = ::read(m_socket, buffer, sizeof buffer);
            if (got <= 0)
                throw std::runtime_error("raw client lost the recorder");
            last.append(buffer, got);
            last = last.right(end.size());
            if (last == end)
                return;
        }
    }

    int m_socket = -1;
};

// A listener that keeps the latest snapshot, as a session does.
QCoro::Task<void> keepLatest(EventStream<HyperDeckClientEvent>& events, std::optional<HyperDeckClientEvent>& latest)
{
    while (auto event = co_await events.next())
        latest = std::move(*event);
}

void measure(int clips)
{
    const QByteArray lists[2] = {clipListReply(clips, 'A'), clipListReply(clips, 'B')};
    std::atomic<int> listsSent{0};
    LoopbackBlockDevice recorder(recorderBanner(), {.requestEnd = "\n", .answer = [&](QByteArrayView request) {
                                              if (request == "clips get")
                                                  return lists[listsSent++ % 2];
                                              return QByteArray("200 ok\r\n");
                                          }});

    const std::vector<std::pair<QByteArray, QByteArray>> refresh{
        {HyperDeckCommandEncoder::deviceInfo().toUtf8(), lineEnd},
        {HyperDeckCommandEncoder::remoteInfo().toUtf8(), lineEnd},
        {HyperDeckCommandEncoder::transportInfo().toUtf8(), lineEnd},
        {HyperDeckCommandEncoder::clipsGet().toUtf8(), listEnd},
        {HyperDeckCommandEncoder::slotInfo(1).toUtf8(), lineEnd},
    };
    RawClient raw(recorder.port());
    HyperDeckConnection connection;
    std::optional<HyperDeckClientEvent> latest;
    QCoro::Task<void> listener = keepLatest(connection.updates(), latest);
    QCoro::waitFor(connection.connect(QStringLiteral("127.0.0.1"), recorder.port()));

    // Alternating rounds share whatever else the machine is doing.
    std::vector<Seconds> rawRounds, connectionRounds;
    for (int round = 0; round < kRounds; ++round) {
        rawRounds.push_back(timed([&] {
            for (const auto& [command, replyEnd] : refresh)
                raw.ask(command, replyEnd);
        }));
        connectionRounds.push_back(timed([&] { QCoro::waitFor(connection.refresh()); }));
    }
    const HyperDeckSnapshot known = QCoro::waitFor(connection.currentSnapshot());
    if (known.clips.size() != std::size_t(clips))
        throw std::runtime_error("the connection did not take the clip list");
    const Seconds connectionTime = median(connectionRounds);
    const Seconds rawTime = median(rawRounds);
    std::printf("%-44s %9.2f µs vs raw client %9.2f µs  = %6.1f×\n",
                ("refresh with " + std::to_string(clips) + " clips, per clip").c_str(),
                connectionTime.count() * 1e6 / clips, rawTime.count() * 1e6 / clips, connectionTime / rawTime);
    std::fflush(stdout);
    QCoro::waitFor(connection.disconnect());
}

} // namespace

int run()
{
    std::printf("Recorder clip list over TCP against a raw client reading the same replies (median of %d rounds)\n",
                kRounds);
    for (const int clips : {1'000, 10'000, 100'000})
        measure(clips);
    return 0;
}

} // namespace velvorn::bench
