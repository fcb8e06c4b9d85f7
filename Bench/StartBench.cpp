// Start of the application, from exec to its window being mapped, against the smallest Qt
// widget window built in the same run (bench_hello_window), both on an X server of the
// bench's own (Xvfb) and with the xcb platform, as the user sees them start. Pairs are
// started alternately so that a busy moment of the machine hits both; the figure is the
// median of each side over the pairs. Measured with an empty device list and with ten
// stored (not connected) devices. Without Xvfb the figure is skipped with a note.
//
//   StartBench [application]      (another build of the application, to compare)

#include "AppState/DeviceStore.h"
#include "Preferences/SettingsPreferencesStore.h"
#include "Support/Bench.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace velvorn::bench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPairs = 11;
constexpr auto kStartLimit = std::chrono::seconds(30);

// Starts a program with the given environment added to ours; none when it cannot start.
std::optional<pid_t> spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnvironment,
                           const posix_spawn_file_actions_t* actions = nullptr)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const std::string& extra : extraEnvironment)
            replaced = replaced || extra.substr(0, extra.find('=')) == name;
        if (!replaced)
            environment.push_back(text);
    }
    environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], actions, nullptr, argv.data(), envp.data()) != 0)
        return std::nullopt;
    return pid;
}

void stop(pid_t pid)
{
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// An X server of this bench's own, on a display number it picks itself.
class OwnXServer {
public:
    OwnXServer()
    {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        const int devNull = ::open("/dev/null", O_WRONLY);
        posix_spawn_file_actions_adddup2(&actions, devNull, STDERR_FILENO);
        posix_spawn_file_actions_adddup2(&actions, devNull, STDOUT_FILENO);
        const auto pid = spawn({"/usr/bin/Xvfb", "-displayfd", std::to_string(pipeEnds[1]), "-screen", "0",
                                "1920x1080x24", "-nolisten", "tcp"},
                               {}, &actions);
        posix_spawn_file_actions_destroy(&actions);
        ::close(devNull);
        ::close(pipeEnds[1]);
        if (!pid) {
            ::close(pipeEnds[0]);
            return;
        }
        m_pid = *pid;
        // Xvfb writes its display number once it accepts clients.
        std::string number;
        char c = 0;
        pollfd waiting{pipeEnds[0], POLLIN, 0};
        while (::poll(&waiting, 1, 10'000) > 0 && ::read(pipeEnds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(pipeEnds[0]);
        if (!number.empty())
            m_display = ":" + number;
    }
    ~OwnXServer()
    {
        if (m_pid > 0)
            stop(m_pid);
    }
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    const std::string& display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

// Watches the root window of the display for the next top-level window being mapped.
class MapWatch {
public:
    explicit MapWatch(const std::string& display)
        : m_connection(xcb_connect(display.c_str(), nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_request_check(m_connection,
                          xcb_change_window_attributes_checked(m_connection, m_root, XCB_CW_EVENT_MASK, &mask));
        m_ready = true;
    }
    ~MapWatch() { xcb_disconnect(m_connection); }
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;

    bool ready() const { return m_ready; }

    // Waits until a top-level window that is not a menu or tooltip is mapped; false when
    // none was within the limit.
    bool waitForMappedWindow(Clock::time_point limit)
    {
        while (Clock::now() < limit) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY
                    && reinterpret_cast<xcb_map_notify_event_t*>(event)->event == m_root
                    && !reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect;
                std::free(event);
                if (mapped)
                    return true;
            }
            if (xcb_connection_has_error(m_connection))
                return false;
            pollfd waiting{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            ::poll(&waiting, 1, 50);
        }
        return false;
    }

    // Drops what came in between two measurements (the unmaps and destroys of the last one).
    void drain()
    {
        roundTrip();
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
            std::free(event);
    }

private:
    // Every event the server sent before this returns has arrived.
    void roundTrip()
    {
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
    bool m_ready = false;
};

// Exec to mapped window of one start of `program`; none when it did not map a window.
std::optional<Seconds> startToMapped(MapWatch& watch, const std::string& program,
                                     const std::vector<std::string>& environment)
{
    watch.drain();
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto began = Clock::now();
    const auto pid = spawn({program}, environment, &quiet);
    posix_spawn_file_actions_destroy(&quiet);
    if (!pid)
        return std::nullopt;
    const bool mapped = watch.waitForMappedWindow(began + kStartLimit);
    const Seconds took = Clock::now() - began;
    stop(*pid);
    if (!mapped)
        return std::nullopt;
    return took;
}

// Ten real devices, stored and not connected: three switchers, three routers, two panels,
// two recorders, at documentation addresses nobody answers on.
void storeTenDevices(const QString& configHome)
{
    auto store = std::make_shared<SettingsPreferencesStore>(configHome + QStringLiteral("/Quorvel/Velvorn.conf"));
    DeviceStore::Saved saved;
    std::vector<DeviceStore::Entry> panels;
    std::vector<DeviceStore::Entry> recorders;
    auto entry = [](int number, const QString& name) {
        DeviceStore::Entry made;
        made.id = QUuid::createUuid();
        made.host = QStringLiteral("192.0.2.%1").arg(number);
        made.name = name;
        return made;
    };
    for (int i = 0; i < 3; ++i) {
        saved.atems.push_back(entry(10 + i, QStringLiteral("Mischer %1").arg(i + 1)));
        saved.videohubs.push_back(entry(20 + i, QStringLiteral("Kreuzschiene %1").arg(i + 1)));
    }
    for (int i = 0; i < 2; ++i) {
        panels.push_back(entry(30 + i, QStringLiteral("Bedienfeld %1").arg(i + 1)));
        DeviceStore::Entry recorder = entry(40 + i, QStringLiteral("Rekorder %1").arg(i + 1));
        recorder.shortLabel = QStringLiteral("R%1").arg(i + 1);
        recorders.push_back(recorder);
    }
    saved.panels = panels;
    saved.hyperDecks = recorders;
    saved.hyperDeckOccasion = QString();
    DeviceStore{QStringLiteral("Velvorn.devices"), store}.save(saved);
}

struct Medians {
    Seconds application;
    Seconds hello;
};

std::optional<Medians> measure(MapWatch& watch, const std::string& display, const std::string& application,
                               const QString& configHome)
{
    const std::vector<std::string> environment = {
        "DISPLAY=" + display,
        "QT_QPA_PLATFORM=xcb",
        "XDG_CONFIG_HOME=" + configHome.toStdString(),
        "XDG_DATA_HOME=" + configHome.toStdString() + "/data",
        // A place of its own for the one running copy, apart from a copy the user runs.
        "XDG_RUNTIME_DIR=" + configHome.toStdString(),
    };
    std::vector<Seconds> applicationTimes;
    std::vector<Seconds> helloTimes;
    // One start of each first: the first start writes the settings the others find.
    for (int pair = -1; pair < kPairs; ++pair) {
        const auto one = startToMapped(watch, application, environment);
        const auto other = startToMapped(watch, VELVORN_HELLO_WINDOW_PATH, environment);
        if (!one || !other)
            return std::nullopt;
        if (pair >= 0) {
            applicationTimes.push_back(*one);
            helloTimes.push_back(*other);
        }
    }
    return Medians{median(applicationTimes), median(helloTimes)};
}

} // namespace

int run()
{
    const QStringList arguments = QCoreApplication::arguments();
    const std::string application = arguments.size() > 1 ? arguments.at(1).toStdString() : VELVORN_APPLICATION_PATH;
    if (::access("/usr/bin/Xvfb", X_OK) != 0) {
        std::printf("start to mapped window: skipped, no Xvfb (scripts/install-deps.sh installs it)\n");
        return 0;
    }
    OwnXServer server;
    if (server.display().empty()) {
        std::printf("start to mapped window: skipped, Xvfb did not start\n");
        return 0;
    }
    MapWatch watch(server.display());
    if (!watch.ready()) {
        std::printf("start to mapped window: skipped, no connection to Xvfb\n");
        return 0;
    }

    struct Case {
        const char* name;
        bool tenDevices;
    };
    for (const Case& situation : {Case{"start to mapped window, no devices", false},
                                  Case{"start to mapped window, ten stored devices", true}}) {
        QTemporaryDir configHome;
        if (situation.tenDevices)
            storeTenDevices(configHome.path());
        const auto medians = measure(watch, server.display(), application, configHome.path());
        if (!medians) {
            std::printf("%s: a start did not map its window\n", situation.name);
            return 1;
        }
        printRatio(situation.name, medians->application, medians->hello, 1, 1.5);
    }
    return 0;
}

} // namespace velvorn::bench
