#include "Support/AsyncTest.h"

#include "Desktop/FileManagerReveal.h"
#include "Report/XdgReportDesktop.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace velvorn::test {
namespace {

// Stands in for the desktop's opener of file links while it lives: notes every folder it
// is asked to open.
class FolderOpener final : public QObject {
    Q_OBJECT

public:
    FolderOpener() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~FolderOpener() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened << url; }
};

// A file manager on a bus of the test's own: it shows the items, answers with an error,
// shows them but answers only when the test says so, or hangs, as the test chooses.
class StandInFileManager final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    enum class Answer { shows, fails, late, never };
    Answer answer = Answer::shows;
    QList<QStringList> shown;
    // The answer held back by a file manager that answers late.
    std::optional<QDBusMessage> held;

public slots:
    void ShowItems(const QStringList& uris, const QString& startupId)
    {
        Q_UNUSED(startupId);
        if (answer == Answer::shows || answer == Answer::late)
            shown << uris;
        if (answer == Answer::fails)
            sendErrorReply(QDBusError::Failed, QStringLiteral("no window"));
        if (answer == Answer::late || answer == Answer::never)
            setDelayedReply(true);
        if (answer == Answer::late)
            held = message().createReply();
    }
};

// A message bus of the test's own on a socket in a temporary folder. It starts no services
// of this machine: a name is there only when the test's own side takes it.
class PrivateBus {
public:
    PrivateBus()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        const QString config = m_folder.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        if (daemon.isEmpty() || !file.open(QIODevice::WriteOnly))
            return;
        file.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                   " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                   "<busconfig><type>session</type><listen>unix:path="
                   + QFile::encodeName(m_folder.filePath(QStringLiteral("bus")))
                   + "</listen><policy context=\"default\"><allow send_destination=\"*\"/><allow own=\"*\"/>"
                     "<allow receive_sender=\"*\"/>"
                     "</policy></busconfig>\n");
        file.close();
        m_daemon.start(daemon, {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                                QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted() || !waitUntil([this] { return m_daemon.canReadLine(); }))
            return;
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        for (const QString& name : m_names)
            QDBusConnection::disconnectFromBus(name);
        m_daemon.kill();
        m_daemon.waitForFinished();
    }

    bool isRunning() const { return !m_address.isEmpty(); }

    QDBusConnection connect(const QString& name)
    {
        m_names << name;
        return QDBusConnection::connectToBus(m_address, name);
    }

private:
    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
    QStringList m_names;
};

int openQuestions(const QObject& context)
{
    return int(context.findChildren<QDBusPendingCallWatcher*>().size());
}

// Whatever the bus and the file manager do, one save gives at most one window: the file
// shown or its folder opened, never both, and nothing is left waiting afterwards. A file
// manager that has the call shows the file whenever it gets to it; only one that says it
// did not, or is not there, has the folder open instead.
TEST(FileManagerReveal, ShowsTheFileOrOpensItsFolder)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning()) << "dbus-daemon did not start";
    QDBusConnection caller = bus.connect(QStringLiteral("reveal-caller"));
    QDBusConnection fileManagerSide = bus.connect(QStringLiteral("reveal-file-manager"));
    ASSERT_TRUE(caller.isConnected());
    ASSERT_TRUE(fileManagerSide.isConnected());
    StandInFileManager fileManager;
    const QString file = QStringLiteral("/tmp/velvorn test/Übersicht.pdf");
    const QUrl folder = QUrl::fromLocalFile(QStringLiteral("/tmp/velvorn test"));

    const struct {
        const char* what;
        bool fileManagerThere;
        StandInFileManager::Answer answer;
        bool folderOpens;
    } cases[] = {
        {"no file manager on the bus", false, StandInFileManager::Answer::shows, true},
        {"a file manager that shows the file", true, StandInFileManager::Answer::shows, false},
        {"a file manager that answers with an error", true, StandInFileManager::Answer::fails, true},
        {"a file manager that shows the file but answers after the limit", true, StandInFileManager::Answer::late,
         false},
        {"a file manager that hangs", true, StandInFileManager::Answer::never, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.fileManagerThere) {
            ASSERT_TRUE(fileManagerSide.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &fileManager,
                                                       QDBusConnection::ExportAllSlots));
            ASSERT_TRUE(fileManagerSide.registerService(QStringLiteral("org.freedesktop.FileManager1")));
        }
        fileManager.answer = c.answer;
        fileManager.shown.clear();
        FolderOpener opener;
        QObject context;
        revealInFileManager(caller, file, &context, std::chrono::milliseconds(500));
        ASSERT_TRUE(waitUntil([&] { return openQuestions(context) == 0; }));
        if (fileManager.held) {
            ASSERT_TRUE(fileManagerSide.send(*std::exchange(fileManager.held, std::nullopt)));
        }
        // Nothing more comes: no second open, no late show.
        spinFor(std::chrono::milliseconds(50));
        const bool fileShown = c.fileManagerThere && c.answer != StandInFileManager::Answer::fails
            && c.answer != StandInFileManager::Answer::never;
        EXPECT_EQ(opener.opened, c.folderOpens ? QList<QUrl>{folder} : QList<QUrl>{});
        EXPECT_EQ(fileManager.shown, fileShown ? QList<QStringList>{{QUrl::fromLocalFile(file).toString()}}
                                               : QList<QStringList>{});
        if (c.fileManagerThere) {
            fileManagerSide.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
            fileManagerSide.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
        }
    }

    // A bus that cannot be reached: the folder opens, and no question is kept.
    QTemporaryDir nowhere;
    const QDBusConnection unreachable =
        QDBusConnection::connectToBus(QStringLiteral("unix:path=") + nowhere.filePath(QStringLiteral("none")),
                                      QStringLiteral("reveal-unreachable"));
    ASSERT_FALSE(unreachable.isConnected());
    FolderOpener opener;
    QObject context;
    revealInFileManager(unreachable, file, &context);
    EXPECT_EQ(opener.opened, QList<QUrl>{folder});
    EXPECT_EQ(openQuestions(context), 0);
    QDBusConnection::disconnectFromBus(QStringLiteral("reveal-unreachable"));
}

// The overview's desktop where the session bus's address names a socket that is not there:
// every save still opens its folder, and nothing stays behind.
TEST(XdgReportDesktop, RevealWithoutASessionBusOpensTheFolder)
{
    QTemporaryDir nowhere;
    const bool addressWasSet = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray oldAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(nowhere.filePath(QStringLiteral("none"))));
    // The session bus is looked for once per process; each test runs in a process of its own.
    ASSERT_FALSE(QDBusConnection::sessionBus().isConnected()) << "the session bus was reached before this test";

    FolderOpener opener;
    XdgReportDesktop desktop;
    desktop.reveal(nowhere.filePath(QStringLiteral("a.pdf")));
    desktop.reveal(nowhere.filePath(QStringLiteral("b.pdf")));
    ASSERT_TRUE(waitUntil([&opener] { return opener.opened.size() == 2; }));
    EXPECT_EQ(opener.opened.front(), QUrl::fromLocalFile(nowhere.path()));
    EXPECT_EQ(openQuestions(desktop), 0);
    if (addressWasSet)
        qputenv("DBUS_SESSION_BUS_ADDRESS", oldAddress);
    else
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

} // namespace
} // namespace velvorn::test

#include "FileManagerRevealTests.moc"
