#include "Support/AsyncTest.h"
#include "Support/ModifiedKeys.h"
#include "Support/WheelTurn.h"
#include "UI/DarkLook.h"
#include "UI/RouteBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace velvorn;
using namespace velvorn::test;

namespace {

// A route box of numbered sources, on "2 — Kamera 2", in a page that scrolls.
struct PlacedRouteBox {
    PlacedRouteBox()
    {
        auto* column = new QVBoxLayout(&window);
        scroll = new QScrollArea(&window);
        auto* page = new QWidget;
        auto* pageColumn = new QVBoxLayout(page);
        box = new QComboBox(page);
        box->addItems({QStringLiteral("0 — Black"), QStringLiteral("1 — Kamera 1"), QStringLiteral("2 — Kamera 2"),
                       QStringLiteral("3 — Kamera 3"), QStringLiteral("4 — Mediaplayer")});
        box->setCurrentIndex(2);
        chooseOnlyOnPurpose(*box);
        pageColumn->addSpacing(100);
        pageColumn->addWidget(box);
        pageColumn->addSpacing(2000);
        scroll->setWidgetResizable(true);
        scroll->setWidget(page);
        column->addWidget(scroll);
        window.resize(320, 240);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        box->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(waitUntil([this] { return box->hasFocus(); }));
    }

    void closeList()
    {
        QTest::keyClick(box->view(), Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([this] { return !box->view()->isVisible(); }));
    }

    QWidget window;
    QScrollArea* scroll = nullptr;
    QComboBox* box = nullptr;
};

} // namespace

// Closed, no key chooses: one that would (type-ahead, an arrow, paging) opens the list, a
// typed one marks its entry there; only Return on the open list chooses.
TEST(RouteBox, AKeyOnTheClosedBoxOpensTheListAndOnlyReturnChooses)
{
    PlacedRouteBox placed;
    QComboBox& box = *placed.box;
    QSignalSpy chosen(&box, &QComboBox::activated);

    struct Case {
        Qt::Key key;
        char typed;
        int marked;
    };
    const Case cases[] = {{Qt::Key_1, '1', 1}, {Qt::Key_3, '3', 3}, {Qt::Key_0, '0', 0},
                          {Qt::Key_M, 'm', 2}, // no entry begins with it: the marking stays
                          {Qt::Key_Down, 0, 2}, {Qt::Key_End, 0, 2}, {Qt::Key_PageUp, 0, 2}};
    for (const Case& c : cases) {
        if (c.typed)
            QTest::keyClick(&box, c.typed);
        else
            QTest::keyClick(&box, c.key);
        ASSERT_TRUE(box.view()->isVisible()) << "key " << c.key;
        EXPECT_EQ(box.view()->currentIndex().row(), c.marked) << "key " << c.key;
        EXPECT_EQ(box.currentIndex(), 2) << "key " << c.key;
        placed.closeList();
        EXPECT_EQ(box.currentIndex(), 2) << "key " << c.key;
    }
    EXPECT_EQ(chosen.count(), 0);

    // Typing on in the open list moves the marking, no more; Return chooses.
    QTest::keyClick(&box, '3');
    ASSERT_TRUE(box.view()->isVisible());
    QTest::keyClick(box.view(), Qt::Key_Down);
    EXPECT_EQ(box.currentIndex(), 2);
    EXPECT_EQ(chosen.count(), 0);
    QTest::keyClick(box.view(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return chosen.count() == 1; }));
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 4);
    EXPECT_EQ(box.currentIndex(), 4);
}

// The wheel never chooses on the closed box, focused or not: the page scrolls instead.
TEST(RouteBox, TheWheelOverTheFocusedBoxScrollsThePage)
{
    PlacedRouteBox placed;
    QComboBox& box = *placed.box;
    QSignalSpy chosen(&box, &QComboBox::activated);
    ASSERT_GT(placed.scroll->verticalScrollBar()->maximum(), 0);
    for (const int notches : {1, -1}) {
        placed.scroll->verticalScrollBar()->setValue(notches > 0 ? 0 : 60);
        box.setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(box.hasFocus());
        turnWheelOver(box, notches);
        EXPECT_EQ(box.currentIndex(), 2) << notches;
        EXPECT_FALSE(box.view()->isVisible()) << notches;
        EXPECT_NE(placed.scroll->verticalScrollBar()->value(), notches > 0 ? 0 : 60) << notches << ": the page scrolled";
    }
    EXPECT_EQ(chosen.count(), 0);
}

// Ctrl, Alt or Meta with a digit or letter chooses nothing on the closed box, nor opens its
// list: the key goes on to the window, whose shortcuts and mnemonics still act.
TEST(RouteBox, NoKeyWithAModifierChoosesAndTheWindowStillGetsIt)
{
    PlacedRouteBox placed;
    QComboBox& box = *placed.box;
    expectNoModifiedKeyChooses(box);

    struct KeysAtTheWindow : QObject {
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // The modifier keys themselves reach it too, as from a keyboard.
            if (event->type() == QEvent::KeyPress) {
                const auto* key = static_cast<QKeyEvent*>(event);
                if (key->key() != Qt::Key_Control && key->key() != Qt::Key_Alt)
                    keys << key->keyCombination();
            }
            return QObject::eventFilter(watched, event);
        }
        QList<QKeyCombination> keys;
    } atTheWindow;
    placed.window.installEventFilter(&atTheWindow);
    int quits = 0;
    const QShortcut quit(QKeySequence(Qt::ControlModifier | Qt::Key_Q), &placed.window, [&quits] { ++quits; });
    auto* ready = new QPushButton(QStringLiteral("&Bereit"), &placed.window);
    ready->setFocusPolicy(Qt::NoFocus);
    ready->show();
    int clicks = 0;
    QObject::connect(ready, &QPushButton::clicked, [&clicks] { ++clicks; });
    QSignalSpy chosen(&box, &QComboBox::activated);

    box.setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(box.hasFocus());
    pressInWindow(box, Qt::Key_Q, Qt::ControlModifier);
    pressInWindow(box, Qt::Key_B, Qt::AltModifier);
    pressInWindow(box, Qt::Key_4, Qt::ControlModifier);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(waitUntil([&clicks] { return clicks == 1; })) << "the mnemonic clicked";
    EXPECT_EQ(atTheWindow.keys, QList<QKeyCombination>{Qt::ControlModifier | Qt::Key_4}) << "passed on";
    EXPECT_EQ(box.currentIndex(), 2);
    EXPECT_FALSE(box.view()->isVisible());
    EXPECT_EQ(chosen.count(), 0);

    // Alt with an arrow opens the list, as on every list box; it chooses nothing either.
    QTest::keyClick(&box, Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(box.view()->isVisible());
    placed.closeList();
    EXPECT_EQ(box.currentIndex(), 2);
    EXPECT_EQ(chosen.count(), 0);
}

// While the list is open, a new value (the device changed) moves the mark with it until the
// user moves the mark; Return or a click on the current entry closes the list and sends
// nothing, on another entry it chooses that one.
TEST(RouteBox, AnOpenListFollowsTheValueUntilTheUserMovesTheMark)
{
    PlacedRouteBox placed;
    QComboBox& box = *placed.box;
    QSignalSpy chosen(&box, &QComboBox::activated);

    QTest::keyClick(&box, Qt::Key_Down);
    ASSERT_TRUE(box.view()->isVisible());
    box.setCurrentIndex(4);
    EXPECT_EQ(box.view()->currentIndex().row(), 4);
    QTest::keyClick(box.view(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !box.view()->isVisible(); }));
    EXPECT_EQ(chosen.count(), 0) << "Return on the current entry";

    QTest::keyClick(&box, Qt::Key_Down);
    ASSERT_TRUE(box.view()->isVisible());
    EXPECT_EQ(box.view()->currentIndex().row(), 4);
    QTest::mouseClick(box.view()->viewport(), Qt::LeftButton, {}, box.view()->visualRect(box.view()->currentIndex()).center());
    ASSERT_TRUE(waitUntil([&] { return !box.view()->isVisible(); }));
    EXPECT_EQ(chosen.count(), 0) << "a click on the current entry";

    QTest::keyClick(&box, Qt::Key_Down);
    ASSERT_TRUE(box.view()->isVisible());
    QTest::keyClick(box.view(), Qt::Key_Up);
    box.setCurrentIndex(1);
    EXPECT_EQ(box.view()->currentIndex().row(), 3) << "the user's mark stays";
    QTest::keyClick(box.view(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return chosen.count() == 1; }));
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 3);
}

// A box of more entries than the window has room for opens its list inside the window, on the
// current entry in view; the list scrolls, and a click chooses the entry shown under it.
TEST(RouteBox, ALongListStaysInsideTheWindowAndAClickChoosesTheEntryShown)
{
    // The application's look, whose list box opens a list as long as its entries.
    applyDarkLook(*qApp);
    QWidget window;
    window.resize(980, 640);
    auto* box = new QComboBox(&window);
    for (int source = 0; source < 80; ++source)
        box->addItem(QStringLiteral("%1 — Kamera %1").arg(source));
    box->setCurrentIndex(60);
    chooseOnlyOnPurpose(*box);
    box->setGeometry(600, 560, 300, 28);
    window.move(QGuiApplication::primaryScreen()->availableGeometry().topLeft());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    box->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return box->hasFocus(); }));
    QSignalSpy chosen(box, &QComboBox::activated);

    QTest::keyClick(box, Qt::Key_Down);
    QAbstractItemView& view = *box->view();
    ASSERT_TRUE(waitUntil([&] { return view.isVisible(); }));
    const QRect shownWindow(window.mapToGlobal(QPoint(0, 0)), window.size());
    EXPECT_TRUE(shownWindow.contains(view.window()->geometry()));
    EXPECT_EQ(view.currentIndex().row(), 60);
    const QRect current = view.visualRect(view.currentIndex());
    EXPECT_TRUE(current.top() >= 0 && current.bottom() < view.viewport()->height()) << "the current entry in view";

    const QPoint higher(view.viewport()->width() / 2, view.viewport()->height() / 4);
    const int shown = view.indexAt(higher).row();
    ASSERT_GE(shown, 0);
    ASSERT_NE(shown, 60);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, higher);
    ASSERT_TRUE(waitUntil([&] { return chosen.count() == 1; }));
    EXPECT_EQ(chosen.at(0).at(0).toInt(), shown);
}
