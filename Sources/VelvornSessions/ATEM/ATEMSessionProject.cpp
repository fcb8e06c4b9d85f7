/*
 * Copies the session's published fields into a project, and writes a project or the factory input
 * names back to the switcher. Saving asks the switcher nothing: it takes what the last reads left
 * in the fields. The writing calls answer with a report of what changed and what was refused.
 */
#include "ATEM/ATEMSession.h"

#include "ATEM/ATEMProjectRestore.h"
#include "Project/CommandRefusal.h"
#include "Project/ProjectReportTexts.h"

namespace velvorn {

ATEMProject ATEMSession::makeProject(const std::set<ATEMProjectSection>& sections) const
{
    ATEMProject project;
    project.savedAt = QDateTime::currentDateTimeUtc();
    project.deviceName = displayName();
    project.deviceHost = m_host;
    if (sections.contains(ATEMProjectSection::labels))
        project.inputs = m_inputs;
    if (sections.contains(ATEMProjectSection::multiview))
        project.multiviews = m_multiviews;
    if (sections.contains(ATEMProjectSection::streaming)) {
        // The key is a secret of the switcher; a restore sends the switcher's own back.
        StreamingSettings withoutKey = m_streamingSettings;
        withoutKey.streamKey.clear();
        project.streaming = withoutKey;
    }
    if (sections.contains(ATEMProjectSection::recording))
        project.recording = m_recordingSettings;
    // An empty list is not written, so the project looks the same whether the switcher has no
    // macros or they were never read.
    if (!m_macros.empty())
        project.macros = m_macros;
    return project;
}

QCoro::Task<ProjectApplyReport> ATEMSession::apply(ATEMProject project, std::set<ATEMProjectSection> sections)
{
    return ATEMProjectRestore::run(*this, std::move(project), std::move(sections));
}

QCoro::Task<ProjectApplyReport> ATEMSession::resetLabelsToDefaults()
{
    ProjectApplyReport report;
    if (!m_state.isConnected()) {
        report.problems.push_back(ProjectReportTexts::nothingChanged());
        co_return report;
    }
    const auto alive = m_lifetime.token();
    const auto client = m_client;
    setErrorMessage(std::nullopt);
    const auto reply = co_await alive(replyOf(client->resetInputNames()));
    if (const auto* count = std::get_if<std::int64_t>(&reply)) {
        // A count of 0 adds no line, while 3 adds a single line naming 3.
        if (*count != 0)
            report.changed.push_back(ProjectReportTexts::switcherInputsReset(*count));
    } else {
        report.problems.push_back(std::get<Message>(reply));
    }
    // Read after a refusal too. If this read fails, its text goes to errorMessage, not into the
    // report.
    co_await alive(refreshInputs());
    co_return report;
}

} // namespace velvorn
