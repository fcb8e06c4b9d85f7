/*
 * Saves the router's state as a project, and writes a project or the factory settings back into
 * the router. apply() and restoreDefaults() each check the connection, create a RouterRun and
 * await its steps one after another. The steps compare entries with the session's snapshot or a
 * copy of it, send commands through the shared ProjectRun and add their outcomes to its report. In
 * apply(), plan() has to come before the first command, because it counts the work against the
 * snapshot as it stands.
 */
#include "Videohub/VideohubSession.h"

#include "Project/ProjectReportTexts.h"
#include "Project/ProjectRun.h"
#include "Text/OneBasedNumber.h"
#include "Text/StrictInteger.h"

#include <algorithm>
#include <utility>

namespace velvorn {

namespace {

// One side of the router's port labels, with everything a run says and sends about it.
struct LabelSide {
    // The pointers let one piece of code serve inputs and outputs: this one picks the list in the
    // snapshot, the next the matching client command. All pointers of one LabelSide must belong to
    // the same side.
    ChunkedList<VideohubPortLabel> VideohubSnapshot::*labels;
    QCoro::Task<void> (VideohubClient::*setLabel)(std::int64_t index, QString label);
    Message (*port)(std::int64_t index);
    Message (*labelled)(std::int64_t index, const QString& label);
    Message (*missing)(std::int64_t index);
    QString factoryName; // followed by the port number
};

// Static, because the label coroutines hold a reference to it across their suspensions.
const LabelSide& inputSide()
{
    static const LabelSide side{&VideohubSnapshot::inputLabels,          &VideohubClient::setInputLabel,
                                &ProjectReportTexts::routerInput,        &ProjectReportTexts::routerInputLabelled,
                                &ProjectReportTexts::routerInputMissing, QStringLiteral("Input ")};
    return side;
}

const LabelSide& outputSide()
{
    static const LabelSide side{&VideohubSnapshot::outputLabels,          &VideohubClient::setOutputLabel,
                                &ProjectReportTexts::routerOutput,        &ProjectReportTexts::routerOutputLabelled,
                                &ProjectReportTexts::routerOutputMissing, QStringLiteral("Output ")};
    return side;
}

// An output without a reported lock counts as unlocked.
VideohubLockState lockOf(const VideohubSnapshot& snapshot, std::int64_t output)
{
    return lockOf(snapshot.locks, output).value_or(VideohubLockState::unlocked);
}

// A restore or reset of one router. Every comparison reads the session's snapshot as it is
// at that moment, so echoes of earlier commands count; the lists being worked through stay
// as they were taken.
class RouterRun {
public:
    // The session is kept by reference, also in the callback that puts messages of the run into
    // its error message, so it has to outlive their use.
    RouterRun(VideohubSession& session, LifetimeGuard::Token alive, ProjectRunProgressListener progress = {})
        : m_session(session)
        , m_run(std::move(alive), [&session](const Message& message) { session.setErrorMessage(message); })
    {
        if (progress)
            m_run.followProgress(std::move(progress));
    }

    const LifetimeGuard::Token& alive() const { return m_run.alive(); }
    ProjectApplyReport& report() { return m_run.report; }

    // Counts the commands the chosen sections would send into the router as it is now.
    void plan(const VideohubProject& project, const std::set<VideohubProjectSection>& sections)
    {
        // Uses the same step functions as the restore methods, so the count fits as long as the
        // snapshot stands still. It can come out too high: with two equal entries for one output
        // both are counted, yet the second needs no command once the router has reported the
        // first.
        std::int64_t commands = 0;
        if (sections.contains(VideohubProjectSection::labels)) {
            // Each comparison adds 1 or 0, so entries that come out as send, keep and skip add 1
            // together.
            for (const auto& entry : project.inputLabels.value_or(std::vector<VideohubPortLabel>()))
                commands += labelStep(entry, inputSide()) == Step::send;
            for (const auto& entry : project.outputLabels.value_or(std::vector<VideohubPortLabel>()))
                commands += labelStep(entry, outputSide()) == Step::send;
        }
        if (sections.contains(VideohubProjectSection::routing) && project.routes) {
            for (const VideohubRoute& entry : *project.routes)
                commands += routeStep(entry) == Step::send;
        }
        if (sections.contains(VideohubProjectSection::locks) && project.locks) {
            for (const auto& [output, wanted] : lockEntries(*project.locks))
                commands += lockStep(output, wanted) == Step::send;
        }
        m_run.expect(commands);
    }

    // The list is taken by value, so the coroutine owns its entries while it is suspended in a
    // command.
    QCoro::Task<void> restoreLabels(std::vector<VideohubPortLabel> recorded, const LabelSide& side)
    {
        for (const VideohubPortLabel& entry : recorded) {
            // Decided only when the entry's turn comes, after the commands before it have been
            // awaited.
            const Step step = labelStep(entry, side);
            if (step == Step::skip)
                report().skipped.push_back(side.missing(entry.index));
            if (step != Step::send)
                continue;
            // `sent` points into `sendable`, which therefore has to live until the report line is
            // written; it is null when the label cannot be sent.
            const auto sendable = VideohubLabelValidator::sendable(entry.label);
            const QString* sent = std::get_if<QString>(&sendable);
            // The client gets the label as recorded, and a changed line is written only if send()
            // yields true.
            if (co_await m_run.send((m_session.client().*side.setLabel)(entry.index, entry.label),
                                    side.port(entry.index)))
                report().changed.push_back(side.labelled(entry.index, sent ? *sent : entry.label));
        }
    }

    QCoro::Task<void> restoreRoutes(std::vector<VideohubRoute> recorded)
    {
        for (const VideohubRoute& entry : recorded) {
            // A skip here means that another client holds the output.
            const Step step = routeStep(entry);
            if (step == Step::skip)
                report().skipped.push_back(ProjectReportTexts::routerOutputLockedByOther(entry.output));
            if (step != Step::send)
                continue;
            // Neither number is checked here: the router refuses what it does not have.
            if (co_await m_run.send(m_session.client().setRoute(entry.output, entry.input),
                                    ProjectReportTexts::routerOutput(entry.output)))
                report().changed.push_back(ProjectReportTexts::routerOutputRouted(entry.output, entry.input));
        }
    }

    // Entries whose wanted state cannot or need not be set come out as keep and leave no line in
    // the report.
    QCoro::Task<void> restoreLocks(VideohubProjectLocks recorded)
    {
        for (const auto& [output, wanted] : lockEntries(recorded)) {
            const Step step = lockStep(output, wanted);
            if (step == Step::skip)
                report().skipped.push_back(ProjectReportTexts::routerOutputLockedByOther(output));
            if (step != Step::send)
                continue;
            if (co_await m_run.send(m_session.client().setLock(output, wanted), ProjectReportTexts::routerOutput(output)))
                report().changed.push_back(ProjectReportTexts::lockChanged(output, wanted));
        }
    }

    // How many labels the router took.
    QCoro::Task<std::int64_t> resetLabels(const LabelSide& side)
    {
        // A copy, since the snapshot may change at every co_await while the loop is still running
        // over the labels.
        const std::vector<VideohubPortLabel> labels = (m_session.snapshot().*side.labels).toVector();
        std::int64_t accepted = 0;
        for (const VideohubPortLabel& label : labels) {
            const QString factoryName = side.factoryName + oneBasedNumber(label.index);
            // Compared with the label as it was copied at the start. A port that already has its
            // factory name costs no command and is not counted.
            if (label.label == factoryName)
                continue;
            if (co_await m_run.send((m_session.client().*side.setLabel)(label.index, factoryName),
                                    side.port(label.index)))
                ++accepted;
        }
        co_return accepted;
    }

    // How many routes the router took.
    QCoro::Task<std::int64_t> resetRoutes()
    {
        // Copied for the same reason as the labels in resetLabels().
        const std::vector<VideohubRoute> routes = m_session.snapshot().routes.toVector();
        std::int64_t accepted = 0;
        for (const VideohubRoute& route : routes) {
            // The lock is read from the live snapshot, so one that another client sets during the
            // run still counts. The test comes before the comparison below: an output held
            // elsewhere is reported as skipped even if it already has its own input.
            if (lockOf(m_session.snapshot(), route.output) == VideohubLockState::lockedByOther) {
                report().skipped.push_back(ProjectReportTexts::routerOutputLockedByOther(route.output));
                continue;
            }
            // One to one means equal numbers: output 3 on input 3 stays, output 3 on input 5 is
            // sent as 3, 3.
            if (route.input == route.output)
                continue;
            if (co_await m_run.send(m_session.client().setRoute(route.output, route.output),
                                    ProjectReportTexts::routerOutput(route.output)))
                ++accepted;
        }
        co_return accepted;
    }

private:
    // What becomes of one recorded entry against the router as it is now: a skipped line,
    // nothing because the router already holds it, or a command.
    enum class Step { skip, keep, send };

    Step labelStep(const VideohubPortLabel& entry, const LabelSide& side) const
    {
        // A reference into the live snapshot, which is fine because this method never suspends.
        const auto& labels = m_session.snapshot().*side.labels;
        const auto current = std::find_if(labels.begin(), labels.end(),
                                          [&](const VideohubPortLabel& label) { return label.index == entry.index; });
        // The router reports no such port. With labels 0 to 19 in the snapshot, a recorded index
        // 30 becomes a skipped line instead of a command.
        if (current == labels.end())
            return Step::skip;
        // The router reports a label back as it was sent (trimmed, on one line), so that
        // text is what counts as already there and what the report names. A label that
        // cannot be sent goes to the client all the same, which refuses it with its reason.
        const auto sendable = VideohubLabelValidator::sendable(entry.label);
        const QString* sent = std::get_if<QString>(&sendable);
        return sent && current->label == *sent ? Step::keep : Step::send;
    }

    Step routeStep(const VideohubRoute& entry) const
    {
        const VideohubSnapshot& now = m_session.snapshot();
        // Comes first, so an output held by another client is skipped even when its route already
        // matches.
        if (lockOf(now, entry.output) == VideohubLockState::lockedByOther)
            return Step::skip;
        const auto current = std::find_if(now.routes.begin(), now.routes.end(),
                                          [&](const VideohubRoute& route) { return route.output == entry.output; });
        // With output 2 on input 5, a recorded 5 is kept and a recorded 6 is sent. An output
        // without a reported route counts as different and is sent.
        return current != now.routes.end() && current->input == entry.input ? Step::keep : Step::send;
    }

    // The order of the tests decides the report: an output held by another client gives a skipped
    // line whatever is wanted, while a recorded lockedByOther on a free output is passed over
    // silently.
    Step lockStep(std::int64_t output, VideohubLockState wanted) const
    {
        const VideohubLockState current = lockOf(m_session.snapshot(), output);
        if (current == VideohubLockState::lockedByOther)
            return Step::skip;
        // Another client's lock cannot be taken, and what already holds needs nothing.
        if (wanted == VideohubLockState::lockedByOther || wanted == current)
            return Step::keep;
        return Step::send;
    }

    // By output number; a key that is no number names no output.
    static std::vector<std::pair<std::int64_t, VideohubLockState>> lockEntries(const VideohubProjectLocks& recorded)
    {
        std::vector<std::pair<std::int64_t, VideohubLockState>> entries;
        for (const auto& [key, state] : recorded) {
            // Any other key is dropped here, so it is neither counted nor sent nor reported.
            if (const auto output = parseStrictInteger(key))
                entries.emplace_back(*output, state);
        }
        // Sorted as numbers, because as text "10" would come before "2". Stable, so entries with
        // equal numbers keep the order in which they were read.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        return entries;
    }

    VideohubSession& m_session;
    ProjectRun m_run;
};

} // namespace

// A section that is not chosen stays unset in the project, and apply() finds nothing to restore
// for it.
VideohubProject VideohubSession::makeProject(const std::set<VideohubProjectSection>& sections) const
{
    const VideohubSnapshot& current = snapshot();
    VideohubProject project;
    project.savedAt = QDateTime::currentDateTimeUtc();
    project.deviceName = displayName();
    project.deviceHost = host();
    if (sections.contains(VideohubProjectSection::labels)) {
        project.inputLabels = current.inputLabels.toVector();
        project.outputLabels = current.outputLabels.toVector();
    }
    if (sections.contains(VideohubProjectSection::routing))
        project.routes = current.routes.toVector();
    if (sections.contains(VideohubProjectSection::locks)) {
        VideohubProjectLocks locks;
        // The key is the output number as decimal text, 7 as "7", which lockEntries() turns back
        // into a number. Locks of other clients are recorded as well; lockStep() never sends them.
        for (const auto& [output, state] : current.locks)
            locks[QString::number(output)] = state;
        project.locks = std::move(locks);
    }
    return project;
}

QCoro::Task<ProjectApplyReport> VideohubSession::apply(VideohubProject project,
                                                       std::set<VideohubProjectSection> sections,
                                                       ProjectRunProgressListener progress)
{
    // Leaves before the error message is cleared, so an earlier error stays visible.
    if (!state().isConnected()) {
        ProjectApplyReport notConnected;
        notConnected.problems.push_back(ProjectReportTexts::nothingTransferred());
        co_return notConnected;
    }
    // Lives in this coroutine's frame. The steps below are member coroutines that use it
    // throughout, so each has to be awaited before this method ends.
    RouterRun run(*this, lifetimeToken(), std::move(progress));
    const auto& alive = run.alive();
    // An error from before must not read as an outcome of this run.
    setErrorMessage(std::nullopt);
    run.plan(project, sections);

    if (sections.contains(VideohubProjectSection::labels)) {
        // A project without input labels gives an empty list here, and the step ends without a
        // command.
        co_await alive(run.restoreLabels(project.inputLabels.value_or(std::vector<VideohubPortLabel>()), inputSide()));
        co_await alive(
            run.restoreLabels(project.outputLabels.value_or(std::vector<VideohubPortLabel>()), outputSide()));
    }
    if (sections.contains(VideohubProjectSection::routing) && project.routes)
        co_await alive(run.restoreRoutes(*project.routes));
    // Locks come last, so the outputs have been routed before the recorded locks are set.
    if (sections.contains(VideohubProjectSection::locks) && project.locks)
        co_await alive(run.restoreLocks(*project.locks));

    // report() returns a reference into the run, so the result is copied while the run still
    // exists.
    ProjectApplyReport report = run.report();
    co_return report;
}

QCoro::Task<ProjectApplyReport> VideohubSession::restoreDefaults(bool includeRouting)
{
    if (!state().isConnected()) {
        ProjectApplyReport notConnected;
        notConnected.problems.push_back(ProjectReportTexts::nothingChanged());
        co_return notConnected;
    }
    // Without a listener and without plan(), as this method offers no progress.
    RouterRun run(*this, lifetimeToken());
    const auto& alive = run.alive();
    setErrorMessage(std::nullopt);

    // Both sides add up to one figure: 3 inputs and 2 outputs renamed give a single line for 5.
    std::int64_t labels = co_await alive(run.resetLabels(inputSide()));
    labels += co_await alive(run.resetLabels(outputSide()));
    // If the router took no label, because all were right already or every command failed, no
    // changed line is written.
    if (labels > 0)
        run.report().changed.push_back(ProjectReportTexts::routerLabelsReset(labels));
    if (includeRouting) {
        // Outputs held by other clients are missing from this number; resetRoutes() has listed
        // them as skipped.
        const std::int64_t routes = co_await alive(run.resetRoutes());
        if (routes > 0)
            run.report().changed.push_back(ProjectReportTexts::routerOutputsRoutedOneToOne(routes));
    }

    ProjectApplyReport report = run.report();
    co_return report;
}

} // namespace velvorn
