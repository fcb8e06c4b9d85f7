#include "FakeReportDesktop.h"
#include "ReportTestKit.h"

#include "Support/AsyncTest.h"

#include "Report/ReportPage.h"
#include "Support/ControlPlaces.h"
#include "Support/WindowShots.h"
#include "UI/KitButton.h"
#include "UI/MessageLine.h"
#include "UI/Theme.h"

#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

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

    // Rebuilt (the devices read again): the last result stays.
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

// A change of language changes the words in place: the same page, buttons and result line,
// the last result and the WhatsApp hint in the new language's words; a program's name stays
// as it was shown. Each direction once.
TEST(ReportPage, TheSamePageKeepsTheLastResultThroughASwitchWordedAnew)
{
    Localization texts = localizationIn("de");
    QTemporaryDir root;
    auto desktop = std::make_shared<FakeReportDesktop>();
    desktop->serviceTitles = {QStringLiteral("Betrachter")};
    ReportSources sources;
    sources.hyperDecks = {recorder(QStringLiteral("Deck"), true)};
    ReportPage page(texts, [&sources] { return sources; }, desktop, PrivateFolder(root.filePath("teilen")));
    desktop->answer();
    page.show();

    page.copyButton()->click();
    ASSERT_TRUE(page.shareButton());
    page.shareButton()->click();
    EXPECT_EQ(page.messageLabel()->text(), QStringLiteral("PDF erzeugt."));
    ASSERT_FALSE(page.whatsAppHint()->isHidden());
    if (QMenu* menu = page.findChild<QMenu*>())
        menu->close();
    const QString germanHint = page.whatsAppHint()->text();
    const QString germanCopy = page.copyButton()->title();

    const QPointer<KitButton> copy = page.copyButton();
    const QPointer<KitButton> share = page.shareButton();
    const QPointer<KitButton> save = page.saveButton();
    const QPointer<MessageLine> line = page.messageLabel();
    const QPointer<QLabel> hint = page.whatsAppHint();
    const auto same = [&] {
        return copy && share && save && line && hint && page.copyButton() == copy && page.shareButton() == share &&
               page.saveButton() == save && page.messageLabel() == line && page.whatsAppHint() == hint;
    };

    texts.setLanguage(AppLanguage::en);
    QCoreApplication::processEvents();
    ASSERT_TRUE(same());
    EXPECT_EQ(line->text(), QStringLiteral("PDF created."));
    EXPECT_EQ(line->textView()->palette().color(QPalette::Text), Theme::textSecondary());
    EXPECT_FALSE(hint->isHidden());
    EXPECT_NE(hint->text(), germanHint);
    EXPECT_NE(copy->title(), germanCopy);
    EXPECT_EQ(copy->title(), texts.text(QStringLiteral("Für WhatsApp kopieren")));

    desktop->shareOutcome = ProgramOutcome{ProgramOutcome::Kind::exited, 3, {}};
    share->click();
    QMenu* menu = page.findChild<QMenu*>();
    ASSERT_TRUE(menu);
    menu->actions()[0]->trigger();
    menu->close();
    ASSERT_TRUE(waitUntil([&] { return line->text().startsWith(QStringLiteral("“Betrachter”")); }));

    texts.setLanguage(AppLanguage::fr);
    QCoreApplication::processEvents();
    ASSERT_TRUE(same());
    EXPECT_EQ(line->text(), QStringLiteral("«\u00A0Betrachter\u00A0» s’est terminé sur une erreur (statut 3)."));
    EXPECT_EQ(line->textView()->palette().color(QPalette::Text), Theme::danger());

    texts.setLanguage(AppLanguage::de);
    QCoreApplication::processEvents();
    ASSERT_TRUE(same());
    EXPECT_TRUE(line->text().contains(QStringLiteral("Betrachter")));
    EXPECT_TRUE(line->text().contains(QStringLiteral("3")));
    EXPECT_FALSE(line->text().contains(QStringLiteral("statut")));
    EXPECT_EQ(copy->title(), germanCopy);
    EXPECT_EQ(hint->text(), germanHint);
}

// A result's first line stands on the middle of the buttons beside it, not at their top.
TEST(ReportPage, TheResultStandsOnTheButtonsMiddle)
{
    for (const char* language : {"de", "en", "fr"}) {
        SCOPED_TRACE(language);
        const Localization texts = localizationIn(language);
        QTemporaryDir root;
        auto desktop = std::make_shared<FakeReportDesktop>();
        desktop->serviceTitles = {QStringLiteral("Betrachter")};
        ReportSources sources;
        sources.hyperDecks = {recorder(QStringLiteral("Deck"), true)};
        ReportPage page(texts, [&sources] { return sources; }, desktop, PrivateFolder(root.filePath("teilen")));
        desktop->answer();
        page.resize(980, 600);
        page.show();
        page.copyButton()->click();
        ASSERT_FALSE(page.messageLabel()->isEmpty());
        QCoreApplication::processEvents();

        const auto* view = qobject_cast<const QPlainTextEdit*>(page.messageLabel()->textView());
        ASSERT_TRUE(view);
        const QRect firstLine = view->cursorRect(QTextCursor(view->document()));
        const int lineMiddle = view->viewport()->mapTo(&page, firstLine.center()).y();
        for (const KitButton* button : {page.copyButton(), page.saveButton(), page.shareButton()}) {
            ASSERT_TRUE(button);
            const int buttonMiddle = button->mapTo(&page, button->rect().center()).y();
            EXPECT_NEAR(lineMiddle, buttonMiddle, 2) << button->title().toStdString();
        }
    }
}

// A button on the page as the pointer finds it.
struct PlacedButton {
    QPointer<KitButton> button;
    QString title;
    QRect place; // in the page's coordinates
};

std::vector<PlacedButton> placedButtons(const QWidget& page)
{
    std::vector<PlacedButton> placed;
    for (KitButton* button : page.findChildren<KitButton*>()) {
        if (button->isVisible())
            placed.push_back({button, button->title(), QRect(button->mapTo(&page, QPoint(0, 0)), button->size())});
    }
    return placed;
}

// Nothing that can be clicked moves when the desktop's answer comes late, in any language
// and whatever the answer adds or takes away: every button stays the same button at the
// same place, and a click aimed at "Sichern …" before the answer still saves.
// The result line beside the buttons keeps its room: a result that comes, a long one and
// none again move no button.
TEST(ReportPage, AResultLineMovesNoButton)
{
    const Localization french = localizationIn("fr");
    QTemporaryDir root;
    auto desktop = std::make_shared<FakeReportDesktop>();
    desktop->serviceTitles = {QStringLiteral("Betrachter")};
    ReportSources sources;
    sources.hyperDecks = {recorder(QStringLiteral("Deck"), true)};
    ReportPage page(french, [&sources] { return sources; }, desktop, PrivateFolder(root.filePath("teilen")));
    page.resize(760, 600); // the detail area of the smallest window
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    ASSERT_TRUE(page.messageLabel());
    expectMessagesMoveNoControl(page, [&](const std::optional<QString>& message) {
        page.messageLabel()->setText(message.value_or(QString()));
        EXPECT_EQ(page.messageLabel()->text(), message.value_or(QString()));
    });
}

TEST(ReportPage, ButtonsKeepTheirPlacesWhenTheDesktopAnswers)
{
    const struct {
        const char* what;
        std::vector<QString> offeredBefore;
        std::vector<QString> offeredAfter;
        bool whatsAppAfter;
    } answers[] = {
        {"mail and a viewer", {}, {QStringLiteral("E-Mail"), QStringLiteral("Betrachter")}, false},
        {"WhatsApp only", {}, {}, true},
        {"WhatsApp and a viewer", {}, {QStringLiteral("Betrachter")}, true},
        {"the viewer gone", {QStringLiteral("Betrachter")}, {}, false},
    };
    ReportSources sources;
    sources.hyperDecks = {recorder(QStringLiteral("Deck"), true), recorder(QStringLiteral("Deck 2"), false)};
    sources.videohubs = {connectedRouter(QStringLiteral("Kreuzschiene Halle"))};
    QTemporaryDir root;
    for (const char* language : {"de", "en", "fr"}) {
        const Localization texts = localizationIn(language);
        for (const auto& answer : answers) {
            SCOPED_TRACE(std::string(language) + ": " + answer.what);
            auto desktop = std::make_shared<FakeReportDesktop>();
            desktop->serviceTitles = answer.offeredBefore;
            ReportPage page(texts, [&sources] { return sources; }, desktop, PrivateFolder(root.filePath("teilen")));
            page.resize(760, 600); // the detail area of the smallest window
            page.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
            settle(page, page.size());
            ASSERT_TRUE(page.saveButton());
            page.saveButton()->setFocus();
            const std::vector<PlacedButton> before = placedButtons(page);
            keep(page.grab().toImage(), QStringLiteral("report-before-%1-%2").arg(QLatin1String(language)).arg(answer.what));

            desktop->serviceTitles = answer.offeredAfter;
            desktop->whatsAppInstalled = answer.whatsAppAfter;
            desktop->answer();
            ASSERT_TRUE(waitUntil([&] { return page.shareButton() == nullptr || page.shareButton()->isVisible(); }));
            settle(page, page.size());
            keep(page.grab().toImage(), QStringLiteral("report-after-%1-%2").arg(QLatin1String(language)).arg(answer.what));

            const std::vector<PlacedButton> after = placedButtons(page);
            for (const PlacedButton& was : before) {
                if (was.title == texts.text(QStringLiteral("Teilen …")) && answer.offeredAfter.empty())
                    continue; // what the answer takes away may go
                ASSERT_TRUE(was.button && was.button->isVisible()) << was.title.toStdString();
                EXPECT_EQ(was.button->title(), was.title);
                EXPECT_EQ(QRect(was.button->mapTo(&page, QPoint(0, 0)), was.button->size()), was.place)
                    << was.title.toStdString();
            }
            // What the answer adds lies clear of every button that was there.
            for (const PlacedButton& now : after) {
                for (const PlacedButton& was : before)
                    EXPECT_TRUE(now.button == was.button || !now.place.intersects(was.place)) << now.title.toStdString();
            }
            EXPECT_EQ(page.focusWidget(), page.saveButton());

            const auto saved = std::find_if(before.begin(), before.end(), [&](const PlacedButton& placed) {
                return placed.button == page.saveButton();
            });
            ASSERT_NE(saved, before.end());
            // Through the window, which hands the click to whatever lies under the pointer.
            QTest::mouseClick(page.windowHandle(), Qt::LeftButton, {}, saved->place.center());
            EXPECT_EQ(desktop->saveQuestions.size(), 1u);
            EXPECT_TRUE(desktop->shared.empty());
            EXPECT_FALSE(page.findChild<QMenu*>());
        }
    }
}

} // namespace
} // namespace velvorn::test
