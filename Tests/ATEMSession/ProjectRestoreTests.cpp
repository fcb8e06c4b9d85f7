/*
 * Runs a session against a scripted fake switcher client and compares the calls it sends with the
 * ProjectApplyReport it returns. A test fills fake->script, connect() lets a new session read it
 * and empties the call log, and a saved ATEMProject is then applied, either to the end with
 * restore() or in the background with startRestore(). Script values meant to be the switcher's
 * state at the start must be in place before connect(), since the session takes its picture of the
 * switcher from there. The remaining tests cover building a project, resetting labels, and a
 * simulator used as the source or the target in place of the fake.
 */
#include "SessionTestSupport.h"

#include "Project/ProjectCoder.h"
#include "Simulator/AtemModelle.h"
#include "Simulator/SimulierterAtem.h"
#include "Switcher/SwitcherLabelValidationError.h"
#include "Support/MessageText.h"

#include <gmock/gmock.h>

#include <chrono>
#include <functional>
#include <set>

using namespace velvorn;
using namespace velvorn::test;

namespace {

using Call = FakeSwitcherClient::Call;
using Sections = std::set<ATEMProjectSection>;

// Default choice for restore(). A section that is chosen here but unset in the project sends
// nothing and adds no report line, so tests can leave out the parts they don't care about.
const Sections everySection{ATEMProjectSection::labels, ATEMProjectSection::multiview, ATEMProjectSection::streaming,
                            ATEMProjectSection::recording};

// Port type and the last flag are fixed, so two inputs built here can differ only in id and names.
SwitcherInput input(std::int64_t id, const QString& longName, const QString& shortName)
{
    return {id, longName, shortName, SwitcherPortType::external, true};
}

// Window i shows input i + 1, so multiview(0, 3) shows inputs 1, 2 and 3. Indices start at 0 here
// and in the commands, while report lines count from 1: index 0, window index 1 is "Multiview 1,
// Fenster 2".
MultiviewLayout multiview(std::int64_t index, int windowCount)
{
    MultiviewLayout layout;
    layout.multiviewIndex = index;
    // The capability flags are on so that a difference leads to a command. Tests about a switcher
    // that can't do something turn one off on the current layout.
    layout.canChangeStyle = true;
    layout.supportsProgramPreviewSwap = true;
    layout.canChangeOverlayProperties = true;
    layout.borderColor = {1, 1, 1, 1};
    for (int i = 0; i < windowCount; ++i) {
        MultiviewWindow window;
        window.index = i;
        window.assignedInputId = i + 1;
        layout.windows.push_back(window);
    }
    return layout;
}

// An unset optional means the project has no such section, which is not the same as an empty list.
// Streaming and recording are filled in by the tests that need them.
ATEMProject recordOf(std::optional<std::vector<SwitcherInput>> inputs,
                     std::optional<std::vector<MultiviewLayout>> multiviews = std::nullopt)
{
    ATEMProject project;
    project.savedAt = QDateTime::currentDateTimeUtc();
    project.inputs = std::move(inputs);
    project.multiviews = std::move(multiviews);
    return project;
}

// The commands among the calls: everything a restore sends, none of the reads.
std::vector<Call> commandsIn(const std::vector<Call>& calls)
{
    std::vector<Call> commands;
    for (const Call& call : calls) {
        // Commands are told from reads by prefix alone, and their order is kept. A new client
        // command with another prefix has to be added here, or tests that expect no commands would
        // not see it.
        if (call.member.startsWith(u"set") || call.member.startsWith(u"reset"))
            commands.push_back(call);
    }
    return commands;
}

// Builds an expected call for comparison with the log. Arguments are typed, so callers spell out
// std::int64_t or QString to match what the session passes.
Call call(const char* member, std::vector<FakeSwitcherClient::Argument> arguments)
{
    return {QString::fromLatin1(member), std::move(arguments)};
}

class ProjectRestoreTest : public SessionTest {
    // Takes the task and the shared result by value, so the coroutine keeps both alive for as long
    // as the restore runs, even if a failed ASSERT has already ended the test body. Being a
    // template lets the signature stand before StartedRestore is declared.
    template <typename Started>
    static QCoro::Task<void> finish(QCoro::Task<ProjectApplyReport> restore, std::shared_ptr<Started> started)
    {
        // The report is stored before done is set, so a test that has seen done may read the
        // report.
        started->report = co_await std::move(restore);
        started->done = true;
    }

protected:
    // The session is destroyed before the base class tears down the fixture it was built on.
    void TearDown() override
    {
        session.reset();
        SessionTest::TearDown();
    }

    // Replaces the session, so a test can call this once per case and start from a fresh reading
    // of the script. The language and any failures set on the fake carry over between calls.
    void connect()
    {
        session = makeSession();
        connectSession(*session);
        settle();
        // Drops the reads made while connecting, so that the log starts with what the test itself
        // triggers.
        fake->clearCalls();
    }

    // Returns when the whole restore is finished. A test that holds a command must use
    // startRestore() instead, because here it would get no chance to release it.
    ProjectApplyReport restore(const ATEMProject& project, const Sections& sections = everySection)
    {
        return runTask(session->apply(project, sections));
    }

    // Shared between the test and the finish() coroutine: the coroutine writes it, the test polls
    // done.
    struct StartedRestore {
        bool done = false;
        ProjectApplyReport report;
    };

    // A restore under way while the test acts as the user and the switcher.
    std::shared_ptr<StartedRestore> startRestore(const ATEMProject& project)
    {
        auto started = std::make_shared<StartedRestore>();
        // The returned task is dropped on purpose: a QCoro task starts at once and runs on without
        // its handle, and the outcome arrives through started.
        finish(session->apply(project, everySection), started);
        return started;
    }

    std::vector<Call> commands() const { return commandsIn(fake->calls()); }

    std::unique_ptr<ATEMSession> session;
};

} // namespace

// The report of a French window is French throughout: what changed and what was skipped.
TEST_F(ProjectRestoreTest, ReportLinesFollowTheLanguage)
{
    // The short names match and input 7 is not on the switcher, so the restore yields exactly one
    // changed line and one skipped line to render.
    fake->script.inputs = {input(1, "Camera 1", "C1")};
    connect();
    texts.setLanguage(AppLanguage::fr);

    const ProjectApplyReport report = restore(recordOf(std::vector{input(1, "Input 1", "C1"), input(7, "Extra", "EX")}));

    EXPECT_EQ(renderedBy(texts, report.changed), std::vector<QString>{"Entrée 1 : «\u00A0Input 1\u00A0»"});
    EXPECT_EQ(renderedBy(texts, report.skipped), std::vector<QString>{"L’entrée 7 n’existe pas sur ce mélangeur"});
}

TEST_F(ProjectRestoreTest, LabelsSendOnlyWhatDiffersAndSkipInputsTheSwitcherLacks)
{
    // Input 1 differs in both names, input 2 in neither, and input 1000 exists only in the
    // project. Two commands go out for input 1, the long name first, but the report has a single
    // line for it, quoting the long name.
    fake->script.inputs = {input(1, "Camera 1", "C1"), input(2, "Kamera 2", "K2")};
    connect();

    const ProjectApplyReport report =
        restore(recordOf(std::vector{input(1, "Cam 1", "K1"), input(1000, "Extra", "EX"), input(2, "Kamera 2", "K2")}));

    EXPECT_EQ(germanOf(report.changed), std::vector<QString>{"Eingang 1: „Cam 1“"});
    EXPECT_EQ(germanOf(report.skipped), std::vector<QString>{"Eingang 1000 gibt es an diesem Switcher nicht"});
    EXPECT_TRUE(report.problems.empty());
    EXPECT_EQ(commands(), (std::vector{call("setInputLongName", {std::int64_t(1), QString("Cam 1")}),
                                       call("setInputShortName", {std::int64_t(1), QString("K1")})}));
    // Everything is read again at the end.
    const auto names = memberNames(fake->calls());
    const auto refresh = fullRefreshCalls();
    // Guards the iterator arithmetic below: with fewer calls than a full refresh makes,
    // names.end() - refresh.size() would point before the start.
    ASSERT_GE(names.size(), refresh.size());
    EXPECT_EQ(std::vector<QString>(names.end() - refresh.size(), names.end()), refresh);
}

TEST_F(ProjectRestoreTest, NamesCompareAsUnicodeTextWhereCaseAndSpacesCount)
{
    // The same word in two encodings: é as one code point (4 UTF-16 units in all) and as e plus a
    // combining accent (5 units). A plain QString comparison calls them different, so the restore
    // has to compare them by Unicode equivalence to send nothing.
    const QString composed = QStringLiteral("Caf\u00e9");
    const QString decomposed = QStringLiteral("Cafe\u0301");
    const struct {
        const char* what;
        QString current;
        QString recorded;
        bool sent;
    } cases[] = {
        {"composed against decomposed", composed, decomposed, false},
        {"other case", QStringLiteral("Kamera"), QStringLiteral("kamera"), true},
        {"trailing space", QStringLiteral("Kamera"), QStringLiteral("Kamera "), true},
    };
    // The short name is K on both sides, so the long name alone decides whether a command goes
    // out. connect() empties the log, which keeps commands of an earlier case out of the check.
    for (const auto& c : cases) {
        fake->script.inputs = {input(1, c.current, QStringLiteral("K"))};
        connect();
        restore(recordOf(std::vector{input(1, c.recorded, QStringLiteral("K"))}));
        EXPECT_EQ(!commands().empty(), c.sent) << c.what;
    }
}

// A changed short name is sent but not reported: the whole report equals an empty one although a
// command went out. An empty report therefore does not mean that nothing was sent.
TEST_F(ProjectRestoreTest, ShortNameAloneIsSentWithoutALine)
{
    fake->script.inputs = {input(1, "Kamera 1", "C1")};
    connect();

    const ProjectApplyReport report = restore(recordOf(std::vector{input(1, "Kamera 1", "K1")}));

    EXPECT_EQ(report, ProjectApplyReport{});
    EXPECT_EQ(commands(), std::vector{call("setInputShortName", {std::int64_t(1), QString("K1")})});
}

TEST_F(ProjectRestoreTest, NotConnectedSendsNothingAndSaysSoInTheChosenLanguage)
{
    fake->script.inputs = {input(1, "Camera 1", "C1")};
    // The session is made but not connected, so connect() of the fixture is left out here.
    session = makeSession();
    // A marker for an older error. Without a connection the restore leaves it standing and puts
    // its own message in the report; a connected restore clears it, as the next test shows.
    session->setErrorMessage(Message(QStringLiteral("alt")));
    texts.setLanguage(AppLanguage::en);

    const ProjectApplyReport report = restore(recordOf(std::vector{input(1, "Cam 1", "K1")}));

    EXPECT_EQ(renderedBy(texts, report.problems), std::vector<QString>{"Not connected — nothing was transferred."});
    EXPECT_TRUE(report.changed.empty());
    EXPECT_TRUE(report.skipped.empty());
    EXPECT_TRUE(fake->calls().empty()); // no command and no refresh
    EXPECT_EQ(test::germanOf(session->errorMessage()), QStringLiteral("alt"));
}

// The project's names differ from the switcher's, so it is the empty choice of sections that holds
// the commands back, not equal values. The old error is still cleared and the full refresh still
// runs.
TEST_F(ProjectRestoreTest, NoSectionsSendNothingButClearTheErrorAndRefresh)
{
    fake->script.inputs = {input(1, "Camera 1", "C1")};
    connect();
    session->setErrorMessage(Message(QStringLiteral("alt")));

    const ProjectApplyReport report = restore(recordOf(std::vector{input(1, "Cam 1", "K1")}), {});

    EXPECT_EQ(report, ProjectApplyReport{});
    EXPECT_TRUE(commands().empty());
    EXPECT_EQ(memberNames(fake->calls()), fullRefreshCalls());
    EXPECT_EQ(session->errorMessage(), std::nullopt);
}

TEST_F(ProjectRestoreTest, StreamingKeepsTheKeyTheSwitcherHoldsEvenBeforeTheSessionReadIt)
{
    // The session could not read the settings when it connected, so it still shows the start
    // values with an empty key; the switcher holds a key all the same.
    fake->failWith(QStringLiteral("fetchStreamingSettings"), SwitcherClientError::operationFailed(QStringLiteral("busy")));
    connect();
    // From here on reading the streaming settings works again, so the restore can fetch what the
    // session missed.
    fake->clearFailures();
    const StreamingSettings onSwitcher{QStringLiteral("YouTube"), QStringLiteral("rtmp://a"), QStringLiteral("geheim"),
                                       4'500'000, 128'000};
    fake->script.streamingSettings = onSwitcher;
    // Secures the premise: the session must still be ignorant of the switcher's settings, or the
    // test would not show that the restore reads them itself.
    ASSERT_EQ(session->streamingSettings(), StreamingSettings::startingValue());

    ATEMProject sameButKey = recordOf(std::nullopt);
    sameButKey.streaming = onSwitcher;
    // A project carries no key, so it has to count as equal to the switcher's settings when all
    // other fields match. Otherwise each restore would send settings that had not changed.
    sameButKey.streaming->streamKey.clear();
    EXPECT_EQ(restore(sameButKey), ProjectApplyReport{});
    EXPECT_TRUE(commands().empty());

    fake->clearCalls();
    ATEMProject otherRate = sameButKey;
    otherRate.streaming->videoBitrateBitsPerSecond = 8'000'000;
    const ProjectApplyReport report = restore(otherRate);
    // The expected command mixes both sources: the bit rate of 8,000,000 comes from the project
    // and the key from the switcher. Sending the project's settings as they are would wipe the key
    // the switcher holds.
    StreamingSettings sent = *otherRate.streaming;
    sent.streamKey = QStringLiteral("geheim");
    EXPECT_EQ(germanOf(report.changed), std::vector<QString>{"Streaming-Einstellungen"});
    EXPECT_EQ(commands(), std::vector{call("setStreamingSettings", {sent})});
}

// The failure is set after connecting, so it hits the read that the restore makes. Without that
// read the current key is unknown, so the differing settings are held back and the failure becomes
// a problem line. The error also outlives the refresh at the end.
TEST_F(ProjectRestoreTest, StreamingIsLeftAloneWhenTheSwitchersSettingsCannotBeRead)
{
    connect();
    fake->failWith(QStringLiteral("fetchStreamingSettings"), SwitcherClientError::operationFailed(QStringLiteral("kaputt")));
    ATEMProject project = recordOf(std::nullopt);
    project.streaming = StreamingSettings{QStringLiteral("Twitch"), QStringLiteral("rtmp://b"), {}, 1, 2};

    const ProjectApplyReport report = restore(project);

    EXPECT_TRUE(commands().empty());
    EXPECT_TRUE(report.changed.empty());
    EXPECT_EQ(germanOf(report.problems), std::vector<QString>{"Streaming-Einstellungen: kaputt"});
    EXPECT_EQ(test::germanOf(session->errorMessage()), QStringLiteral("kaputt"));
}

TEST_F(ProjectRestoreTest, RecordingIsSentWhenItDiffersAndShownAsSaved)
{
    connect();
    ATEMProject project = recordOf(std::nullopt);
    project.recording = RecordingSettings{QStringLiteral("Konzert"), {}};

    const ProjectApplyReport report = restore(project, {ATEMProjectSection::recording});

    EXPECT_EQ(germanOf(report.changed), std::vector<QString>{"Aufnahme-Einstellungen"});
    EXPECT_EQ(commands(), std::vector{call("setRecordingSettings", {*project.recording})});

    // The saved value is put into the script and read into the session, so the second restore
    // compares equal settings and has to stay silent.
    fake->script.recordingSettings = *project.recording;
    runTask(session->refreshRecording());
    fake->clearCalls();
    EXPECT_EQ(restore(project, {ATEMProjectSection::recording}), ProjectApplyReport{});
    EXPECT_TRUE(commands().empty());
}

// A refusal does not stop the restore: the second label, the windows after the failed style and
// the recording settings are all still tried. Each refusal gives one problem line, in the order of
// the attempts, and no changed line.
TEST_F(ProjectRestoreTest, RefusedCommandsAreProblemsOfTheirOwnAndNoChanges)
{
    fake->script.inputs = {input(1, "Camera 1", "C1"), input(2, "Camera 2", "C2")};
    fake->script.multiviews = {multiview(0, 2)};
    connect();
    const QString tooLong = SwitcherClientError::invalidLabel(SwitcherLabelValidationError::tooLong(20, 25)).message();
    // The refusal is scripted, so the lengths in its message are not measured from the names used
    // below.
    fake->failWith(QStringLiteral("setInputLongName"),
                   SwitcherClientError::invalidLabel(SwitcherLabelValidationError::tooLong(20, 25)));
    fake->failWith(QStringLiteral("setMultiviewStyle"), SwitcherClientError::operationFailed(QStringLiteral("Stil")));
    fake->failWith(QStringLiteral("setMultiviewWindowSource"),
                   SwitcherClientError::operationFailed(QStringLiteral("Quelle")));
    fake->failWith(QStringLiteral("setRecordingSettings"), SwitcherClientError::operationFailed(QStringLiteral("voll")));

    MultiviewLayout recorded = multiview(0, 2);
    recorded.style = MultiviewLayoutStyle::quadrant;
    // The switcher has input 2 in this window, so the differing source leads to the refused
    // command reported as "Fenster 2".
    recorded.windows[1].assignedInputId = 7;
    ATEMProject project = recordOf(
        std::vector{input(1, "Eine sehr lange Kamera 1", "C1"), input(2, "Eine sehr lange Kamera 2", "C2")},
        std::vector{recorded});
    project.recording = RecordingSettings{QStringLiteral("Konzert"), {}};

    const ProjectApplyReport report = restore(project);

    EXPECT_TRUE(report.changed.empty());
    EXPECT_EQ(germanOf(report.problems), (std::vector<QString>{"Eingang 1: " + tooLong, "Eingang 2: " + tooLong,
                                                     "Multiview 1: Stil", "Multiview 1, Fenster 2: Quelle",
                                                     "Aufnahme-Einstellungen: voll"}));
    // The session shows one error at a time, here that of the last refused command.
    EXPECT_EQ(test::germanOf(session->errorMessage()), QStringLiteral("voll"));
}

TEST_F(ProjectRestoreTest, MakeProjectCopiesTheChosenSectionsButNeverTheStreamKey)
{
    const std::vector<SwitcherInput> inputs{input(1, "Kamera 1", "K1")};
    fake->script.inputs = inputs;
    fake->script.multiviews = {multiview(0, 2)};
    fake->script.macros = {{0, QStringLiteral("Intro"), {}, true, false}};
    fake->script.streamingSettings = {QStringLiteral("YouTube"), QStringLiteral("rtmp://a"), QStringLiteral("geheim"),
                                      6'000'000, 128'000};
    fake->script.recordingSettings = {QStringLiteral("Probe"), {}};
    connect();

    // Taken before the call, as a lower bound for savedAt.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const ATEMProject everything = session->makeProject(everySection);
    EXPECT_GE(everything.savedAt, before);
    EXPECT_EQ(everything.deviceName, session->displayName());
    EXPECT_EQ(everything.deviceHost, QStringLiteral("10.0.0.1"));
    EXPECT_EQ(everything.inputs, inputs);
    EXPECT_EQ(everything.multiviews, fake->script.multiviews);
    ASSERT_TRUE(everything.streaming);
    EXPECT_EQ(everything.streaming->streamKey, QString());
    EXPECT_EQ(everything.streaming->url, QStringLiteral("rtmp://a"));
    EXPECT_EQ(everything.recording, fake->script.recordingSettings);
    // Looks at the encoded bytes as well, so a key that slipped into some other field would be
    // noticed too.
    EXPECT_FALSE(ProjectCoder::encode(everything).contains("geheim"));

    // Macros are evidence whatever was chosen.
    const ATEMProject nothing = session->makeProject({});
    // Macros are stored in the project but don't count as a section that can be chosen or
    // restored.
    EXPECT_TRUE(nothing.availableSections().empty());
    EXPECT_EQ(nothing.macros, fake->script.macros);

    // A switcher never read gives present, empty lists.
    fake->script.macros.clear();
    auto fresh = makeSession();
    const ATEMProject unread = fresh->makeProject({ATEMProjectSection::labels});
    EXPECT_EQ(unread.inputs, std::vector<SwitcherInput>{});
    // Unlike the inputs, macros stay unset when there are none, rather than being stored as an
    // empty list.
    EXPECT_FALSE(unread.macros);
}

TEST_F(ProjectRestoreTest, MultiviewMissingOnTheSwitcherIsSkipped)
{
    fake->script.multiviews = {multiview(0, 10)};
    connect();
    MultiviewLayout first = multiview(0, 10);
    // Window 1 goes from input 1 to 9, the one difference in the multiview the switcher has. The
    // command counts multiview and window from 0, the report from 1.
    first.windows[0].assignedInputId = 9;

    const ProjectApplyReport report = restore(recordOf(std::nullopt, std::vector{first, multiview(1, 10)}));

    EXPECT_EQ(germanOf(report.changed), std::vector<QString>{"Multiview 1, Fenster 1"});
    EXPECT_EQ(germanOf(report.skipped), std::vector<QString>{"Multiview 2 gibt es an diesem Switcher nicht"});
    EXPECT_EQ(commands(),
              std::vector{call("setMultiviewWindowSource", {std::int64_t(0), std::int64_t(0), std::int64_t(9)})});
}

// A new style can move sources by itself, so windows must be compared with the layout after the
// change. Here windows 1 and 2 are recorded as 5 and 6 and start as 1 and 2; the style brings
// window 2 to 6, which leaves one window command. Comparing too early would send a needless second
// one.
TEST_F(ProjectRestoreTest, StyleGoesFirstAndTheWindowsAreComparedAfterTheSwitcherAnnouncedIt)
{
    fake->script.multiviews = {multiview(0, 4)};
    connect();
    MultiviewLayout recorded = multiview(0, 4);
    recorded.style = MultiviewLayoutStyle::programTop;
    recorded.windows[0].assignedInputId = 5;
    recorded.windows[1].assignedInputId = 6;
    // Keeps the style command pending, so the test can change the script before the restore goes
    // on.
    fake->hold(QStringLiteral("setMultiviewStyle"));

    const auto started = std::chrono::steady_clock::now();
    const auto run = startRestore(recordOf(std::nullopt, std::vector{recorded}));
    ASSERT_TRUE(waitUntil([&] { return fake->waitingCalls(QStringLiteral("setMultiviewStyle")) == 1; }));
    // The new style changes window 2 on its own; the switcher announces that after the command.
    fake->script.multiviews[0].style = MultiviewLayoutStyle::programTop;
    // Now equal to the recorded source, so no command may follow for this window.
    fake->script.multiviews[0].windows[1].assignedInputId = 6;
    fake->releaseOldest(QStringLiteral("setMultiviewStyle"));
    fake->yieldEvent(SwitcherClientEvent::multiviewChanged(0));
    ASSERT_TRUE(waitUntil([&] { return run->done; }));
    const auto elapsed = std::chrono::steady_clock::now() - started;

    EXPECT_EQ(germanOf(run->report.changed), (std::vector<QString>{"Multiview 1: Ansicht", "Multiview 1, Fenster 1"}));
    // The restore has to leave the switcher time for its announcement after a style change. One
    // that went straight on to the windows could finish sooner and would compare with the old
    // layout.
    EXPECT_GE(elapsed, std::chrono::milliseconds(400));
    EXPECT_EQ(commands(),
              (std::vector{call("setMultiviewStyle", {std::int64_t(0), MultiviewLayoutStyle::programTop}),
                           call("setMultiviewWindowSource", {std::int64_t(0), std::int64_t(0), std::int64_t(5)})}));
}

// The restore must address the multiview by its recorded index and not by the session's selection,
// which the user can change at any moment. The test switches the selection to 0 during each
// window's source command and expects multiview 1 in every command.
TEST_F(ProjectRestoreTest, EveryCommandTargetsTheRecordedMultiviewWhateverTheUserSelects)
{
    fake->script.multiviews = {multiview(0, 3), multiview(1, 3)};
    connect();
    session->setSelectedMultiviewIndex(0);
    MultiviewLayout recorded = multiview(1, 3);
    recorded.programPreviewSwapped = true;
    recorded.borderColor.alpha = 0.5;
    // Each window differs in four ways: source (11, 12 and 13 instead of 1, 2 and 3), safe area
    // shown, safe-area type and border.
    for (auto& window : recorded.windows) {
        window.assignedInputId += 10;
        window.showsSafeArea = true;
        window.safeAreaType = MultiviewSafeAreaType::aspect9x16;
        window.borderVisible = true;
    }
    fake->hold(QStringLiteral("setMultiviewWindowSource"));

    const auto run = startRestore(recordOf(std::nullopt, std::vector{recorded}));
    ASSERT_TRUE(waitUntil([&] { return fake->waitingCalls(QStringLiteral("setMultiviewWindowSource")) == 1; }));
    EXPECT_EQ(session->selectedMultiviewIndex(), 1) << "the page follows the restore";
    for (int window = 0; window < 3; ++window) {
        // Already true in the first round; later it waits until the restore has reached the next
        // window, so that the selection changes once per window.
        ASSERT_TRUE(waitUntil([&] { return fake->waitingCalls(QStringLiteral("setMultiviewWindowSource")) == 1; }));
        // The user picks another multiview, and a refresh runs, while the switcher works.
        session->setSelectedMultiviewIndex(0);
        fake->yieldEvent(SwitcherClientEvent::multiviewChanged(0));
        fake->releaseOldest(QStringLiteral("setMultiviewWindowSource"));
    }
    ASSERT_TRUE(waitUntil([&] { return run->done; }));

    const std::vector<Call> sent = commands();
    // 1 + 3 * 4 + 1 gives 14 commands.
    EXPECT_EQ(sent.size(), 1u + 3 * 4 + 1); // swap, four per window, border colour
    for (const Call& command : sent)
        EXPECT_EQ(command.arguments.at(0), FakeSwitcherClient::Argument(std::int64_t(1))) << command.member.toStdString();
    // The restore selects its multiview when it starts work on it but does not take the selection
    // back afterwards, so the user's last choice stands.
    EXPECT_EQ(session->selectedMultiviewIndex(), 0);
}

// The multiview disappears while the first window command is pending. That command still counts as
// a change; windows 2 and 3 and the border colour are dropped, with one skipped line for the
// multiview rather than one per window.
TEST_F(ProjectRestoreTest, WindowsOfAMultiviewThatVanishedMeanwhileAreSkipped)
{
    fake->script.multiviews = {multiview(0, 3)};
    connect();
    MultiviewLayout recorded = multiview(0, 3);
    for (auto& window : recorded.windows)
        window.assignedInputId += 10;
    recorded.borderColor.alpha = 0.5;
    fake->hold(QStringLiteral("setMultiviewWindowSource"));

    const auto run = startRestore(recordOf(std::nullopt, std::vector{recorded}));
    ASSERT_TRUE(waitUntil([&] { return fake->waitingCalls(QStringLiteral("setMultiviewWindowSource")) == 1; }));
    fake->script.multiviews.clear();
    fake->yieldEvent(SwitcherClientEvent::multiviewChanged(0));
    // The session must have noticed the loss before the command is released, or the restore could
    // carry on with the old layout.
    ASSERT_TRUE(waitUntil([&] { return session->multiviews().empty(); }));
    fake->releaseOldest(QStringLiteral("setMultiviewWindowSource"));
    ASSERT_TRUE(waitUntil([&] { return run->done; }));

    EXPECT_EQ(germanOf(run->report.changed), std::vector<QString>{"Multiview 1, Fenster 1"});
    EXPECT_EQ(germanOf(run->report.skipped), std::vector<QString>{"Multiview 1 gibt es an diesem Switcher nicht"});
    // Nothing went to whatever multiview the session would have fallen back to.
    EXPECT_EQ(commands(),
              std::vector{call("setMultiviewWindowSource", {std::int64_t(0), std::int64_t(0), std::int64_t(11)})});
}

// Each case edits two equal layouts, the recorded one and the switcher's current one, and lists
// the members expected to be called. Of these cases only the changed source gives a report line. A
// differing audio-meter opacity by itself sends nothing at all.
TEST_F(ProjectRestoreTest, OnlyTheMultiviewValuesThatDifferAreSent)
{
    using Edit = std::function<void(MultiviewLayout& recorded, MultiviewLayout& current)>;
    const struct {
        const char* what;
        Edit edit;
        std::vector<QString> sent;
        std::vector<QString> changed;
    } cases[] = {
        {"overlays alone", [](auto& r, auto&) { r.windows[0].labelVisible = true; },
         {"setMultiviewWindowOverlays"}, {}},
        {"source and overlays",
         [](auto& r, auto&) {
             // Two differences in one window make two commands, source before overlays, but one
             // report line.
             r.windows[0].assignedInputId = 9;
             r.windows[0].showsAudioMeter = true;
         },
         {"setMultiviewWindowSource", "setMultiviewWindowOverlays"}, {"Multiview 1, Fenster 1"}},
        {"safe-area type without a safe area", [](auto& r, auto&) { r.windows[0].safeAreaType = MultiviewSafeAreaType::aspect16x9; },
         {}, {}},
        {"safe-area type with a safe area",
         [](auto& r, auto& c) {
             // Shown on both sides, so the type is the one difference. With the safe area hidden,
             // as in the case before, a differing type is not sent.
             r.windows[0].showsSafeArea = c.windows[0].showsSafeArea = true;
             r.windows[0].safeAreaType = MultiviewSafeAreaType::aspect16x9;
         },
         {"setMultiviewWindowSafeAreaType"}, {}},
        {"border", [](auto& r, auto&) { r.windows[1].borderVisible = true; }, {"setMultiviewWindowBorder"}, {}},
        {"border colour alpha", [](auto& r, auto&) { r.borderColor.alpha = 0.5; }, {"setMultiviewBorderColor"}, {}},
        {"border colour alpha without overlay properties",
         [](auto& r, auto& c) {
             r.borderColor.alpha = 0.5;
             // The current layout decides what can be sent: the recorded one still claims the
             // capability, yet the colour is held back without a problem line.
             c.canChangeOverlayProperties = false;
         },
         {}, {}},
        {"style that cannot change",
         [](auto& r, auto& c) {
             r.style = MultiviewLayoutStyle::quadrant;
             c.canChangeStyle = false;
         },
         {}, {}},
        {"swap", [](auto& r, auto&) { r.programPreviewSwapped = true; }, {"setMultiviewProgramPreviewSwapped"}, {}},
        {"audio-meter opacity alone", [](auto& r, auto&) { r.audioMeterOpacity = 0.3; }, {}, {}},
        {"a window the switcher lacks",
         [](auto& r, auto&) {
             // The current layout has windows 0 and 1, so index 7 has no counterpart and its
             // source must not be sent.
             MultiviewWindow extra;
             extra.index = 7;
             extra.assignedInputId = 99;
             r.windows.push_back(extra);
         },
         {}, {}},
    };
    for (const auto& c : cases) {
        MultiviewLayout recorded = multiview(0, 2);
        MultiviewLayout current = multiview(0, 2);
        c.edit(recorded, current);
        fake->script.multiviews = {current};
        connect();
        const ProjectApplyReport report =
            restore(recordOf(std::nullopt, std::vector{recorded}), {ATEMProjectSection::multiview});
        // Compares member names and their order but not the arguments, which other tests check.
        EXPECT_EQ(memberNames(commands()), c.sent) << c.what;
        EXPECT_EQ(germanOf(report.changed), c.changed) << c.what;
        EXPECT_TRUE(report.problems.empty()) << c.what;
    }
}

TEST_F(ProjectRestoreTest, ResetReportsWhatTheSwitcherResetAndReadsTheInputsAgain)
{
    const struct {
        const char* what;
        std::int64_t count;
        // Unset means that the switcher accepts the reset.
        std::optional<QString> failure;
        std::vector<QString> changed;
        std::vector<QString> problems;
    } cases[] = {
        {"three names", 3, std::nullopt, {"3 Eingänge auf die Werksnamen zurückgesetzt"}, {}},
        {"already factory names", 0, std::nullopt, {}, {}},
        {"refused", 0, QStringLiteral("nein"), {}, {"nein"}},
    };
    for (const auto& c : cases) {
        // Failures outlast connect(), so they are cleared to keep one case from affecting the
        // next.
        fake->clearFailures();
        fake->script.resetInputCount = c.count;
        connect();
        if (c.failure)
            fake->failWith(QStringLiteral("resetInputNames"), SwitcherClientError::operationFailed(*c.failure));
        // An old error that must be gone afterwards. A refused reset leaves no session error
        // either: the refusal is found in the report alone.
        session->setErrorMessage(Message(QStringLiteral("alt")));

        const ProjectApplyReport report = runTask(session->resetLabelsToDefaults());
        EXPECT_EQ(germanOf(report.changed), c.changed) << c.what;
        EXPECT_TRUE(report.skipped.empty()) << c.what;
        EXPECT_EQ(germanOf(report.problems), c.problems) << c.what;
        // The inputs are read again even after a refusal or a count of 0, and nothing beyond them
        // is read.
        EXPECT_EQ(memberNames(fake->calls()), (std::vector<QString>{"resetInputNames", "fetchInputs"})) << c.what;
        EXPECT_EQ(session->errorMessage(), std::nullopt) << c.what;
    }
}

// The counterpart of the unconnected restore, with a message of its own: nothing was changed,
// instead of nothing was transferred.
TEST_F(ProjectRestoreTest, ResetWithoutConnectionSendsNothing)
{
    session = makeSession();
    texts.setLanguage(AppLanguage::en);

    const ProjectApplyReport report = runTask(session->resetLabelsToDefaults());

    EXPECT_TRUE(report.changed.empty());
    EXPECT_TRUE(report.skipped.empty());
    EXPECT_EQ(renderedBy(texts, report.problems), std::vector<QString>{"Not connected — nothing was changed."});
    EXPECT_TRUE(fake->calls().empty());
}

// Takes settings planned on a simulator through an encoded file to the fake, which plays the real
// switcher. The planned name and bit rate must arrive, while the simulator's key stays out of the
// file and the switcher keeps its own.
TEST_F(ProjectRestoreTest, ASimulatorsSettingsReachARealSwitcherThroughAFileWithoutTheKey)
{
    auto simulator = std::make_shared<SimulierterAtem>(AtemModelle::ausstattung(AtemModelle::voreinstellung()));
    ATEMSession planned(QUuid::createUuid(), QString(), QStringLiteral("Planung"), QString(), simulator, texts);
    runTask(planned.connect());
    runTask(planned.setInputLongName(1, QStringLiteral("Kanzel")));
    runTask(planned.saveStreamingSettings(
        {QStringLiteral("YouTube"), QStringLiteral("rtmp://a"), QStringLiteral("sim-key"), 8'000'000, 128'000}));
    // Looks the input up afresh on each call and returns a copy, so the wait below sees the new
    // name as soon as the session has it.
    const auto plannedInput = [&]() -> std::optional<SwitcherInput> {
        for (const auto& input : planned.inputs()) {
            if (input.id == 1)
                return input;
        }
        return std::nullopt;
    };
    ASSERT_TRUE(waitUntil([&] { return plannedInput() && plannedInput()->longName == u"Kanzel"; }));
    const QByteArray file = ProjectCoder::encode(planned.makeProject(everySection));
    EXPECT_FALSE(file.contains("sim-key"));

    // The short name is taken over from the plan, so the long name is the one difference in this
    // input.
    fake->script.inputs = {input(1, "Camera 1", plannedInput()->shortName)};
    // The bit rate differs from the planned 8,000,000, so the streaming settings have to be sent
    // and the key in that command can be checked.
    fake->script.streamingSettings = {QStringLiteral("YouTube"), QStringLiteral("rtmp://a"), QStringLiteral("real-key"),
                                      6'000'000, 128'000};
    connect();
    const ProjectApplyReport report = restore(ProjectCoder::decode<ATEMProject>(file));

    // Contains and not equality, because the file holds all sections and the others may add lines
    // of their own.
    EXPECT_THAT(germanOf(report.changed), ::testing::Contains(QStringLiteral("Eingang 1: „Kanzel“")));
    EXPECT_THAT(germanOf(report.changed), ::testing::Contains(QStringLiteral("Streaming-Einstellungen")));
    EXPECT_TRUE(report.problems.empty());
    const auto streaming = fake->callsTo(QStringLiteral("setStreamingSettings"));
    ASSERT_EQ(streaming.size(), 1u);
    EXPECT_EQ(std::get<StreamingSettings>(streaming[0].arguments.at(0)).streamKey, QStringLiteral("real-key"));
}

// Here the simulator is the target and judges the names itself, where the fake would need a
// scripted refusal. Both bad names must come back as problem lines and leave the switcher's names
// as they were.
TEST_F(ProjectRestoreTest, NamesFromAFileMeetTheSwitchersOwnChecks)
{
    auto simulator = std::make_shared<SimulierterAtem>(AtemModelle::ausstattung(AtemModelle::voreinstellung()));
    ATEMSession target(QUuid::createUuid(), QString(), QString(), QString(), simulator, texts);
    runTask(target.connect());
    ASSERT_TRUE(waitUntil([&] { return target.state().isConnected(); }));
    // Reads the session's inputs on each call, so the last check sees the names after the restore.
    // at() throws if the model has too few external inputs.
    const auto external = [&](std::size_t n) {
        std::vector<SwitcherInput> found;
        for (const auto& input : target.inputs()) {
            if (input.portType == SwitcherPortType::external)
                found.push_back(input);
        }
        return found.at(n);
    };
    const SwitcherInput first = external(0);
    const SwitcherInput second = external(1);

    // The first name contains a line break, a control character; the second has 25 characters
    // where 20 are allowed. The short names are the current ones, so they cause no commands of
    // their own.
    const ATEMProject project = recordOf(std::vector{input(first.id, "Kan\nzel", first.shortName),
                                                     input(second.id, "Eine viel zu lange Kamera", second.shortName)});
    const ProjectApplyReport report = runTask(target.apply(project, {ATEMProjectSection::labels}));

    EXPECT_TRUE(report.changed.empty());
    EXPECT_EQ(germanOf(report.problems),
              (std::vector<QString>{
                  "Eingang " + QString::number(first.id) + ": "
                      + SwitcherLabelValidationError::controlCharacter().message(),
                  "Eingang " + QString::number(second.id) + ": "
                      + SwitcherLabelValidationError::tooLong(20, 25).message()}));
    EXPECT_EQ(external(0).longName, first.longName);
}
