#include "Desktop/SingleInstance.h"
#include "Support/AsyncTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>

#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velvorn {
namespace {

using Start = SingleInstance::Start;
using namespace std::chrono_literals;

// Each test has a place of its own, apart from the other tests and from a running program.
class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    SingleInstance::Place place() const { return {folder.path(), QStringLiteral("velvorn"), ::geteuid()}; }

    QTemporaryDir folder; // closed to others, as a runtime folder is
};

// A start of the program in a process of its own (see RunningCopy).
class CopyProcess {
public:
    explicit CopyProcess(const SingleInstance::Place& place)
    {
        m_process.start(QStringLiteral(VELVORN_RUNNING_COPY), {place.folder, place.name});
    }
    ~CopyProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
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

TEST_F(SingleInstanceTest, ALaterStartAsksTheRunningCopyForwardAndEnds)
{
    SingleInstance running(place());
    ASSERT_EQ(running.start(), Start::first);
    const ForwardCount forwards(running);

    // Within one process, and from a process of its own as the program starts.
    SingleInstance later(place());
    EXPECT_EQ(later.start(), Start::forwarded);
    ASSERT_TRUE(test::waitUntil([&] { return forwards.count == 1; }));

    CopyProcess second(place());
    EXPECT_EQ(second.nextLine(), QStringLiteral("forwarded"));
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_TRUE(test::waitUntil([&] { return forwards.count == 2; }));

    // The later starts took nothing: the running copy still holds the place.
    EXPECT_EQ(SingleInstance(place()).start(), Start::forwarded);
    ASSERT_TRUE(test::waitUntil([&] { return forwards.count == 3; }));
}

TEST_F(SingleInstanceTest, TheRunningCopyInAnotherProcessIsAskedForward)
{
    CopyProcess running(place());
    ASSERT_EQ(running.nextLine(), QStringLiteral("first"));

    SingleInstance later(place());
    EXPECT_EQ(later.start(), Start::forwarded);
    EXPECT_EQ(running.nextLine(), QStringLiteral("forward"));

    // Ended as a user ends it, the copy leaves nothing behind and the next start runs.
    running.end();
    EXPECT_EQ(running.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(later.lockPath()));
    EXPECT_FALSE(QFileInfo::exists(later.socketPath()));
    SingleInstance next(place());
    EXPECT_EQ(next.start(), Start::first);
}

// A copy killed outright leaves its lock and socket behind; the next start sees that their
// process is gone, takes them over and is asked forward by the starts after it.
TEST_F(SingleInstanceTest, APlaceLeftByAKilledCopyIsTakenOver)
{
    QString lock;
    QString socket;
    {
        CopyProcess killed(place());
        ASSERT_EQ(killed.nextLine(), QStringLiteral("first"));
        killed.killHard();
        EXPECT_FALSE(killed.exitCode().has_value());
        EXPECT_TRUE(killed.crashed());
        SingleInstance probe(place());
        lock = probe.lockPath();
        socket = probe.socketPath();
    }
    ASSERT_TRUE(QFileInfo::exists(lock));
    ASSERT_TRUE(QFileInfo::exists(socket));

    SingleInstance next(place());
    ASSERT_EQ(next.start(), Start::first);
    const ForwardCount forwards(next);
    CopyProcess after(place());
    EXPECT_EQ(after.nextLine(), QStringLiteral("forwarded"));
    EXPECT_EQ(after.exitCode(), 0);
    EXPECT_TRUE(test::waitUntil([&] { return forwards.count == 1; }));
}

// Whoever else could enter the folder could put a lock and a socket there and pose as the
// running copy: such a place is neither used nor asked anything, and the program runs on.
TEST_F(SingleInstanceTest, APlaceOthersCanEnterOrOwnIsNotTrusted)
{
    const uid_t me = ::geteuid();
    const struct {
        const char* what;
        mode_t mode;
        uid_t user;
        bool throughLink;
    } cases[] = {
        {"open to all", 0777, me, false},
        {"readable by all", 0755, me, false},
        {"open to the group", 0770, me, false},
        {"enterable by others", 0701, me, false},
        {"owned by another user", 0700, me + 1, false},
        {"a link to a private folder", 0700, me, true},
    };
    for (const auto& c : cases) {
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const QString real = root.filePath(QStringLiteral("ort"));
        ASSERT_TRUE(QDir().mkdir(real));
        ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), c.mode), 0) << c.what;
        QString used = real;
        if (c.throughLink) {
            used = root.filePath(QStringLiteral("verweis"));
            ASSERT_TRUE(QFile::link(real, used)) << c.what;
        }
        const SingleInstance::Place untrusted {used, QStringLiteral("velvorn"), c.user};
        const SingleInstance::Place honest {real, QStringLiteral("velvorn"), me};

        // A lock and a listening socket, as another copy of this user would leave them.
        QLockFile decoyLock(SingleInstance(honest).lockPath());
        ASSERT_TRUE(decoyLock.tryLock(0)) << c.what;
        QLocalServer decoy;
        ASSERT_TRUE(decoy.listen(SingleInstance(honest).socketPath())) << c.what;

        SingleInstance instance(untrusted);
        EXPECT_EQ(instance.start(100ms), Start::unguarded) << c.what;
        EXPECT_FALSE(decoy.waitForNewConnection(0)) << c.what << ": the socket was asked";
        EXPECT_TRUE(decoyLock.isLocked()) << c.what;
    }
}

// A folder that is not there yet is made, closed to everyone else.
TEST_F(SingleInstanceTest, AMissingFolderIsMadePrivate)
{
    const QString inner = folder.filePath(QStringLiteral("laufzeit"));
    SingleInstance instance({inner, QStringLiteral("velvorn"), ::geteuid()});
    ASSERT_EQ(instance.start(), Start::first);
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(inner).constData(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(isPrivateFolder(inner, ::geteuid()));
}

// The program's own place: the session's runtime folder, else one in the temporary folder
// that carries the user's number.
TEST(SingleInstancePlace, IsTheRuntimeFolderOrOneOfTheUsersOwn)
{
    const QByteArray before = qgetenv("XDG_RUNTIME_DIR");
    const bool had = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", "/run/user/4711/");
    const SingleInstance::Place runtime = SingleInstance::ofThisUser(QStringLiteral("velvorn"));
    qunsetenv("XDG_RUNTIME_DIR");
    const SingleInstance::Place without = SingleInstance::ofThisUser(QStringLiteral("velvorn"));
    qputenv("XDG_RUNTIME_DIR", "relativ/ort");
    const SingleInstance::Place relative = SingleInstance::ofThisUser(QStringLiteral("velvorn"));
    if (had)
        qputenv("XDG_RUNTIME_DIR", before);
    else
        qunsetenv("XDG_RUNTIME_DIR");

    EXPECT_EQ(runtime.folder, QStringLiteral("/run/user/4711"));
    EXPECT_EQ(runtime.name, QStringLiteral("velvorn"));
    EXPECT_EQ(runtime.user, ::geteuid());
    const QString own = QDir::tempPath() + QStringLiteral("/velvorn-") + QString::number(::geteuid());
    EXPECT_EQ(without.folder, own);
    EXPECT_EQ(relative.folder, own);
}

// The running copy believes only a peer of its own user, and only the one request; anything
// else, or too much of it, is dropped unheard.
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
    };
    send("rm -rf ~\n");
    send("raise now\n");
    send(QByteArray(4096, 'r'));
    send(QByteArray("raise\n").prepend(QByteArray(100, ' ')));
    EXPECT_EQ(forwards.count, 0);
    send(SingleInstance::request);
    EXPECT_TRUE(test::waitUntil([&] { return forwards.count == 1; }));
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
    const QByteArray folderPath = QFile::encodeName(folder.path());
    ASSERT_EQ(::chmod(folderPath.constData(), 0711), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(running.socketPath()).constData(), 0777), 0);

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
    ASSERT_EQ(::chmod(folderPath.constData(), 0700), 0);
    EXPECT_EQ(SingleInstance(place()).start(), Start::forwarded);
    EXPECT_TRUE(test::waitUntil([&] { return forwards.count == 1; }));
}

// A copy that holds the lock but does not listen (hung, or still starting) is waited for no
// longer than the start allows; then this start ends without running a second copy.
TEST_F(SingleInstanceTest, AHolderThatDoesNotAnswerIsWaitedForOnlySoLong)
{
    QLockFile held(SingleInstance(place()).lockPath());
    ASSERT_TRUE(held.tryLock(0));
    SingleInstance later(place());
    EXPECT_EQ(later.start(200ms), Start::notAnswering);
    EXPECT_TRUE(held.isLocked());
    EXPECT_FALSE(QFileInfo::exists(later.socketPath()));

    // Once the holder is gone, the next start is the running copy.
    held.unlock();
    EXPECT_EQ(later.start(200ms), Start::first);
}

} // namespace
} // namespace velvorn
