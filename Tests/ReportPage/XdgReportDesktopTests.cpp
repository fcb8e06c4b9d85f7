#include "Support/AsyncTest.h"
#include "FakeReportDesktop.h"
#include "ReportTestKit.h"

#include "Report/ReportPage.h"
#include "Report/XdgReportDesktop.h"
#include "UI/KitButton.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>

namespace velvorn::test {
namespace {

// A desktop of the test's own: the XDG data folders in a temporary folder, and a PATH of
// only the stand-ins' folder, so that the machine's own xdg-utils stay out of it. The
// stand-in `xdg-mime` notes each question and answers only once the test lets it (the file
// "go" exists), from the answer files the test wrote. Everything is put back at the end.
class StandInDesktop {
public:
    StandInDesktop()
    {
        m_oldHome = qgetenv("XDG_DATA_HOME");
        m_oldDirs = qgetenv("XDG_DATA_DIRS");
        m_oldPath = qgetenv("PATH");
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_root.filePath(QStringLiteral("home"))));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(m_root.filePath(QStringLiteral("system"))));
        qputenv("PATH", QFile::encodeName(bin()));
        QDir().mkpath(applications());
        QDir().mkpath(bin());
        QDir().mkpath(answers());
        script(QStringLiteral("xdg-mime"), "echo \"$*\" >> '" + QFile::encodeName(path("asked")) + "'\n"
                                           + waitForGo() + "answer=\"$(echo \"$3\" | " + tool("tr") + " / _)\"\n"
                                           + tool("cat") + " '" + QFile::encodeName(answers())
                                           + "'/\"$answer\" 2>/dev/null\nexit 0\n");
    }
    ~StandInDesktop()
    {
        qputenv("XDG_DATA_HOME", m_oldHome);
        qputenv("XDG_DATA_DIRS", m_oldDirs);
        qputenv("PATH", m_oldPath);
    }

    QString path(const QString& name) const { return m_root.filePath(name); }
    QString bin() const { return path(QStringLiteral("bin")); }
    QString applications() const { return path(QStringLiteral("system/applications")); }
    QString answers() const { return path(QStringLiteral("answers")); }

    void write(const QString& file, const QByteArray& text) const
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
    }
    void entry(const QString& id, const QByteArray& name, const QByteArray& exec) const
    {
        write(QDir(applications()).filePath(id), "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec + "\n");
    }
    // What `xdg-mime query default <type>` prints.
    void defaultFor(const QString& type, const QByteArray& id) const
    {
        write(QDir(answers()).filePath(QString(type).replace(u'/', u'_')), id + "\n");
    }
    // An executable shell script in the stand-in's folder.
    QString script(const QString& name, const QByteArray& body) const
    {
        const QString file = QDir(bin()).filePath(name);
        write(file, "#!/bin/sh\n" + body);
        QFile::setPermissions(file, QFile::permissions(file) | QFile::ExeOwner);
        return file;
    }
    // A program of the machine, by its full path (PATH holds only the stand-ins).
    QByteArray tool(const char* name) const
    {
        const QStringList folders = QString::fromLocal8Bit(m_oldPath).split(u':', Qt::SkipEmptyParts);
        return QFile::encodeName(QStandardPaths::findExecutable(QString::fromLatin1(name), folders));
    }
    // Shell lines that wait until the test lets the stand-in go on.
    QByteArray waitForGo() const
    {
        return "while [ ! -e '" + QFile::encodeName(path(QStringLiteral("go"))) + "' ]; do " + tool("sleep")
            + " 0.05; done\n";
    }
    void letAnswer() const { write(path(QStringLiteral("go")), {}); }
    int questions() const
    {
        QFile asked(path(QStringLiteral("asked")));
        return asked.open(QIODevice::ReadOnly) ? int(asked.readAll().count('\n')) : 0;
    }

private:
    QTemporaryDir m_root;
    QByteArray m_oldHome;
    QByteArray m_oldDirs;
    QByteArray m_oldPath;
};

// Asks and waits for the answer.
void answerOf(XdgReportDesktop& desktop)
{
    QSignalSpy answered(&desktop, &ReportDesktop::answered);
    desktop.ask();
    ASSERT_TRUE(waitUntil([&answered] { return !answered.isEmpty(); }));
}

TEST(XdgReportDesktop, OffersTheDesktopEntriesRegisteredForPdf)
{
    StandInDesktop folders;
    folders.letAnswer();
    folders.write(QDir(folders.applications()).filePath(QStringLiteral("mimeinfo.cache")),
                  "[MIME Cache]\napplication/pdf=viewer.desktop;hidden.desktop;missing.desktop;\ntext/plain=editor.desktop;\n");
    folders.entry(QStringLiteral("viewer.desktop"), "Betrachter", "viewer --single %f");
    folders.write(QDir(folders.applications()).filePath(QStringLiteral("hidden.desktop")),
                  "[Desktop Entry]\nType=Application\nName=Versteckt\nExec=x %f\nNoDisplay=true\n");
    folders.entry(QStringLiteral("editor.desktop"), "Editor", "editor %f");
    folders.entry(QStringLiteral("reader.desktop"), "Leser", "reader %U");
    folders.defaultFor(QStringLiteral("application/pdf"), "reader.desktop");

    XdgReportDesktop desktop;
    EXPECT_FALSE(desktop.canShare()); // nothing before the answer
    answerOf(desktop);
    const QString file = QStringLiteral("/tmp/a b.pdf");
    EXPECT_TRUE(desktop.canShare());
    // The default first; no mail without a mail program.
    EXPECT_EQ(desktop.shareServices(file),
              (std::vector<ShareService>{
                  {QStringLiteral("Leser"), QStringLiteral("reader"), {QStringLiteral("file:///tmp/a%20b.pdf")}},
                  {QStringLiteral("Betrachter"), QStringLiteral("viewer"), {QStringLiteral("--single"), file}}}));
    EXPECT_FALSE(desktop.hasWhatsApp());
}

// The page is complete and shown while the desktop has not answered; the share choice comes
// with the answer. A visit asks once; the next visit, while the answer is fresh, not at all.
TEST(XdgReportDesktop, ThePageIsShownBeforeTheDesktopAnswers)
{
    StandInDesktop folders;
    folders.entry(QStringLiteral("viewer.desktop"), "Betrachter", "viewer %f");
    folders.defaultFor(QStringLiteral("application/pdf"), "viewer.desktop");

    const Localization german = localizationIn("de");
    QTemporaryDir root;
    ReportSources sources;
    sources.hyperDecks = {recorder(QStringLiteral("Deck"), true)};
    auto desktop = std::make_shared<XdgReportDesktop>(std::chrono::hours(1));
    {
        ReportPage page(german, [&sources] { return sources; }, desktop, PrivateFolder(root.filePath("a")));
        page.show();
        ASSERT_TRUE(waitUntil([&folders] { return folders.questions() == 3; }));
        EXPECT_TRUE(page.isVisible());
        ASSERT_TRUE(page.saveButton());
        EXPECT_TRUE(waitUntil([&page] { return page.saveButton()->isVisible(); }));
        EXPECT_FALSE(page.shareButton());
        EXPECT_FALSE(QFile::exists(folders.path(QStringLiteral("go"))));
        page.refresh();
        desktop->ask(); // a question under way is not asked again

        folders.letAnswer();
        ASSERT_TRUE(waitUntil([&page] { return page.shareButton() != nullptr; }));
        EXPECT_TRUE(std::holds_alternative<PrimaryButtonStyle>(page.shareButton()->style()));
    }
    {
        ReportPage again(german, [&sources] { return sources; }, desktop, PrivateFolder(root.filePath("b")));
        again.show();
        EXPECT_TRUE(again.shareButton());
    }
    EXPECT_EQ(folders.questions(), 3);

    // An answer that is no longer fresh is asked for again.
    XdgReportDesktop quickToForget(std::chrono::milliseconds(0));
    answerOf(quickToForget);
    answerOf(quickToForget);
    EXPECT_EQ(folders.questions(), 9);
}

// Mail is offered only where the desktop names a mail program and xdg-email is there to
// hand it the file; it is started with the file's absolute path after --attach.
TEST(XdgReportDesktop, MailOnlyWhereTheDesktopNamesAMailProgram)
{
    const struct {
        const char* what;
        bool handlerNamed;
        bool handlerInstalled;
        bool xdgEmail;
        bool offered;
    } cases[] = {
        {"xdg-email without a mail program", false, false, true, false},
        {"a named mail program that is not installed", true, false, true, false},
        {"a mail program without xdg-email", true, true, false, false},
        {"a mail program and xdg-email", true, true, true, true},
    };
    for (const auto& c : cases) {
        StandInDesktop folders;
        folders.letAnswer();
        if (c.handlerNamed)
            folders.defaultFor(QStringLiteral("x-scheme-handler/mailto"), "mail.desktop");
        if (c.handlerInstalled)
            folders.entry(QStringLiteral("mail.desktop"), "Post", "post %u");
        const QString xdgEmail = c.xdgEmail ? folders.script(QStringLiteral("xdg-email"), "exit 0\n") : QString();
        XdgReportDesktop desktop;
        answerOf(desktop);
        const auto services = desktop.shareServices(QStringLiteral("/tmp/a b.pdf"));
        EXPECT_EQ(desktop.canShare(), c.offered) << c.what;
        if (c.offered) {
            ASSERT_EQ(services.size(), 1u);
            EXPECT_EQ(services[0], (ShareService{QStringLiteral("E-Mail"), xdgEmail,
                                                 {QStringLiteral("--attach"), QStringLiteral("/tmp/a b.pdf")},
                                                 ShareService::Kind::mail}));
        }
    }
}

// A share program's end is watched: an error exit or a failed start is reported, a good
// end is not. Each argument arrives as it was given, blanks and dashes included.
TEST(XdgReportDesktop, ShareReportsAProgramThatFails)
{
    StandInDesktop folders;
    const QString said = folders.path(QStringLiteral("said"));
    const QString echo = folders.script(QStringLiteral("echo-args"),
                                        "for a in \"$@\"; do echo \"[$a]\"; done > '" + QFile::encodeName(said) + "'\n");
    const QString failing = folders.script(QStringLiteral("failing"), "exit 3\n");
    XdgReportDesktop desktop;
    QObject page;
    std::vector<ProgramOutcome> failures;
    const auto note = [&failures](const ProgramOutcome& outcome) { failures.push_back(outcome); };
    const auto allEnded = [&desktop] { return desktop.findChildren<WatchedProgram*>().isEmpty(); };

    desktop.share({QStringLiteral("Echo"), QStringLiteral("echo-args"), {QStringLiteral("-rf /"), QStringLiteral("a b")}},
                  &page, note);
    ASSERT_TRUE(waitUntil(allEnded));
    EXPECT_TRUE(failures.empty());
    QFile output(said);
    ASSERT_TRUE(output.open(QIODevice::ReadOnly));
    EXPECT_EQ(output.readAll(), QByteArray("[-rf /]\n[a b]\n"));

    desktop.share({QStringLiteral("Fehler"), failing, {}}, &page, note);
    ASSERT_TRUE(waitUntil([&failures] { return failures.size() == 1; }));
    EXPECT_EQ(failures[0].kind, ProgramOutcome::Kind::exited);
    EXPECT_EQ(failures[0].exitCode, 3);

    desktop.share({QStringLiteral("Fehlt"), QStringLiteral("velvorn-no-such-program"), {}}, &page, note);
    ASSERT_TRUE(waitUntil([&failures] { return failures.size() == 2; }));
    EXPECT_EQ(failures[1].kind, ProgramOutcome::Kind::notStarted);
    ASSERT_TRUE(waitUntil(allEnded));
}

// A program handed the PDF keeps running when the window lets go of it, as a mail
// composer or viewer must; a crash is told apart from an error exit.
TEST(WatchedProgram, OutlivesItsWatcherAndTellsACrash)
{
    StandInDesktop folders;
    const QString pidFile = folders.path(QStringLiteral("pid"));
    const QByteArray pidPath = QFile::encodeName(pidFile);
    const QString stay = folders.script(QStringLiteral("stay"), "echo $$ > '" + pidPath + ".part'\n" + folders.tool("mv")
                                                                + " '" + pidPath + ".part' '" + pidPath + "'\n"
                                                                + folders.waitForGo());
    pid_t pid = 0;
    {
        WatchedProgram watched(stay, {});
        ASSERT_TRUE(waitUntil([&pidFile] { return QFile::exists(pidFile); }));
        QFile file(pidFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        pid = pid_t(file.readAll().trimmed().toInt());
        ASSERT_GT(pid, 0);
    }
    EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), 0) << "the program ended with its watcher";
    // Let it end, and collect it here, as nobody watches it any more.
    folders.letAnswer();
    ASSERT_TRUE(waitUntil([pid] { return ::waitpid(pid, nullptr, WNOHANG) == pid; }));

    const QString crashing = folders.script(QStringLiteral("crashing"), "kill -SEGV $$\n");
    WatchedProgram crash(crashing, {});
    std::optional<ProgramOutcome> outcome;
    QObject::connect(&crash, &WatchedProgram::ended, [&outcome](const ProgramOutcome& ended) { outcome = ended; });
    ASSERT_TRUE(waitUntil([&outcome] { return outcome.has_value(); }));
    EXPECT_EQ(outcome->kind, ProgramOutcome::Kind::crashed);
    EXPECT_EQ(outcome->exitCode, SIGSEGV);
}

} // namespace
} // namespace velvorn::test
