/*
 * Gives a test a running Avahi daemon and announces services on it through avahi-publish child
 * processes. Construction takes a file lock before anything is started; destruction stops
 * avahi-daemon, then the bus, and gives up the lock last. When no daemon can be had, the reason is
 * kept as a text instead of being thrown, so a caller asks available() before it publishes.
 * Children are judged ready by their output, which is polled for a marker until a deadline.
 */
#include "AvahiTestDaemon.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <csignal>
#include <unistd.h>

namespace velvorn::test {

namespace {

const QString systemBusSocket = QStringLiteral("/run/dbus/system_bus_socket");
constexpr int startDeadlineMs = 10000;

// Our daemons end with the test process, also when it crashes.
void endWithParent()
{
    // The setting belongs to the calling process, so this has to run in the child: QProcess calls
    // it between fork and exec. The kernel takes the thread that forked as the parent.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
}

void stopProcess(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    // SIGTERM gets 5 s, then SIGKILL another 2 s, so stopping one process can block for about 7 s.
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(2000);
    }
}

QString systemProgram(const QString& name)
{
    // With a list of folders given, PATH is not searched; the sbin folders are often absent from a
    // normal user's PATH. The result is empty when nothing is found, which the callers test for.
    return QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                                 QStringLiteral("/sbin"), QStringLiteral("/bin")});
}

} // namespace

AvahiTestDaemon::AvahiTestDaemon()
{
    // The lock belongs to the open file description, so a child that inherited the descriptor
    // would go on holding it after this process closed it. O_CLOEXEC prevents that.
    m_lockFd = ::open("/tmp/velvorn-avahi-tests.lock", O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    if (m_lockFd >= 0)
        ::flock(m_lockFd, LOCK_EX);
    bringUp();
}

AvahiTestDaemon::~AvahiTestDaemon()
{
    // avahi-daemon is a client of the bus, so it goes first. Both pointers are null for processes
    // this object did not start.
    if (m_avahi)
        stopProcess(*m_avahi);
    if (m_dbus) {
        stopProcess(*m_dbus);
        // The bus leaves its socket file behind; it was ours.
        if (!systemBusAnswers())
            QFile::remove(systemBusSocket);
    }
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

void AvahiTestDaemon::bringUp()
{
    m_avahiDaemon = systemProgram(QStringLiteral("avahi-daemon"));
    if (m_avahiDaemon.isEmpty() || systemProgram(QStringLiteral("avahi-publish")).isEmpty()) {
        m_unavailable = QStringLiteral("avahi-daemon or avahi-publish is not installed (scripts/install-deps.sh)");
        return;
    }
    // avahi-publish reaches the daemon over the system bus, so a running daemon counts only
    // together with a bus that answers. m_avahi stays null on this path, and ownDaemon() is then
    // false.
    if (daemonRuns() && systemBusAnswers())
        return;
    if (::geteuid() != 0) {
        m_unavailable = QStringLiteral("no Avahi daemon runs, and starting one needs root");
        return;
    }
    if (!m_directory.isValid()) {
        m_unavailable = QStringLiteral("no temporary folder for the daemon's settings");
        return;
    }

    if (!systemBusAnswers()) {
        const QString dbusDaemon = systemProgram(QStringLiteral("dbus-daemon"));
        if (dbusDaemon.isEmpty()) {
            m_unavailable = QStringLiteral("dbus-daemon is not installed");
            return;
        }
        QDir().mkpath(QStringLiteral("/run/dbus"));
        m_dbus = startUntil(dbusDaemon,
                            {QStringLiteral("--system"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                             QStringLiteral("--print-address")},
                            QByteArrayLiteral("unix:"));
        // The printed address shows that the daemon came up, not that it listens on the path the
        // clients use, hence the connection test as well.
        if (!m_dbus || !systemBusAnswers()) {
            m_unavailable = QStringLiteral("the system bus (dbus-daemon --system) did not start");
            return;
        }
    }

    // Loopback only: the test's announcements never leave the machine.
    const QString config = m_directory.filePath(QStringLiteral("avahi-daemon.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) {
        m_unavailable = QStringLiteral("could not write the daemon's settings");
        return;
    }
    file.write("[server]\nallow-interfaces=lo\nuse-ipv4=yes\nuse-ipv6=yes\n"
               "[wide-area]\nenable-wide-area=no\n"
               "[publish]\npublish-hinfo=no\npublish-workstation=no\n");
    file.close();
    m_avahi = startUntil(m_avahiDaemon,
                         {QStringLiteral("-f"), config, QStringLiteral("--no-drop-root"), QStringLiteral("--no-chroot"),
                          QStringLiteral("--no-rlimits")},
                         QByteArrayLiteral("Server startup complete"));
    if (!m_avahi)
        m_unavailable = QStringLiteral("avahi-daemon did not start");
}

bool AvahiTestDaemon::systemBusAnswers() const
{
    QLocalSocket socket;
    socket.connectToServer(systemBusSocket);
    return socket.waitForConnected(1000);
}

bool AvahiTestDaemon::daemonRuns() const
{
    // QProcess::execute gives a negative value when the program cannot start or crashes, so both
    // count as no daemon.
    return QProcess::execute(m_avahiDaemon, {QStringLiteral("--check")}) == 0;
}

std::unique_ptr<QProcess> AvahiTestDaemon::startUntil(const QString& program, const QStringList& arguments,
                                                      const QByteArray& readyMarker) const
{
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setChildProcessModifier(endWithParent);
    process->start(program, arguments);
    if (!process->waitForStarted(startDeadlineMs))
        return nullptr;
    QByteArray output;
    QDeadlineTimer deadline(startDeadlineMs);
    while (!output.contains(readyMarker)) {
        if (deadline.hasExpired() || process->state() == QProcess::NotRunning) {
            fprintf(stderr, "%s did not come up:\n%s\n", qPrintable(program), output.constData());
            stopProcess(*process);
            return nullptr;
        }
        // Short waits let the loop notice an early exit or the deadline. The output is
        // accumulated, so a marker split over two reads is still found.
        process->waitForReadyRead(100);
        output += process->readAll();
    }
    return process;
}

void AvahiTestDaemon::Publication::Stop::operator()(QProcess* process) const
{
    // The QProcess destructor would kill a running child outright; stopping it first lets it end
    // on SIGTERM.
    stopProcess(*process);
    delete process;
}

std::optional<std::vector<AvahiTestDaemon::Publication>>
AvahiTestDaemon::publish(const std::vector<Service>& services) const
{
    const QString program = systemProgram(QStringLiteral("avahi-publish"));
    std::vector<Publication> publications;
    for (const Service& service : services) {
        QStringList arguments {QStringLiteral("-s")};
        if (!service.host.isEmpty())
            arguments << QStringLiteral("-H") << service.host;
        arguments << service.name << service.type << QString::number(service.port);
        Publication publication {std::unique_ptr<QProcess, Publication::Stop>(new QProcess), QString()};
        publication.process->setProcessChannelMode(QProcess::MergedChannels);
        publication.process->setChildProcessModifier(endWithParent);
        publication.process->start(program, arguments);
        publications.push_back(std::move(publication));
    }

    // Each says "Established under name 'NAME'" on a line of its own.
    const QByteArray marker = QByteArrayLiteral("Established under name '");
    // All children are already running here and share this one deadline. On failure the vector is
    // destroyed, which stops the ones that did announce.
    QDeadlineTimer deadline(startDeadlineMs);
    for (Publication& publication : publications) {
        QProcess& process = *publication.process;
        QByteArray output;
        while (!output.contains(marker) || !output.mid(output.indexOf(marker)).contains('\n')) {
            // A child that has exited may have left output unread, so it counts as failed only
            // once that is drained.
            if (deadline.hasExpired() || (process.state() == QProcess::NotRunning && !process.bytesAvailable())) {
                fprintf(stderr, "avahi-publish did not announce:\n%s\n", output.constData());
                return std::nullopt;
            }
            process.waitForReadyRead(100);
            output += process.readAll();
        }
        // For "Established under name 'Studio'" this leaves "Studio'" and then Studio. Just the
        // last quote is cut, so an apostrophe inside a name survives.
        QByteArray line = output.mid(output.indexOf(marker) + marker.size());
        line = line.left(line.indexOf('\n'));
        if (line.endsWith('\''))
            line.chop(1);
        publication.name = QString::fromUtf8(line);
    }
    return publications;
}

} // namespace velvorn::test
