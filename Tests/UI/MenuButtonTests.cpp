// A list that is opened again and again keeps what it costs to one menu.
#include "Support/AsyncTest.h"
#include "UI/MenuButton.h"
#include "UI/Theme.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace velvorn;
using namespace velvorn::test;

// Every opening refills the one menu the button keeps, with no style sheet of its own, so
// that no opening leaves a menu, a style or its pictures behind.
TEST(MenuButton, KeepsOneMenuForAllItsOpeningsAndRefillsIt)
{
    QWidget window;
    auto* box = new MenuButton(Theme::panelRaised(), 6, &window);
    box->setGeometry(20, 20, 160, 28);
    int fills = 0;
    box->setFiller([&fills](RouteList& list) { list.addAction(QStringLiteral("Eintrag %1").arg(++fills)); });
    window.resize(320, 240);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    box->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return box->hasFocus(); }));

    QTest::keyClick(box, Qt::Key_Down);
    ASSERT_TRUE(waitUntil([&] { return box->openMenu() != nullptr; }));
    const QPointer<RouteList> first = box->openMenu();
    EXPECT_TRUE(first->styleSheet().isEmpty());
    QTest::keyClick(first, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return box->openMenu() == nullptr; }));

    QTest::keyClick(box, Qt::Key_Down);
    ASSERT_TRUE(waitUntil([&] { return box->openMenu() != nullptr; }));
    ASSERT_TRUE(first) << "the first opening's menu is kept";
    EXPECT_EQ(box->openMenu(), first.data());
    ASSERT_EQ(first->actions().size(), 1);
    EXPECT_EQ(first->actions().front()->text(), QStringLiteral("Eintrag 2"));
    QTest::keyClick(first, Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return box->openMenu() == nullptr; }));
}
