/*
 * Drives the shared device link against a fake TCP device on the loopback address, using a small
 * line protocol defined here. Text from the device goes through the link to the reader of
 * LineConnection, which sorts it into greeting, notifications, messages and replies, and hands
 * replies back to the link for the oldest waiting command. The link's callbacks also record state
 * changes and resets, and the tests compare those records with the results of the started tasks.
 * Most steps wait for a condition while the event loop runs, since connecting, sending and
 * resuming are asynchronous.
 */
#include "Concurrency/CancellationError.h"
#include "FakeTcpDevice.h"
#include "Net/DeviceLink.h"
#include "Support/AsyncTest.h"
#include "Support/ConnectionStatePrinter.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace velvorn;
using namespace velvorn::test;

namespace {

using State = SwitcherConnectionState;

// A type of its own lets the tests tell errors built by the two callbacks below from a
// CancellationError or another Error.
class LineError : public Error {
public:
    using Error::Error;
};

// A line protocol on the shared link, shaped like the recorder's: "hello" describes the
// device, lines from "500" up are notifications that answer nobody, other lines answer
// the oldest command, and commands may go out while the connect still waits. A line
// "begin" opens a message that the line "end" completes.
class LineConnection {
public:
    // The callbacks capture this, so the object must stay at the address where it was built. Tests
    // of the bounds pass small limits; the others keep the link's defaults.
    explicit LineConnection(qsizetype lineLimit = DeviceLinkBase::kUnfinishedLineLimit,
                            qsizetype messageLimit = DeviceLinkBase::kUnfinishedMessageLimit)
        : link(
              {
                  .closeText = QStringLiteral("Gerät getrennt."),
                  .deviceWait = std::chrono::milliseconds(2'000),
                  .commandsWhileConnecting = true,
                  .connectionFailed =
                      [](const Message& reason) { return std::make_exception_ptr(LineError("failed: " + reason.german())); },
                  .notConnected = [] { return std::make_exception_ptr(LineError(QStringLiteral("not connected"))); },
                  .unfinishedLineLimit = lineLimit,
                  .unfinishedMessageLimit = messageLimit,
              },
              {
                  .announceState = [this](const State& state) { states.push_back(state); },
                  .receiveText = [this](const QString& text) { return receive(text); },
                  .dropUnfinished = [this] { unread.clear(); },
                  .deviceKnown = [this] { return greeted; },
                  .resetKnownState =
                      [this](bool announce) {
                          // deviceKnown answers from this flag, so a greeting from an earlier
                          // connection must not count for the next one.
                          greeted = false;
                          resets.push_back(announce);
                      },
              })
    {
    }

    // Takes the line by value, so the coroutine owns its copy while it is suspended. The newline
    // is added here; callers pass the bare command.
    QCoro::Task<QString> send(QString line) { co_return co_await link.send(line + u'\n'); }

    DeviceLink<QString> link;
    std::vector<State> states;
    std::vector<QString> notifications;
    std::vector<QString> messages;
    bool greeted = false;
    // Each emptying of the known state: whether it was to be announced.
    std::vector<bool> resets;
    // Received text that does not yet form a complete line or message. Complete parts are cut from
    // the front, so it starts at the beginning of a line.
    QString unread;

private:
    // Consumes all complete lines and messages and returns the lengths of the unfinished line and
    // the unfinished message, which the link holds against its limits. For a rest of "begin\nab"
    // that is 2 and 8; outside a message both numbers are the line's length.
    UnfinishedText receive(const QString& text)
    {
        unread += text;
        for (;;) {
            if (inMessage()) {
                // The leading newline keeps a line that merely finishes in "end" from closing the
                // message. For "begin\nend\n" the match is at 5, on the newline of "begin" itself,
                // so an empty message is stored as "begin".
                const qsizetype end = unread.indexOf(QStringLiteral("\nend\n"));
                if (end < 0)
                    break;
                messages.push_back(unread.first(end));
                // Five characters are the whole closing mark "\nend\n"; what follows it is read as
                // fresh lines.
                unread.remove(0, end + 5);
                continue;
            }
            const qsizetype end = unread.indexOf(u'\n');
            if (end < 0)
                break;
            const QString line = unread.first(end);
            // The line leaves the buffer before it is acted on, so the next round starts at the
            // following line.
            unread.remove(0, end + 1);
            if (line == u"hello")
                greeted = true;
            else if (line.startsWith(u'5'))
                notifications.push_back(line);
            else
                link.answerOldest(line);
        }
        // Without a newline lastIndexOf gives -1 and the whole rest counts: 7 - (-1) - 1 = 7. A
        // rest that ends in a newline gives 0.
        const qsizetype line = unread.size() - unread.lastIndexOf(u'\n') - 1;
        return {line, inMessage() ? unread.size() : line};
    }

    // True only once the newline after "begin" has arrived; until then the word counts as an
    // unfinished line.
    bool inMessage() const { return unread.startsWith(QStringLiteral("begin\n")); }
};

// The message of the error a started command ended with; empty when it succeeded.
QString errorText(const std::shared_ptr<StartedTask>& task)
{
    const auto error = errorOf<Error>(task);
    return error ? error->message() : QString();
}

// Drops the value that connect returns, which only confirmConnected needs. The connection is held
// by reference and must outlive the task.
QCoro::Task<void> connectLink(LineConnection& connection, quint16 port)
{
    co_await connection.link.connect(QStringLiteral("127.0.0.1"), port);
}

TEST(DeviceLink, TypedRepliesInSendingOrderAlsoWhileConnecting)
{
    FakeTcpDevice device;
    LineConnection connection;
    auto connecting = startTask(connectLink(connection, device.port()));
    ASSERT_TRUE(device.waitForConnection());
    // Gives the connect time to reach its wait for the greeting, which the device has not sent
    // yet.
    spinFor(100ms);

    auto early = startTask(connection.send("device info"));
    ASSERT_TRUE(device.waitForReceived("device info\n"));
    // Reply and greeting arrive together: the first line must answer the early command and the
    // second must complete the connect.
    device.send("204 device info\nhello\n");
    ASSERT_TRUE(waitUntil([&] { return connecting->done && early->done; }));
    EXPECT_FALSE(connecting->error);
    EXPECT_EQ(early->value, "204 device info");

    auto first = startTask(connection.send("play"));
    auto second = startTask(connection.send("stop"));
    ASSERT_TRUE(device.waitForReceived("device info\nplay\nstop\n"));
    // The notification comes before the reply to "play" and must not be taken for it. The next
    // reply reads like an error, but to the link it is an ordinary answer, so "stop" succeeds with
    // that text.
    device.send("508 transport info\n200 ok\n");
    device.send("100 syntax error\n");
    ASSERT_TRUE(waitUntil([&] { return first->done && second->done; }));
    EXPECT_EQ(first->value, "200 ok");
    EXPECT_EQ(second->value, "100 syntax error");
    EXPECT_EQ(connection.notifications, std::vector<QString>{"508 transport info"});
    EXPECT_EQ(connection.states, (std::vector{State::connecting(), State::connected()}));

    auto waiting = startTask(connection.send("record"));
    ASSERT_TRUE(device.waitForReceived("record\n"));
    device.closeConnection();
    ASSERT_TRUE(waitUntil([&] { return waiting->done; }));
    // The waiting command gets the notConnected error, while the close text shows up in the state
    // alone.
    EXPECT_EQ(errorText(waiting), "not connected");
    EXPECT_EQ(connection.states.back(), State::connectionLost(QStringLiteral("Gerät getrennt.")));
}

// What the reader holds unfinished is bounded line by line and message by message: a long
// message of short lines passes, one line or one message beyond its bound ends the
// connection and fails the waiting command with the protocol error.
TEST(DeviceLink, UnfinishedTextIsBoundedAsTheReaderCountsIt)
{
    const QString invalid = QStringLiteral("Ungültige Daten vom Gerät.");
    struct Case {
        const char* name;
        QByteArray text;
        bool lost;
        std::size_t messages = 0;
    };
    const QByteArray line(60, 'x');
    // A "|" marks where the text is cut for sending and is not sent itself. Cut or not, the rest
    // adds up: 60 + 41 = 101 passes the line limit of 100, and 6 + 15 * 61 + 80 = 1,001 passes the
    // message limit. Three complete messages of 6 + 14 * 61 + 4 = 864 units stay within it,
    // because each leaves the buffer once it is complete.
    const Case cases[] = {
        {"lineAtItsBound", QByteArray(100, 'x'), false},
        {"lineBeyondItsBound", QByteArray(101, 'x'), true},
        {"lineBeyondItsBoundInPieces", QByteArray(60, 'x') + "|" + QByteArray(41, 'x'), true},
        // 6 + 15 * 61 + 79 = 1,000 units
        {"messageOfShortLinesAtItsBound", "begin\n" + (line + "\n").repeated(15) + QByteArray(79, 'x'), false},
        {"messageBeyondItsBound", "begin\n" + (line + "\n").repeated(15) + "|" + QByteArray(80, 'x'), true},
        {"completeMessagesDoNotAdd", ("begin\n" + (line + "\n").repeated(14) + "end\n").repeated(3), false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTcpDevice device;
        device.setGreeting("hello\n");
        LineConnection connection(100, 1'000);
        runTask(connectLink(connection, device.port()));
        // Left unanswered by every case, so it shows whether the connection was ended: it fails
        // with the protocol error on a loss and stays pending otherwise.
        auto waiting = startTask(connection.send("stop"));
        ASSERT_TRUE(device.waitForReceived("stop\n"));
        // Sent in pieces, so that the bound is checked as the text arrives.
        std::vector<QByteArray> pieces;
        for (const QByteArray& piece : c.text.split('|'))
            pieces.push_back(piece);
        device.sendChunks(pieces, 20ms);
        // Covers the sending of the pieces and some time more, so that a connection ended by
        // mistake is noticed in the cases that must survive.
        spinFor(100ms + 20ms * int(pieces.size()));
        if (c.lost) {
            EXPECT_TRUE(waitUntil([&] { return connection.states.back() == State::connectionLost(invalid); }));
            // Repeats the condition as a comparison, so that a timeout above also prints the state
            // that was reached.
            EXPECT_EQ(connection.states.back(), State::connectionLost(invalid));
            ASSERT_TRUE(waitUntil([&] { return waiting->done; }));
            EXPECT_EQ(errorText(waiting), invalid);
            EXPECT_TRUE(device.waitForClientClosed());
        } else {
            EXPECT_TRUE(waitUntil([&] { return connection.messages.size() >= c.messages; }));
            EXPECT_EQ(connection.states.back(), State::connected());
            EXPECT_FALSE(waiting->done);
            // Ends the pending command before the connection goes out of scope.
            runTask(connection.link.disconnect());
            ASSERT_TRUE(waitUntil([&] { return waiting->done; }));
            EXPECT_EQ(errorText(waiting), "not connected");
        }
        EXPECT_EQ(connection.messages.size(), c.messages);
    }
}

// The commands answered by one received text resume after the reader is done with it,
// one after the other; one of them may even destroy the connection, and the others still
// get their replies.
TEST(DeviceLink, ACommandMayDestroyItsConnectionWhenItResumes)
{
    FakeTcpDevice device;
    device.setGreeting("hello\n");
    auto connection = std::make_unique<LineConnection>();
    runTask(connectLink(*connection, device.port()));

    std::vector<QString> resumed;
    // The coroutine gets everything as parameters, because captures would belong to the lambda
    // object, which is gone after this statement. A QCoro task starts at once, so "a" is sent
    // before "b" and "c".
    auto first = [](LineConnection* c, std::unique_ptr<LineConnection>& owner,
                    std::vector<QString>& resumed) -> QCoro::Task<void> {
        resumed.push_back(co_await c->send("a"));
        EXPECT_EQ(c->notifications, std::vector<QString>{"500 after"}) << "the whole text was read first";
        // Destroys the object that c points to, so nothing after this line may use c.
        owner.reset();
    }(connection.get(), connection, resumed);
    auto second = startTask(connection->send("b"));
    auto third = startTask(connection->send("c"));
    ASSERT_TRUE(device.waitForReceived("a\nb\nc\n"));
    // Two replies for three commands: "c" is still waiting when the connection is destroyed and
    // has to fail instead of hanging.
    device.send("200 a\n200 b\n500 after\n");

    ASSERT_TRUE(waitUntil([&] { return second->done; }));
    EXPECT_EQ(resumed, std::vector<QString>{"200 a"});
    EXPECT_FALSE(connection);
    EXPECT_EQ(second->value, "200 b");
    ASSERT_TRUE(waitUntil([&] { return third->done; }));
    EXPECT_EQ(errorText(third), "not connected");
    EXPECT_TRUE(device.waitForClientClosed());
}

// A connect can go on with steps of its own; confirmConnected() tells it whether the
// connection it began still stands.
TEST(DeviceLink, ConfirmConnectedFailsALostOrOvertakenConnect)
{
    FakeTcpDevice device;
    device.setGreeting("hello\n");
    LineConnection connection;
    // The returned value stands for this one connect; confirmConnected compares later calls
    // against it.
    const auto first = runTask(connection.link.connect(QStringLiteral("127.0.0.1"), device.port()));
    EXPECT_NO_THROW(connection.link.confirmConnected(first));
    EXPECT_EQ(connection.resets, std::vector<bool>{true}) << "a first connect has nothing of a connection that stood";

    device.closeConnection();
    ASSERT_TRUE(waitUntil([&] { return connection.states.back().kind == State::Kind::connectionLost; }));
    try {
        connection.link.confirmConnected(first);
        ADD_FAILURE() << "a lost connect was confirmed";
    } catch (const LineError& error) {
        EXPECT_EQ(error.message(), "failed: Gerät getrennt.");
    }
    // The loss alone had set connectionLost; confirming the lost connect turns that into failed,
    // with the same reason.
    EXPECT_EQ(connection.states.back(), State::failed(QStringLiteral("Gerät getrennt.")));
    EXPECT_EQ(connection.resets, (std::vector<bool>{true, true})) << "a failed connect takes back what it announced";

    const auto second = runTask(connection.link.connect(QStringLiteral("127.0.0.1"), device.port()));
    // An overtaken connect ends in a cancellation and not in a LineError, although the newer
    // connection stands.
    EXPECT_THROW(connection.link.confirmConnected(first), CancellationError);
    EXPECT_NO_THROW(connection.link.confirmConnected(second));
    runTask(connection.link.disconnect());
    EXPECT_THROW(connection.link.confirmConnected(second), CancellationError);
    EXPECT_EQ(connection.resets, (std::vector<bool>{true, true, true, false}))
        << "a disconnect leaves the state of a connection that stood";
}

// Every attempt that did not connect has its owner take back what it announced (whether
// it announced anything is the owner's to know), while what a connection that stood
// announced stays on show through a disconnect and the wait of the next connect.
TEST(DeviceLink, TakesBackTheStateOfEveryAttemptThatDidNotConnect)
{
    FakeTcpDevice device;
    device.setGreeting("hello\n");
    LineConnection connection;
    // Returns the resets so far and empties the list, so each check sees only those since the one
    // before.
    const auto takeBacks = [&] { return std::exchange(connection.resets, {}); };

    runTask(connectLink(connection, device.port()));
    EXPECT_EQ(takeBacks(), std::vector<bool>{true});
    runTask(connection.link.disconnect());
    EXPECT_EQ(takeBacks(), std::vector<bool>{false}) << "the connection stood";
    runTask(connection.link.disconnect());
    EXPECT_EQ(takeBacks(), std::vector<bool>{false}) << "its state is still the one on show";

    // Without a greeting the following connects reach the device but keep waiting, which is the
    // state the next steps interrupt.
    device.setGreeting({});
    auto waiting = startTask(connectLink(connection, device.port()));
    // The number counts connections since the device was created, hence 2 here and 3 and 4 below.
    ASSERT_TRUE(device.waitForConnection(2));
    EXPECT_EQ(takeBacks(), std::vector<bool>{false}) << "nor does the next connect take it back at once";
    runTask(connection.link.disconnect());
    ASSERT_TRUE(finishes(waiting));
    EXPECT_EQ(takeBacks(), std::vector<bool>{true}) << "a disconnect while the connect waits";

    auto overtaken = startTask(connectLink(connection, device.port()));
    ASSERT_TRUE(device.waitForConnection(3));
    auto overtaking = startTask(connectLink(connection, device.port()));
    ASSERT_TRUE(device.waitForConnection(4));
    ASSERT_TRUE(finishes(overtaken));
    // One reset comes from the overtaken connect, the other from the one that replaced it; neither
    // had a standing connection behind it.
    EXPECT_EQ(takeBacks(), (std::vector<bool>{true, true})) << "a connect that overtook one that had not connected";
    runTask(connection.link.disconnect());
    ASSERT_TRUE(finishes(overtaking));
    EXPECT_EQ(takeBacks(), std::vector<bool>{true});

    device.stopListening();
    auto refused = startTask(connectLink(connection, device.port()));
    ASSERT_TRUE(finishes(refused));
    EXPECT_EQ(takeBacks(), (std::vector<bool>{true, true})) << "a channel that does not open";
    EXPECT_EQ(connection.states.back().kind, State::Kind::failed);
    EXPECT_TRUE(errorOf<LineError>(refused));
}

} // namespace
