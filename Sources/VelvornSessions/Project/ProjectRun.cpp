/*
 * Sends a run's commands to the device one by one and keeps its report and progress in step. Each
 * send() updates the counters and calls tell() both before and after the wait, so a listener sees
 * the waiting phase as well as the answer. A refusal goes through fail(), which fills the report
 * and publishes the error text.
 */
#include "Project/ProjectRun.h"

#include "Project/CommandRefusal.h"
#include "Project/ProjectReportTexts.h"

#include <algorithm>

namespace velvorn {

ProjectRun::ProjectRun(LifetimeGuard::Token alive, ErrorTextWriter writeErrorText)
    : m_alive(std::move(alive))
    , m_writeErrorText(std::move(writeErrorText))
{
}

QCoro::Task<bool> ProjectRun::send(QCoro::Task<void> command, Message subject)
{
    m_progress.waiting = true;
    tell();
    // If the session ends during this wait, the await throws and the counters, listener and report
    // stay untouched.
    const std::optional<Message> refusal = co_await m_alive(refusalOf(std::move(command)));
    m_progress.waiting = false;
    ++m_progress.answered;
    // The device can change meanwhile, so a run may send more than it first counted.
    m_progress.total = std::max(m_progress.total, m_progress.answered);
    tell();
    if (!refusal)
        co_return true;
    fail(subject, *refusal);
    co_return false;
}

void ProjectRun::fail(const Message& subject, const Message& message)
{
    report.problems.push_back(ProjectReportTexts::failure(subject, message));
    m_writeErrorText(message);
}

void ProjectRun::followProgress(ProjectRunProgressListener listener)
{
    m_progressListener = std::move(listener);
    tell();
}

void ProjectRun::expect(std::int64_t commands)
{
    // The total never falls below the answers already counted: expect(2) after 3 answers gives 3.
    m_progress.total = std::max(commands, m_progress.answered);
    tell();
}

void ProjectRun::tell() const
{
    if (m_progressListener)
        m_progressListener(m_progress);
}

} // namespace velvorn
