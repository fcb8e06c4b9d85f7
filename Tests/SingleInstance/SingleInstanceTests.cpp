#include "Desktop/SingleInstance.h"
#include "Support/AsyncTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velvorn {
namespace {

using Start = SingleInstance::Start;
using namespace std::chrono_literals;

bool setMode(const QString& path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

QString madeFolder(const QTemporaryDir& root, const QString& name, mode_t mode)
{
    const QString path = root.filePath(name);
    return QDir().mkpath(path) && setMode(path, mode) ? path : QString();
}

// A start of the program in a process of its own (see RunningCopy).
class CopyProcess {
public:
    explicit CopyProcess(const SingleInstance::Place& place)
    {
        m_process.start(QStringLiteral(VELVORN_RUNNING_COPY),
                        QStringList{place.settingsFolder, place.name} + place.runtimeFolders);
    }
    ~CopyProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            resume();
            m_process.closeWriteChannel();
            if (!m_process.waitForFinished(int(test::generousDeadline.count())))
                m_process.kill();
            m_process.waitForFinished();
        }
    }

    // The next line it printed; empty when none came in time.
    QString nextLine()
    {
        test::waitUntil([&] { return m_process.canReadLine() || m_process.state() == QProcess::NotRunning; });
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }
    // Ends it as a user ending the program would, or as `kill -9` does.
    void end() { m_process.closeWriteChannel(); }
    void killHard() { m_process.kill(); }
    // As `kill -STOP` and `kill -CONT` do.
    void stop() { signal(SIGSTOP); }
    void resume() { signal(SIGCONT); }
    // Its exit code once it has ended; none when it did not end in time or crashed.
    std::optional<int> exitCode()
    {
        if (!test::waitUntil([&] { return m_process.state() == QProcess::NotRunning; }))
            return std::nullopt;
        if (m_process.exitStatus() != QProcess::NormalExit)
            return std::nullopt;
        return m_process.exitCode();
    }
    bool crashed() const { return m_process.exitStatus() == QProcess::CrashExit; }

private:
    void signal(int number)
    {
        if (const qint64 pid = m_process.processId(); pid > 0)
            ::kill(pid_t(pid), number);
    }

    QProcess m_process;
};

// Counts the requests to come forward that the running copy took.
struct ForwardCount {
    explicit ForwardCount(SingleInstance& instance)
    {
        QObject::connect(&instance, &SingleInstance::comeForward, [this] { ++count; });
    }
    int count = 0;
};

// Each test has a settings folder and a runtime folder of its own, apart from the other
// tests and from a running program.
class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_FALSE(settings.isEmpty());
        ASSERT_FALSE(runtime.isEmpty());
    }

    SingleInstance::Place place() const { return {settings, QStringLiteral("Velvorn"), {runtime}, ::geteuid()}; }

    QTemporaryDir root;
    const QString settings = madeFolder(root, QStringLiteral("Quorvel"), 0700);
    const QString runtime = madeFolder(root, QStringLiteral("laufzeit"), 0700);
};

TEST_F(SingleInstanceTest, ALaterStartIsAnsweredByTheRunningCopyAndEnds)
{
    SingleInstance running(place());
    ASSERT_EQ(running.start(), Start::first);
    const ForwardCount forwards(running);
    // Beside the lock, as the settings folder is closed to others.
    EXPECT_EQ(running.socketPath(), settings + QStringLiteral("/Velvorn.socket"));

    for (int later = 1; later <= 2; ++later) {
        CopyProcess second(place());
        EXPECT_EQ(second.nextLine(), QStringLiteral("forwarded"));
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_EQ(forwards.count, later);
    }
}

TEST_F(SingleInstanceTest, TheRunningCopyInAnotherProcessIsAskedForward)
{
    CopyProcess running(place());
    ASSERT_EQ(running.nextLine(), QStringLiteral("first"));

    SingleInstance later(place());
    EXPECT_EQ(later.start(), Start::forwarded);
    EXPECT_EQ(running.nextLine(), QStringLiteral("forward"));
    EXPECT_TRUE(later.socketPath().isEmpty()) << "a later start listens nowhere";

    // Ended as a user ends it, the copy leaves nothing behind and the next start runs.
    running.end();
    EXPECT_EQ(running.exitCode(), 0);
    EXPECT_EQ(QDir(settings).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), QStringList{});
    SingleInstance next(place());
    EXPECT_EQ(next.start(), Start::first);
}

// A copy killed outright leaves its socket behind; the next start finds the lock free,
// takes over and is asked forward by the starts after it.
TEST_F(SingleInstanceTest, APlaceLeftByAKilledCopyIsTakenOver)
{
    {
        CopyProcess killed(place());
        ASSERT_EQ(killed.nextLine(), QStringLiteral("first"));
        killed.killHard();
        EXPECT_FALSE(killed.exitCode().has_value());
        EXPECT_TRUE(killed.crashed());
    }
    ASSERT_TRUE(QFileInfo::exists(settings + QStringLiteral("/Velvorn.socket")));

    SingleInstance next(place());
    ASSERT_EQ(next.start(), Start::first);
    const ForwardCount forwards(next);
    CopyProcess after(place());
    EXPECT_EQ(after.nextLine(), QStringLiteral("forwarded"));
    EXPECT_EQ(after.exitCode(), 0);
    EXPECT_EQ(forwards.count, 1);
}

// A stopped or hung copy still takes the connection and the request into its socket's
// queue; without its answer a later start ends and says so instead of ending as if asked.
TEST_F(SingleInstanceTest, AStoppedCopyIsNotTakenForAnAnswer)
{
    CopyProcess running(place());
    ASSERT_EQ(running.nextLine(), QStringLiteral("first"));
    running.stop();

    SingleInstance later(place());
    EXPECT_EQ(later.start(300ms), Start::notAnswering);

    // Going on, it answers the next start.
    running.resume();
    EXPECT_EQ(SingleInstance(place()).start(), Start::forwarded);
    EXPECT_EQ(running.nextLine(), QStringLiteral("forward"));
}

// A copy that holds the lock but does not listen (still starting) is waited for no longer
// than the start allows; then this start ends without running a second copy.
TEST_F(SingleInstanceTest, AHolderThatDoesNotListenIsWaitedForOnlySoLong)
{
    const int held = ::open(QFile::encodeName(settings).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    SingleInstance later(place());
    EXPECT_EQ(later.start(200ms), Start::notAnswering);
    EXPECT_TRUE(later.socketPath().isEmpty());

    // Once the holder is gone, the next start is the running copy.
    ::close(held);
    EXPECT_EQ(later.start(200ms), Start::first);
}

// The lock guards one settings folder: copies of other settings folders run beside it, each
// answering its own later starts, also where their sockets share the runtime folder.
TEST_F(SingleInstanceTest, CopiesOfOtherSettingsFoldersRunSideBySide)
{
    ASSERT_TRUE(setMode(settings, 0755)); // the socket goes to the runtime folder
    const QString other = madeFolder(root, QStringLiteral("Anderswo/Quorvel"), 0755);
    ASSERT_FALSE(other.isEmpty());
    SingleInstance::Place otherPlace = place();
    otherPlace.settingsFolder = other;

    SingleInstance one(place());
    SingleInstance two(otherPlace);
    ASSERT_EQ(one.start(), Start::first);
    ASSERT_EQ(two.start(), Start::first);
    EXPECT_TRUE(one.socketPath().startsWith(runtime + u'/'));
    EXPECT_TRUE(two.socketPath().startsWith(runtime + u'/'));
    EXPECT_NE(one.socketPath(), two.socketPath());

    const ForwardCount toOne(one);
    const ForwardCount toTwo(two);
    CopyProcess second(otherPlace);
    EXPECT_EQ(second.nextLine(), QStringLiteral("forwarded"));
    EXPECT_EQ(toTwo.count, 1);
    EXPECT_EQ(toOne.count, 0);
}

// Whoever else could enter a folder could pose as the running copy there: no socket goes
// into it and none is asked in it. The lock holds all the same: where no place is left, a
// later start says that the program runs, and a second copy never runs.
TEST_F(SingleInstanceTest, WithoutATrustedPlaceForTheSocketASecondCopyStillStaysOut)
{
    const uid_t me = ::geteuid();
    const auto expectUnreachable = [](const SingleInstance::Place& untrusted, const char* what) {
        SingleInstance running(untrusted);
        ASSERT_EQ(running.start(), Start::first) << what;
        EXPECT_TRUE(running.socketPath().isEmpty()) << what;
        CopyProcess later(untrusted);
        EXPECT_EQ(later.nextLine(), QStringLiteral("unreachable")) << what;
        EXPECT_EQ(later.exitCode(), 1) << what;
    };

    const struct {
        const char* what;
        mode_t mode;
        bool ofAnotherUser;
        bool throughLink;
        bool missingParent;
    } runtimes[] = {
        {"open to all", 0777, false, false, false},
        {"readable by all", 0755, false, false, false},
        {"open to the group", 0770, false, false, false},
        {"enterable by others", 0701, false, false, false},
        {"of another user", 0700, true, false, false},
        {"a link to a private folder", 0700, false, true, false},
        {"under a missing folder", 0700, false, false, true},
    };
    ASSERT_TRUE(setMode(settings, 0755));
    int number = 0;
    for (const auto& c : runtimes) {
        const QString real = madeFolder(root, QStringLiteral("ort%1").arg(++number), c.mode);
        ASSERT_FALSE(real.isEmpty()) << c.what;
        // Only root can give a folder away; a copy claiming another user would turn away
        // this test's own copies as strangers.
        if (c.ofAnotherUser && me != 0)
            continue;
        if (c.ofAnotherUser) {
            ASSERT_EQ(::chown(QFile::encodeName(real).constData(), 65534, 65534), 0);
        }
        QString used = real;
        if (c.throughLink) {
            used = real + QStringLiteral("-verweis");
            ASSERT_TRUE(QFile::link(real, used)) << c.what;
        }
        if (c.missingParent)
            used = real + QStringLiteral("/fehlt/laufzeit");
        expectUnreachable({settings, QStringLiteral("Velvorn"), {used}, me}, c.what);
    }

    // Socket paths longer than the system takes, beside the lock and in the runtime folder.
    const QString deep = madeFolder(root, QString(100, u'q'), 0700);
    ASSERT_FALSE(deep.isEmpty());
    ASSERT_FALSE(fitsLocalSocket(deep + QStringLiteral("/Velvorn.socket")));
    expectUnreachable({deep, QStringLiteral("Velvorn"), {deep}, me}, "paths over the limit");
}

// A socket path beside the lock that the system would not take moves to the runtime folder.
TEST_F(SingleInstanceTest, ASocketPathOverTheLimitMovesToTheRuntimeFolder)
{
    const QString deep = madeFolder(root, QString(100, u'q'), 0700);
    ASSERT_FALSE(deep.isEmpty());
    ASSERT_TRUE(fitsLocalSocket(QString(106, u'/')));
    ASSERT_FALSE(fitsLocalSocket(QString(107, u'/')));
    const SingleInstance::Place deepPlace {deep, QStringLiteral("Velvorn"), {runtime}, ::geteuid()};

    SingleInstance running(deepPlace);
    ASSERT_EQ(running.start(), Start::first);
    EXPECT_TRUE(running.socketPath().startsWith(runtime + u'/'));
    const ForwardCount forwards(running);
    CopyProcess later(deepPlace);
    EXPECT_EQ(later.nextLine(), QStringLiteral("forwarded"));
    EXPECT_EQ(forwards.count, 1);
}

// A missing settings folder is made, closed to everyone else; one that cannot be had cannot
// be locked, and then no copy runs.
TEST_F(SingleInstanceTest, TheSettingsFolderIsMadePrivateOrTheStartEnds)
{
    const QString missing = root.filePath(QStringLiteral("neu/Quorvel"));
    SingleInstance made({missing, QStringLiteral("Velvorn"), {runtime}, ::geteuid()});
    ASSERT_EQ(made.start(), Start::first);
    EXPECT_TRUE(isPrivateFolder(missing, ::geteuid()));
    EXPECT_EQ(made.socketPath(), missing + QStringLiteral("/Velvorn.socket"));

    QFile file(root.filePath(QStringLiteral("eine-datei")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString impossible = file.fileName() + QStringLiteral("/Quorvel");
    SingleInstance refused({impossible, QStringLiteral("Velvorn"), {runtime}, ::geteuid()});
    EXPECT_EQ(refused.start(), Start::unguardable);
    EXPECT_TRUE(refused.lockFailure().startsWith(impossible + QStringLiteral(": "))) << refused.lockFailure().toStdString();
    EXPECT_TRUE(refused.socketPath().isEmpty());
}

// The program's place: the settings file's folder, as a link in the file's place leads to
// it, then the user's runtime folder and one in "/tmp" with the user's number, whatever the
// environment says about either.
TEST_F(SingleInstanceTest, ThePlaceFollowsTheSettingsFileAndTheUserAlone)
{
    const QString user = QString::number(::geteuid());
    const QStringList fixed{QStringLiteral("/run/user/") + user, QStringLiteral("/tmp/velvorn-") + user};
    const QString linked = madeFolder(root, QStringLiteral("dotfiles"), 0700);
    ASSERT_TRUE(QFile::link(linked + QStringLiteral("/Velvorn.conf"), settings + QStringLiteral("/Linked.conf")));
    QFile real(linked + QStringLiteral("/Velvorn.conf"));
    ASSERT_TRUE(real.open(QIODevice::WriteOnly));
    real.close();

    const struct {
        const char* what;
        const char* runtime;
        const char* temporary;
    } environments[] = {
        {"as the session has it", "/run/user/4711/", nullptr},
        {"a relative runtime folder", "relativ/ort", nullptr},
        {"no runtime folder, another temporary folder", nullptr, "/var/tmp/anders"},
        {"another runtime folder", "/tmp/anderer-ort", "/tmp"},
    };
    const auto restore = [](const char* name, bool had, const QByteArray& value) {
        if (had)
            qputenv(name, value);
        else
            qunsetenv(name);
    };
    const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR");
    const bool hadTemporary = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray temporaryBefore = qgetenv("TMPDIR");
    for (const auto& e : environments) {
        SCOPED_TRACE(e.what);
        restore("XDG_RUNTIME_DIR", e.runtime != nullptr, e.runtime);
        restore("TMPDIR", e.temporary != nullptr, e.temporary);
        const auto plain = SingleInstance::forSettingsFile(settings + QStringLiteral("/Velvorn.conf"));
        const auto throughLink = SingleInstance::forSettingsFile(settings + QStringLiteral("/Linked.conf"));
        EXPECT_EQ(plain.settingsFolder, settings);
        EXPECT_EQ(plain.name, QStringLiteral("Velvorn"));
        EXPECT_EQ(plain.user, ::geteuid());
        EXPECT_EQ(plain.runtimeFolders, fixed);
        EXPECT_EQ(QFileInfo(throughLink.settingsFolder).canonicalFilePath(), QFileInfo(linked).canonicalFilePath());
    }
    restore("XDG_RUNTIME_DIR", hadRuntime, runtimeBefore);
    restore("TMPDIR", hadTemporary, temporaryBefore);
}

// A settings folder open to others (as earlier versions and QSettings make it): a later
// start from a session of its own, with another runtime folder or none, still finds the
// running copy and brings it forward.
TEST_F(SingleInstanceTest, ALaterStartFromAnotherSessionFindsTheRunningCopy)
{
    ASSERT_TRUE(setMode(settings, 0755));
    const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    const auto first = SingleInstance::forSettingsFile(settings + QStringLiteral("/Velvorn.conf"));
    qunsetenv("XDG_RUNTIME_DIR");
    const auto later = SingleInstance::forSettingsFile(settings + QStringLiteral("/Velvorn.conf"));
    if (hadRuntime)
        qputenv("XDG_RUNTIME_DIR", runtimeBefore);

    SingleInstance running(first);
    ASSERT_EQ(running.start(), Start::first);
    ASSERT_FALSE(running.socketPath().isEmpty());
    const ForwardCount forwards(running);
    CopyProcess copy(later);
    EXPECT_EQ(copy.nextLine(), QStringLiteral("forwarded"));
    EXPECT_EQ(copy.exitCode(), 0);
    EXPECT_EQ(forwards.count, 1);
}

// A copy that keeps its lock until it has ended turns later starts away after this object
// is gone: its last write of the settings may still land.
TEST_F(SingleInstanceTest, ALockKeptUntilTheEndOutlivesTheObject)
{
    const SingleInstance::Place place{settings, QStringLiteral("Velvorn"), {runtime}, ::geteuid()};
    {
        SingleInstance ending(place);
        ASSERT_EQ(ending.start(), Start::first);
        ending.keepLockUntilExit();
    }
    SingleInstance later(place);
    EXPECT_EQ(later.start(100ms), Start::notAnswering);
}

// The running copy believes only a peer of its own user, and only the one request; anything
// else, or too much of it, is dropped unheard and unanswered.
TEST_F(SingleInstanceTest, OnlyTheRequestOfTheSameUserIsHeard)
{
    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    EXPECT_TRUE(peerIsUser(ends[0], ::geteuid()));
    EXPECT_FALSE(peerIsUser(ends[0], ::geteuid() + 1));
    ::close(ends[0]);
    ::close(ends[1]);
    EXPECT_FALSE(peerIsUser(-1, ::geteuid()));

    SingleInstance running(place());
    ASSERT_EQ(running.start(), Start::first);
    const ForwardCount forwards(running);
    const auto send = [&](const QByteArray& bytes) {
        QLocalSocket peer;
        peer.connectToServer(running.socketPath());
        EXPECT_TRUE(peer.waitForConnected(int(test::generousDeadline.count())));
        peer.write(bytes);
        EXPECT_TRUE(peer.waitForBytesWritten(int(test::generousDeadline.count())));
        // The running copy hangs up once it has heard enough.
        EXPECT_TRUE(test::waitUntil([&] { return peer.state() == QLocalSocket::UnconnectedState; }))
            << bytes.left(20).toStdString();
        return peer.readAll();
    };
    EXPECT_EQ(send("rm -rf ~\n"), QByteArray());
    EXPECT_EQ(send("raise now\n"), QByteArray());
    EXPECT_EQ(send(QByteArray(4096, 'r')), QByteArray());
    EXPECT_EQ(send(QByteArray("raise\n").prepend(QByteArray(100, ' '))), QByteArray());
    EXPECT_EQ(forwards.count, 0);
    EXPECT_EQ(send(SingleInstance::request), QByteArray(SingleInstance::answer));
    EXPECT_EQ(forwards.count, 1);
}

// With the folder and the socket opened to everyone, which only root can try here, a peer
// of another user gets through to the running copy and is dropped unheard.
TEST_F(SingleInstanceTest, APeerOfAnotherUserIsDroppedUnheard)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "connecting as another user needs root";
    SingleInstance running(place());
    ASSERT_EQ(running.start(), Start::first);
    const ForwardCount forwards(running);
    ASSERT_TRUE(setMode(root.path(), 0711));
    ASSERT_TRUE(setMode(settings, 0711));
    ASSERT_TRUE(setMode(running.socketPath(), 0777));

    QProcess stranger;
    stranger.setChildProcessModifier([] {
        constexpr uid_t nobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            ::_exit(3);
    });
    stranger.start(QStringLiteral(VELVORN_RUNNING_COPY), {QStringLiteral("--ask"), running.socketPath()});
    ASSERT_TRUE(test::waitUntil([&] { return stranger.state() == QProcess::NotRunning; }));
    EXPECT_EQ(stranger.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(stranger.exitCode(), 0) << stranger.readAllStandardError().toStdString();
    EXPECT_EQ(stranger.readAllStandardOutput(), QByteArray("connected\nhung up\n"));
    EXPECT_EQ(forwards.count, 0);

    // The same request from this user is heard.
    ASSERT_TRUE(setMode(settings, 0700));
    CopyProcess later(place());
    EXPECT_EQ(later.nextLine(), QStringLiteral("forwarded"));
    EXPECT_EQ(forwards.count, 1);
}

} // namespace
} // namespace velvorn
