#include "FakeReportDesktop.h"
#include "ReportTestKit.h"

#include "Support/AsyncTest.h"

#include "Report/ReportPage.h"
#include "UI/KitButton.h"

#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velvorn::test {
namespace {

TEST(ReportPage, ButtonsOnlyWithDevicesAndTheLastActionsMessage)
{
    const Localization german = localizationIn("de");
    QTemporaryDir root;
    auto desktop = std::make_shared<FakeReportDesktop>();
    ReportSources sources;
    ReportPage page(german, [&sources] { return sources; }, desktop, PrivateFolder(root.filePath("teilen")));
    EXPECT_FALSE(page.copyButton());

    // Only a recorder is enough.
    sources.hyperDecks = {recorder(QStringLiteral("Deck"), false)};
    page.refresh();
    ASSERT_TRUE(page.copyButton());
    EXPECT_TRUE(page.whatsAppHint()->isHidden());

    page.copyButton()->click();
    EXPECT_EQ(desktop->clipboardFiles.size(), 1u);
    EXPECT_TRUE(page.messageLabel()->text().startsWith(QStringLiteral("In der Zwischenablage")));

    // A program to share with that is gone by the time of the press: the error in place
    // of the status, in this desktop's words, and the WhatsApp hint.
    desktop->serviceTitles = {QStringLiteral("Betrachter")};
    page.refresh();
    ASSERT_TRUE(page.shareButton());
    desktop->serviceTitles.clear();
    page.shareButton()->click();
    const QString noProgram = QStringLiteral("Auf diesem Rechner nimmt kein Programm das PDF an.");
    EXPECT_EQ(page.messageLabel()->text(), noProgram);
    EXPECT_FALSE(page.whatsAppHint()->isHidden());
    EXPECT_EQ(page.whatsAppHint()->text(),
              QStringLiteral("Zuletzt geprüft: WhatsApp war unter den Programmen zum Teilen nicht dabei."));

    // Rebuilt (a language change, say): the last result stays.
    page.refresh();
    EXPECT_EQ(page.messageLabel()->text(), noProgram);
    EXPECT_FALSE(page.whatsAppHint()->isHidden());
}

// Sharing is offered only where a program takes the PDF, and the button that leads in the
// accent colour is one that does its whole job on this desktop.
TEST(ReportPage, OffersWhatWorksHereAndLeadsWithIt)
{
    using Main = ReportPage::MainAction;
    EXPECT_EQ(ReportPage::mainAction(true, true), Main::copyForWhatsApp);
    EXPECT_EQ(ReportPage::mainAction(true, false), Main::copyForWhatsApp);
    EXPECT_EQ(ReportPage::mainAction(false, true), Main::share);
    EXPECT_EQ(ReportPage::mainAction(false, false), Main::save);

    const Localization english = localizationIn("en");
    QTemporaryDir root;
    auto desktop = std::make_shared<FakeReportDesktop>();
    ReportSources sources;
    sources.hyperDecks = {recorder(QStringLiteral("Deck"), false)};
    const auto primary = [](const KitButton* button) {
        return button && std::holds_alternative<PrimaryButtonStyle>(button->style());
    };
    const auto hints = [](const QWidget& page) {
        QStringList texts;
        for (const QLabel* label : page.findChildren<QLabel*>())
            texts << label->text();
        return texts.join(u'\n');
    };

    {
        ReportPage page(english, [&sources] { return sources; }, desktop, PrivateFolder(root.filePath("a")));
        EXPECT_FALSE(page.shareButton());
        EXPECT_TRUE(primary(page.saveButton()));
        EXPECT_FALSE(primary(page.copyButton()));
        EXPECT_FALSE(hints(page).contains(QStringLiteral("“Share …”")));
        EXPECT_TRUE(hints(page).contains(QStringLiteral("“Save …” stores the PDF and shows it in the file manager")));
    }
    desktop->serviceTitles = {QStringLiteral("E-Mail")};
    {
        ReportPage page(english, [&sources] { return sources; }, desktop, PrivateFolder(root.filePath("b")));
        ASSERT_TRUE(page.shareButton());
        EXPECT_TRUE(primary(page.shareButton()));
        EXPECT_FALSE(primary(page.saveButton()));
        EXPECT_FALSE(primary(page.copyButton()));
        EXPECT_TRUE(hints(page).contains(QStringLiteral("“Share …”")));
    }
    desktop->whatsAppInstalled = true;
    {
        ReportPage page(english, [&sources] { return sources; }, desktop, PrivateFolder(root.filePath("c")));
        EXPECT_TRUE(primary(page.copyButton()));
        EXPECT_FALSE(primary(page.shareButton()));
        EXPECT_FALSE(primary(page.saveButton()));
    }
}

// The page asks the desktop once per visit and is complete before the answer; the share
// choice comes with the answer. A share that fails later is named on the message line.
TEST(ReportPage, ShareChoiceComesWithTheAnswerAndAFailedShareIsNamed)
{
    const Localization english = localizationIn("en");
    QTemporaryDir root;
    auto desktop = std::make_shared<FakeReportDesktop>();
    ReportSources sources;
    sources.hyperDecks = {recorder(QStringLiteral("Deck"), true)};
    ReportPage page(english, [&sources] { return sources; }, desktop, PrivateFolder(root.filePath("teilen")));
    page.show();
    page.refresh();
    EXPECT_EQ(desktop->questions, 1);
    ASSERT_TRUE(page.saveButton());
    EXPECT_FALSE(page.shareButton());

    desktop->serviceTitles = {QStringLiteral("E-Mail")};
    desktop->answer();
    ASSERT_TRUE(page.shareButton());
    EXPECT_TRUE(std::holds_alternative<PrimaryButtonStyle>(page.shareButton()->style()));
    EXPECT_EQ(desktop->questions, 1);

    desktop->shareOutcome = ProgramOutcome{ProgramOutcome::Kind::exited, 127, {}};
    page.shareButton()->click();
    QMenu* menu = page.findChild<QMenu*>();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Email"));
    menu->actions()[0]->trigger();
    menu->close();
    ASSERT_TRUE(waitUntil([&page] { return page.messageLabel()->text().startsWith(QStringLiteral("“Email”")); }));
    EXPECT_EQ(page.messageLabel()->text(), QStringLiteral("“Email” ended with an error (status 127)."));
    // Sharing was all that happened: nobody asked for WhatsApp.
    EXPECT_TRUE(page.whatsAppHint()->isHidden());
}

} // namespace
} // namespace velvorn::test
