#include "Desktop/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <algorithm>
#include <thread>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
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

bool fitsLocalSocket(const QString& path)
{
    return std::size_t(QFile::encodeName(path).size()) + 2 <= sizeof(sockaddr_un::sun_path);
}

SingleInstance::Place SingleInstance::forSettingsFile(const QString& settingsFile)
{
    const uid_t user = ::geteuid();
    const QFileInfo file(settingsFile);
    QString target = file.canonicalFilePath();
    if (target.isEmpty())
        target = file.isSymLink() ? file.symLinkTarget() : file.absoluteFilePath();
    Place place {QFileInfo(target).absolutePath(), QFileInfo(target).completeBaseName(), {}, user};
    // Not XDG_RUNTIME_DIR nor TMPDIR: a start from another session (a shell opened with su,
    // say) sees other values, and would look elsewhere than the running copy listens.
    place.runtimeFolders << QStringLiteral("/run/user/") + QString::number(user)
                         << QStringLiteral("/tmp/velvorn-") + QString::number(user);
    return place;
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
    // Kept open, the descriptor ends with the process, and the lock with it.
    if (m_lockDescriptor >= 0 && !m_keepLock)
        ::close(m_lockDescriptor);
}

QString SingleInstance::socketPath() const
{
    return m_server ? m_server->fullServerName() : QString();
}

SingleInstance::Start SingleInstance::start(std::chrono::milliseconds patience)
{
    const auto deadline = Clock::now() + patience;
    for (;;) {
        switch (lock()) {
        case Lock::taken:
            listen();
            return Start::first;
        case Lock::failed:
            return Start::unguardable;
        case Lock::held:
            break;
        }
        const QStringList places = socketPaths(false);
        if (places.isEmpty())
            return Start::unreachable;
        for (const QString& place : places) {
            if (askRunningCopy(place, deadline))
                return Start::forwarded;
        }
        // The holder may still be starting, before it listens, or just have ended.
        if (Clock::now() + retryPause >= deadline)
            return Start::notAnswering;
        std::this_thread::sleep_for(retryPause);
    }
}

SingleInstance::Lock SingleInstance::lock()
{
    // A missing settings folder is made closed to others, as it will hold the user's devices.
    const QString folder = QDir::cleanPath(m_place.settingsFolder);
    const QByteArray path = QFile::encodeName(folder);
    if (!QFileInfo::exists(folder) && QDir().mkpath(QFileInfo(folder).absolutePath()))
        ::mkdir(path.constData(), S_IRWXU);
    // The lock is on the folder itself: it needs no file of its own, so a folder that cannot
    // be written is guarded too, and it ends with the process however that ends.
    const int descriptor = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat info {};
    if (descriptor < 0 || ::fstat(descriptor, &info) != 0) {
        m_lockFailure = folder + QStringLiteral(": ") + systemError(errno);
        if (descriptor >= 0)
            ::close(descriptor);
        return Lock::failed;
    }
    m_folderIdentity = QStringLiteral("%1-%2").arg(quint64(info.st_dev), 0, 16).arg(quint64(info.st_ino), 0, 16);
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(descriptor);
        if (error == EWOULDBLOCK)
            return Lock::held;
        m_lockFailure = folder + QStringLiteral(": ") + systemError(error);
        return Lock::failed;
    }
    m_lockDescriptor = descriptor;
    return Lock::taken;
}

QStringList SingleInstance::socketPaths(bool makeMissing) const
{
    QStringList paths;
    const auto consider = [&](const QString& folder, const QString& name) {
        const QString path = folder + u'/' + name + QStringLiteral(".socket");
        if (fitsLocalSocket(path) && isPrivateFolder(folder, m_place.user))
            paths << path;
    };
    consider(QDir::cleanPath(m_place.settingsFolder), m_place.name);
    // The runtime folders are shared by copies of other settings folders: the name there
    // says which folder the socket belongs to.
    const QString shared = m_place.name.toLower() + u'-' + m_folderIdentity;
    for (const QString& folder : m_place.runtimeFolders) {
        // Only the last, of the temporary kind, is ours to make.
        if (makeMissing && &folder == &m_place.runtimeFolders.back())
            ::mkdir(QFile::encodeName(folder).constData(), S_IRWXU);
        consider(QDir::cleanPath(folder), shared);
    }
    return paths;
}

void SingleInstance::listen()
{
    const QStringList places = socketPaths(true);
    if (places.isEmpty()) {
        qWarning("Velvorn: no folder closed to others for the socket; later starts cannot bring this window forward");
        return;
    }
    // A socket left by a copy that ended without cleaning up: the lock says it is gone.
    QLocalServer::removeServer(places.front());
    auto server = std::make_unique<QLocalServer>();
    // Closed to others like its folder; every peer is checked as well.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(places.front())) {
        qWarning("Velvorn: cannot listen on %s: %s", qPrintable(places.front()), qPrintable(server->errorString()));
        return;
    }
    m_server = std::move(server);
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = m_server->nextPendingConnection())
            take(peer);
    });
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
        if (peer->readLine(longestRequest + 1) == QByteArray(request)) {
            emit comeForward();
            // Only once the window came forward: a later start that hears nothing knows
            // this copy is stuck.
            peer->write(answer);
        }
        peer->disconnectFromServer();
    };
    connect(peer, &QLocalSocket::readyRead, this, hear);
    if (peer->bytesAvailable() > 0)
        hear();
}

bool SingleInstance::askRunningCopy(const QString& socketPath, Clock::time_point deadline) const
{
    // Every step is bounded, so that a copy that hangs cannot hold up this start.
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(millisecondsUntil(deadline)))
        return false;
    if (!peerIsUser(socket.socketDescriptor(), m_place.user)) {
        socket.abort();
        return false;
    }
    const QByteArray line(request);
    if (socket.write(line) != line.size())
        return false;
    // A stopped copy's socket takes the connection and the request all the same: only its
    // answer tells that it came forward.
    while (!socket.canReadLine()) {
        if (Clock::now() >= deadline || !socket.waitForReadyRead(millisecondsUntil(deadline)))
            break;
    }
    return socket.canReadLine() && socket.readLine(longestRequest + 1) == QByteArray(answer);
}

} // namespace velvorn
