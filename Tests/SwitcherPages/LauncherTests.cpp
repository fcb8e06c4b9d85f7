/*
 * Checks how a desktop entry becomes an installed program that a page can open. The first tests
 * run the real parser and launcher on entry files written to temporary folders, from splitting the
 * Exec line to starting a process. The page tests replace the launcher with a fake, so one click
 * runs locate and, if that finds something, open. That open suspends briefly, so a test can look
 * at the page before the outcome arrives and again after the event loop has run. Settings on the
 * fake must therefore be in place before the click and stay until the outcome shows.
 */
#include "Desktop/DesktopEntry.h"
#include "ATEM/Pages/StreamingBridgePage.h"
#include "ATEM/Pages/SwitcherPages.h"
#include "ATEM/Pages/XdgApplicationLauncher.h"
#include "PageTestSupport.h"
#include "UI/KitButton.h"
#include "UI/Theme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QCoroTimer>
#include <QTest>

using namespace velvorn;
using namespace velvorn::test;

namespace {

// A launcher whose lookup and start the test decides; it counts the starts.
class FakeLauncher final : public ApplicationLauncher {
public:
    std::optional<QString> installedAt;
    std::optional<QString> refusal;
    std::vector<QString> opened;

    std::optional<QString> locate() const override { return installedAt; }
    QCoro::Task<void> open(QString location) override
    {
        // Recorded before the suspension, so refused starts count too and a test can see the call
        // as soon as the click returns.
        opened.push_back(location);
        // Suspending puts the outcome in a later turn of the event loop. Without it the page would
        // never be seen waiting, nor deleted in the middle of an opening.
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        if (refusal)
            throw LaunchError(*refusal);
    }
};

// Creates missing parent folders and replaces an existing file, which lets a test change an entry
// in place. A failed ASSERT leaves only this helper; the calling test carries on.
void writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Name[de] and the action group are decoys: a parser that takes the last Name or Exec it meets
// ends up with the wrong values. extra stands before the action group, so its keys belong to the
// main entry.
QByteArray entryText(const QByteArray& name, const QByteArray& exec, const QByteArray& extra = {})
{
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nName[de]=Einrichtung\nExec=" + exec + "\n" + extra
        + "[Desktop Action New]\nName=Other\nExec=/bin/false\n";
}

const QString notFound = QStringLiteral(
    "„ATEM Setup“ wurde nicht gefunden – es ist Teil der Blackmagic-Desktop-Video-/ATEM-Installation.");

} // namespace

TEST(DesktopEntry, ExecLinesSplitWithoutAShellAndDropFieldCodes)
{
    struct Case {
        QString exec;
        QStringList arguments;
    };
    // A field code standing alone vanishes, but inside a word only the code goes: --mode=%f leaves
    // --mode=. %% becomes one percent sign, quotes keep spaces within one argument, and a blank
    // line gives an empty list.
    const Case cases[] = {
        {QStringLiteral("/opt/atem/AtemSetup %U"), {QStringLiteral("/opt/atem/AtemSetup")}},
        {QStringLiteral("atem-setup --mode=%f -x"), {QStringLiteral("atem-setup"), QStringLiteral("--mode="), QStringLiteral("-x")}},
        {QStringLiteral("\"/opt/ATEM Setup/run\" %i %c 50%%"), {QStringLiteral("/opt/ATEM Setup/run"), QStringLiteral("50%")}},
        {QStringLiteral("\"a \\\"b\\\" \\$c\""), {QStringLiteral("a \"b\" $c")}},
        // Shell words stay literal arguments: nothing here is run by a shell.
        {QStringLiteral("prog ; rm -rf ~ $(id) | x"),
         {QStringLiteral("prog"), QStringLiteral(";"), QStringLiteral("rm"), QStringLiteral("-rf"), QStringLiteral("~"),
          QStringLiteral("$(id)"), QStringLiteral("|"), QStringLiteral("x")}},
        {QStringLiteral("  "), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exec.toStdString());
        EXPECT_EQ(DesktopEntry::execArguments(c.exec), c.arguments);
    }

    // The file holds /opt/x\s%U. Parsing turns \s into a space but keeps %U, because field codes
    // are dropped only later, by execArguments.
    const DesktopEntry entry = DesktopEntry::parse(QString::fromUtf8(entryText("ATEM Setup", "/opt/x\\s%U")));
    EXPECT_EQ(entry.name, QStringLiteral("ATEM Setup"));
    EXPECT_EQ(entry.exec, QStringLiteral("/opt/x %U")); // the action group does not count
    EXPECT_TRUE(entry.isLaunchable());
    EXPECT_FALSE(DesktopEntry::parse(QStringLiteral("[Desktop Entry]\nType=Link\nExec=x\n")).isLaunchable());
    EXPECT_FALSE(DesktopEntry::parse(QStringLiteral("[Desktop Entry]\nType=Application\nExec=x\nHidden=true\n")).isLaunchable());
}

TEST(XdgApplicationLauncher, FindsTheEntryByIdThenByNameInFolderOrder)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString user = root.filePath(QStringLiteral("user/applications"));
    const QString system = root.filePath(QStringLiteral("system/applications"));
    const QStringList folders{user, system};
    const QString id = QStringLiteral("com.example.atem-setup");

    // One launcher serves the whole test, so locate has to notice files written after its
    // construction. At first neither folder exists, which must count as not found.
    XdgApplicationLauncher launcher(id, QStringLiteral("ATEM Setup"), folders);
    EXPECT_EQ(launcher.locate(), std::nullopt);

    // Found by its name, also in a subfolder, while no entry carries the id.
    writeFile(system + QStringLiteral("/vendor/setup.desktop"), entryText("ATEM Setup", "/bin/true"));
    writeFile(system + QStringLiteral("/other.desktop"), entryText("Something Else", "/bin/true"));
    EXPECT_EQ(launcher.locate(), system + QStringLiteral("/vendor/setup.desktop"));

    // The id wins over the name; the user's folder over the system's.
    writeFile(system + QLatin1Char('/') + id + QStringLiteral(".desktop"), entryText("Anders", "/bin/true"));
    EXPECT_EQ(launcher.locate(), system + QLatin1Char('/') + id + QStringLiteral(".desktop"));
    writeFile(user + QLatin1Char('/') + id + QStringLiteral(".desktop"), entryText("Anders", "/bin/true"));
    EXPECT_EQ(launcher.locate(), user + QLatin1Char('/') + id + QStringLiteral(".desktop"));

    // The user hid it: not installed, however many other entries there are.
    writeFile(user + QLatin1Char('/') + id + QStringLiteral(".desktop"), entryText("Anders", "/bin/true", "Hidden=true\n"));
    // The system folder still holds a launchable entry with this id and another with the right
    // name. Falling back to either would undo the user's choice.
    EXPECT_EQ(launcher.locate(), std::nullopt);
}

TEST(XdgApplicationLauncher, StartsTheProgramDetachedOrReportsTheSystemsRefusal)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString marker = root.filePath(QStringLiteral("started"));
    const QString good = root.filePath(QStringLiteral("good.desktop"));
    // The marker path is quoted so that a space in the temporary folder's path cannot split it.
    writeFile(good, entryText("ATEM Setup", "/usr/bin/touch \"" + marker.toUtf8() + "\" %U"));
    const QString missing = root.filePath(QStringLiteral("missing.desktop"));
    writeFile(missing, entryText("ATEM Setup", "/nonexistent/atem-setup"));

    XdgApplicationLauncher launcher(QString(), QStringLiteral("ATEM Setup"), QStringList{root.path()});
    runTask(launcher.open(good));
    // The program runs detached, so open may finish before touch has created the file; hence the
    // wait.
    EXPECT_TRUE(waitUntil([&] { return QFileInfo::exists(marker); }));

    try {
        runTask(launcher.open(missing));
        // Reached only if open did not throw.
        ADD_FAILURE() << "a program that does not exist was reported as started";
    } catch (const LaunchError& error) {
        EXPECT_FALSE(error.message().isEmpty());
    }
}

class StreamingBridgePageTest : public PageTest {
protected:
    std::shared_ptr<FakeLauncher> launcher = std::make_shared<FakeLauncher>();
    // Declared after launcher because members are initialised in order and the page is built from
    // it.
    StreamingBridgePage page{launcher, texts};

    // The click is delivered synchronously: on return the page has run up to its first suspension,
    // or to the end if nothing was found.
    void press() { QTest::mouseClick(page.openButton(), Qt::LeftButton); }
    QString status() const { return page.statusText()->text(); }
};

TEST_F(StreamingBridgePageTest, NotInstalledSaysSoAtOnceAndStartsNothing)
{
    EXPECT_EQ(status(), QString());
    press();
    EXPECT_EQ(status(), notFound);
    EXPECT_EQ(page.statusText()->palette().color(QPalette::WindowText), Theme::danger());
    // Longer than the fake's delay, so a start made by mistake would have time to show.
    spinFor(20ms);
    EXPECT_TRUE(launcher->opened.empty());
    EXPECT_FALSE(page.didLaunch());
}

TEST_F(StreamingBridgePageTest, FoundAndOpenedThenFailingThenOpenedAgain)
{
    launcher->installedAt = QStringLiteral("/usr/share/applications/atem.desktop");
    press();
    EXPECT_EQ(status(), QString()); // nothing until the system answers
    ASSERT_TRUE(waitUntil([&] { return page.didLaunch(); }));
    EXPECT_EQ(status(), QStringLiteral("ATEM Setup wurde geöffnet."));
    // One click gives exactly one start, with the path that locate returned.
    EXPECT_EQ(launcher->opened, std::vector<QString>{*launcher->installedAt});

    launcher->refusal = QStringLiteral("Zugriff verweigert");
    press();
    EXPECT_EQ(status(), QString()); // the last outcome is cleared first
    ASSERT_TRUE(waitUntil([&] { return page.launchErrorMessage().has_value(); }));
    EXPECT_EQ(status(), QStringLiteral("Konnte ATEM Setup nicht öffnen: Zugriff verweigert"));
    EXPECT_FALSE(page.didLaunch());

    launcher->refusal.reset();
    press();
    EXPECT_EQ(status(), QString());
    ASSERT_TRUE(waitUntil([&] { return page.didLaunch(); }));
    EXPECT_EQ(status(), QStringLiteral("ATEM Setup wurde geöffnet."));
}

// A change of language keeps the page and its outcome; only the words are the new language's.
TEST_F(StreamingBridgePageTest, TheOutcomeStaysOnThePageInTheNewLanguage)
{
    // QPointer turns null when its widget is deleted, so the comparisons below fail if the
    // language change rebuilt the widgets, even if a new one landed at the old address.
    const QPointer<KitButton> button = page.openButton();
    const QPointer<QLabel> statusLabel = page.statusText();
    press();
    texts.setLanguage(AppLanguage::en);
    EXPECT_EQ(page.openButton(), button.data());
    EXPECT_EQ(page.statusText(), statusLabel.data());
    EXPECT_EQ(status(),
              QStringLiteral("“ATEM Setup” was not found – it is part of the Blackmagic Desktop Video/ATEM installation."));
    EXPECT_EQ(page.statusText()->palette().color(QPalette::WindowText), Theme::danger());
    EXPECT_EQ(button->title(), QStringLiteral("Open ATEM Setup"));

    launcher->installedAt = QStringLiteral("/usr/share/applications/atem.desktop");
    launcher->refusal = QStringLiteral("Zugriff verweigert");
    press();
    ASSERT_TRUE(waitUntil([&] { return page.launchErrorMessage().has_value(); }));
    texts.setLanguage(AppLanguage::fr);
    // The system's reason stays as it came; the frame is the new language's.
    EXPECT_EQ(status(), QStringLiteral("Impossible d’ouvrir ATEM Setup : Zugriff verweigert"));

    launcher->refusal.reset();
    press();
    ASSERT_TRUE(waitUntil([&] { return page.didLaunch(); }));
    texts.setLanguage(AppLanguage::de);
    EXPECT_TRUE(page.didLaunch());
    EXPECT_EQ(status(), QStringLiteral("ATEM Setup wurde geöffnet."));
    EXPECT_EQ(page.statusText()->palette().color(QPalette::WindowText), Theme::textSecondary());
    EXPECT_EQ(page.openButton(), button.data());
    // Three clicks but two starts: the first found nothing to open, the second was refused and the
    // third succeeded.
    EXPECT_EQ(launcher->opened.size(), 2u); // the switches opened nothing
}

TEST_F(StreamingBridgePageTest, AnOpeningThatEndsAfterThePageWentAwayTouchesNothing)
{
    launcher->installedAt = QStringLiteral("/x.desktop");
    // Built on the heap through the factory, so the test can delete it at a chosen moment, unlike
    // the fixture's page.
    auto* other = static_cast<StreamingBridgePage*>(makeStreamingBridgePage(texts, launcher));
    QTest::mouseClick(other->openButton(), Qt::LeftButton);
    // The opening is still suspended in the fake's delay here. The wait that follows lets it
    // resume with the page gone, which is when a use of the deleted page would happen.
    delete other;
    spinFor(30ms);
    EXPECT_EQ(launcher->opened.size(), 1u);
}
