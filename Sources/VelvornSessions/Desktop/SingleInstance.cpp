#include "Desktop/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>

#include <algorithm>
#include <thread>

#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velvorn {

namespace {

// A request is one short line; anything longer, or a peer that says nothing, is dropped.
constexpr qint64 longestRequest = 64;
constexpr std::chrono::milliseconds requestTime = std::chrono::seconds(5);
// Between two attempts to reach the copy that holds the lock while it is still starting.
constexpr std::chrono::milliseconds retryPause = std::chrono::milliseconds(50);

// What is left until `deadline`, and never nothing, so that a copy that is there can answer.
int millisecondsUntil(std::chrono::steady_clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return int(std::max<std::chrono::milliseconds::rep>(left.count(), 10));
}

} // namespace

bool isPrivateFolder(const QString& folder, uid_t user)
{
    struct stat info {};
    if (folder.isEmpty() || ::lstat(QFile::encodeName(QDir::cleanPath(folder)).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == user && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

bool peerIsUser(qintptr descriptor, uid_t user)
{
    struct ucred peer {};
    socklen_t size = sizeof peer;
    if (descriptor < 0 || ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0
        || size != sizeof peer)
        return false;
    return peer.uid == user;
}

SingleInstance::Place SingleInstance::ofThisUser(const QString& name)
{
    const uid_t user = ::geteuid();
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        folder = QDir::tempPath() + QStringLiteral("/velvorn-") + QString::number(user);
    return {QDir::cleanPath(folder), name, user};
}

SingleInstance::SingleInstance(Place place, QObject* parent)
    : QObject(parent)
    , m_place(std::move(place))
{
}

SingleInstance::~SingleInstance()
{
    // The socket goes before the lock: once the lock is free, a new first copy may
    // already listen under the same name.
    m_server.reset();
    m_lock.reset();
}

QString SingleInstance::socketPath() const
{
    return m_place.folder + u'/' + m_place.name + QStringLiteral(".socket");
}

QString SingleInstance::lockPath() const
{
    return m_place.folder + u'/' + m_place.name + QStringLiteral(".lock");
}

SingleInstance::Start SingleInstance::start(std::chrono::milliseconds patience)
{
    // A missing folder is made closed to others from the start; one that is there must
    // already be closed, or whoever else can enter it could pose as the running copy.
    const QByteArray folder = QFile::encodeName(m_place.folder);
    if (::mkdir(folder.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return Start::unguarded;
    if (!isPrivateFolder(m_place.folder, m_place.user))
        return Start::unguarded;

    m_lock = std::make_unique<QLockFile>(lockPath());
    // A lock whose process is gone is taken over at once; a live holder keeps its lock
    // however old it is, as it holds the lock file locked while it runs.
    const auto deadline = Clock::now() + patience;
    for (;;) {
        if (m_lock->tryLock(0))
            return listen() ? Start::first : Start::unguarded;
        if (m_lock->error() != QLockFile::LockFailedError)
            return Start::unguarded;
        if (askRunningCopy(deadline))
            return Start::forwarded;
        // The holder may still be starting, before it listens, or just have ended.
        if (Clock::now() + retryPause >= deadline)
            return Start::notAnswering;
        std::this_thread::sleep_for(retryPause);
    }
}

bool SingleInstance::listen()
{
    // A socket left by a copy that ended without cleaning up: the lock says it is gone.
    QLocalServer::removeServer(socketPath());
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(socketPath())) {
        m_server.reset();
        m_lock->unlock();
        return false;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = m_server->nextPendingConnection())
            take(peer);
    });
    return true;
}

void SingleInstance::take(QLocalSocket* peer)
{
    connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
    if (!peerIsUser(peer->socketDescriptor(), m_place.user)) {
        peer->abort();
        peer->deleteLater();
        return;
    }
    // Read as it arrives; the program never waits for a peer.
    QTimer::singleShot(requestTime, peer, [peer] { peer->abort(); });
    const auto hear = [this, peer] {
        if (!peer->canReadLine()) {
            if (peer->bytesAvailable() > longestRequest)
                peer->abort();
            return;
        }
        const bool asked = peer->readLine(longestRequest + 1) == QByteArray(request);
        peer->disconnectFromServer();
        if (asked)
            emit comeForward();
    };
    connect(peer, &QLocalSocket::readyRead, this, hear);
    if (peer->bytesAvailable() > 0)
        hear();
}

bool SingleInstance::askRunningCopy(Clock::time_point deadline)
{
    // Every step is bounded, so that a copy that hangs cannot hold up this start.
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(millisecondsUntil(deadline)))
        return false;
    if (!peerIsUser(socket.socketDescriptor(), m_place.user)) {
        socket.abort();
        return false;
    }
    const QByteArray line(request);
    if (socket.write(line) != line.size())
        return false;
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(millisecondsUntil(deadline)))
            return false;
    }
    socket.disconnectFromServer();
    return true;
}

} // namespace velvorn
