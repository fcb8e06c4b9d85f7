#pragma once

#include "Concurrency/LifetimeGuard.h"
#include "Project/ProjectApplyReport.h"
#include "Project/ProjectRunProgress.h"

#include <QCoroTask>

#include <functional>

namespace velvorn {

// The part every restore and reset shares: it awaits the device's commands one at a time
// through the session's lifetime and files what became of each into the report. A command
// counts as a change only once the device took it; each refusal gets its own problem line
// and becomes the session's error text, so the last one stays on display.
class ProjectRun {
public:
    using ErrorTextWriter = std::function<void(const Message& message)>;

    ProjectRun(LifetimeGuard::Token alive, ErrorTextWriter writeErrorText);

    // Ends the calling run with CancellationError once the session is gone.
    const LifetimeGuard::Token& alive() const { return m_alive; }

    // Awaits one command; true when the device took it. A refusal is reported as a problem
    // of `subject` (the port or section the command was about).
    QCoro::Task<bool> send(QCoro::Task<void> command, Message subject);
    // A step that could not go on: reported and published like a refused command.
    void fail(const Message& subject, const Message& message);

    // Tells `listener` how far the run is, now and after every change.
    void followProgress(ProjectRunProgressListener listener);
    // The number of commands the run sets out to send.
    void expect(std::int64_t commands);

    ProjectApplyReport report;

private:
    void tell() const;

    LifetimeGuard::Token m_alive;
    ErrorTextWriter m_writeErrorText;
    ProjectRunProgressListener m_progressListener;
    ProjectRunProgress m_progress;
};

} // namespace velvorn
