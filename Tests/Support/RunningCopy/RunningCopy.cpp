// A start of the program as far as its one running copy goes, for the tests to run as a
// process of its own: takes the place named by its arguments (settings folder, name, then
// the runtime folders), prints how its start went, and as the running copy prints "forward"
// for every later start that asks it to come forward, until its input ends.
// With "--ask <socket>" it is a peer that checks nothing: it sends the request to that
// socket, printing "connected" once it got through and "hung up" once the other end closed.

#include "Desktop/SingleInstance.h"

#include <QCoreApplication>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QStringList>

#include <chrono>
#include <cstdio>

#include <unistd.h>

namespace {

void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

const char* wordFor(velvorn::SingleInstance::Start start)
{
    switch (start) {
    case velvorn::SingleInstance::Start::first:
        return "first";
    case velvorn::SingleInstance::Start::forwarded:
        return "forwarded";
    case velvorn::SingleInstance::Start::notAnswering:
        return "notAnswering";
    case velvorn::SingleInstance::Start::unreachable:
        return "unreachable";
    case velvorn::SingleInstance::Start::unguardable:
        return "unguardable";
    }
    return "?";
}

int ask(const QString& socketPath)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(20000))
        return 1;
    say("connected");
    // The other end may drop it before the request is out.
    socket.write(velvorn::SingleInstance::request);
    socket.waitForBytesWritten(20000);
    if (socket.state() != QLocalSocket::UnconnectedState && !socket.waitForDisconnected(20000))
        return 1;
    say("hung up");
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (argc < 3)
        return 2;
    if (qstrcmp(argv[1], "--ask") == 0)
        return ask(QString::fromLocal8Bit(argv[2]));
    QStringList runtimeFolders;
    for (int i = 3; i < argc; ++i)
        runtimeFolders << QString::fromLocal8Bit(argv[i]);
    velvorn::SingleInstance instance(
        {QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), runtimeFolders, ::geteuid()});
    // Patient, as the machine running the tests may be busy.
    const auto started = instance.start(std::chrono::seconds(20));
    say(wordFor(started));
    if (started != velvorn::SingleInstance::Start::first)
        return started == velvorn::SingleInstance::Start::forwarded ? 0 : 1;

    QObject::connect(&instance, &velvorn::SingleInstance::comeForward, [] { say("forward"); });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &application, [&input] {
        char buffer[64];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
        }
    });
    return application.exec();
}
