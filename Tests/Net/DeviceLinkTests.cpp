#include "FakeTcpDevice.h"
#include "Net/DeviceLink.h"
#include "Support/AsyncTest.h"

#include <gtest/gtest.h>

using namespace velvorn;
using namespace velvorn::test;

namespace {

class LineError : public Error {
public:
    using Error::Error;
};

// A line protocol on the shared link, shaped like the recorder's: "hello" describes the
// device, lines from "500" up are notifications that answer nobody, other numbered lines
// answer the oldest command, and commands may go out while the connect still waits.
class LineConnection {
public:
    std::vector<SwitcherConnectionState> states;
    std::vector<QString> notifications;
    bool greeted = false;

    QCoro::Task<QString> send(QString line)
    {
        Waiter<QString> reply = link.send(pending, line + u'\n');
        co_return co_await reply;
    }

    ReplyWaiters<QString> pending;
    DeviceLink link{
        DeviceLink::Profile{
            .closeText = QStringLiteral("Gerät getrennt."),
            .deviceWait = std::chrono::milliseconds(2'000),
            .commandsWhileConnecting = true,
            .connectionFailed = [](const QString& reason) { return std::make_exception_ptr(LineError("failed: " + reason)); },
            .notConnected = [] { return std::make_exception_ptr(LineError(QStringLiteral("not connected"))); },
        },
        DeviceLink::Hooks{
            .announceState = [this](const SwitcherConnectionState& state) { states.push_back(state); },
            .consumeText =
                [this](QString& buffer, qsizetype) {
                    for (qsizetype end = buffer.indexOf(u'\n'); end >= 0; end = buffer.indexOf(u'\n')) {
                        const QString line = buffer.first(end);
                        buffer.remove(0, end + 1);
                        if (line == u"hello")
                            greeted = true;
                        else if (line.startsWith(u'5'))
                            notifications.push_back(line);
                        else
                            pending.resumeOldest(line);
                    }
                },
            .deviceKnown = [this] { return greeted; },
            .resetKnownState = [this] { greeted = false; },
            .failAllPending = [this](std::exception_ptr error) { pending.failAll(std::move(error)); },
        }};
};

struct Outcome {
    bool done = false;
    QString reply;
    QString error;
};

QCoro::Task<void> record(QCoro::Task<QString> task, std::shared_ptr<Outcome> outcome)
{
    try {
        outcome->reply = co_await std::move(task);
    } catch (const Error& error) {
        outcome->error = error.message();
    }
    outcome->done = true;
}

std::shared_ptr<Outcome> start(QCoro::Task<QString> task)
{
    auto outcome = std::make_shared<Outcome>();
    record(std::move(task), outcome);
    return outcome;
}

TEST(DeviceLink, TypedRepliesInSendingOrderAlsoWhileConnecting)
{
    FakeTcpDevice device;
    LineConnection connection;
    bool connected = false;
    auto connecting = [](DeviceLink& link, quint16 port, bool* done) -> QCoro::Task<void> {
        co_await link.connect(QStringLiteral("127.0.0.1"), port);
        *done = true;
    }(connection.link, device.port(), &connected);
    ASSERT_TRUE(device.waitForConnection());
    spinFor(100ms);

    auto early = start(connection.send("device info"));
    ASSERT_TRUE(device.waitForReceived("device info\n"));
    device.send("204 device info\nhello\n");
    ASSERT_TRUE(waitUntil([&] { return connected && early->done; }));
    EXPECT_EQ(early->reply, "204 device info");

    auto first = start(connection.send("play"));
    auto second = start(connection.send("stop"));
    ASSERT_TRUE(device.waitForReceived("device info\nplay\nstop\n"));
    device.send("508 transport info\n200 ok\n");
    device.send("100 syntax error\n");
    ASSERT_TRUE(waitUntil([&] { return first->done && second->done; }));
    EXPECT_EQ(first->reply, "200 ok");
    EXPECT_EQ(second->reply, "100 syntax error");
    EXPECT_EQ(connection.notifications, std::vector<QString>{"508 transport info"});
    EXPECT_EQ(connection.states,
              (std::vector{SwitcherConnectionState::connecting(), SwitcherConnectionState::connected()}));

    auto waiting = start(connection.send("record"));
    ASSERT_TRUE(device.waitForReceived("record\n"));
    device.closeConnection();
    ASSERT_TRUE(waitUntil([&] { return waiting->done; }));
    EXPECT_EQ(waiting->error, "not connected");
    EXPECT_EQ(connection.states.back(), SwitcherConnectionState::connectionLost(QStringLiteral("Gerät getrennt.")));
}

} // namespace
