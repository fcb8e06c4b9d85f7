// Main-thread cost of a router's change stream while the router page is open. A router on
// 127.0.0.1 (a thread of its own) reports 1,000 route changes a second on 288 × 288 ports;
// the main thread's CPU time over some seconds of that stream is measured with no page
// open (the floor: receiving alone), with the label tab open and with the routing tab
// open, and printed as its share of the wall time and as a ratio to the floor. Two streams:
// the outputs in turn over all 288 (most rows out of view), and only the outputs in view.
// Afterwards every row in view must show the last route reported for its output.
//
// The window is on the offscreen platform: it lays out and paints into a backing store in
// memory as on a screen, but shows nothing, so putting the pixels on a display is not in
// the figure. To see that too, run the application under Xvfb against a router that
// streams changes, open the routing tab, and read the main thread's CPU time with
// `top -H -p <pid>` or `perf record -g -t <main thread id>`.
//
//   RoutingStreamBench [case number from 1]      (one case only, for a profile)

#include "Preferences/MemoryPreferencesStore.h"
#include "Sprache/Localization.h"
#include "Support/Bench.h"
#include "Support/EventLoopWait.h"
#include "Support/LoopbackBlockDevice.h"
#include "Videohub/RoutingPanel.h"
#include "Videohub/RoutingRow.h"
#include "Videohub/RoutingRowValues.h"
#include "Videohub/VideohubPage.h"
#include "Videohub/VideohubSession.h"
#include "UI/LazyRowList.h"

#include <QCoroTask>
#include <QStringList>

#include <time.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace velvorn::bench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPorts = 288;
constexpr int kChangesPerSecond = 1'000;
constexpr auto kMeasured = std::chrono::seconds(4);
constexpr int kOutputsInView = 10;

QByteArray greeting()
{
    QByteArray text = "PROTOCOL PREAMBLE:\nVersion: 2.8\n\nVIDEOHUB DEVICE:\nDevice present: true\n"
                      "Model name: Bench Router\nVideo inputs: 288\nVideo outputs: 288\n\n";
    text += "INPUT LABELS:\n";
    for (int i = 0; i < kPorts; ++i)
        text += QByteArray::number(i) + " Studio " + QByteArray::number(i / 12 + 1) + " Kamera "
            + QByteArray::number(i % 12 + 1) + " Totale\n";
    text += "\nOUTPUT LABELS:\n";
    for (int i = 0; i < kPorts; ++i)
        text += QByteArray::number(i) + " Regie Monitorwand " + QByteArray::number(i + 1) + "\n";
    text += "\nVIDEO OUTPUT ROUTING:\n";
    for (int i = 0; i < kPorts; ++i)
        text += QByteArray::number(i) + " " + QByteArray::number(i) + "\n";
    text += "\nVIDEO OUTPUT LOCKS:\n";
    for (int i = 0; i < kPorts; ++i)
        text += QByteArray::number(i) + " U\n";
    return text + "\n";
}

Seconds mainThreadTime()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return Seconds(double(now.tv_sec) + double(now.tv_nsec) * 1e-9);
}

enum class Open { nothing, labels, routing };
enum class Stream { allOutputs, outputsInView };

// The router's reports, paced at a fixed rate from a thread of their own; remembers the
// last input it reported for each output.
class ChangeStream {
public:
    ChangeStream(LoopbackBlockDevice& device, Stream stream)
        : m_device(device)
        , m_stream(stream)
        , m_routes(kPorts)
    {
        for (int i = 0; i < kPorts; ++i)
            m_routes[std::size_t(i)] = i;
    }

    void start()
    {
        m_running = true;
        m_thread = std::thread([this] { send(); });
    }
    // Ends the stream; returns how many changes it sent.
    int stop()
    {
        m_running = false;
        m_thread.join();
        return m_sent;
    }
    const std::vector<std::int64_t>& routes() const { return m_routes; }

private:
    void send()
    {
        auto next = Clock::now();
        const auto step = std::chrono::microseconds(1'000'000 / kChangesPerSecond);
        while (m_running) {
            const int output = m_stream == Stream::allOutputs ? m_sent % kPorts : m_sent % kOutputsInView;
            const int input = (m_sent * 7 + 3) % kPorts;
            m_routes[std::size_t(output)] = input;
            m_device.sendToAll("VIDEO OUTPUT ROUTING:\n" + QByteArray::number(output) + " " + QByteArray::number(input)
                               + "\n\n");
            ++m_sent;
            next += step;
            std::this_thread::sleep_until(next);
        }
    }

    LoopbackBlockDevice& m_device;
    Stream m_stream;
    std::vector<std::int64_t> m_routes;
    std::atomic<bool> m_running{false};
    int m_sent = 0;
    std::thread m_thread;
};

struct Outcome {
    double share = 0;       // main-thread CPU time over wall time
    Seconds perChange{};    // main-thread CPU time per change sent
    int changes = 0;
    int updates = 0;        // the session's change signals the page saw
    bool allShown = false;  // the rows in view show the last reported routes
};

bool snapshotHas(const VideohubSession& session, const std::vector<std::int64_t>& routes)
{
    for (int output = 0; output < kPorts; ++output) {
        if (RoutingRowValues::currentInput(session.snapshot(), output) != routes[std::size_t(output)])
            return false;
    }
    return true;
}

bool rowsInViewShow(VideohubContent& page, const VideohubSession& session)
{
    RoutingPanel* panel = page.routingPanel();
    if (!panel)
        return false;
    int checked = 0;
    for (const auto& [position, made] : panel->rows()->madeRows()) {
        auto* row = static_cast<RoutingRow*>(made);
        if (!row->isVisible())
            continue;
        const std::int64_t input = RoutingRowValues::currentInput(session.snapshot(), row->outputIndex());
        if (row->sourceFaceText() != RoutingRowValues::sourceText(session.snapshot(), input))
            return false;
        ++checked;
    }
    return checked >= kOutputsInView;
}

std::optional<Outcome> measure(Open open, Stream kind)
{
    LoopbackBlockDevice device(greeting());
    Localization localization(std::make_shared<MemoryPreferencesStore>(), QStringList{QStringLiteral("de")});
    VideohubSession session(QUuid::createUuid(), QStringLiteral("127.0.0.1"), QStringLiteral("Bench"), QString(),
                            std::nullopt, std::nullopt, localization, {}, device.port());
    session.connect();
    if (!spinUntil([&] { return session.state().isConnected() && session.snapshot().locks.size() == kPorts; },
                   std::chrono::seconds(10)))
        return std::nullopt;

    std::unique_ptr<VideohubContent> page;
    if (open != Open::nothing) {
        page = std::make_unique<VideohubContent>(session, localization, VideohubTransferSheet{});
        page->setTab(open == Open::routing ? VideohubTab::routing : VideohubTab::beschriftung);
        page->resize(1180, 760);
        page->show();
        spinFor(std::chrono::milliseconds(300)); // rows in view are made after the first paint
    }
    Outcome outcome;
    QObject::connect(&session, &DeviceSession::changed, [&outcome] { ++outcome.updates; });

    ChangeStream stream(device, kind);
    const Seconds cpuBefore = mainThreadTime();
    const auto began = Clock::now();
    stream.start();
    spinFor(std::chrono::duration_cast<std::chrono::milliseconds>(kMeasured));
    outcome.changes = stream.stop();
    const Seconds cpu = mainThreadTime() - cpuBefore;
    const Seconds wall = Clock::now() - began;
    outcome.share = cpu / wall;
    outcome.perChange = cpu / outcome.changes;

    // What is still under way arrives, then the page must show it.
    if (!spinUntil([&] { return snapshotHas(session, stream.routes()); }, std::chrono::seconds(30)))
        return std::nullopt;
    spinFor(std::chrono::milliseconds(50));
    outcome.allShown = open != Open::routing || rowsInViewShow(*page, session);
    page.reset();
    QCoro::waitFor(session.client().disconnect());
    return outcome;
}

constexpr double kShareGoal = 0.20;

void print(const char* what, const Outcome& subject, const Outcome& floor)
{
    // The goal is the share; as a ratio to receiving alone that is how often the floor's
    // share fits into it.
    printRatio(what, subject.perChange, floor.perChange, 1, kShareGoal / floor.share);
    std::printf("    main thread busy %4.1f %% (goal ≤ %.0f %%; receiving alone %4.1f %%), %d changes, %d page updates%s\n",
                subject.share * 100, kShareGoal * 100, floor.share * 100, subject.changes, subject.updates,
                subject.allShown ? "" : ", NOT every change shown");
    std::fflush(stdout);
}

} // namespace

int run()
{
    std::printf("router change stream, 1,000 routes/s on 288 × 288, offscreen window of 1180 × 760:\n");
    struct Case {
        const char* name;
        Open open;
        Stream stream;
    };
    const Case cases[] = {
        {"  label tab open, all outputs in turn", Open::labels, Stream::allOutputs},
        {"  routing tab open, all outputs in turn", Open::routing, Stream::allOutputs},
        {"  routing tab open, outputs in view", Open::routing, Stream::outputsInView},
    };
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        if (!caseRuns(index))
            continue;
        const Case& situation = cases[index];
        const auto floor = measure(Open::nothing, situation.stream);
        const auto subject = measure(situation.open, situation.stream);
        if (!floor || !subject) {
            std::printf("%s: the router's changes did not all arrive\n", situation.name);
            return 1;
        }
        print(situation.name, *subject, *floor);
        if (!subject->allShown)
            return 1;
    }
    return 0;
}

} // namespace velvorn::bench
