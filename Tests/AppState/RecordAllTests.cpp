// Recording on all recorders, against recorders on 127.0.0.1.
#include "AppStateFixture.h"

#include "FakeTcpDevice.h"
#include "Sessions/SessionKits.h"
#include "Support/MessageText.h"

using namespace velvorn;
using namespace velvorn::test;

namespace {

// Sets up four fake recorders, of which the one at index 1 refuses commands. Index n in decks is
// meant to match index n in the sessions from addAll, which depends on the order in which ports
// are handed out.
class RecordAllTest : public AppStateTest {
protected:
    RecordAllTest()
    {
        for (std::size_t index = 0; index < decks.size(); ++index) {
            auto& deck = decks[index];
            deck = std::make_unique<FakeTcpDevice>();
            deck->setGreeting(RecorderKit::greeting());
            // The second recorder refuses every command.
            const Answer answer = index == 1 ? Answer::refuse : Answer::accept;
            // The answer is captured by value because the local variable ends with each pass of
            // the loop.
            deck->setResponder(RecorderKit::terminator(),
                               [answer](const QByteArray& request) { return RecorderKit::reply(request, answer); });
        }
        // Each call hands out the next recorder's port. at() throws if a fifth is asked for, so a
        // test cannot run past the array unnoticed.
        wiring.geraetePort = [this](DeviceGroup) { return decks.at(nextDeck++)->port(); };
    }

    // Four real recorders, the last one never connected.
    std::vector<HyperDeckSession*> addAll(AppState& app)
    {
        std::vector<HyperDeckSession*> sessions;
        // The third label is empty, so its recordings have to fall back on the custom name, which
        // is given with blanks around it to show the trimming.
        for (const QString& label : {QStringLiteral("A"), QStringLiteral("B"), QString(), QStringLiteral("D")})
            sessions.push_back(
                app.addHyperDeck(QStringLiteral("127.0.0.1"), QStringLiteral(" Deck C "), QString(), label));
        for (std::size_t index = 0; index < 3; ++index) {
            runTask(sessions[index]->connect());
            EXPECT_TRUE(sessions[index]->state().isConnected()) << index;
        }
        // Plants an old error text on the unconnected recorder, so a test can see whether
        // recording touches or clears it.
        sessions[3]->setErrorMessage(Message(QStringLiteral("Alt")));
        return sessions;
    }

    std::array<std::unique_ptr<FakeTcpDevice>, 4> decks;
    std::size_t nextDeck = 0;
};

TEST_F(RecordAllTest, EachConnectedRecorderRecordsUnderTheOccasionAndOnlyTheRefusingOneShowsAnError)
{
    AppState& app = start();
    const std::vector<HyperDeckSession*> sessions = addAll(app);
    app.setHyperDeckOccasion(QStringLiteral("Probe: 1"));

    runTask(app.startAllHyperDeckRecordings());

    // The name is the occasion, an underscore and the label, with the colon replaced: "Probe: 1"
    // and "A" give "Probe- 1_A".
    EXPECT_TRUE(decks[0]->waitForReceived("record: name: Probe- 1_A\n"));
    // Also shows that the refusal by the second recorder does not end the round before the third.
    EXPECT_TRUE(decks[2]->waitForReceived("record: name: Probe- 1_Deck C\n")) << "the custom name stands in";
    EXPECT_EQ(sessions[0]->errorMessage(), std::nullopt);
    EXPECT_EQ(test::germanOf(sessions[1]->errorMessage()), RecorderKit::refusedText());
    EXPECT_EQ(sessions[2]->errorMessage(), std::nullopt);
    EXPECT_EQ(decks[3]->connectionCount(), 0);
    EXPECT_EQ(test::germanOf(sessions[3]->errorMessage()), "Alt") << "a recorder that is not connected keeps its text";

    // Stopping follows the same rules: the refusing recorder shows its error and the unconnected
    // one keeps its old text.
    runTask(app.stopAllHyperDeckRecordings());
    EXPECT_TRUE(decks[0]->waitForReceived("stop\n"));
    EXPECT_TRUE(decks[2]->waitForReceived("stop\n"));
    EXPECT_EQ(sessions[0]->errorMessage(), std::nullopt);
    EXPECT_EQ(test::germanOf(sessions[1]->errorMessage()), RecorderKit::refusedText());
    EXPECT_EQ(test::germanOf(sessions[3]->errorMessage()), "Alt");
}

TEST_F(RecordAllTest, TheOccasionIsReadAtEachRecordersTurn)
{
    AppState& app = start();
    addAll(app);
    app.setHyperDeckOccasion(QStringLiteral("Erste"));
    // Changed while the first recorder's answer is awaited.
    decks[0]->setResponder(RecorderKit::terminator(), [&app](const QByteArray& request) {
        if (request.startsWith("record"))
            app.setHyperDeckOccasion(QStringLiteral("Zweite"));
        return RecorderKit::reply(request, Answer::accept);
    });

    runTask(app.startAllHyperDeckRecordings());
    // The first name was sent before the change and keeps "Erste". The third is built after the
    // first answer and so carries "Zweite"; reading the occasion once for the whole round would
    // break this.
    EXPECT_TRUE(decks[0]->waitForReceived("record: name: Erste_A\n"));
    EXPECT_TRUE(decks[2]->waitForReceived("record: name: Zweite_Deck C\n"));
}

TEST_F(RecordAllTest, WithoutConnectedRecordersNothingIsSent)
{
    AppState& app = start();
    // Covers the empty list first; the calls below cover a recorder that exists but is not
    // connected.
    runTask(app.startAllHyperDeckRecordings());
    HyperDeckSession* deck = app.addHyperDeck(QStringLiteral("127.0.0.1"), QString(), QString(), QString());
    runTask(app.startAllHyperDeckRecordings());
    runTask(app.stopAllHyperDeckRecordings());
    // Starting a recording must not connect a recorder by itself, nor leave an error on one that
    // was skipped.
    EXPECT_EQ(decks[0]->connectionCount(), 0);
    EXPECT_EQ(deck->errorMessage(), std::nullopt);
}

} // namespace
