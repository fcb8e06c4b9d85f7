#include "Project/ProjectRun.h"

#include "Project/CommandRefusal.h"
#include "Project/ProjectReportLines.h"

namespace velvorn {

ProjectRun::ProjectRun(LifetimeGuard::Token alive, ErrorTextWriter writeErrorText)
    : m_alive(std::move(alive))
    , m_writeErrorText(std::move(writeErrorText))
{
}

QCoro::Task<bool> ProjectRun::send(QCoro::Task<void> command, QString subject)
{
    const std::optional<QString> refusal = co_await m_alive(refusalOf(std::move(command)));
    if (!refusal)
        co_return true;
    fail(subject, *refusal);
    co_return false;
}

void ProjectRun::fail(const QString& subject, const QString& text)
{
    report.problems.push_back(ProjectReportLines::failure(subject, text));
    m_writeErrorText(text);
}

} // namespace velvorn
