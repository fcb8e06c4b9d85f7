/*
 * Restores saved project records and factory defaults to a Videohub session and checks three
 * things: the commands that reach the router, the report handed back and the session's error
 * message. Most tests connect to a scripted router first, whose opening state is the baseline that
 * a record is compared with. The router's echoes, not the calls themselves, bring the session's
 * snapshot up to date, so a test that restores twice waits for the last echo and clears the
 * recorded requests in between. Port numbers count from zero in records and commands, and from one
 * in the reports.
 */
#include "SessionFixture.h"

#include "Project/ProjectCoder.h"
#include "Support/MessageText.h"

#include <functional>
#include <set>

using namespace velvorn;
using namespace velvorn::test;

namespace {

using Sections = std::set<VideohubProjectSection>;

const Sections everySection{VideohubProjectSection::labels, VideohubProjectSection::routing,
                            VideohubProjectSection::locks};

// What the router reports after its description when a client connects.
const QByteArray routerState = "INPUT LABELS:\n0 Kamera 1\n1 Input 2\n\n"
                               "OUTPUT LABELS:\n0 Beamer\n2 Stream\n10 Regie\n11 Aufzeichnung\n\n"
                               "VIDEO OUTPUT ROUTING:\n0 0\n1 1\n2 5\n\n"
                               "VIDEO OUTPUT LOCKS:\n0 U\n1 L\n2 O\n\n";

// Stands alone in the session's error message; in a report the port is put in front of it.
const QString refusedText = QStringLiteral("Der Videohub hat den Befehl abgelehnt (NAK).");

// std::nullopt leaves a section out of the record, which is not the same as a section that is
// there with an empty list.
VideohubProject recordOf(std::optional<std::vector<VideohubPortLabel>> inputLabels,
                         std::optional<std::vector<VideohubPortLabel>> outputLabels = std::nullopt,
                         std::optional<std::vector<VideohubRoute>> routes = std::nullopt,
                         std::optional<VideohubProjectLocks> locks = std::nullopt)
{
    VideohubProject project;
    project.savedAt = QDateTime::currentDateTimeUtc();
    project.inputLabels = std::move(inputLabels);
    project.outputLabels = std::move(outputLabels);
    project.routes = std::move(routes);
    project.locks = std::move(locks);
    return project;
}

// A report's three lists as a window in `texts`' language shows them.
struct ShownReport {
    std::vector<QString> changed;
    std::vector<QString> skipped;
    std::vector<QString> problems;
    // Lets a test compare the three lists at once, so a line that lands in the wrong list fails as
    // well.
    friend bool operator==(const ShownReport&, const ShownReport&) = default;
};

ShownReport shownBy(const Localization& texts, const ProjectApplyReport& report)
{
    return {renderedBy(texts, report.changed), renderedBy(texts, report.skipped), renderedBy(texts, report.problems)};
}

// A real router session against a router on 127.0.0.1 that answers every command block
// with "ACK" and the changed block, like a Videohub, or with "NAK" where the test says so.
class RouterProjectTest : public SessionFixture<RouterKit> {
protected:
    // The session goes before the base fixture tears down, so it is no longer there to react when
    // the router's side ends.
    void TearDown() override
    {
        session.reset();
        SessionFixture::TearDown();
    }

    void connectRouter()
    {
        device.setGreeting(RouterKit::greeting() + routerState);
        // The responder gets a request without the blank line that ends it, which is why the
        // expected requests have none and the echo adds it again. The request is noted before
        // refuse is asked, so refused commands are in the list too.
        device.setResponder("\n\n", [this](const QByteArray& request) -> QByteArray {
            requests.push_back(request);
            // An empty std::function throws when called, so it is tested first; a test that sets
            // nothing gets an ACK for everything.
            if (refuse && refuse(request))
                return "NAK\n\n";
            return "ACK\n\n" + request + "\n\n";
        });
        // Made once the greeting and the responder are in place. The locks are the last block of
        // the router's state, so three of them in the snapshot mean that the labels and routes
        // before them have been read as well.
        session = realSession();
        runTask(session->connect());
        // The state turns connected on a later turn than the router's first blocks arrive.
        ASSERT_TRUE(waitUntil(
            [&] { return session->state().isConnected() && session->snapshot().locks.size() == 3; }));
    }

    ProjectApplyReport restore(const VideohubProject& project, const Sections& sections = everySection)
    {
        return runTask(session->apply(project, sections));
    }

    std::unique_ptr<VideohubSession> session;
    std::vector<QByteArray> requests;
    // Returns true for a request the router is to answer with NAK. It is looked up on each
    // request.
    std::function<bool(const QByteArray& request)> refuse;
};

} // namespace

// Of each section, one entry differs from the router and is sent. Input 0 and route 0 match
// already and leave no trace. Input 20 does not exist, and output 1 is locked by another client,
// so those end up among the skipped. The locks for output 5 and for the key "zwei" are neither
// sent nor reported.
TEST_F(RouterProjectTest, RestoreSendsWhatDiffersAndLeavesOutWhatCannotBeSent)
{
    connectRouter();
    const VideohubProject project = recordOf(
        std::vector<VideohubPortLabel>{{0, "Kamera 1"}, {1, "Pult"}, {20, "Gast"}},
        std::vector<VideohubPortLabel>{{2, "Aufzeichnung"}},
        std::vector<VideohubRoute>{{2, 6}, {0, 0}, {1, 3}},
        VideohubProjectLocks{{"2", VideohubLockState::unlocked},
                             {"1", VideohubLockState::ownedByUs},
                             {"0", VideohubLockState::ownedByUs},
                             {"5", VideohubLockState::lockedByOther},
                             {"zwei", VideohubLockState::ownedByUs}});

    const ProjectApplyReport report = restore(project);

    // The order is input labels, output labels, routes, locks. The locks are written 2, 1, 0 in
    // the record but go out for output 0 before output 2.
    EXPECT_EQ(germanOf(report.changed), (std::vector<QString>{"Eingang 2: „Pult“", "Ausgang 3: „Aufzeichnung“",
                                                    "Ausgang 3 ← Eingang 7", "Ausgang 1: Sperre gesetzt",
                                                    "Ausgang 3: Sperre gelöst"}));
    // Output 1 is named twice: once for its route to input 3, once for its lock.
    EXPECT_EQ(germanOf(report.skipped), (std::vector<QString>{"Eingang 21 gibt es an diesem Gerät nicht",
                                                    "Ausgang 2 ist von einem anderen Client gesperrt",
                                                    "Ausgang 2 ist von einem anderen Client gesperrt"}));
    EXPECT_TRUE(report.problems.empty());
    // A block carries one port only, so the router can take or refuse each change by itself.
    EXPECT_EQ(requests, (std::vector<QByteArray>{"INPUT LABELS:\n1 Pult", "OUTPUT LABELS:\n2 Aufzeichnung",
                                                 "VIDEO OUTPUT ROUTING:\n2 6", "VIDEO OUTPUT LOCKS:\n0 O",
                                                 "VIDEO OUTPUT LOCKS:\n2 U"}));

    // The router answers each command with "ACK" before its echo; once the last echo is in
    // the snapshot, the same record sends nothing more.
    ASSERT_TRUE(waitUntil([&] { return lockOf(session->snapshot().locks, 2) == VideohubLockState::unlocked; }));
    requests.clear();
    // Only changes and requests are checked here, since the entries that could not be sent the
    // first time still cannot be.
    const ProjectApplyReport again = restore(project);
    EXPECT_TRUE(again.changed.empty());
    EXPECT_TRUE(requests.empty());
}

// Every line of the report is in the window's language, changed, skipped and refused alike.
TEST_F(RouterProjectTest, EveryReportLineFollowsTheLanguage)
{
    // Refusing the locks alone yields a problem line next to changed and skipped ones, so one
    // restore fills all three lists.
    refuse = [](const QByteArray& request) { return request.startsWith("VIDEO OUTPUT LOCKS"); };
    connectRouter();
    // Switched after connecting, which shows that the lines follow the language at the time they
    // are rendered. From here on german holds French texts.
    german.setLanguage(AppLanguage::fr);
    const ProjectApplyReport report =
        restore(recordOf(std::vector<VideohubPortLabel>{{1, "Pult"}, {20, "Gast"}},
                         std::vector<VideohubPortLabel>{{2, "Aufzeichnung"}}, std::vector<VideohubRoute>{{2, 6}, {1, 3}},
                         VideohubProjectLocks{{"0", VideohubLockState::ownedByUs}}));

    // French quotation marks have a no-break space on the inside; an ordinary space there would
    // fail the comparison.
    EXPECT_EQ(renderedBy(german, report.changed), (std::vector<QString>{"Entrée 2 : «\u00A0Pult\u00A0»", "Sortie 3 : «\u00A0Aufzeichnung\u00A0»",
                                                    "Sortie 3 ← entrée 7"}));
    EXPECT_EQ(renderedBy(german, report.skipped), (std::vector<QString>{"L’entrée 21 n’existe pas sur cet appareil",
                                                    "La sortie 2 est verrouillée par un autre client"}));
    EXPECT_EQ(renderedBy(german, report.problems), std::vector<QString>{"Sortie 1 : Le Videohub a refusé la commande (NAK)."});
}

// A refusal does not end the restore: input label, route and lock are all turned down, yet the
// output label between them still gets through. The blank name for output 0 is reported with a
// text of its own instead of the router's refusal.
TEST_F(RouterProjectTest, RefusedCommandsAreProblemsOfTheirOwnAndNoChanges)
{
    refuse = [](const QByteArray& request) { return !request.startsWith("OUTPUT LABELS"); };
    connectRouter();
    const VideohubProject project = recordOf(std::vector<VideohubPortLabel>{{1, "Pult"}},
                                             std::vector<VideohubPortLabel>{{0, "  "}, {2, "Aufzeichnung"}},
                                             std::vector<VideohubRoute>{{2, 6}},
                                             VideohubProjectLocks{{"0", VideohubLockState::other}});

    const ProjectApplyReport report = restore(project);

    EXPECT_EQ(germanOf(report.changed), std::vector<QString>{"Ausgang 3: „Aufzeichnung“"});
    // Problems keep the order of the sections, so the empty output name stands between the refused
    // input label and the refused route.
    EXPECT_EQ(germanOf(report.problems),
              (std::vector<QString>{"Eingang 2: " + refusedText, "Ausgang 1: Der Name darf nicht leer sein.",
                                    "Ausgang 3: " + refusedText, "Ausgang 1: " + refusedText}));
    // The session keeps the refusal without a port, while the report says which port it belongs
    // to.
    EXPECT_EQ(test::germanOf(session->errorMessage()), refusedText);
    // A recorded "other" lock is sent with its letter.
    EXPECT_EQ(requests.back(), QByteArray("VIDEO OUTPUT LOCKS:\n0 ?"));
}

// A blank line ends a block in the router's protocol, so a name sent with its line breaks would
// turn into a label plus a routing command. Each break becomes a space instead, which gives the
// two spaces after "Pult" and leaves one single request.
TEST_F(RouterProjectTest, LabelsFromAFileStayWithinTheirOwnBlock)
{
    connectRouter();
    const VideohubProject project =
        recordOf(std::vector<VideohubPortLabel>{{1, "Pult\n\nVIDEO OUTPUT ROUTING:\n0 5"}});

    restore(project, {VideohubProjectSection::labels});

    EXPECT_EQ(requests, std::vector<QByteArray>{"INPUT LABELS:\n1 Pult  VIDEO OUTPUT ROUTING: 0 5"});
}

// Names are tidied before they are compared, not just before they are sent; otherwise a record
// with stray blanks would be sent again on every restore. " Kamera 1\n" becomes "Kamera 1", and
// "Input\r\n2" becomes "Input 2", with \r\n counting as one break.
TEST_F(RouterProjectTest, LabelsAreComparedAndReportedAsTheRouterIsSentThem)
{
    connectRouter();
    // Trimmed and on one line, the first two are what the router already holds.
    const VideohubProject project = recordOf(
        std::vector<VideohubPortLabel>{{0, " Kamera 1\n"}, {1, "Input\r\n2"}},
        std::vector<VideohubPortLabel>{{0, "Beamer\nLinks "}});

    const ProjectApplyReport report = restore(project, {VideohubProjectSection::labels});

    EXPECT_EQ(germanOf(report.changed), std::vector<QString>{"Ausgang 1: „Beamer Links“"});
    EXPECT_TRUE(report.problems.empty());
    EXPECT_EQ(requests, std::vector<QByteArray>{"OUTPUT LABELS:\n0 Beamer Links"});

    // Once the echo is in, the same record sends nothing.
    ASSERT_TRUE(waitUntil([&] { return session->snapshot().outputLabels.front().label == u"Beamer Links"; }));
    requests.clear();
    // A default report has three empty lists: a name that already matches is not even listed as
    // skipped.
    EXPECT_EQ(restore(project, {VideohubProjectSection::labels}), ProjectApplyReport{});
    EXPECT_TRUE(requests.empty());
}

// Line feeds and \r\n turn into spaces, but the characters here cannot be replaced that way and
// get the whole name refused. The refusal comes from the session before anything is sent, and it
// sets the error message just as a NAK does.
TEST_F(RouterProjectTest, LabelsWithControlCharactersAreRefusedAndNotSent)
{
    connectRouter();
    const QString refusal = QStringLiteral("Der Name darf keine Zeilenumbrüche oder Steuerzeichen enthalten.");
    // Tab, null character, escape, delete, vertical tab and the Unicode line separator. The null
    // character is appended as a QChar because it would end a plain string literal.
    const QString labels[] = {"Pult\tLinks", QStringLiteral("Pult") + QChar(0), "\x1b[2JPult", "Pult\x7f",
                              "Pult\vLinks", QStringLiteral("Pult\u2028Links")};
    for (const QString& label : labels) {
        // Without this, a request from an earlier label would be blamed on the current one.
        requests.clear();
        const ProjectApplyReport report =
            restore(recordOf(std::vector<VideohubPortLabel>{{1, label}}, std::vector<VideohubPortLabel>{{2, label}}),
                    {VideohubProjectSection::labels});
        EXPECT_TRUE(report.changed.empty()) << label.toStdString();
        EXPECT_EQ(germanOf(report.problems), (std::vector<QString>{"Eingang 2: " + refusal, "Ausgang 3: " + refusal}))
            << label.toStdString();
        EXPECT_TRUE(requests.empty()) << label.toStdString();
        EXPECT_EQ(test::germanOf(session->errorMessage()), refusal);
    }
}

// Without a connection both calls return at once with a single problem line, worded differently
// for a restore and a reset. They open no connection themselves and leave the older error message
// standing.
TEST_F(RouterProjectTest, NothingIsSentWithoutAConnection)
{
    german.setLanguage(AppLanguage::en);
    session = realSession();
    // A marker: if either call touched the error message, the text would be gone at the end.
    session->setErrorMessage(Message(QStringLiteral("alt")));
    const VideohubProject project = recordOf(std::vector<VideohubPortLabel>{{1, "Pult"}});

    EXPECT_EQ(shownBy(german, restore(project)), (ShownReport{{}, {}, {"Not connected — nothing was transferred."}}));
    EXPECT_EQ(shownBy(german, runTask(session->restoreDefaults(true))),
              (ShownReport{{}, {}, {"Not connected — nothing was changed."}}));
    EXPECT_EQ(test::germanOf(session->errorMessage()), QStringLiteral("alt"));
    EXPECT_EQ(device.connectionCount(), 0);
}

// "Pult" differs from the router's "Input 2" and would be sent if labels were chosen. With no
// section chosen the restore still counts as run, so it clears the old error, unlike a restore
// without a connection.
TEST_F(RouterProjectTest, NoSectionsSendNothingButClearTheError)
{
    connectRouter();
    session->setErrorMessage(Message(QStringLiteral("alt")));

    EXPECT_EQ(restore(recordOf(std::vector<VideohubPortLabel>{{1, "Pult"}}), {}), ProjectApplyReport{});
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(session->errorMessage(), std::nullopt);
}

// The factory name is the port number plus one, so output 10 becomes "Output 11". Five labels
// differ and are sent, one is refused, and the report counts the remaining four. Only ports the
// router has named are reset, so outputs 3 to 9 get no command.
TEST_F(RouterProjectTest, ResetNamesThePortsAfterTheirNumbersAndCountsWhatTheRouterTook)
{
    // Matches one exact command, so the labels and the route after it show that the reset goes on.
    refuse = [](const QByteArray& request) { return request == "OUTPUT LABELS:\n10 Output 11"; };
    connectRouter();

    const ProjectApplyReport report = runTask(session->restoreDefaults(true));

    // Input 2 carries its factory name already.
    EXPECT_EQ(requests, (std::vector<QByteArray>{"INPUT LABELS:\n0 Input 1", "OUTPUT LABELS:\n0 Output 1",
                                                 "OUTPUT LABELS:\n2 Output 3", "OUTPUT LABELS:\n10 Output 11",
                                                 "OUTPUT LABELS:\n11 Output 12", "VIDEO OUTPUT ROUTING:\n2 2"}));
    // A reset sums up its changes as counts, but names the port for skipped and refused ones.
    EXPECT_EQ(germanOf(report.changed), (std::vector<QString>{"4 Beschriftungen zurückgesetzt", "1 Ausgang auf 1:1 gesetzt"}));
    // The lock decides before the route is compared: output 1 already takes input 1 and is listed
    // all the same.
    EXPECT_EQ(germanOf(report.skipped), std::vector<QString>{"Ausgang 2 ist von einem anderen Client gesperrt"});
    EXPECT_EQ(germanOf(report.problems), std::vector<QString>{"Ausgang 11: " + refusedText});
}

TEST_F(RouterProjectTest, ResetLinesFollowTheLanguageAndRoutingOnlyOnRequest)
{
    german.setLanguage(AppLanguage::en);
    connectRouter();

    // With false the routes are not looked at, so the locked output is not listed as skipped
    // either.
    const ProjectApplyReport labelsOnly = runTask(session->restoreDefaults(false));
    EXPECT_EQ(shownBy(german, labelsOnly), (ShownReport{{"5 labels reset"}, {}, {}}));
    for (const QByteArray& request : requests)
        EXPECT_FALSE(request.startsWith("VIDEO OUTPUT ROUTING")) << request.toStdString();

    // Every label carries its factory name once the last echo is in.
    ASSERT_TRUE(waitUntil([&] { return session->snapshot().outputLabels.back().label == u"Output 12"; }));
    requests.clear();
    const ProjectApplyReport withRouting = runTask(session->restoreDefaults(true));
    // With all names reset there is no label line at all, rather than one that counts zero.
    EXPECT_EQ(shownBy(german, withRouting),
              (ShownReport{{"1 output set to 1:1"}, {"Output 2 is locked by another client"}, {}}));
    EXPECT_EQ(requests, std::vector<QByteArray>{"VIDEO OUTPUT ROUTING:\n2 2"});
}

// Takes a record from a simulator, passes it through the file format and restores it to the
// scripted router, so both kinds of session must agree on numbering and lock states.
TEST_F(RouterProjectTest, ASimulatedRoutersSettingsReachTheRealOneThroughAFile)
{
    auto simulated = simulatedSession();
    ASSERT_TRUE(waitUntil([&] { return simulated->state().isConnected(); }));
    runTask(simulated->setInputLabel(1, QStringLiteral("Pult")));
    runTask(simulated->setRoute(2, 6));
    runTask(simulated->setLock(0, VideohubLockState::ownedByUs));
    // The lock is the last of the three settings, so its arrival means that the label and the
    // route are in as well.
    ASSERT_TRUE(waitUntil([&] { return simulated->snapshot().locks.size() == 1; }));

    const VideohubProject captured = simulated->makeProject(everySection);
    EXPECT_EQ(captured.deviceName, simulated->displayName());
    EXPECT_EQ(captured.locks, (VideohubProjectLocks{{"0", VideohubLockState::ownedByUs}}));
    // The section is there but empty, because no output was named. The router therefore keeps
    // "Beamer", "Stream" and its other output names in the restore below.
    EXPECT_EQ(captured.outputLabels, std::vector<VideohubPortLabel>{});
    EXPECT_TRUE(simulated->makeProject({}).availableSections().empty());

    connectRouter();
    const ProjectApplyReport report =
        restore(ProjectCoder::decode<VideohubProject>(ProjectCoder::encode(captured)));

    EXPECT_EQ(germanOf(report.changed), (std::vector<QString>{"Eingang 2: „Pult“", "Ausgang 3 ← Eingang 7",
                                                    "Ausgang 1: Sperre gesetzt"}));
    EXPECT_EQ(requests, (std::vector<QByteArray>{"INPUT LABELS:\n1 Pult", "VIDEO OUTPUT ROUTING:\n2 6",
                                                 "VIDEO OUTPUT LOCKS:\n0 O"}));
}
