/*
 * Checks a language button and its list against a localization backed by an in-memory store. A
 * choice in the list goes through the localization into the store, and a language set on the
 * localization comes back as the button's text, tooltip and checked item. The last test opens the
 * list for real and compares screen positions.
 */
#include "Preferences/MemoryPreferencesStore.h"
#include "Shell/LanguageMenu.h"
#include "Sprache/Localization.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace velvorn;

namespace {

struct MenuFixture : ::testing::Test {
    // Members are built in this order and destroyed in reverse, so the store and localization
    // outlive the menu that refers to them. Keeping the store here lets a test read what the
    // localization wrote.
    std::shared_ptr<MemoryPreferencesStore> store = std::make_shared<MemoryPreferencesStore>();
    Localization localization {store, {"de-DE"}};
    LanguageMenu menu {localization};

    AppLanguage checkedLanguage() const
    {
        std::optional<AppLanguage> checked;
        for (const AppLanguage language : allAppLanguages) {
            if (menu.actionFor(language)->isChecked()) {
                EXPECT_FALSE(checked) << "more than one item checked";
                checked = language;
            }
        }
        // The fallback below is de, so a comparison with de would pass with nothing checked; this
        // expectation still fails the test.
        EXPECT_TRUE(checked) << "no item checked";
        return checked.value_or(AppLanguage::de);
    }
};

} // namespace

TEST_F(MenuFixture, ShowsTheLanguagesInOrderWithTheCurrentOneChecked)
{
    const QList<QAction*> items = menu.menu()->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Deutsch"));
    EXPECT_EQ(items[1]->text(), QStringLiteral("English"));
    EXPECT_EQ(items[2]->text(), QStringLiteral("Français"));
    EXPECT_EQ(menu.text(), QStringLiteral("Deutsch"));
    EXPECT_EQ(menu.toolTip(), QStringLiteral("Sprache der Oberfläche"));
    EXPECT_EQ(checkedLanguage(), AppLanguage::de);
    EXPECT_FALSE(menu.icon().isNull());
}

TEST_F(MenuFixture, ChoosingAnItemSetsAndStoresTheLanguage)
{
    menu.actionFor(AppLanguage::fr)->trigger();
    EXPECT_EQ(localization.language(), AppLanguage::fr);
    EXPECT_EQ(store->string(QStringLiteral("app.sprache")), QStringLiteral("fr"));
    EXPECT_EQ(menu.text(), QStringLiteral("Français"));
    EXPECT_EQ(menu.toolTip(), QStringLiteral("Langue de l’interface"));
    EXPECT_EQ(checkedLanguage(), AppLanguage::fr);

    // Choosing the current language again keeps it checked and writes nothing new.
    store->remove(QStringLiteral("app.sprache"));
    menu.actionFor(AppLanguage::fr)->trigger();
    EXPECT_EQ(checkedLanguage(), AppLanguage::fr);
    EXPECT_FALSE(store->contains(QStringLiteral("app.sprache")));
}

TEST_F(MenuFixture, FollowsALanguageChosenElsewhere)
{
    localization.setLanguage(AppLanguage::en);
    EXPECT_EQ(menu.text(), QStringLiteral("English"));
    EXPECT_EQ(menu.toolTip(), QStringLiteral("Interface language"));
    EXPECT_EQ(checkedLanguage(), AppLanguage::en);
}

// In the window's top right corner the list opens under the button and stays inside the
// window, though it is wider than the button.
TEST_F(MenuFixture, TheListStaysInsideTheWindowAtItsRightEdge)
{
    QWidget window;
    window.setGeometry(100, 100, 400, 200);
    auto* corner = new LanguageMenu(localization, &window);
    corner->adjustSize();
    corner->move(window.width() - corner->width(), 0);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_GT(corner->menu()->sizeHint().width(), corner->width());

    QRect shown;
    // showMenu() returns only once the list has closed, so the measuring and closing are queued
    // beforehand and run while it is open. If the list never showed, the rectangle stays invalid.
    QTimer::singleShot(0, corner, [&] {
        if (corner->menu()->isVisible())
            shown = corner->menu()->geometry();
        corner->menu()->close();
    });
    corner->showMenu();
    ASSERT_TRUE(shown.isValid());
    const QRect button(corner->mapToGlobal(QPoint(0, 0)), corner->size());
    // Both are global and inclusive: for a window at x = 100, 400 wide, the last column is 499.
    EXPECT_EQ(shown.right(), button.right());
    EXPECT_LE(shown.right(), window.geometry().right());
    EXPECT_GE(shown.top(), button.bottom());
}
