// How long a recorder's long clip list holds the window's main thread. The whole window runs
// over the application state with one recorder entry, connected to a recorder on 127.0.0.1
// (a thread of its own). The recorder page or the connections page is open while the entry
// is read again and the recorder answers with a clip list of 100,000 clips (then 10,000);
// two lists of the same length take turns, so that every list changes what is shown. A 1 ms
// timer notes the longest stretch between two of its turns, from the read's start until the
// list is in the session and the page has laid out and painted it: the longest time nothing
// else on the main thread could run. The floor is the same read with an empty clip list.
// Each row gives the median of the reads' longest stretches and the longest of them all.
// The goal: no stretch longer than 50 ms at 100,000 clips, as no piece of received data
// may hold the main thread longer.
//
// The window is on the offscreen platform: it lays out and paints into a backing store in
// memory as on a screen, but shows nothing.
//
//   ClipListWindowBench [case number from 1]      (one case only, for a profile)

#include "AppState/AppState.h"
#include "Credentials/MemoryCredentialStore.h"
#include "HyperDeck/HyperDeckSession.h"
#include "Preferences/MemoryPreferencesStore.h"
#include "Shell/ContentView.h"
#include "Shell/MainWindow.h"
#include "Shell/PageFactory.h"
#include "Shell/Pages.h"
#include "Shell/Sidebar.h"
#include "Shell/SidebarRow.h"
#include "Simulator/SimulatorSpeicher.h"
#include "Sprache/Localization.h"
#include "Support/Bench.h"
#include "Support/EventLoopWait.h"
#include "Support/LoopbackBlockDevice.h"
#include "Support/RecorderReplies.h"
#include "UI/DarkLook.h"

#include <QApplication>
#include <QCoroTask>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>

namespace velvorn::bench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kReads = 5;
constexpr auto kReadLimit = std::chrono::seconds(60);
constexpr double kGoalMilliseconds = 50;

QByteArray answer(QByteArrayView request, const QByteArray (&lists)[2], std::atomic<int>& listsSent)
{
    if (request == "clips get")
        return lists[listsSent++ % 2];
    if (request == "device info")
        return "204 device info:\r\nprotocol version: 1.11\r\nmodel: Bench Deck\r\nunique id: bench\r\n"
               "slot count: 1\r\n\r\n";
    if (request == "remote")
        return "210 remote info:\r\nenabled: true\r\noverride: false\r\n\r\n";
    if (request == "transport info")
        return "208 transport info:\r\nstatus: stopped\r\nspeed: 0\r\nslot id: 1\r\nclip id: 1\r\n"
               "display timecode: 00:00:00:00\r\ntimecode: 00:00:00:00\r\nvideo format: 1080p25\r\n"
               "loop: false\r\nsingle clip: false\r\n\r\n";
    if (request.startsWith("slot info"))
        return "202 slot info:\r\nslot id: 1\r\nstatus: mounted\r\nvolume name: Bench\r\nrecording time: 3600\r\n"
               "video format: 1080p25\r\n\r\n";
    return "200 ok\r\n";
}

// The window over the application state with the one recorder entry, on the page `section`.
class Rig {
public:
    Rig(int clips, AppSection section)
        : m_lists{clipListReply(clips, 'A'), clipListReply(clips, 'B')}
        , m_recorder(recorderBanner(),
                     {.requestEnd = "\n",
                      .answer = [this](QByteArrayView request) { return answer(request, m_lists, m_listsSent); }})
        , m_clips(clips)
    {
        auto prefs = std::make_shared<MemoryPreferencesStore>();
        AppStateWiring wiring;
        wiring.simulatorSpeicher =
            std::make_shared<SimulatorSpeicher>(prefs, std::make_shared<MemoryCredentialStore>());
        wiring.geraetePort = [port = m_recorder.port()](DeviceGroup) { return port; };
        m_state = std::make_unique<AppState>(DeviceStore{QStringLiteral("Velvorn.devices"), prefs}, wiring,
                                             Localization::shared());
        m_session = m_state->addHyperDeck(QStringLiteral("127.0.0.1"), QStringLiteral("Bench"), QString(),
                                          QStringLiteral("A"));
        m_session->connect();
        registerPages(m_pages, *m_state, Localization::shared());
        m_window = std::make_unique<MainWindow>(Localization::shared(), [this] { return &m_state->groupStatus(); },
                                                nullptr, m_pages);
        m_window->resize(1180, 760);
        m_window->show();
        m_window->content()->sidebar()->row(section)->click();
    }
    ~Rig()
    {
        m_window.reset();
        if (m_session)
            QCoro::waitFor(m_session->disconnect());
        m_state.reset();
    }

    bool connected()
    {
        return spinUntil([this] { return m_session->state().isConnected() && holdsAList(); },
                         std::chrono::seconds(60));
    }

    // One read of the entry while the heartbeat runs; the longest stretch, if the list arrived.
    std::optional<Seconds> read()
    {
        const int before = m_listsSent;
        Seconds longest{};
        auto last = Clock::now();
        const auto note = [&longest, &last] {
            const auto now = Clock::now();
            longest = std::max(longest, Seconds(now - last));
            last = now;
        };
        QTimer heartbeat;
        heartbeat.setTimerType(Qt::PreciseTimer);
        QObject::connect(&heartbeat, &QTimer::timeout, note);
        heartbeat.start(1);
        note();
        QCoro::Task<void> refresh = m_session->refresh();
        if (!spinUntil([&] { return m_listsSent > before && holdsAList() && refresh.isReady(); }, kReadLimit))
            return std::nullopt;
        spinFor(std::chrono::milliseconds(150)); // the page lays out and paints what came
        note();
        return longest;
    }

private:
    bool holdsAList() const
    {
        const HyperDeckSnapshot& snapshot = m_session->snapshot();
        if (snapshot.clips.size() != std::size_t(m_clips))
            return false;
        if (m_clips == 0)
            return m_listsSent > 0;
        const char expected = (m_listsSent - 1) % 2 == 0 ? 'A' : 'B';
        return snapshot.clips.name(0).endsWith(QLatin1Char(expected) + QStringLiteral("1"));
    }

    QByteArray m_lists[2];
    std::atomic<int> m_listsSent{0};
    LoopbackBlockDevice m_recorder;
    int m_clips;
    PageFactory m_pages;
    std::unique_ptr<AppState> m_state;
    HyperDeckSession* m_session = nullptr;
    std::unique_ptr<MainWindow> m_window;
};

struct Stretches {
    Seconds median{};
    Seconds worst{};
};

std::optional<Stretches> longestStretches(int clips, AppSection section)
{
    Rig rig(clips, section);
    if (!rig.connected())
        return std::nullopt;
    spinFor(std::chrono::milliseconds(300));
    std::vector<Seconds> stretches;
    for (int round = 0; round < kReads; ++round) {
        const auto stretch = rig.read();
        if (!stretch)
            return std::nullopt;
        stretches.push_back(*stretch);
    }
    return Stretches{median(stretches), *std::max_element(stretches.begin(), stretches.end())};
}

} // namespace

int run()
{
    applyDarkLook(*qApp);
    Localization::shared().setLanguage(AppLanguage::de);
    std::printf("recorder clip list read into the window, offscreen window of 1180 × 760 (median of %d reads):\n",
                kReads);
    struct Case {
        const char* name;
        AppSection section;
        int clips;
    };
    const Case cases[] = {
        {"  recorder page open, 100,000 clips", AppSection::hyperdeck, 100'000},
        {"  connections page open, 100,000 clips", AppSection::connection, 100'000},
        {"  recorder page open, 10,000 clips", AppSection::hyperdeck, 10'000},
        {"  connections page open, 10,000 clips", AppSection::connection, 10'000},
    };
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        if (!caseRuns(index))
            continue;
        const Case& situation = cases[index];
        const auto floor = longestStretches(0, situation.section);
        const auto subject = longestStretches(situation.clips, situation.section);
        if (!floor || !subject) {
            std::printf("%s: the clip list did not arrive\n", situation.name);
            return 1;
        }
        const double goalRatio = kGoalMilliseconds / (floor->median.count() * 1e3);
        printRatio(std::string(situation.name) + ", longest main-thread stretch", subject->median, floor->median, 1,
                   goalRatio);
        const bool held = subject->worst.count() * 1e3 <= kGoalMilliseconds;
        std::printf("    longest stretch %.1f ms, in the worst read %.1f ms "
                    "(goal ≤ %.0f ms%s; empty clip list %.1f ms)\n",
                    subject->median.count() * 1e3, subject->worst.count() * 1e3, kGoalMilliseconds,
                    held ? "" : ", NOT HELD", floor->median.count() * 1e3);
        std::fflush(stdout);
    }
    return 0;
}

} // namespace velvorn::bench
