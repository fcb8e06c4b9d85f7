/*
 * Checks the HyperDeck session against a scripted recorder over local TCP, and in one test against
 * the in-memory simulator. SetUp() scripts the recorder before a test connects. Most command tests
 * note how many bytes the device has received, run one command to its end and compare the bytes
 * that follow. They then look at the error text and at the formatting the session holds between
 * its two steps. The `answer` and `confirmReply` members steer the replies while a test runs.
 */
#include "SessionFixture.h"
#include "Support/MessageText.h"

using namespace velvorn;
using namespace velvorn::test;

namespace {

using Formatierung = HyperDeckSession::Formatierung;

const QString invalidTokenText =
    QStringLiteral("Die Bestätigung zum Formatieren gilt nicht mehr (161). Den Vorgang neu beginnen.");

// A recorder session against the fake recorder of the kit; `confirmReply`, when set,
// answers the second format step.
class HyperDeckSessionTest : public SessionFixture<RecorderKit> {
protected:
    // Scripts the device but leaves connecting to the test. The responder reads answer and
    // confirmReply at each request, so a test may change them after connecting. Calling this again
    // puts the responder back after a test replaced it.
    void SetUp() override
    {
        device.setGreeting(RecorderKit::greeting());
        device.setResponder("\n", [this](const QByteArray& request) {
            if (confirmReply && request.startsWith("format: confirm: "))
                return *confirmReply;
            return RecorderKit::reply(request, answer);
        });
    }

    // Connects and returns the mounted slot 2 as the recorder reported it.
    HyperDeckSlot connectAndFindSlot2(HyperDeckSession& session)
    {
        runTask(session.connect());
        EXPECT_EQ(session.state(), State::connected());
        for (const HyperDeckSlot& slot : session.snapshot().slotList) {
            if (slot.id == 2)
                return slot;
        }
        // A non-fatal failure, since the fatal macros cannot be used in a function that returns a
        // value. The caller goes on with an empty slot.
        ADD_FAILURE() << "slot 2 was not reported";
        return {};
    }

    // What the session sent since `mark`.
    QByteArray sentSince(qsizetype mark) const { return device.received().mid(mark); }

    std::optional<QByteArray> confirmReply;
};

// The recorder's first connect is overtaken while it reads the recorder, where the
// connection lets it return normally: it must not report or publish anything.
TEST_F(HyperDeckSessionTest, ConnectOvertakenWhileReadingWritesNothing)
{
    bool firstAnswersDeviceInfo = false;
    device.setResponder("\n", [&](const QByteArray& request) {
        // Requests arrive here without their newline. The empty reply leaves the first connect
        // waiting for its device information, the moment at which the second must overtake it.
        if (request == "device info" && !firstAnswersDeviceInfo)
            return QByteArray();
        return RecorderKit::reply(request, answer);
    });
    auto session = realSession();
    auto first = startTask(session->connect());
    ASSERT_TRUE(device.waitForReceived("device info\n"));

    // Must be set before the second connect starts, or that one would wait for its device
    // information too.
    firstAnswersDeviceInfo = true;
    auto second = startTask(session->connect());
    ASSERT_TRUE(waitUntil([&] { return first->done && second->done; }));
    ASSERT_TRUE(waitUntil([&] { return device.openConnectionCount() == 1; }));
    EXPECT_EQ(session->state(), State::connected());
    EXPECT_EQ(session->errorMessage(), std::nullopt);
    EXPECT_EQ(onChangeCalls, 1);
    const QByteArray notifications =
        "notify: transport: true\nnotify: slot: true\nnotify: remote: true\nnotify: configuration: true\n";
    EXPECT_EQ(device.received(1), notifications + RecorderKit::refreshWire())
        << "nothing of the first connect reaches the second channel";
}

// Both labels are trimmed, but the slash in "K/1" is kept at this stage. A short label of blanks
// counts as empty, so the second row yields the trimmed custom name.
TEST_F(HyperDeckSessionTest, ShortLabelForFileNamesFallsBackToTheCustomName)
{
    const struct {
        QString shortLabel;
        QString customName;
        QString expected;
    } cases[] = {
        {" K/1 \n", "Regie", "K/1"},
        {" \n\t", "  Regie 2 ", "Regie 2"},
        {{}, {}, {}},
    };
    auto session = realSession();
    for (const auto& c : cases) {
        session->setShortLabel(c.shortLabel);
        session->setCustomName(c.customName);
        EXPECT_EQ(session->dateiKuerzel(), c.expected) << c.shortLabel.toStdString();
    }
    EXPECT_EQ(onChangeCalls, 6) << "the short label reports every assignment like the names";
}

// In the first row the colon and slash become hyphens, the line break with its spaces shrinks to
// one space, the ends are trimmed and an underscore joins the parts: "Gottes-dienst Abend_K-1". A
// missing part takes the underscore with it, and with both missing the command carries no name. A
// raw line break would end the command early.
TEST_F(HyperDeckSessionTest, RecordsUnderTheNameOfOccasionAndShortLabel)
{
    const struct {
        QString occasion;
        QString shortLabel;
        QString customName;
        QByteArray wire;
    } cases[] = {
        {"  Gottes:dienst\n  Abend ", "K/1", {}, "record: name: Gottes-dienst Abend_K-1\n"},
        {{}, {}, {}, "record\n"},
        {" \n", {}, " Studio 1 ", "record: name: Studio 1\n"},
        {"Probe", {}, {}, "record: name: Probe\n"},
    };
    auto session = realSession();
    runTask(session->connect());
    for (const auto& c : cases) {
        // The rows share one session, so both labels are set each time to replace what the
        // previous row left.
        session->setShortLabel(c.shortLabel);
        session->setCustomName(c.customName);
        const qsizetype mark = device.received().size();
        runTask(session->recordForOccasion(c.occasion));
        EXPECT_EQ(sentSince(mark), c.wire) << c.occasion.toStdString();
        EXPECT_EQ(session->errorMessage(), std::nullopt);
    }
}

TEST_F(HyperDeckSessionTest, FormatsInTwoStepsAndThenReadsTheRecorderAgain)
{
    auto session = realSession();
    const HyperDeckSlot slot2 = connectAndFindSlot2(*session);
    ASSERT_TRUE(slot2.isMounted());
    EXPECT_EQ(HyperDeckSession::formatVolumeName(QStringLiteral("Neu"), slot2), QStringLiteral("Neu"));

    qsizetype mark = device.received().size();
    runTask(session->prepareFormat(2, HyperDeckFileSystem::hfsPlus, HyperDeckSession::formatVolumeName({}, slot2)));
    EXPECT_EQ(sentSince(mark), "format: slot id: 2 prepare: HFS+ name: Disk B\n");
    // The token comes from the recorder's reply; the second step sends it back, so the session has
    // to keep it until then.
    EXPECT_EQ(session->formatierung(), (Formatierung{2, "ab12cd34", HyperDeckFileSystem::hfsPlus, "Disk B"}));
    EXPECT_EQ(session->errorMessage(), std::nullopt);

    mark = device.received().size();
    runTask(session->confirmFormat());
    // The connection reads the recorder after its confirmation, then the session does.
    EXPECT_EQ(sentSince(mark), "format: confirm: ab12cd34\n" + RecorderKit::refreshWire() + RecorderKit::refreshWire());
    EXPECT_EQ(session->formatierung(), std::nullopt);
    EXPECT_EQ(session->errorMessage(), std::nullopt);
}

// The 161 reply matters only at the confirm request. A refusal also uses up the held formatting,
// so a new attempt begins with the first step.
TEST_F(HyperDeckSessionTest, RefusedTokenLeavesItsTextAndNoFormatierung)
{
    confirmReply = "161 invalid token\r\n";
    auto session = realSession();
    connectAndFindSlot2(*session);
    runTask(session->prepareFormat(2, HyperDeckFileSystem::exFAT, QStringLiteral("Disk B")));
    ASSERT_TRUE(session->formatierung());

    const qsizetype mark = device.received().size();
    runTask(session->confirmFormat());
    EXPECT_EQ(sentSince(mark), "format: confirm: ab12cd34\n") << "nothing is read after a refusal";
    EXPECT_EQ(test::germanOf(session->errorMessage()), invalidTokenText);
    EXPECT_EQ(session->formatierung(), std::nullopt);
}

// Each failed first step drops the formatting held from before.
TEST_F(HyperDeckSessionTest, FailedFirstStepLeavesItsTextAndNoFormatierung)
{
    // The line break in "A\nstop" would split the command in two, so the name is refused before
    // anything is sent and the reply field goes unused. The second row does reach the recorder.
    const struct {
        const char* what;
        QString volumeName;
        QByteArray reply;
        QString error;
        bool sent;
    } cases[] = {
        {"a name that would start a second command", "A\nstop", {}, HyperDeckClientError::unsafeText().message(), false},
        {"a recorder without the disk", "Disk B", "105 no disk\r\n", HyperDeckClientError::noDisk().message(), true},
    };
    auto session = realSession();
    connectAndFindSlot2(*session);
    for (const auto& c : cases) {
        // A successful first step is needed so that the failing one has a held formatting to drop.
        runTask(session->prepareFormat(2, HyperDeckFileSystem::exFAT, QStringLiteral("Disk B")));
        ASSERT_TRUE(session->formatierung()) << c.what;

        device.setResponder("\n", [&c](const QByteArray& request) {
            return request.startsWith("format: slot id: ") ? c.reply : RecorderKit::reply(request, Answer::accept);
        });
        const qsizetype mark = device.received().size();
        runTask(session->prepareFormat(2, HyperDeckFileSystem::exFAT, c.volumeName));
        // A command sent by mistake takes a moment to arrive; without the wait, the unsent case
        // could pass too early.
        spinFor(50ms);
        EXPECT_EQ(sentSince(mark).isEmpty(), !c.sent) << c.what << ": " << sentSince(mark).toStdString();
        EXPECT_EQ(test::germanOf(session->errorMessage()), c.error) << c.what;
        EXPECT_EQ(session->formatierung(), std::nullopt) << c.what;
        // Puts back the accepting responder, which the next row's first step relies on.
        SetUp();
    }
}

TEST_F(HyperDeckSessionTest, ConfirmWithoutFormatierungChangesNothing)
{
    auto session = realSession();
    runTask(session->connect());
    // The old text is a marker: confirming with nothing prepared must neither send a command nor
    // clear or replace it.
    session->setErrorMessage(Message(QStringLiteral("alt")));
    const qsizetype mark = device.received().size();

    runTask(session->confirmFormat());
    spinFor(20ms);
    EXPECT_TRUE(sentSince(mark).isEmpty());
    EXPECT_EQ(test::germanOf(session->errorMessage()), QStringLiteral("alt"));
}

TEST_F(HyperDeckSessionTest, DisconnectKeepsTheStateAndTextButDropsTheFormatierung)
{
    auto session = realSession();
    connectAndFindSlot2(*session);
    runTask(session->prepareFormat(2, HyperDeckFileSystem::exFAT, QStringLiteral("Disk B")));
    // Switched only after the first step was accepted. The refused stop() then leaves a text,
    // which gives the disconnect something to keep.
    answer = Answer::refuse;
    runTask(session->stop());
    ASSERT_TRUE(session->errorMessage());
    const HyperDeckSnapshot known = session->snapshot();

    runTask(session->disconnect());
    spinFor(20ms);
    EXPECT_EQ(session->state(), State::disconnected());
    EXPECT_EQ(session->formatierung(), std::nullopt);
    EXPECT_EQ(test::germanOf(session->errorMessage()), RecorderKit::refusedText());
    EXPECT_EQ(session->snapshot(), known);
    EXPECT_TRUE(device.waitForClientClosed());
}

TEST_F(HyperDeckSessionTest, UsbCDiskReachesOnlyASimulator)
{
    auto session = simulatedSession();
    auto& simulator = *made.front();
    runTask(session->usbCPlatteSetzen(true));
    EXPECT_EQ(simulator.usbCalls, (std::vector{true}));
    EXPECT_EQ(session->snapshot(), simulator.state);
    EXPECT_EQ(session->snapshot().slotList.back().volumeName, QStringLiteral("USB-C"));
    // The plugged disk is stored once but does not count as a change for this callback.
    EXPECT_EQ(onChangeCalls, 0);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front().second, simulator.state);
    EXPECT_TRUE(session->istSimulator());

    auto real = realSession();
    runTask(real->usbCPlatteSetzen(true));
    EXPECT_EQ(real->snapshot(), HyperDeckSnapshot());
    EXPECT_EQ(real->errorMessage(), std::nullopt);
    EXPECT_FALSE(real->istSimulator());
}

} // namespace
