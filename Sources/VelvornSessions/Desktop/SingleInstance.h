#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

#include <sys/types.h>

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace velvorn {

// Keeps the program to one running copy per user, so that two copies never write the same
// stored files in turn. The first start holds a lock and listens on a local socket beside
// it; a later start asks that copy to come forward and ends. Lock and socket live in a
// folder nobody but the user can enter, and each side checks that the other end of the
// socket is the same user before it believes it.
class SingleInstance final : public QObject {
    Q_OBJECT

public:
    // Where the lock and the socket are: `folder` must belong to `user` and be closed to
    // everyone else; the socket is "<name>.socket" in it and the lock "<name>.lock".
    struct Place {
        QString folder;
        QString name;
        uid_t user = 0;
    };

    // The place of the user this process runs as: the session's runtime folder, or a
    // folder of its own in the temporary folder where the session names none.
    static Place ofThisUser(const QString& name);

    enum class Start {
        // This is the running copy; comeForward() tells of every later start.
        first,
        // Another copy runs and was asked to come forward: this start ends.
        forwarded,
        // Another copy holds the lock but took no request in time: this start ends too.
        notAnswering,
        // The place cannot be trusted or used: this copy runs without the others knowing.
        unguarded,
    };

    explicit SingleInstance(Place place, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the place, or asks the copy that holds it to come forward. Waits for that copy
    // at most `patience`: meant for the start, before there is a window.
    Start start(std::chrono::milliseconds patience = std::chrono::seconds(3));

    QString socketPath() const;
    QString lockPath() const;

    // The one request a later start sends.
    static constexpr char request[] = "raise\n";

signals:
    // A later start asked this copy to come forward.
    void comeForward();

private:
    using Clock = std::chrono::steady_clock;

    bool listen();
    bool askRunningCopy(Clock::time_point deadline);
    void take(QLocalSocket* peer);

    Place m_place;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
};

// Whether `folder` is a folder (not a link to one) owned by `user` that no one else may
// read, enter or write.
bool isPrivateFolder(const QString& folder, uid_t user);

// Whether the process at the other end of the local socket `descriptor` runs as `user`.
bool peerIsUser(qintptr descriptor, uid_t user);

} // namespace velvorn
