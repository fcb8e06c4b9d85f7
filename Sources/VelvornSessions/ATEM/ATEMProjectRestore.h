#pragma once

#include "Project/ATEMProject.h"
#include "Project/ProjectApplyReport.h"
#include "Project/ProjectRun.h"

#include <QCoroTask>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>

namespace velvorn {

class ATEMSession;
class SwitcherClient;

// Writes a project record into a session's connected switcher: labels, multiviews,
// streaming and recording, in this order, each value compared with the switcher's state
// just before it is sent; then everything is read again. Multiview commands name their
// multiview themselves, so neither the user's selection nor a refresh can redirect them.
class ATEMProjectRestore {
public:
    static QCoro::Task<ProjectApplyReport> run(ATEMSession& session, ATEMProject project,
                                               std::set<ATEMProjectSection> sections);

private:
    explicit ATEMProjectRestore(ATEMSession& session);

    QCoro::Task<void> restoreInput(SwitcherInput recorded);
    // Selects the multiview for the time of its restore, as the multiview page follows it,
    // and gives the user's selection back afterwards.
    QCoro::Task<void> restoreMultiview(MultiviewLayout recorded);
    QCoro::Task<void> restoreWindow(std::int64_t multiviewIndex, MultiviewWindow recorded, MultiviewWindow current);
    // The stream key is the switcher's own, read just before: the record never holds one,
    // and what the session shows may still be the start values.
    QCoro::Task<void> restoreStreaming(StreamingSettings recorded);
    QCoro::Task<void> restoreRecording(RecordingSettings recorded);

    // That multiview as the session shows it now.
    std::optional<MultiviewLayout> listedMultiview(std::int64_t multiviewIndex) const;

    ATEMSession& m_session;
    // Kept while a command waits, so that a session removed meanwhile cannot take it along.
    const std::shared_ptr<SwitcherClient> m_client;
    ProjectRun m_run;
};

} // namespace velvorn
