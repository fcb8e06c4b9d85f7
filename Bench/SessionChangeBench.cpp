// What one change reported by a device costs the main thread, from the socket through the
// connection into the session, as the device grows: a route change of a router with 36 to
// 4,608 ports, and a transport notice of a recorder that knows 1,000 to 100,000 clips.
// The device is on 127.0.0.1 in a thread of its own; the bench writes each change to it
// and waits until the session announces it, so that every change arrives alone. The floor
// is the same write and its reading on a plain socket, in the same run. A change should
// cost the same however much else the device holds: the rows of one kind should show the
// same ratio, within 2× of the smallest device's.
//
//   SessionChangeBench [router|recorder]

#include "HyperDeck/HyperDeckSession.h"
#include "Preferences/MemoryPreferencesStore.h"
#include "Sprache/Localization.h"
#include "Support/Bench.h"
#include "Support/LoopbackBlockDevice.h"
#include "Videohub/VideohubSession.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QEventLoop>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace velvorn::bench {

namespace {

constexpr int kChanges = 1'000;
constexpr int kRounds = 7;
constexpr double kFlatGoal = 2.0;

Seconds mainThreadTime()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return Seconds(double(now.tv_sec) + double(now.tv_nsec) * 1e-9);
}

QByteArray number(qsizetype value)
{
    return QByteArray::number(value);
}

// The floor's reader: blocking reads on a plain socket, nothing else.
class RawReader {
public:
    RawReader(std::uint16_t port, qsizetype greeting)
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        if (m_socket < 0 || ::connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("raw reader cannot connect");
        read(greeting);
    }
    ~RawReader() { ::close(m_socket); }
    RawReader(const RawReader&) = delete;
    RawReader& operator=(const RawReader&) = delete;

    void read(qsizetype count)
    {
        std::vector<char> buffer(64 * 1024);
        while (count > 0) {
            const ssize_t got = ::read(m_socket, buffer.data(), std::min<std::size_t>(buffer.size(), std::size_t(count)));
            if (got <= 0)
                throw std::runtime_error("raw reader lost the device");
            count -= got;
        }
    }

private:
    int m_socket = -1;
};

// Main-thread time of `kChanges` changes, each written to the device and awaited.
template <typename Write, typename Await>
Seconds changesTime(Write write, Await await)
{
    const Seconds began = mainThreadTime();
    for (int i = 0; i < kChanges; ++i) {
        write(i);
        await();
    }
    return mainThreadTime() - began;
}

// Until the session announces its next change.
void awaitChange(DeviceSession& session)
{
    QEventLoop loop;
    const auto connection = QObject::connect(&session, &DeviceSession::changed, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(connection);
}

struct Row {
    QString name;
    Seconds subject;
    Seconds floor;
};

// Alternating rounds share whatever else the machine does; the medians are kept.
template <typename SubjectRound, typename FloorRound>
Row measure(QString name, SubjectRound subjectRound, FloorRound floorRound)
{
    std::vector<Seconds> subjects, floors;
    for (int round = 0; round < kRounds; ++round) {
        floors.push_back(floorRound());
        subjects.push_back(subjectRound());
    }
    return {std::move(name), median(subjects), median(floors)};
}

void printRows(const std::vector<Row>& rows)
{
    const double first = rows.front().subject / rows.front().floor;
    for (const Row& row : rows) {
        const double ratio = row.subject / row.floor;
        std::printf("%-40s %9.2f µs vs floor %7.2f µs = %6.2f×, %5.2f× the smallest  (goal ≤ %.1f×)%s\n",
                    qPrintable(row.name), row.subject.count() * 1e6 / kChanges, row.floor.count() * 1e6 / kChanges,
                    ratio, ratio / first, kFlatGoal, ratio / first <= kFlatGoal ? "" : "  over goal");
    }
    std::fflush(stdout);
}

// Router

QByteArray routerGreeting(qsizetype ports)
{
    QByteArray text = "PROTOCOL PREAMBLE:\nVersion: 2.8\n\nVIDEOHUB DEVICE:\nDevice present: true\n"
                      "Model name: Bench Router\nVideo inputs: " + number(ports) + "\nVideo outputs: " + number(ports)
        + "\n\n";
    for (const char* header : {"INPUT LABELS", "OUTPUT LABELS"}) {
        text += QByteArray(header) + ":\n";
        for (qsizetype i = 0; i < ports; ++i)
            text += number(i) + " Studio B Kamera " + number(i + 1) + "\n";
        text += "\n";
    }
    text += "VIDEO OUTPUT LOCKS:\n";
    for (qsizetype i = 0; i < ports; ++i)
        text += number(i) + " U\n";
    text += "\nVIDEO OUTPUT ROUTING:\n";
    for (qsizetype i = 0; i < ports; ++i)
        text += number(i) + " " + number(i) + "\n";
    return text + "\n";
}

// Every change routes another output to the input after its present one.
class RouteChanges {
public:
    explicit RouteChanges(qsizetype ports) : m_inputs(std::size_t(ports)), m_ports(ports)
    {
        for (qsizetype i = 0; i < ports; ++i)
            m_inputs[std::size_t(i)] = i;
    }

    QByteArray next(int i)
    {
        const qsizetype output = (qsizetype(i) * 7919) % m_ports;
        qsizetype& input = m_inputs[std::size_t(output)];
        input = (input + 1) % m_ports;
        return "VIDEO OUTPUT ROUTING:\n" + number(output) + " " + number(input) + "\n\n";
    }

private:
    std::vector<qsizetype> m_inputs;
    qsizetype m_ports;
};

Row routerRow(qsizetype ports, const Localization& localization)
{
    const QByteArray greeting = routerGreeting(ports);
    LoopbackBlockDevice router(greeting);
    LoopbackBlockDevice rawRouter(greeting);
    VideohubSession session(QUuid::createUuid(), QStringLiteral("127.0.0.1"), {}, {}, std::nullopt, std::nullopt,
                            localization, {}, router.port());
    QCoro::waitFor(session.connect());
    if (session.snapshot().routes.size() != std::size_t(ports))
        throw std::runtime_error("the router session did not take the whole state");
    RawReader raw(rawRouter.port(), greeting.size());

    RouteChanges sessionChanges(ports);
    RouteChanges rawChanges(ports);
    const QByteArray sample = RouteChanges(ports).next(0);
    return measure(
        QStringLiteral("route change, %1 ports").arg(ports),
        [&] {
            return changesTime([&](int i) { router.sendToAll(sessionChanges.next(i)); },
                               [&] { awaitChange(session); });
        },
        [&] {
            QByteArray change;
            return changesTime(
                [&](int i) {
                    change = rawChanges.next(i);
                    rawRouter.sendToAll(change);
                },
                [&] { raw.read(change.size()); });
        });
}

// Recorder

QByteArray clipList(qsizetype clips)
{
    QByteArray text = "205 clips info:\r\nclip count: " + number(clips) + "\r\n";
    for (qsizetype i = 1; i <= clips; ++i)
        text += number(i) + ": Interview Kamera 2 Take " + number(i) + " 00:00:00:00 00:00:10:00\r\n";
    return text + "\r\n";
}

// Answers the queries of a connect like a recorder with one slot and `clips` clips.
LoopbackAnswers recorderAnswers(qsizetype clips)
{
    return {.requestEnd = "\n", .answer = [list = clipList(clips)](QByteArrayView request) -> QByteArray {
        const QByteArrayView line = request.trimmed();
        if (line == "device info")
            return "204 device info:\r\nprotocol version: 1.11\r\nmodel: Bench Deck\r\nslot count: 1\r\n\r\n";
        if (line == "remote")
            return "210 remote info:\r\nenabled: true\r\n\r\n";
        if (line == "transport info")
            return "208 transport info:\r\nstatus: stopped\r\nspeed: 0\r\nslot id: 1\r\nclip id: 1\r\n\r\n";
        if (line == "clips get")
            return list;
        if (line.startsWith("slot info"))
            return "202 slot info:\r\nslot id: 1\r\nstatus: mounted\r\nvolume name: Disk A\r\n\r\n";
        return "200 ok\r\n";
    }};
}

const QByteArray recorderGreeting = "500 connection info:\r\nprotocol version: 1.11\r\nmodel: Bench Deck\r\n\r\n";

// A playing recorder's notice: the timecode moves on with every one.
QByteArray transportNotice(int i)
{
    const QByteArray frames = QByteArray::number(i % 25).rightJustified(2, '0');
    const QByteArray seconds = QByteArray::number((i / 25) % 60).rightJustified(2, '0');
    const QByteArray minutes = QByteArray::number(i / 1500 % 60).rightJustified(2, '0');
    const QByteArray timecode = "00:" + minutes + ":" + seconds + ":" + frames;
    return "508 transport info:\r\nstatus: play\r\nspeed: 100\r\nslot id: 1\r\nclip id: 3\r\ndisplay timecode: "
        + timecode + "\r\ntimecode: " + timecode + "\r\n\r\n";
}

Row recorderRow(qsizetype clips, const Localization& localization)
{
    LoopbackBlockDevice recorder(recorderGreeting, recorderAnswers(clips));
    LoopbackBlockDevice rawRecorder(recorderGreeting, recorderAnswers(clips));
    HyperDeckSession session(QUuid::createUuid(), QStringLiteral("127.0.0.1"), {}, {}, {}, std::nullopt,
                             std::nullopt, localization, {}, recorder.port());
    QCoro::waitFor(session.connect());
    if (session.snapshot().clips.size() != std::size_t(clips))
        throw std::runtime_error("the recorder session did not take every clip");
    RawReader raw(rawRecorder.port(), recorderGreeting.size());

    // Rounds go on where the one before stopped, so that every notice changes the timecode.
    int sessionNotices = 0;
    int rawNotices = 0;
    return measure(
        QStringLiteral("transport notice, %1 clips").arg(clips),
        [&] {
            return changesTime([&](int) { recorder.sendToAll(transportNotice(++sessionNotices)); },
                               [&] { awaitChange(session); });
        },
        [&] {
            QByteArray notice;
            return changesTime(
                [&](int) {
                    notice = transportNotice(++rawNotices);
                    rawRecorder.sendToAll(notice);
                },
                [&] { raw.read(notice.size()); });
        });
}

} // namespace

int run()
{
    const QStringList arguments = QCoreApplication::arguments();
    const QString only = arguments.size() > 1 ? arguments[1] : QString();
    const Localization localization(std::make_shared<MemoryPreferencesStore>(), {QStringLiteral("de")});

    std::printf("One change through connection and session, main-thread time per change "
                "(%d changes, median of %d rounds)\n", kChanges, kRounds);
    if (only.isEmpty() || only == u"router") {
        std::vector<Row> rows;
        for (const qsizetype ports : {36, 288, 1152, 4608})
            rows.push_back(routerRow(ports, localization));
        printRows(rows);
    }
    if (only.isEmpty() || only == u"recorder") {
        std::vector<Row> rows;
        for (const qsizetype clips : {1'000, 10'000, 100'000})
            rows.push_back(recorderRow(clips, localization));
        printRows(rows);
    }
    return 0;
}

} // namespace velvorn::bench
