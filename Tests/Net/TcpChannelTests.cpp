/*
 * Tests the TCP channel against a fake device or a bare socket on the loopback address. A Recorder
 * supplies the channel's handlers and keeps their reports as one ordered list, so a test can check
 * content, order and absence of reports with a single comparison. Handlers run when this thread's
 * event loop does, which is why the tests choose between spinning the loop and plainly sleeping.
 * Thread counts taken before and after an open show whether a failed one left a thread behind.
 */
#include "FakeTcpDevice.h"
#include "Net/TcpChannel.h"
#include "Support/AsyncTest.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

using namespace velvorn;
using namespace velvorn::test;

namespace {

// What a channel reported, in order: "text:…", "error:…", "closed".
struct Recorder {
    std::vector<QString> reports;

    // The handlers point back to this recorder, so it must stay in place while a channel can still
    // report.
    TcpChannel::Handlers handlers()
    {
        return {
            .text = [this](const QString& text) { append(QStringLiteral("text:") + text); },
            .error = [this](const ChannelError& error) { reports.push_back(QStringLiteral("error:") + error.message()); },
            .closed = [this] { reports.push_back(QStringLiteral("closed")); },
        };
    }

    // Consecutive texts are joined: how the stream is cut into reads is the network's choice.
    void append(const QString& report)
    {
        // Five is the length of "text:", so "text:ab" followed by "text:cd" becomes "text:abcd".
        // Text after an error or a close starts a new entry and stays visible as such.
        if (!reports.empty() && reports.back().startsWith(u"text:"))
            reports.back() += report.sliced(5);
        else
            reports.push_back(report);
    }
};

std::unique_ptr<TcpChannel> openChannel(quint16 port, Recorder& recorder)
{
    return runTask(TcpChannel::open(QStringLiteral("127.0.0.1"), port, recorder.handlers()));
}

TEST(TcpChannel, CarriesTextAndWritesInOrderAndReportsAPeerCloseAsClose)
{
    FakeTcpDevice device;
    Recorder recorder;
    auto channel = openChannel(device.port(), recorder);
    ASSERT_TRUE(device.waitForConnection());

    QByteArray expected;
    for (int i = 0; i < 200; ++i) {
        const QByteArray line = "line " + QByteArray::number(i) + "\n";
        channel->write(line);
        expected += line;
    }
    ASSERT_TRUE(device.waitForReceived(expected));
    // Exact equality also rules out repeated or additional bytes.
    EXPECT_EQ(device.received(), expected);

    // The two bytes of one letter arrive in separate reads and must come out as one character. The
    // literal is split before "d" because the hex escape would otherwise take it in as a further
    // digit.
    device.sendChunks({"Kamera S\xc3", "\xbc" "d", "\n"}, 30ms);
    ASSERT_TRUE(waitUntil([&] { return !recorder.reports.empty() && recorder.reports.back().endsWith(u'\n'); }));
    device.closeConnection();
    ASSERT_TRUE(waitUntil([&] { return recorder.reports.size() == 2; }));
    // Leaves time for a second close or a late error, which would make the list longer than
    // expected.
    spinFor(100ms);
    EXPECT_EQ(recorder.reports, (std::vector<QString>{QString::fromUtf8("text:Kamera S\xc3\xbc" "d\n"), "closed"}));

    channel->close();
}

TEST(TcpChannel, RefusedOpenThrowsAndLeavesNoThread)
{
    FakeTcpDevice device;
    device.stopListening();
    const int threadsBefore = processThreadCount();
    Recorder recorder;
    try {
        openChannel(device.port(), recorder);
        ADD_FAILURE() << "opening must fail";
    } catch (const ChannelError& error) {
        EXPECT_FALSE(error.message().isEmpty());
    }
    // The thread may end shortly after the exception is seen, so the count is waited for.
    EXPECT_TRUE(waitUntil([&] { return processThreadCount() == threadsBefore; }));
    EXPECT_TRUE(recorder.reports.empty());
}

TEST(TcpChannel, UnansweredOpenIsGivenUpAfterTheLimit)
{
    // A listener whose only backlog place is taken: further connection requests go unanswered.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is left at 0, so the system picks a free one; getsockname then writes it into the
    // address that the fillers and the channel use.
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    std::vector<int> fillers;
    for (int i = 0; i < 3; ++i) {
        // Non-blocking, because a blocking connect would hang here as soon as the queue is full.
        const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fillers.push_back(filler);
    }
    std::this_thread::sleep_for(100ms);

    const int threadsBefore = processThreadCount();
    Recorder recorder;
    const auto began = std::chrono::steady_clock::now();
    EXPECT_THROW(runTask(TcpChannel::open(QStringLiteral("127.0.0.1"), ntohs(address.sin_port), recorder.handlers(),
                                          400ms)),
                 ChannelError);
    const auto took = std::chrono::steady_clock::now() - began;
    // The lower bound shows that the open was not simply refused, the upper one that the given
    // limit ended it and not the system's much longer timeout.
    EXPECT_GE(took, 400ms);
    EXPECT_LT(took, 2s);
    EXPECT_TRUE(waitUntil([&] { return processThreadCount() == threadsBefore; }));

    for (const int filler : fillers)
        ::close(filler);
    ::close(listener);
}

TEST(TcpChannel, NoHandlerRunsOnceCloseWasCalled)
{
    FakeTcpDevice device;
    Recorder recorder;
    auto channel = openChannel(device.port(), recorder);
    ASSERT_TRUE(device.waitForConnection());

    // The text is already on its way to this thread when the channel is closed.
    device.send("late\n");
    device.closeConnection();
    // Sleeps without running the event loop, so the text and the close cannot be delivered before
    // close() is called. The spin afterwards would bring them out if they were still reported.
    std::this_thread::sleep_for(100ms);
    channel->close();
    spinFor(100ms);
    EXPECT_TRUE(recorder.reports.empty());
}

// A handler may end the channel: closing it or destroying it from the text handler stops
// every later report, and an abort from a handler is reported after that handler.
TEST(TcpChannel, AHandlerMayEndTheChannel)
{
    FakeTcpDevice device;
    Recorder recorder;
    std::unique_ptr<TcpChannel> channel;
    auto handlers = recorder.handlers();
    // Captures the channel variable by reference, since it is still empty now and is filled only
    // when the open has finished.
    handlers.text = [&](const QString& text) {
        recorder.append(QStringLiteral("text:") + text);
        // Destroys the channel while its own text handler is running; "second" and the close must
        // then go unreported.
        channel.reset();
    };
    channel = runTask(TcpChannel::open(QStringLiteral("127.0.0.1"), device.port(), handlers));
    ASSERT_TRUE(device.waitForConnection());
    device.send("first\n");
    ASSERT_TRUE(waitUntil([&] { return !channel; }));
    device.send("second\n");
    device.closeConnection();
    spinFor(100ms);
    EXPECT_EQ(recorder.reports, std::vector<QString>{"text:first\n"});

    Recorder aborting;
    handlers = aborting.handlers();
    handlers.text = [&](const QString& text) {
        aborting.append(QStringLiteral("text:") + text);
        channel->abort();
        // Written after abort() returns, so the order "aborted", "closed" proves that the close is
        // not reported from inside the abort.
        aborting.reports.push_back(QStringLiteral("aborted"));
    };
    channel = runTask(TcpChannel::open(QStringLiteral("127.0.0.1"), device.port(), handlers));
    ASSERT_TRUE(device.waitForConnection(2));
    device.send("third\n");
    ASSERT_TRUE(waitUntil([&] { return aborting.reports.size() == 3; }));
    EXPECT_EQ(aborting.reports, (std::vector<QString>{"text:third\n", "aborted", "closed"}));
    EXPECT_TRUE(device.waitForClientClosed());
}

} // namespace
