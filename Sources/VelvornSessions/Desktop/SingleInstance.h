#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>

#include <sys/types.h>

class QLocalServer;
class QLocalSocket;

namespace velvorn {

// Keeps the program to one running copy per settings file, so that two copies never write
// the same stored files in turn. The first start holds a lock on the settings folder and
// listens on a local socket; a later start asks that copy to come forward, waits for its
// answer and ends. Copies with settings folders of their own run side by side.
//
// The socket lives in a folder nobody but the user can enter: beside the lock where the
// settings folder is such a folder, else in the user's runtime folder ("/run/user/<uid>") or
// a folder of the user's own in "/tmp". These places follow from the settings folder and the
// user alone, never from the environment, so that every start of the same user finds the
// running copy, whatever session it comes from. Each side checks that the other end of the socket is
// the same user before it believes it. Where no such place can be had, the running copy
// still holds the lock, and later starts only say that it runs.
class SingleInstance final : public QObject {
    Q_OBJECT

public:
    struct Place {
        // The folder of the settings file the lock guards.
        QString settingsFolder;
        // The socket beside the lock is "<name>.socket".
        QString name;
        // Further places for the socket, in this order, where the settings folder cannot
        // hold it; the last of them, of the temporary kind, is made when missing, closed to
        // others.
        QStringList runtimeFolders;
        uid_t user = 0;
    };

    // The place that guards `settingsFile` for the user this process runs as. A link in the
    // file's place is followed, as the file written is the one it points to.
    static Place forSettingsFile(const QString& settingsFile);

    enum class Start {
        // This is the running copy; comeForward() tells of every later start.
        first,
        // Another copy runs and answered that it came forward: this start ends.
        forwarded,
        // Another copy holds the lock but gave no answer in time: this start ends too.
        notAnswering,
        // Another copy holds the lock, and no place it could listen on can be trusted.
        unreachable,
        // The settings folder cannot be locked (lockFailure() says why): no copy may run.
        unguardable,
    };

    explicit SingleInstance(Place place, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock, or asks the copy that holds it to come forward. Waits for that copy
    // at most `patience`: meant for the start, before there is a window.
    Start start(std::chrono::milliseconds patience = std::chrono::seconds(3));

    // Where the running copy listens; empty when it found no place it could trust.
    QString socketPath() const;
    // The lock stays with the process until it has ended, beyond this object: for the
    // program, whose last write of the settings may still be under way as it ends.
    void keepLockUntilExit() { m_keepLock = true; }
    // Why the settings folder could not be locked.
    const QString& lockFailure() const { return m_lockFailure; }

    // The one request a later start sends, and the running copy's answer once it came forward.
    static constexpr char request[] = "raise\n";
    static constexpr char answer[] = "raised\n";

signals:
    // A later start asked this copy to come forward.
    void comeForward();

private:
    using Clock = std::chrono::steady_clock;
    enum class Lock { taken, held, failed };

    Lock lock();
    // The socket paths that can be trusted, in the order of the place; the folder of the
    // temporary kind (the last) is made when `makeMissing`.
    QStringList socketPaths(bool makeMissing) const;
    void listen();
    bool askRunningCopy(const QString& socketPath, Clock::time_point deadline) const;
    void take(QLocalSocket* peer);

    Place m_place;
    int m_lockDescriptor = -1;
    bool m_keepLock = false;
    QString m_lockFailure;
    // Names the locked folder in the runtime folders, shared by every copy of that folder.
    QString m_folderIdentity;
    std::unique_ptr<QLocalServer> m_server;
};

// Whether `folder` is a folder (not a link to one) owned by `user` that no one else may
// read, enter or write.
bool isPrivateFolder(const QString& folder, uid_t user);

// Whether the process at the other end of the local socket `descriptor` runs as `user`.
bool peerIsUser(qintptr descriptor, uid_t user);

// Whether a local socket can be bound at `path`: the system's limit, less the terminating
// zero and the byte Qt's local sockets keep for themselves.
bool fitsLocalSocket(const QString& path);

} // namespace velvorn
