#include "AppState/Ablagehinweise.h"
#include "Preferences/PreferencesWriteStatus.h"
#include "Shell/ContentView.h"
#include "Shell/StorageNotice.h"
#include "Shell/MainWindow.h"
#include "FakeShellServices.h"
#include "Shell/Sidebar.h"
#include "Shell/SidebarGroupHeading.h"
#include "Shell/SidebarRow.h"
#include "Shell/LanguageMenu.h"
#include "Sprache/Localization.h"
#include "UI/LineLimitedLabel.h"
#include "Support/AsyncTest.h"
#include "Shell/VelvornApp.h"
#include "Support/ControlPlaces.h"
#include "Support/WidgetSettle.h"
#include "Support/WindowShots.h"

#include <QAbstractButton>
#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>

using namespace velvorn;
using test::FakeGroupStatus;
using test::FakeUpdateService;

namespace {

struct WindowFixture : ::testing::Test {
    Localization& localization = Localization::shared();
    PageFactory pages;
    FakeGroupStatus groups;
    FakeUpdateService updates;
    int groupAsks = 0;

    WindowFixture() { localization.setLanguage(AppLanguage::de); }

    std::unique_ptr<MainWindow> window()
    {
        return std::make_unique<MainWindow>(localization, [this] {
            ++groupAsks;
            return &groups;
        }, &updates, pages);
    }

    PreferencesWriteStatus writes;
    Ablagehinweise notices{&writes};
    // The window at its smallest size, shown, with the notices about what is stored.
    std::unique_ptr<MainWindow> shownWithNotices()
    {
        groups.notices = &notices;
        auto shown = window();
        shown->resize(980, 640);
        shown->show();
        return QTest::qWaitForWindowExposed(shown.get()) ? std::move(shown) : nullptr;
    }
};

} // namespace

// A language chosen in the menu changes the words of the content in place: the same
// content, sidebar and page, in the new language.
TEST_F(WindowFixture, ALanguageChosenInTheMenuChangesTheContentsWordsInPlace)
{
    const auto shown = window();
    shown->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown.get()));
    QTest::mouseClick(shown->content()->sidebar()->row(AppSection::tally), Qt::LeftButton);
    ASSERT_EQ(shown->content()->selection(), AppSection::tally);
    QPointer<ContentView> before = shown->content();

    const QPointer<QWidget> pageBefore = shown->content()->page();
    const QPointer<Sidebar> sidebarBefore = shown->content()->sidebar();

    shown->languageMenu()->actionFor(AppLanguage::en)->trigger();
    ASSERT_TRUE(test::waitUntil([&] {
        return sidebarBefore && sidebarBefore->row(AppSection::connection)->titleLabel()->text() == QStringLiteral("Connections");
    }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shown->content(), before.data()) << "the same content";
    EXPECT_EQ(shown->content()->page(), pageBefore.data()) << "the same page";

    // The page shown before stays.
    const Sidebar* sidebar = shown->content()->sidebar();
    EXPECT_EQ(sidebar, sidebarBefore.data());
    EXPECT_EQ(shown->content()->selection(), AppSection::tally);
    EXPECT_TRUE(sidebar->row(AppSection::tally)->isSelected());
    EXPECT_EQ(sidebar->row(AppSection::connection)->titleLabel()->text(), QStringLiteral("Connections"));
    EXPECT_EQ(sidebar->row(AppSection::project)->titleLabel()->text(), QStringLiteral("Save/restore"));
    EXPECT_EQ(sidebar->headings().back()->titleLabel()->text(), QStringLiteral("GENERAL"));
    EXPECT_EQ(sidebar->findChildren<QLabel*>().first()->text(), QStringLiteral("Velvorn"));
    EXPECT_EQ(QLocale().name(), QStringLiteral("en_US"));
    EXPECT_EQ(groupAsks, 1) << "the content is not made anew";

    // French from the same menu as well.
    shown->languageMenu()->actionFor(AppLanguage::fr)->trigger();
    ASSERT_TRUE(test::waitUntil([&] {
        return shown->content()->sidebar()->row(AppSection::report)->titleLabel()->text() == QStringLiteral("Aperçu en PDF");
    }));
    EXPECT_EQ(rawValue(AppSection::report), QStringLiteral("Übersicht als PDF"));
}

// The sidebar's rows stand where they stand in a window started in that language, whatever
// languages it showed before: its paddings follow the words it shows, not its history.
TEST_F(WindowFixture, TheSidebarsRowsStandAsInAFreshStartAfterLanguageSwitches)
{
    const auto rowPlaces = [](const MainWindow& shown) {
        std::vector<int> places;
        const Sidebar* sidebar = shown.content()->sidebar();
        for (const AppSection section : allAppSections)
            places.push_back(sidebar->row(section)->mapTo(&shown, QPoint(0, 0)).y());
        return places;
    };
    std::map<AppLanguage, std::vector<int>> fresh;
    for (const AppLanguage language : allAppLanguages) {
        localization.setLanguage(language);
        const auto shown = window();
        test::settle(*shown, QSize(980, 640));
        shown->show();
        ASSERT_TRUE(test::waitUntilSettled(*shown));
        fresh[language] = rowPlaces(*shown);
    }

    localization.setLanguage(AppLanguage::de);
    const auto shown = window();
    test::settle(*shown, QSize(980, 640));
    shown->show();
    ASSERT_TRUE(test::waitUntilSettled(*shown));
    for (const AppLanguage language : {AppLanguage::fr, AppLanguage::en, AppLanguage::de, AppLanguage::en, AppLanguage::fr}) {
        ASSERT_TRUE(test::switchLanguage(*shown, language));
        ASSERT_TRUE(test::waitUntilSettled(*shown));
        EXPECT_EQ(rowPlaces(*shown), fresh[language]) << rawValue(language).toStdString();
    }
}

// The notices about what is stored stand in the menu bar beside the language menu: they
// cover no control and move none, as they come and go; they follow the store's write
// status and the language, show their whole text on a press, can be put away, and stay
// away through a change of language.
TEST_F(WindowFixture, StorageNoticesStandInTheMenuBarAndCoverOrMoveNoControl)
{
    const auto shown = shownWithNotices();
    ASSERT_NE(shown, nullptr);
    StorageNotice* notice = shown->storageNotice();
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(test::waitUntilSettled(*shown));
    EXPECT_FALSE(notice->isVisible());
    const auto before = test::controlPlaces(*shown);

    const QString path = QStringLiteral("/home/regie/.config/Quorvel/Velvorn.conf");
    const QString german = QStringLiteral("Einstellungen können nicht gespeichert werden (versucht: %1).").arg(path);
    writes.record(path);
    notices.setNichtWiederhergestellt({QStringLiteral("Regie")});
    ASSERT_TRUE(test::waitUntilSettled(*shown));
    ASSERT_TRUE(notice->isVisible());
    EXPECT_TRUE(notice->text().startsWith(german));
    // While nothing can be stored, the copy kept aside waits with the rest.
    EXPECT_TRUE(notice->text().endsWith(QStringLiteral("Der gespeicherte Zustand von „Regie“ war unlesbar: Der "
                                                       "Simulator beginnt mit den Vorgaben seines Modells, der alte "
                                                       "Zustand wird beiseitegelegt, sobald die Einstellungen "
                                                       "gespeichert werden können.")));
    // Nothing that was there moved, and the notice stands over no other control.
    EXPECT_EQ(test::movedControls(before, test::controlPlaces(*shown)), QStringList());
    const QRect noticePlace(notice->mapTo(shown.get(), QPoint(0, 0)), notice->size());
    for (const auto& [control, place] : test::controlPlaces(*shown)) {
        if (control != notice && !notice->isAncestorOf(control)) {
            EXPECT_FALSE(noticePlace.intersects(place)) << control->metaObject()->className();
        }
    }
    EXPECT_TRUE(shown->menuBar()->rect().contains(QRect(notice->mapTo(shown->menuBar(), QPoint(0, 0)), notice->size())));

    // The whole text on a press, plain and selectable.
    QTest::mouseClick(notice->line(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return notice->wholeText() != nullptr; }));
    // What is copied from it is the text itself: the path as it is, nothing hidden in it.
    EXPECT_EQ(notice->wholeText()->text(), notice->text());
    notice->wholeText()->setSelection(0, int(notice->text().size()));
    // (A selection gives paragraph ends as U+2029; a copy makes line ends of them.)
    EXPECT_EQ(notice->wholeText()->selectedText().replace(QChar::ParagraphSeparator, u'\n'), notice->text());
    EXPECT_EQ(notice->wholeText()->textFormat(), Qt::PlainText);
    EXPECT_GE(notice->wholeText()->height(), notice->wholeText()->heightForWidth(notice->wholeText()->width()));
    notice->wholeText()->window()->hide();

    // In English, and put away there, it stays away in German.
    localization.setLanguage(AppLanguage::en);
    ASSERT_TRUE(test::waitUntil([&] { return notice->text().startsWith(QStringLiteral("Settings")); }));
    EXPECT_EQ(notice->closeButton()->text(), QStringLiteral("Close"));
    QTest::mouseClick(notice->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(notice->isVisible());
    localization.setLanguage(AppLanguage::de);
    ASSERT_TRUE(test::waitUntilSettled(*shown));
    EXPECT_EQ(shown->storageNotice(), notice);
    EXPECT_FALSE(notice->isVisible());

    // A notice put away comes back only once it went and is to be said again.
    notices.setNichtWiederhergestellt({});
    writes.record(std::nullopt);
    EXPECT_FALSE(notice->isVisible());
    writes.record(path);
    ASSERT_TRUE(test::waitUntilSettled(*shown));
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), german);
    writes.record(std::nullopt);
    EXPECT_FALSE(notice->isVisible());

    // A notice there from the start leaves the application menu where it is.
    writes.record(path);
    const auto started = window();
    started->resize(980, 640);
    started->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(started.get()));
    ASSERT_TRUE(test::waitUntilSettled(*started));
    ASSERT_TRUE(started->storageNotice()->isVisible());
    const QRect menu = started->menuBar()->actionGeometry(started->menuBar()->actions().front());
    EXPECT_FALSE(menu.isEmpty());
    EXPECT_EQ(menu.topLeft(), shown->menuBar()->actionGeometry(shown->menuBar()->actions().front()).topLeft());
    EXPECT_FALSE(menu.intersects(QRect(started->storageNotice()->mapTo(started->menuBar(), QPoint(0, 0)),
                                       started->storageNotice()->size())));

    // Without the application state there is nothing to say.
    groups.notices = nullptr;
    EXPECT_EQ(window()->storageNotice(), nullptr);
}

// A name's "&" shows as it is on the notice's line and makes no keyboard shortcut; a long
// path wraps in the whole text without anything added to it.
TEST_F(WindowFixture, AnAmpersandInANoticeShowsAsItIs)
{
    const auto shown = shownWithNotices();
    ASSERT_NE(shown, nullptr);
    StorageNotice* notice = shown->storageNotice();
    ASSERT_NE(notice, nullptr);
    notices.setNichtWiederhergestellt({QStringLiteral("Bild&Ton")});
    ASSERT_TRUE(test::waitUntilSettled(*shown));
    ASSERT_TRUE(notice->isVisible());
    EXPECT_TRUE(notice->text().contains(QStringLiteral("„Bild&Ton“")));
    EXPECT_TRUE(notice->line()->text().contains(QStringLiteral("„Bild&&Ton“"))) << notice->line()->text().toStdString();
    EXPECT_TRUE(QKeySequence::mnemonic(notice->line()->text()).isEmpty());

    const QString path = QStringLiteral("/home/regie/ein/sehr/langer/Ordner/den/niemand/so/anlegen/würde/aber/doch/"
                                        "R&D Regie/noch/tiefer/und/tiefer/Quorvel/Velvorn.conf");
    writes.record(path);
    ASSERT_TRUE(test::waitUntilSettled(*shown));
    QTest::mouseClick(notice->line(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return notice->wholeText() != nullptr; }));
    QLabel* whole = notice->wholeText();
    EXPECT_TRUE(whole->text().contains(path));
    whole->setSelection(0, int(whole->text().size()));
    EXPECT_EQ(whole->selectedText().replace(QChar::ParagraphSeparator, u'\n'), notice->text());
    // The path is wider than the whole text's room, and wraps within it.
    EXPECT_GT(whole->fontMetrics().horizontalAdvance(path), whole->width());
    EXPECT_LE(whole->sizeHint().width(), whole->width());
    whole->window()->hide();
    groups.notices = nullptr;
}

TEST_F(WindowFixture, UpdateItemFollowsKannPruefen)
{
    const auto shown = window();
    QAction* item = shown->updateAction();
    EXPECT_EQ(item->text(), QString::fromUtf8("Nach Aktualisierungen suchen \u2026"));
    EXPECT_FALSE(item->isEnabled());

    updates.setReady(true);
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_EQ(updates.checks, 1);

    updates.setReady(false);
    EXPECT_FALSE(item->isEnabled());

    // The application menu holds the update item and, after a separator, the quit item;
    // no item opens another window.
    const QList<QAction*> menus = shown->menuBar()->actions();
    ASSERT_EQ(menus.size(), 1);
    const QList<QAction*> items = menus[0]->menu()->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0], item);
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2], shown->quitAction());
}

TEST_F(WindowFixture, QuitItemWithCtrlQClosesTheWindowInEveryLanguage)
{
    const auto shown = window();
    shown->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown.get()));
    QAction* quit = shown->quitAction();
    EXPECT_EQ(quit->text(), QStringLiteral("Beenden"));
    EXPECT_EQ(quit->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    EXPECT_TRUE(quit->isEnabled());

    for (const auto& [language, title] : {std::pair {AppLanguage::en, "Quit"}, std::pair {AppLanguage::fr, "Quitter"},
                                          std::pair {AppLanguage::de, "Beenden"}}) {
        const ContentView* before = shown->content();
        localization.setLanguage(language);
        EXPECT_EQ(shown->content(), before);
        EXPECT_EQ(quit->text(), QString::fromUtf8(title));
    }

    QTest::keyClick(shown.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(shown->isVisible());
}

TEST(MainWindowIcon, IsTheApplicationsOwnDrawing)
{
    const QIcon icon = MainWindow::applicationIcon();
    ASSERT_FALSE(icon.isNull());
    const QImage image = icon.pixmap(QSize(64, 64)).toImage();
    ASSERT_EQ(image.size(), QSize(64, 64));
    // Transparent corners around a dark rounded square, with the accent stroke in it.
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    EXPECT_LT(image.pixelColor(32, 10).lightness(), 90);
    EXPECT_GT(image.pixelColor(25, 32).red(), 200);
    EXPECT_LT(image.pixelColor(25, 32).blue(), 100);
    test::keep(image, QStringLiteral("icon"));
}

TEST_F(WindowFixture, CannotBeMadeSmallerThanTheMinimum)
{
    const auto shown = window();
    shown->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown.get()));
    shown->resize(600, 400);
    QCoreApplication::processEvents();
    EXPECT_GE(shown->width(), 980);
    EXPECT_GE(shown->height(), 640);
}

TEST(VelvornAppStart, TakesOverSettingsBeforeTheLanguageAndTheDevicesAreRead)
{
    std::vector<QString> order;
    FakeUpdateService updates;
    FakeGroupStatus groups;
    AppServices services;
    services.aktualisierung = [&] {
        order.push_back("update");
        return &updates;
    };
    services.einstellungenUebernehmen = [&] { order.push_back("takeover"); };
    services.appState = [&] {
        order.push_back("appState");
        return &groups;
    };
    services.localization = [&]() -> Localization& {
        order.push_back("localization");
        return Localization::shared();
    };

    VelvornApp app(std::move(services));
    EXPECT_EQ(order, (std::vector<QString> {"update", "takeover"}));
    EXPECT_EQ(app.aktualisierungsdienst(), &updates);

    app.window();
    EXPECT_EQ(order, (std::vector<QString> {"update", "takeover", "localization", "appState"}));

    // A rebuild keeps the one application state.
    Localization::shared().setLanguage(Localization::shared().language() == AppLanguage::de ? AppLanguage::fr
                                                                                             : AppLanguage::de);
    QCoreApplication::processEvents();
    EXPECT_EQ(std::count(order.begin(), order.end(), QStringLiteral("appState")), 1);
}

TEST(VelvornAppStart, ShowsTheWindowFirstAndItsFirstFrameHasTheContent)
{
    // The window goes on screen before the application state and the pages are made, and
    // the content, the menu bar with its items and the language menu and the icon stand and
    // are shown before the show returns, so no frame lacks them.
    bool shownBeforeTheState = false;
    FakeGroupStatus groups;
    AppServices services;
    services.appState = [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (const auto* window = qobject_cast<MainWindow*>(top))
                shownBeforeTheState = window->isVisible() && window->content() == nullptr;
        }
        return &groups;
    };
    VelvornApp app(std::move(services));
    app.show();
    EXPECT_TRUE(shownBeforeTheState);
    MainWindow& window = app.window();
    ContentView* content = window.content();
    ASSERT_NE(content, nullptr);
    EXPECT_TRUE(content->isVisible());
    EXPECT_NE(content->sidebar(), nullptr);

    EXPECT_TRUE(window.menuBar()->isVisible());
    const QList<QAction*> menus = window.menuBar()->actions();
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus.front()->text(), QStringLiteral("Velvorn"));
    ASSERT_NE(window.updateAction(), nullptr);
    ASSERT_NE(window.quitAction(), nullptr);
    EXPECT_TRUE(menus.front()->menu()->actions().contains(window.quitAction()));
    ASSERT_NE(window.languageMenu(), nullptr);
    EXPECT_TRUE(window.languageMenu()->isVisible());
    EXPECT_FALSE(window.windowIcon().isNull());
}
