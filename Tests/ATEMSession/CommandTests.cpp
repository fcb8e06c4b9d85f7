/*
 * Runs the commands of a session against a fake client that logs each call with its arguments. A
 * command becomes one client operation, or one per window for the borders, and some are followed
 * by a read that refreshes what the session shows. Failures end up as the session's error message
 * and do not leave the task as an exception. The tests script answers or failures first, empty the
 * log, run the command, and then compare the log and the session's published values.
 */
#include "SessionTestSupport.h"

#include "Support/ChangeSpy.h"
#include "Support/MessageText.h"

using namespace velvorn;
using namespace velvorn::test;

namespace {

using Call = FakeSwitcherClient::Call;
using Command = std::function<QCoro::Task<void>(ATEMSession&)>;

// Windows are numbered 0 to windowCount - 1 and otherwise keep their defaults; a count of 0 gives
// a multiview without windows.
MultiviewLayout multiviewWithWindows(std::int64_t index, int windowCount)
{
    MultiviewLayout layout;
    layout.multiviewIndex = index;
    for (int i = 0; i < windowCount; ++i) {
        MultiviewWindow window;
        window.index = i;
        layout.windows.push_back(window);
    }
    return layout;
}

// Used both in the command and in the call expected from it.
const MultiviewBorderColor red{1, 0, 0, 1};

// The commands that act on the selected multiview.
std::vector<std::pair<const char*, Command>> multiviewCommands()
{
    // The order matters: the command table below takes entries 0 to 4 by position, so a new entry
    // belongs at the end. The last one, which sets all borders, makes several calls and has its
    // own test.
    return {
        {"style", [](ATEMSession& s) { return s.setMultiviewStyle(MultiviewLayoutStyle::programTop); }},
        {"swap", [](ATEMSession& s) { return s.setMultiviewProgramPreviewSwapped(true); }},
        {"window source", [](ATEMSession& s) { return s.setMultiviewWindowSource(5, 3); }},
        {"safe area", [](ATEMSession& s) { return s.setMultiviewWindowSafeAreaType(5, MultiviewSafeAreaType::aspect9x16); }},
        {"border colour", [](ATEMSession& s) { return s.setMultiviewBorderColor(red); }},
        {"all borders", [](ATEMSession& s) { return s.setMultiviewBorderVisibleForAllWindows(true); }},
    };
}

// Gives each test a connected session with multiview 2 selected and an empty call log.
class CommandTest : public SessionTest {
protected:
    void SetUp() override
    {
        // The indexes 0 and 2 leave a gap, so multiview 2 sits at position 1. A command that sent
        // the position in place of the index would fail the comparison. The script has to be
        // filled before the session connects, because connecting reads it.
        fake->script.multiviews = {multiviewWithWindows(0, 10), multiviewWithWindows(2, 10)};
        session = makeSession();
        connectSession(*session);
        session->setSelectedMultiviewIndex(2);
        // Drops the calls made while connecting, so the tests can compare the whole log.
        fake->clearCalls();
    }

    void TearDown() override
    {
        // Without this the session would live until the fixture is destroyed, which is after the
        // base class has torn down what the session was built on.
        session.reset();
        SessionTest::TearDown();
    }

    std::unique_ptr<ATEMSession> session;
};

} // namespace

// Each row runs its command twice, first with success and then with the client operation failing,
// on the one session from SetUp.
TEST_F(CommandTest, EachCommandCallsItsClientOperationAndReportsItsFailure)
{
    struct Case {
        const char* what;
        Command command;
        Call call;
        // Names of the reads, all without arguments, that must follow a successful command. Only
        // the aux commands have one, as they refresh the aux list.
        std::vector<QString> readsAfterSuccess;
    };
    const std::vector<QString> none;
    const std::vector<QString> aux{QStringLiteral("fetchAuxOutputs")};
    // The multiview rows expect one argument more than the command was given: the selected index 2
    // comes first. Setting window 5 to source 3 thus arrives at the client as (2, 5, 3).
    const Case cases[] = {
        {"input long name", [](ATEMSession& s) { return s.setInputLongName(3, QStringLiteral("Kanzel")); },
         {QStringLiteral("setInputLongName"), {std::int64_t(3), QStringLiteral("Kanzel")}}, none},
        {"input short name", [](ATEMSession& s) { return s.setInputShortName(3, QStringLiteral("KNZ")); },
         {QStringLiteral("setInputShortName"), {std::int64_t(3), QStringLiteral("KNZ")}}, none},
        {"aux source", [](ATEMSession& s) { return s.setAuxSource(8001, 2); },
         {QStringLiteral("setAuxSource"), {std::int64_t(8001), std::int64_t(2)}}, aux},
        // Aux outputs are named through the input-label operation, under their own id.
        {"aux long name", [](ATEMSession& s) { return s.setAuxLongName(8001, QStringLiteral("Beamer")); },
         {QStringLiteral("setInputLongName"), {std::int64_t(8001), QStringLiteral("Beamer")}}, aux},
        {"aux short name", [](ATEMSession& s) { return s.setAuxShortName(8001, QStringLiteral("BEAM")); },
         {QStringLiteral("setInputShortName"), {std::int64_t(8001), QStringLiteral("BEAM")}}, aux},
        {"run macro", [](ATEMSession& s) { return s.runMacro(4); },
         {QStringLiteral("runMacro"), {std::int64_t(4)}}, none},
        {"stop macro", [](ATEMSession& s) { return s.stopMacro(); }, {QStringLiteral("stopMacro"), {}}, none},
        {"multiview style", multiviewCommands()[0].second,
         {QStringLiteral("setMultiviewStyle"), {std::int64_t(2), MultiviewLayoutStyle::programTop}}, none},
        {"program and preview swapped", multiviewCommands()[1].second,
         {QStringLiteral("setMultiviewProgramPreviewSwapped"), {std::int64_t(2), true}}, none},
        {"window source", multiviewCommands()[2].second,
         {QStringLiteral("setMultiviewWindowSource"), {std::int64_t(2), std::int64_t(5), std::int64_t(3)}}, none},
        {"window safe area", multiviewCommands()[3].second,
         {QStringLiteral("setMultiviewWindowSafeAreaType"),
          {std::int64_t(2), std::int64_t(5), MultiviewSafeAreaType::aspect9x16}},
         none},
        {"border colour", multiviewCommands()[4].second,
         {QStringLiteral("setMultiviewBorderColor"), {std::int64_t(2), red}}, none},
        {"start streaming", [](ATEMSession& s) { return s.startStreaming(); },
         {QStringLiteral("startStreaming"), {}}, none},
        {"stop streaming", [](ATEMSession& s) { return s.stopStreaming(); }, {QStringLiteral("stopStreaming"), {}}, none},
        {"start recording", [](ATEMSession& s) { return s.startRecording(); },
         {QStringLiteral("startRecording"), {}}, none},
        {"stop recording", [](ATEMSession& s) { return s.stopRecording(); }, {QStringLiteral("stopRecording"), {}}, none},
    };
    const QString refusal = QStringLiteral("Der Switcher hat abgelehnt.");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A success clears an earlier text.
        session->setErrorMessage(Message(QStringLiteral("alt")));
        fake->clearCalls();
        runTask(c.command(*session));
        // For the aux source this builds setAuxSource followed by fetchAuxOutputs; for rows
        // without reads it stays at the single call.
        std::vector<Call> expected{c.call};
        for (const auto& read : c.readsAfterSuccess)
            expected.push_back({read, {}});
        EXPECT_EQ(fake->calls(), expected);
        EXPECT_EQ(session->errorMessage(), std::nullopt);

        // A failure shows the client's text and reads nothing back.
        fake->clearCalls();
        // The failure is tied to the name of the operation, not to its arguments.
        fake->failWith(c.call.member, SwitcherClientError::operationFailed(refusal));
        runTask(c.command(*session));
        EXPECT_EQ(fake->calls(), std::vector<Call>{c.call});
        EXPECT_EQ(test::germanOf(session->errorMessage()), refusal);
        // Even the streaming and recording commands report to the error message; the two notices
        // belong to the refreshes.
        EXPECT_FALSE(session->streamingNotice());
        EXPECT_FALSE(session->recordingNotice());
        // Must happen before the next row: the aux names use the same operations as the input
        // names, and their successful run must not meet a failure set earlier.
        fake->clearFailures();
    }
}

TEST_F(CommandTest, MultiviewCommandsWithoutAMultiviewDoNothing)
{
    fake->script.multiviews.clear();
    // Emptying the script does not reach the session by itself; it keeps its multiviews until they
    // are read again.
    runTask(session->refreshMultiview());
    ASSERT_FALSE(session->multiview());
    session->setErrorMessage(Message(QStringLiteral("alt")));
    fake->clearCalls();
    // Created after the setup, so it counts only changes caused by the commands.
    ChangeSpy changes(session.get());

    for (const auto& [what, command] : multiviewCommands()) {
        SCOPED_TRACE(what);
        runTask(command(*session));
        EXPECT_TRUE(fake->calls().empty());
        EXPECT_EQ(changes.count(), 0);
        // The old text stays, unlike after a successful command, which clears it. With no
        // multiview selected the command ends before it touches any session state.
        EXPECT_EQ(test::germanOf(session->errorMessage()), QStringLiteral("alt"));
    }
}

TEST_F(CommandTest, BordersForAllWindowsGoOneByOneAndStopAtTheFirstFailure)
{
    const QString member = QStringLiteral("setMultiviewWindowBorder");
    runTask(session->setMultiviewBorderVisibleForAllWindows(false));
    // Ten windows give ten calls, from (2, 0, false) to (2, 9, false), and then a single
    // fetchMultiviews after the last one.
    std::vector<Call> expected;
    for (std::int64_t window = 0; window < 10; ++window)
        expected.push_back({member, {std::int64_t(2), window, false}});
    expected.push_back({QStringLiteral("fetchMultiviews"), {}});
    EXPECT_EQ(fake->calls(), expected);

    // The fourth window fails: three stay changed, nothing is read back.
    fake->clearCalls();
    // Held calls wait until the test answers them. The command is therefore started with
    // startTask, since runTask would wait for an end that cannot come yet.
    fake->hold(member);
    auto running = startTask(session->setMultiviewBorderVisibleForAllWindows(true));
    for (int window = 0; window < 3; ++window) {
        // Exactly one waiting call each time shows that the next window is sent only after the
        // previous one has been answered.
        ASSERT_TRUE(waitUntil([&] { return fake->waitingCalls(member) == 1; }));
        fake->releaseOldest(member);
    }
    ASSERT_TRUE(waitUntil([&] { return fake->waitingCalls(member) == 1; }));
    // Windows 0, 1 and 2 have been released, so the call waiting now is for window 3.
    fake->failOldest(member, SwitcherClientError::operationFailed(QStringLiteral("Fenster 4 geht nicht.")));
    ASSERT_TRUE(waitUntil([&] { return running->done; }));
    EXPECT_FALSE(running->error);
    // Four calls and no more: neither window 4 nor the closing fetchMultiviews follows the
    // failure.
    EXPECT_EQ(memberNames(fake->calls()), std::vector<QString>(4, member));
    EXPECT_EQ(fake->calls().back().arguments, (std::vector<FakeSwitcherClient::Argument>{std::int64_t(2), std::int64_t(3), true}));
    EXPECT_EQ(test::germanOf(session->errorMessage()), QStringLiteral("Fenster 4 geht nicht."));

    // No windows: nothing to set, and the multiviews are read back.
    fake = std::make_shared<FakeSwitcherClient>();
    // A multiview without windows is not the same as no multiview: here the command still reads
    // back, while without a multiview it makes no call.
    fake->script.multiviews = {multiviewWithWindows(0, 0)};
    auto empty = makeSession();
    connectSession(*empty);
    fake->clearCalls();
    runTask(empty->setMultiviewBorderVisibleForAllWindows(true));
    EXPECT_EQ(memberNames(fake->calls()), std::vector<QString>{QStringLiteral("fetchMultiviews")});
}

TEST_F(CommandTest, SavedSettingsAreShownExactlyAsGivenOnlyWhenTheSwitcherTookThem)
{
    const StreamingSettings streaming{QStringLiteral("YouTube"), QStringLiteral("rtmp://a.example/live"),
                                      QStringLiteral("geheim-123"), 8000000, 192000};
    const RecordingSettings recording{QStringLiteral("Konzert"), {QStringLiteral("SSD 1"), QStringLiteral("SSD 2")}};

    // Both operations fail at first, so that neither set of settings may be taken over.
    fake->failWith(QStringLiteral("setStreamingSettings"), SwitcherClientError::operationFailed(QStringLiteral("nein")));
    fake->failWith(QStringLiteral("setRecordingSettings"), SwitcherClientError::operationFailed(QStringLiteral("auch nein")));
    // Copies of what the session shows before the failed attempts, for comparison afterwards.
    const auto streamingBefore = session->streamingSettings();
    const auto recordingBefore = session->recordingSettings();
    runTask(session->saveStreamingSettings(streaming));
    EXPECT_EQ(session->streamingSettings(), streamingBefore);
    runTask(session->saveRecordingSettings(recording));
    EXPECT_EQ(session->recordingSettings(), recordingBefore);
    // The session holds one error message, so the second failure has replaced \"nein\".
    EXPECT_EQ(test::germanOf(session->errorMessage()), QStringLiteral("auch nein"));

    fake->clearFailures();
    fake->clearCalls();
    runTask(session->saveStreamingSettings(streaming));
    runTask(session->saveRecordingSettings(recording));
    EXPECT_EQ(session->streamingSettings(), streaming); // the key included
    // The disk names are kept because the session publishes what it was given. Reading back would
    // lose them, as the client's fetchRecordingSettings returns no disks.
    EXPECT_EQ(session->recordingSettings(), recording);
    // Nothing read back: the switcher's answer is not what is shown.
    EXPECT_EQ(fake->calls(), (std::vector<Call>{{QStringLiteral("setStreamingSettings"), {streaming}},
                                                {QStringLiteral("setRecordingSettings"), {recording}}}));
}

TEST_F(CommandTest, ACommandOnADisconnectedSwitcherShowsTheClientsText)
{
    runTask(session->disconnect());
    runTask(session->startStreaming());
    // The text comes from the client's error for a missing connection and is shown as the error
    // message, although the command concerns streaming.
    EXPECT_EQ(test::germanOf(session->errorMessage()), notConnectedText);
    EXPECT_FALSE(session->streamingNotice());
}
