/*
 * Brings a connected switcher to a recorded state by sending only the values that differ. One
 * restore object serves the whole run: its methods compare the record with what the session lists
 * or the switcher replies, send through m_run and collect the outcome in m_run.report. Inputs and
 * multiviews that the switcher lacks are noted as skipped, and the run goes on with the next.
 * Since each wait lets the session's own tasks change its lists, values needed after a wait are
 * copied or looked up again.
 */
#include "ATEM/ATEMProjectRestore.h"

#include "ATEM/ATEMSession.h"
#include "Concurrency/Cancellation.h"
#include "Project/CommandRefusal.h"
#include "Project/ProjectReportTexts.h"
#include "Text/CanonicalText.h"

#include <algorithm>
#include <chrono>

namespace velvorn {

namespace {

// After a style change the switcher announces the new layout; the pause gives the
// session's listening task its turn to read it before the windows are compared.
constexpr std::chrono::milliseconds styleSettleTime{400};

} // namespace

// The message callback holds the session by reference, so it may only be called while the session
// lives.
ATEMProjectRestore::ATEMProjectRestore(ATEMSession& session)
    : m_session(session)
    , m_client(session.m_client)
    , m_run(session.m_lifetime.token(), [&session](const Message& message) { session.setErrorMessage(message); })
{
}

// Project and sections are taken by value: the loops below wait in mid-iteration, and the records
// must live in this coroutine until the end.
QCoro::Task<ProjectApplyReport> ATEMProjectRestore::run(ATEMSession& session, ATEMProject project,
                                                        std::set<ATEMProjectSection> sections)
{
    // Returns before the error message is cleared, so without a connection the session stays
    // untouched and the report holds a single problem.
    if (!session.state().isConnected()) {
        ProjectApplyReport notConnected;
        notConnected.problems.push_back(ProjectReportTexts::nothingTransferred());
        co_return notConnected;
    }
    // Lives in this coroutine's frame, so it outlasts the member tasks awaited below, which use it
    // through their this pointer.
    ATEMProjectRestore restore(session);
    const auto& alive = restore.m_run.alive();
    session.setErrorMessage(std::nullopt);

    // A section runs when it was chosen and the project also holds a record for it; a chosen
    // section without a record adds nothing to the report.
    if (sections.contains(ATEMProjectSection::labels) && project.inputs) {
        for (const SwitcherInput& input : *project.inputs)
            co_await alive(restore.restoreInput(input));
    }
    if (sections.contains(ATEMProjectSection::multiview) && project.multiviews) {
        for (const MultiviewLayout& layout : *project.multiviews)
            co_await alive(restore.restoreMultiview(layout));
    }
    if (sections.contains(ATEMProjectSection::streaming) && project.streaming)
        co_await alive(restore.restoreStreaming(*project.streaming));
    if (sections.contains(ATEMProjectSection::recording) && project.recording)
        co_await alive(restore.restoreRecording(*project.recording));

    co_await alive(session.fullRefresh());
    ProjectApplyReport report = restore.m_run.report;
    co_return report;
}

QCoro::Task<void> ATEMProjectRestore::restoreInput(SwitcherInput recorded)
{
    const auto& inputs = m_session.inputs();
    const auto current = std::find_if(inputs.begin(), inputs.end(),
                                      [&](const SwitcherInput& input) { return input.id == recorded.id; });
    if (current == inputs.end()) {
        m_run.report.skipped.push_back(ProjectReportTexts::switcherInputMissing(recorded.id));
        co_return;
    }
    // Both comparisons are with the input as it was before the long name went out.
    const SwitcherInput before = *current;
    const Message subject = ProjectReportTexts::switcherInput(recorded.id);
    // Works on the copy because the session's list may be replaced during the wait, which would
    // leave the iterator dangling. Names that differ only in their Unicode composition, such as é
    // as one character or as e with a combining accent, count as equal and are not sent.
    if (!canonicallyEqual(before.longName, recorded.longName)) {
        if (co_await m_run.send(m_client->setInputLongName(recorded.id, recorded.longName), subject))
            m_run.report.changed.push_back(ProjectReportTexts::switcherInputRenamed(recorded.id, recorded.longName));
    }
    // Sent whether or not the long name was accepted; it gets no entry of its own among the
    // changes.
    if (!canonicallyEqual(before.shortName, recorded.shortName))
        co_await m_run.send(m_client->setInputShortName(recorded.id, recorded.shortName), subject);
}

// Returns a copy, which stays valid across waits. Calling it again after a wait is how the restore
// notices that a multiview has disappeared.
std::optional<MultiviewLayout> ATEMProjectRestore::listedMultiview(std::int64_t multiviewIndex) const
{
    for (const MultiviewLayout& layout : m_session.multiviews()) {
        if (layout.multiviewIndex == multiviewIndex)
            return layout;
    }
    return std::nullopt;
}

QCoro::Task<void> ATEMProjectRestore::restoreMultiview(MultiviewLayout recorded)
{
    const std::int64_t index = recorded.multiviewIndex;
    const std::optional<MultiviewLayout> current = listedMultiview(index);
    if (!current) {
        m_run.report.skipped.push_back(ProjectReportTexts::multiviewMissing(index));
        co_return;
    }
    // Remembered before the selection moves to the restored multiview, and put back as the last
    // step.
    const std::int64_t userSelection = m_session.selectedMultiviewIndex();
    m_session.setSelectedMultiviewIndex(index);
    const Message subject = ProjectReportTexts::multiview(index);

    if (current->canChangeStyle && recorded.style != current->style) {
        if (co_await m_run.send(m_client->setMultiviewStyle(index, recorded.style), subject)) {
            m_run.report.changed.push_back(ProjectReportTexts::multiviewStyleChanged(index));
            // Reached only after an accepted style command, so a multiview that keeps its style
            // costs no delay.
            co_await m_run.alive()(sleepFor(styleSettleTime, StopToken()));
        }
    }
    if (current->supportsProgramPreviewSwap && recorded.programPreviewSwapped != current->programPreviewSwapped)
        co_await m_run.send(m_client->setMultiviewProgramPreviewSwapped(index, recorded.programPreviewSwapped), subject);

    // The windows as the switcher shows them after the style change.
    const MultiviewLayout windowsNow = listedMultiview(index).value_or(*current);
    bool gone = false;
    for (const MultiviewWindow& window : recorded.windows) {
        // Asked anew for each window, as the multiview can vanish while a command waits. If it
        // goes during the third of ten windows, the other seven are passed over and the flag leads
        // to one skipped entry, not seven.
        if (!listedMultiview(index)) {
            gone = true;
            continue;
        }
        const auto now = std::find_if(windowsNow.windows.begin(), windowsNow.windows.end(),
                                      [&](const MultiviewWindow& w) { return w.index == window.index; });
        // A recorded window whose index the present layout lacks is left out without an entry: ten
        // recorded windows against a layout of four restore only those with matching indexes.
        if (now != windowsNow.windows.end())
            co_await m_run.alive()(restoreWindow(index, window, *now));
    }
    if (current->canChangeOverlayProperties && recorded.borderColor != current->borderColor) {
        // The window loop's last check may be outdated by now, since restoring that window could
        // wait as well.
        if (listedMultiview(index))
            co_await m_run.send(m_client->setMultiviewBorderColor(index, recorded.borderColor), subject);
        else
            gone = true;
    }
    if (gone)
        m_run.report.skipped.push_back(ProjectReportTexts::multiviewMissing(index));

    m_session.setSelectedMultiviewIndex(userSelection);
}

QCoro::Task<void> ATEMProjectRestore::restoreWindow(std::int64_t multiviewIndex, MultiviewWindow recorded,
                                                    MultiviewWindow current)
{
    const Message subject = ProjectReportTexts::multiviewWindow(multiviewIndex, recorded.index);
    if (recorded.assignedInputId != current.assignedInputId) {
        // Of the window's settings only a new source is listed as a change; overlays, border and
        // safe area type are sent without an entry.
        if (co_await m_run.send(
                m_client->setMultiviewWindowSource(multiviewIndex, recorded.index, recorded.assignedInputId), subject))
            m_run.report.changed.push_back(ProjectReportTexts::multiviewWindow(multiviewIndex, recorded.index));
    }
    // The three overlays always travel together.
    if (recorded.showsSafeArea != current.showsSafeArea || recorded.showsAudioMeter != current.showsAudioMeter
        || recorded.labelVisible != current.labelVisible) {
        // One differing overlay sends all three recorded values: if only the label differs, the
        // safe area and audio meter go out again with the values they already have.
        co_await m_run.send(m_client->setMultiviewWindowOverlays(multiviewIndex, recorded.index, recorded.showsSafeArea,
                                                                 recorded.showsAudioMeter, recorded.labelVisible),
                            subject);
    }
    if (recorded.borderVisible != current.borderVisible)
        co_await m_run.send(m_client->setMultiviewWindowBorder(multiviewIndex, recorded.index, recorded.borderVisible),
                            subject);
    // Without a shown safe area its type does not matter; the overlays switched it off.
    if (recorded.showsSafeArea && recorded.safeAreaType != current.safeAreaType)
        co_await m_run.send(
            m_client->setMultiviewWindowSafeAreaType(multiviewIndex, recorded.index, recorded.safeAreaType), subject);
}

QCoro::Task<void> ATEMProjectRestore::restoreStreaming(StreamingSettings recorded)
{
    const Message subject = ProjectReportTexts::section(ATEMProjectSection::streaming);
    // The reply is either the settings or a failure message. On failure nothing is written,
    // because the key needed for the write is unknown.
    auto reply = co_await m_run.alive()(replyOf(m_client->fetchStreamingSettings()));
    if (const Message* failure = std::get_if<Message>(&reply)) {
        m_run.fail(subject, *failure);
        co_return;
    }
    const StreamingSettings current = std::get<StreamingSettings>(std::move(reply));
    StreamingSettings wanted = std::move(recorded);
    // Has to precede the comparison: with the same key on both sides, only the other settings
    // decide whether anything is sent, and the write hands the switcher back its own key.
    wanted.streamKey = current.streamKey;
    if (wanted == current)
        co_return;
    if (co_await m_run.send(m_client->setStreamingSettings(wanted), subject)) {
        // Done only once the command was accepted, so the session shows the new settings without
        // waiting for the refresh that ends the run.
        m_session.publish(m_session.m_streamingSettings, wanted);
        m_run.report.changed.push_back(ProjectReportTexts::section(ATEMProjectSection::streaming));
    }
}

QCoro::Task<void> ATEMProjectRestore::restoreRecording(RecordingSettings recorded)
{
    // Unlike streaming, this compares with the settings the session already holds and asks the
    // switcher for nothing first.
    if (recorded == m_session.recordingSettings())
        co_return;
    const Message subject = ProjectReportTexts::section(ATEMProjectSection::recording);
    if (co_await m_run.send(m_client->setRecordingSettings(recorded), subject)) {
        // As with streaming, a refused command leaves the session's settings as they were and adds
        // no change to the report.
        m_session.publish(m_session.m_recordingSettings, recorded);
        m_run.report.changed.push_back(ProjectReportTexts::section(ATEMProjectSection::recording));
    }
}

} // namespace velvorn
