/*
 * Runs the copy, share and save actions of ReportExport against a fake desktop that records what
 * it was asked to do and answers as the test has set it up. An action makes a PDF file from the
 * sources and hands it to the desktop, then leaves either a status or an error message to read.
 * Answers such as the save path or the list of services have to be set before the action is
 * called. One piece of state outlives a single action: whether WhatsApp was asked for, which
 * decides if a later share reports it missing.
 */
#include "FakeReportDesktop.h"
#include "ReportTestKit.h"

#include "Support/AsyncTest.h"
#include "Support/FileSizeLimit.h"

#include "Report/ReportExport.h"
#include "Report/ReportPDF.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace velvorn::test {
namespace {

// Gives an empty array when the file cannot be opened, so a missing file fails the "%PDF" check
// instead of stopping the test.
QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ReportExportTest : public testing::Test {
protected:
    // The export works on the fixture's own desktop, so changes a test makes after this call take
    // effect. The callback captures the fixture, which is why the export must not outlive the
    // test.
    ReportExport makeExport(const Localization& texts)
    {
        return ReportExport(desktop, PrivateFolder(sharedFolder()), [this] { return sources; }, texts);
    }
    // Neither of these two folder levels is created by the fixture; the export has to make them
    // under the temporary root.
    QString sharedFolder() const { return root.filePath(QStringLiteral("cache/teilen")); }
    // The name is taken from an empty report made now. That is enough, because it follows the
    // report's date and the language, not its tables.
    QString expectedFileName() const
    {
        return ReportPDF::suggestedFileName(Report{QDateTime::currentDateTime(), {}}, german);
    }

    // Deletes itself with its contents when the fixture goes, so files of one test do not reach
    // the next.
    QTemporaryDir root;
    FakeReportDesktop desktop;
    // One connected switcher, so that the exported PDF has a table in it.
    ReportSources sources{{connectedSwitcher(QStringLiteral("Regie"), QStringLiteral("10.0.0.2"))}, {}, {}, {}, {}};
    Localization german = localizationIn("de");
};

TEST_F(ReportExportTest, CopyPutsThePrivateFileOnTheClipboardAndSaysWhetherWhatsAppCame)
{
    ReportExport actions = makeExport(german);
    actions.copyForWhatsApp();
    ASSERT_EQ(desktop.clipboardFiles.size(), 1u);
    const QString path = desktop.clipboardFiles[0];
    EXPECT_EQ(QFileInfo(path).fileName(), expectedFileName());
    EXPECT_TRUE(contentsOf(path).startsWith("%PDF"));
    EXPECT_FALSE(actions.errorMessage());
    // The copy counts as a success without WhatsApp; the message just adds that it was not found.
    EXPECT_EQ(actions.statusMessage(),
              QStringLiteral("In der Zwischenablage — im Chat Strg+V drücken. (WhatsApp wurde auf diesem Rechner nicht "
                             "gefunden.)"));

    desktop.whatsAppInstalled = true;
    actions.copyForWhatsApp();
    EXPECT_EQ(desktop.whatsAppStarts, 1);
    EXPECT_EQ(desktop.clipboardFiles[1], path); // the same day's file, replaced
    EXPECT_EQ(actions.statusMessage(), QStringLiteral("In der Zwischenablage — im WhatsApp-Chat Strg+V drücken."));

    desktop.clipboardAccepts = false;
    actions.copyForWhatsApp();
    // A failed copy clears the earlier success message, so the two messages do not stand side by
    // side.
    EXPECT_FALSE(actions.statusMessage());
    EXPECT_EQ(actions.errorMessage(), QStringLiteral("Das PDF ließ sich nicht in die Zwischenablage legen."));
    // Still the one start from before: WhatsApp is not opened when the clipboard refuses the file.
    EXPECT_EQ(desktop.whatsAppStarts, 1);
}

TEST_F(ReportExportTest, SharedFolderIsPrivateAndNeverALink)
{
    ReportExport actions = makeExport(german);
    actions.copyForWhatsApp();
    struct stat status {};
    // lstat looks at the entry itself and does not follow a link, so a link in this place could
    // not pass for the folder. The mask 0777 leaves the permission bits, and 0700 grants access to
    // the owner alone.
    ASSERT_EQ(::lstat(QFile::encodeName(sharedFolder()).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    // A folder opened up to others is closed again.
    ASSERT_EQ(::chmod(QFile::encodeName(sharedFolder()).constData(), 0777), 0);
    actions.copyForWhatsApp();
    ASSERT_EQ(::lstat(QFile::encodeName(sharedFolder()).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    // A link planted where the folder belongs is refused; nothing is written through it.
    QDir(sharedFolder()).removeRecursively();
    // Just the innermost folder was removed, so its parent is still there to hold the link that
    // takes its place.
    const QString elsewhere = root.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere, sharedFolder()));
    // Earlier copies left entries here. Emptied now, the list shows whether the refused copy
    // reached the clipboard.
    desktop.clipboardFiles.clear();
    actions.copyForWhatsApp();
    ASSERT_TRUE(actions.errorMessage());
    // The fixed beginning is compared and the rest of the message is left open.
    EXPECT_TRUE(actions.errorMessage()->startsWith(QStringLiteral("Konnte das PDF nicht ablegen: ")));
    EXPECT_TRUE(desktop.clipboardFiles.empty());
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
}

TEST_F(ReportExportTest, ShareListsServicesAndRemembersWhetherWhatsAppWasAmongThem)
{
    ReportExport actions = makeExport(german);
    desktop.serviceTitles = {QStringLiteral("E-Mail"), QStringLiteral("Dokumentenbetrachter")};
    auto services = actions.share();
    EXPECT_EQ(services.size(), 2u);
    // Nobody asked for WhatsApp yet: its absence is not worth a word.
    EXPECT_FALSE(actions.whatsAppMissing());
    EXPECT_EQ(actions.statusMessage(), QStringLiteral("PDF erzeugt."));
    EXPECT_TRUE(contentsOf(desktop.sharedFrom.at(0)).startsWith("%PDF"));

    QObject page;
    int changes = 0;
    // No outcome has been set on the desktop, so the callback must stay silent; the counter is
    // checked near the end of the test.
    actions.shareWith(services[1], &page, [&changes] { ++changes; });
    ASSERT_EQ(desktop.shared.size(), 1u);
    EXPECT_EQ(desktop.shared[0].title, QStringLiteral("Dokumentenbetrachter"));

    // Once a copy for WhatsApp asked for it, a share without it says so; the hint stays
    // through later copies and saves.
    actions.copyForWhatsApp();
    // The copy itself does not raise the hint. It needs a share whose list of services lacks
    // WhatsApp, which is the next step.
    EXPECT_FALSE(actions.whatsAppMissing());
    actions.share();
    EXPECT_TRUE(actions.whatsAppMissing());
    actions.copyForWhatsApp();
    actions.saveAndReveal(nullptr);
    EXPECT_TRUE(actions.whatsAppMissing());

    // The title is matched regardless of capitals and as a part of a longer name, and finding it
    // takes the hint back.
    desktop.serviceTitles = {QStringLiteral("WHATSAPP Desktop")};
    services = actions.share();
    EXPECT_FALSE(actions.whatsAppMissing());

    desktop.serviceTitles.clear();
    EXPECT_TRUE(actions.share().empty());
    // An empty list lacks WhatsApp too, so the hint returns together with the error.
    EXPECT_TRUE(actions.whatsAppMissing());
    EXPECT_EQ(actions.errorMessage(), QStringLiteral("Auf diesem Rechner nimmt kein Programm das PDF an."));
    EXPECT_EQ(changes, 0);
    const Localization english = localizationIn("en");
    ReportExport inEnglish = makeExport(english);
    inEnglish.share();
    EXPECT_EQ(inEnglish.errorMessage(), QStringLiteral("No program on this computer takes the PDF."));
    // The memory belongs to the export object: this new one was never asked to copy for WhatsApp
    // and gives no hint, though the desktop is the same.
    EXPECT_FALSE(inEnglish.whatsAppMissing());
}

// A share program that cannot start or ends with an error is named on the message line, in
// the window's language, when its end is known; one that runs on leaves the status alone.
TEST_F(ReportExportTest, AShareProgramThatFailsIsNamedWhenItEnds)
{
    using Kind = ProgramOutcome::Kind;
    const Localization english = localizationIn("en");
    const Localization french = localizationIn("fr");
    // The service title is translated where the language has a word for it ("E-Mail" becomes
    // "Email" or "E-mail") and kept otherwise, as with "Betrachter". The quotation marks follow
    // the language as well. The status number appears for a normal exit but not for a crash, and
    // the detail "x" of a failed start is not shown.
    const struct {
        const Localization* texts;
        QString title;
        ProgramOutcome outcome;
        QString message;
    } cases[] = {
        {&german, QStringLiteral("E-Mail"), {Kind::exited, 127, {}}, QStringLiteral("„E-Mail“ endete mit einem Fehler (Status 127).")},
        {&english, QStringLiteral("E-Mail"), {Kind::exited, 3, {}}, QStringLiteral("“Email” ended with an error (status 3).")},
        {&french, QStringLiteral("E-Mail"), {Kind::notStarted, 0, QStringLiteral("x")}, QStringLiteral("Impossible de lancer «\u00A0E-mail\u00A0».")},
        {&german, QStringLiteral("Betrachter"), {Kind::notStarted, 0, QStringLiteral("x")}, QStringLiteral("„Betrachter“ ließ sich nicht starten.")},
        {&english, QStringLiteral("Betrachter"), {Kind::crashed, 11, {}}, QStringLiteral("“Betrachter” ended unexpectedly.")},
    };
    for (const auto& c : cases) {
        ReportExport actions = makeExport(*c.texts);
        desktop.serviceTitles = {c.title};
        desktop.shareOutcome = c.outcome;
        const auto services = actions.share();
        ASSERT_EQ(services.size(), 1u);
        QObject page;
        bool changed = false;
        actions.shareWith(services[0], &page, [&changed] { changed = true; });
        // The outcome arrives through the event loop, so the test has to wait for the callback
        // before it reads the messages.
        ASSERT_TRUE(waitUntil([&changed] { return changed; })) << c.message.toStdString();
        // The "PDF created" status from share() must be gone once the error is set.
        EXPECT_FALSE(actions.statusMessage());
        EXPECT_EQ(actions.errorMessage(), c.message);
    }

    // A program that runs on, or a page gone before the end: nothing is said.
    desktop.shareOutcome = std::nullopt;
    ReportExport actions = makeExport(german);
    const auto services = actions.share();
    QObject page;
    actions.shareWith(services[0], &page, [] { ADD_FAILURE() << "a running program reported"; });
    EXPECT_EQ(actions.statusMessage(), QStringLiteral("PDF erzeugt."));
    desktop.shareOutcome = ProgramOutcome{Kind::exited, 1, {}};
    {
        // Destroyed at the end of this block, before the event loop gets to run, so the outcome
        // finds no page to report to.
        QObject gone;
        actions.shareWith(services[0], &gone, [] { ADD_FAILURE() << "a page that is gone was told"; });
    }
    QObject marker;
    bool reached = false;
    // Gives the event loop a turn. If an outcome were still delivered to the page that is gone,
    // its callback would fail the test while this waits.
    QTimer::singleShot(0, &marker, [&reached] { reached = true; });
    ASSERT_TRUE(waitUntil([&reached] { return reached; }));
    EXPECT_EQ(actions.statusMessage(), QStringLiteral("PDF erzeugt."));
}

TEST_F(ReportExportTest, SaveWritesRevealsAndKeepsAGoodFileWhenTheTargetFails)
{
    ReportExport actions = makeExport(german);
    // No save path is set, which stands for a cancelled dialog. That is neither success nor
    // failure, so both messages stay empty, though the question with the proposed name was asked.
    actions.saveAndReveal(nullptr); // cancelled
    EXPECT_FALSE(actions.statusMessage());
    EXPECT_FALSE(actions.errorMessage());
    EXPECT_EQ(desktop.saveQuestions, std::vector<QString>{expectedFileName()});

    const QString target = root.filePath(QStringLiteral("Bericht.pdf"));
    desktop.savePath = target;
    actions.saveAndReveal(nullptr);
    EXPECT_EQ(desktop.revealed, std::vector<QString>{target});
    EXPECT_EQ(actions.statusMessage(), QStringLiteral("Gesichert: Bericht.pdf"));
    const QByteArray saved = contentsOf(target);
    // Also makes sure the bytes kept for the later comparison are not empty, since contentsOf
    // gives the same empty array for any unreadable file.
    EXPECT_TRUE(saved.startsWith("%PDF"));

    // A disk that runs full during the write: the earlier file stays whole, nothing revealed.
    {
        // Lets no file grow beyond 512 bytes, so writing the PDF breaks off partway. The block
        // ends the limit before the results are checked.
        const FileSizeLimit diskRunsFull(512);
        ASSERT_TRUE(diskRunsFull.active());
        actions.saveAndReveal(nullptr);
    }
    ASSERT_TRUE(actions.errorMessage());
    EXPECT_TRUE(actions.errorMessage()->startsWith(QStringLiteral("Konnte nicht sichern: ")));
    EXPECT_FALSE(actions.statusMessage());
    // The one entry comes from the successful save before.
    EXPECT_EQ(desktop.revealed.size(), 1u);
    EXPECT_EQ(contentsOf(target), saved);
    // No half-written file is left beside the good one. The filter lists files alone, so folders
    // in the root would not count.
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Files), QStringList{QStringLiteral("Bericht.pdf")});

    // A target whose folder is missing fails the same way, in the window's language.
    const Localization english = localizationIn("en");
    ReportExport inEnglish = makeExport(english);
    desktop.savePath = root.filePath(QStringLiteral("fehlt/Bericht.pdf"));
    inEnglish.saveAndReveal(nullptr);
    ASSERT_TRUE(inEnglish.errorMessage());
    EXPECT_TRUE(inEnglish.errorMessage()->startsWith(QStringLiteral("Could not save: ")));
    EXPECT_FALSE(inEnglish.statusMessage());
}

// Nothing German is left in an English or French window: messages, the proposed file
// name and the file shared are all in its language.
TEST_F(ReportExportTest, MessagesAndFileNamesFollowTheLanguage)
{
    // The same year-month-day form that the proposed file names carry.
    const QString date = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const Localization english = localizationIn("en");
    ReportExport actions = makeExport(english);
    // At least one service is needed here, because an empty list would give an error in place of
    // the status.
    desktop.serviceTitles = {QStringLiteral("E-Mail")};
    actions.share();
    EXPECT_EQ(actions.statusMessage(), QStringLiteral("PDF created."));
    EXPECT_EQ(QFileInfo(desktop.sharedFrom.at(0)).fileName(), QStringLiteral("Velvorn-Overview-%1.pdf").arg(date));
    desktop.savePath = root.filePath(QStringLiteral("Overview.pdf"));
    actions.saveAndReveal(nullptr);
    EXPECT_EQ(actions.statusMessage(), QStringLiteral("Saved: Overview.pdf"));

    const Localization french = localizationIn("fr");
    ReportExport inFrench = makeExport(french);
    // A cancelled dialog is enough for this check, since the desktop records the proposed name
    // before any file is written.
    desktop.savePath = std::nullopt;
    inFrench.saveAndReveal(nullptr);
    EXPECT_EQ(desktop.saveQuestions.back(), QStringLiteral("Velvorn-Apercu-%1.pdf").arg(date));
}

} // namespace
} // namespace velvorn::test
