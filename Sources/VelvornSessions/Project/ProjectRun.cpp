#include "Project/ProjectRun.h"

#include "Project/CommandRefusal.h"

#include <algorithm>

namespace velvorn {

ProjectRun::ProjectRun(LifetimeGuard::Token alive, ErrorTextWriter writeErrorText, ProjectReportTexts texts)
    : m_alive(std::move(alive))
    , m_writeErrorText(std::move(writeErrorText))
    , m_texts(texts)
{
}

QCoro::Task<bool> ProjectRun::send(QCoro::Task<void> command, QString subject)
{
    m_progress.waiting = true;
    tell();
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

void ProjectRun::fail(const QString& subject, const Message& message)
{
    report.problems.push_back(m_texts.failure(subject, message));
    m_writeErrorText(message);
}

void ProjectRun::followProgress(ProjectRunProgressListener listener)
{
    m_progressListener = std::move(listener);
    tell();
}

void ProjectRun::expect(std::int64_t commands)
{
    m_progress.total = std::max(commands, m_progress.answered);
    tell();
}

void ProjectRun::tell() const
{
    if (m_progressListener)
        m_progressListener(m_progress);
}

} // namespace velvorn
