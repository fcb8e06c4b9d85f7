/*
 * Starts a program with posix_spawn and reports how it ended through one signal, without blocking
 * the event loop. The constructor starts it at once. A failed start goes through endLater; a
 * successful one sets up either a notifier on a process descriptor or a polling timer, and both
 * lead to collect. m_pid is the state they share: the child's id while its end is still to be
 * collected, -1 otherwise.
 */
#include "Desktop/WatchedProgram.h"

#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

namespace velvorn {

namespace {

// Watching the child's end without a signal handler: a descriptor that becomes readable
// when the process ends (Linux 5.3 and later).
int openProcessDescriptor(pid_t pid)
{
#ifdef SYS_pidfd_open
    return int(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    errno = ENOSYS;
    return -1;
#endif
}

constexpr int pollInterval = 250; // ms, where no process descriptor is to be had

} // namespace

WatchedProgram::WatchedProgram(const QString& program, const QStringList& arguments, QObject* parent)
    : QObject(parent)
{
    start(program, arguments);
}

WatchedProgram::~WatchedProgram()
{
    // The program is left running; only the watch ends.
    if (m_pidFd >= 0)
        ::close(m_pidFd);
}

void WatchedProgram::start(const QString& program, const QStringList& arguments)
{
    // posix_spawn does not search PATH, so a bare name is resolved here; an empty result means
    // nothing was found and is reported as ENOENT.
    const QString path = program.contains(u'/') ? program : QStandardPaths::findExecutable(program);
    if (path.isEmpty()) {
        endLater({ProgramOutcome::Kind::notStarted, 0, QString::fromLocal8Bit(std::strerror(ENOENT))});
        return;
    }
    const QByteArray file = QFile::encodeName(path);
    // argv[0] keeps the name as the caller gave it, while the resolved path is what gets executed.
    std::vector<QByteArray> words{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        words.push_back(argument.toLocal8Bit());
    // These pointers lead into the buffers of words, which must be complete before this loop and
    // outlive the spawn call.
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // A session of its own, and the signal handling a freshly started program expects.
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    const int failure = ::posix_spawn(&m_pid, file.constData(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, so the text comes from failure and not from
    // errno.
    if (failure != 0) {
        m_pid = -1;
        endLater({ProgramOutcome::Kind::notStarted, 0, QString::fromLocal8Bit(std::strerror(failure))});
        return;
    }

    m_pidFd = openProcessDescriptor(m_pid);
    if (m_pidFd >= 0) {
        m_notifier = new QSocketNotifier(m_pidFd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &WatchedProgram::collect);
    } else {
        auto* poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, &WatchedProgram::collect);
        poll->start(pollInterval);
    }
}

void WatchedProgram::endLater(ProgramOutcome outcome)
{
    // The constructor can get here before anyone has connected to ended, so the signal waits for
    // the event loop. With this as context object, the call is dropped if the watcher is destroyed
    // first.
    QTimer::singleShot(0, this, [this, outcome] { emit ended(outcome); });
}

void WatchedProgram::collect()
{
    if (m_pid < 0)
        return;
    siginfo_t info{};
    if (::waitid(P_PID, id_t(m_pid), &info, WEXITED | WNOHANG) != 0) {
        if (errno == EINTR)
            return;
        // Reaped elsewhere (children ignored, say): its end is unknown, so nothing is claimed.
        info.si_pid = m_pid;
        info.si_code = CLD_EXITED;
        info.si_status = 0;
    }
    // With WNOHANG, waitid also succeeds while the child still runs; the zeroed info then keeps
    // pid 0.
    if (info.si_pid == 0)
        return; // still running
    // Cleared before the signal goes out: the child is reaped, its id may be reused, and a late
    // timeout must not report a second end.
    m_pid = -1;
    if (m_notifier)
        m_notifier->setEnabled(false);
    for (QTimer* poll : findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
        poll->stop();
    ProgramOutcome outcome;
    if (info.si_code == CLD_EXITED) {
        outcome.exitCode = info.si_status;
    } else {
        outcome.kind = ProgramOutcome::Kind::crashed;
        outcome.exitCode = info.si_status; // the signal
    }
    emit ended(outcome);
}

} // namespace velvorn
