#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <sys/types.h>

class QSocketNotifier;

namespace velvorn {

// How a started program ended, or that it never ran.
struct ProgramOutcome {
    enum class Kind { exited, crashed, notStarted };
    Kind kind = Kind::exited;
    int exitCode = 0;
    QString error; // why it did not start

    bool succeeded() const { return kind == Kind::exited && exitCode == 0; }
};

// A program started without a shell and watched until it ends. Its life is its own, as
// with a detached start: it goes on when the watcher or the application goes away (a
// mail composer or a viewer stays open), yet a failure to start and an exit with an error
// are still reported. Nothing waits: the end is noticed by the event loop.
class WatchedProgram final : public QObject {
    Q_OBJECT

public:
    // Starts `program` (looked up on PATH unless it holds a slash) with `arguments`, each
    // handed over as it is. Its input is /dev/null; it runs in a session of its own.
    WatchedProgram(const QString& program, const QStringList& arguments, QObject* parent = nullptr);
    ~WatchedProgram() override;

signals:
    // Once, always from the event loop, also when the program could not be started.
    void ended(const velvorn::ProgramOutcome& outcome);

private:
    void start(const QString& program, const QStringList& arguments);
    void endLater(ProgramOutcome outcome);
    void collect();

    pid_t m_pid = -1;
    int m_pidFd = -1;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace velvorn

Q_DECLARE_METATYPE(velvorn::ProgramOutcome)
