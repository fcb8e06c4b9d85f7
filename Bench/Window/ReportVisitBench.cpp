// How long a visit to the overview page holds the main thread while the desktop is slow to
// answer. A stand-in xdg-mime (first on PATH) takes 2 s for every question, as xdg-mime
// itself can on a busy machine. A visit makes the page as the window does, shows it at
// 980 × 640 and runs the event loop until the share choice the desktop named is on the
// page. Throughout, a 1 ms timer notes the longest stretch between two of its turns: the
// longest time nothing else on the main thread could run, the page's own making included.
// The floor is the same page over a desktop that asks nothing and offers the same choice
// from the start. Each visit gets a new desktop, so each asks. The goal: no stretch longer
// than three times the floor's (the subject makes and lays out the page twice, once more
// when the answer comes, and starts three programs), where waiting for xdg-mime on the main
// thread held it for seconds.
//
// The window is on the offscreen platform: it lays out and paints into a backing store in
// memory as on a screen, but shows nothing.

#include "Preferences/MemoryPreferencesStore.h"
#include "Report/PrivateFolder.h"
#include "Report/ReportPage.h"
#include "Report/XdgReportDesktop.h"
#include "Sprache/Localization.h"
#include "Support/Bench.h"
#include "UI/KitButton.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <optional>

namespace velvorn::bench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kVisits = 9;
constexpr auto kVisitLimit = std::chrono::seconds(30);

// A desktop that knows its answer from the start and never asks.
class QuietDesktop final : public ReportDesktop {
public:
    void ask() override {}
    bool hasWhatsApp() const override { return false; }
    std::vector<ShareService> shareServices(const QString& path) const override
    {
        return {{QStringLiteral("Betrachter"), QStringLiteral("viewer"), {path}}};
    }
    bool copyFileToClipboard(const QString&) override { return false; }
    bool openWhatsApp() override { return false; }
    void share(const ShareService&, QObject*, ShareEnded) override {}
    std::optional<QString> askSavePath(QWidget*, const QString&, const QString&) override { return std::nullopt; }
    void reveal(const QString&) override {}
};

// The stand-in desktop: XDG data folders with one PDF viewer, and a slow xdg-mime first on PATH.
class SlowDesktopFolders {
public:
    SlowDesktopFolders()
    {
        const QString bin = m_root.filePath(QStringLiteral("bin"));
        const QString applications = m_root.filePath(QStringLiteral("share/applications"));
        QDir().mkpath(bin);
        QDir().mkpath(applications);
        write(QDir(applications).filePath(QStringLiteral("viewer.desktop")),
              "[Desktop Entry]\nType=Application\nName=Betrachter\nExec=viewer %f\n");
        const QString xdgMime = QDir(bin).filePath(QStringLiteral("xdg-mime"));
        write(xdgMime, "#!/bin/sh\n" + QFile::encodeName(QStandardPaths::findExecutable(QStringLiteral("sleep")))
                           + " 2\n[ \"$3\" = application/pdf ] && echo viewer.desktop\nexit 0\n");
        QFile::setPermissions(xdgMime, QFile::permissions(xdgMime) | QFile::ExeOwner);
        m_oldPath = qgetenv("PATH");
        m_oldDataHome = qgetenv("XDG_DATA_HOME");
        m_oldDataDirs = qgetenv("XDG_DATA_DIRS");
        qputenv("PATH", QFile::encodeName(bin) + ':' + m_oldPath);
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_root.filePath(QStringLiteral("home"))));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(m_root.filePath(QStringLiteral("share"))));
    }
    ~SlowDesktopFolders()
    {
        qputenv("PATH", m_oldPath);
        qputenv("XDG_DATA_HOME", m_oldDataHome);
        qputenv("XDG_DATA_DIRS", m_oldDataDirs);
    }
    QString path(const QString& name) const { return m_root.filePath(name); }

private:
    static void write(const QString& path, const QByteArray& text)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
    }

    QTemporaryDir m_root;
    QByteArray m_oldPath;
    QByteArray m_oldDataHome;
    QByteArray m_oldDataDirs;
};

struct Visit {
    Seconds longestStretch{};
    Seconds untilShareChoice{};
};

// One visit: the page made and shown, then the loop runs until the share button is there.
std::optional<Visit> visit(const Localization& texts, std::shared_ptr<ReportDesktop> desktop, const QString& folder)
{
    ReportSources sources;
    ReportRouter router;
    router.displayName = QStringLiteral("Router");
    router.host = QStringLiteral("10.0.0.5");
    router.connected = true;
    sources.videohubs = {router};

    Visit result;
    auto last = Clock::now();
    const auto began = last;
    const auto note = [&result, &last] {
        const auto now = Clock::now();
        result.longestStretch = std::max(result.longestStretch, Seconds(now - last));
        last = now;
    };
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&heartbeat, &QTimer::timeout, note);
    heartbeat.start(1);

    ReportPage page(texts, [&sources] { return sources; }, std::move(desktop), PrivateFolder(folder));
    page.resize(980, 640);
    page.show();
    note(); // making and showing the page is one stretch
    while (!page.shareButton()) {
        if (Clock::now() - began > kVisitLimit)
            return std::nullopt;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    result.untilShareChoice = Clock::now() - began;
    // Let the page lay out and paint what the answer brought.
    const auto settled = Clock::now() + std::chrono::milliseconds(100);
    while (Clock::now() < settled)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    note();
    return result;
}

} // namespace

int run()
{
    Localization texts(std::make_shared<MemoryPreferencesStore>(), QStringList{QStringLiteral("de")});
    SlowDesktopFolders folders;
    std::vector<Seconds> floors;
    std::vector<Seconds> subjects;
    std::vector<Seconds> answers;
    for (int round = 0; round < kVisits; ++round) {
        const auto floor = visit(texts, std::make_shared<QuietDesktop>(), folders.path(QStringLiteral("teilen")));
        const auto subject =
            visit(texts, std::make_shared<XdgReportDesktop>(), folders.path(QStringLiteral("teilen")));
        if (!floor || !subject) {
            std::printf("overview page visit: the share choice did not appear\n");
            return 1;
        }
        floors.push_back(floor->longestStretch);
        subjects.push_back(subject->longestStretch);
        answers.push_back(subject->untilShareChoice);
    }
    std::printf("overview page visit, one router, desktop answering after 2 s, offscreen window of 980 × 640:\n");
    printRatio("  longest main-thread stretch of a visit", median(subjects), median(floors), 1, 3.0);
    std::printf("    longest stretch %.1f ms (page without desktop questions %.1f ms); share choice after %.2f s\n",
                median(subjects).count() * 1e3, median(floors).count() * 1e3, median(answers).count());
    std::fflush(stdout);
    return 0;
}

} // namespace velvorn::bench
