#include "Support/AsyncTest.h"
#include "UI/DarkLook.h"
#include "UI/MenuButton.h"
#include "UI/RouteList.h"
#include "UI/Theme.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace velvorn;
using namespace velvorn::test;

namespace {

QRect globalRect(const QWidget& widget)
{
    return {widget.mapToGlobal(QPoint(0, 0)), widget.size()};
}

// A window of 980 × 640 with a route box of 12 inputs, "Input 1" to "Input 12" for the values
// 0 to 11, on "Input 10".
struct PlacedRouteList {
    PlacedRouteList()
    {
        // The application's look, which draws the tick.
        applyDarkLook(*qApp);
        box = new MenuButton(Theme::panelRaised(), 6, &window);
        box->setCurrent(9);
        box->setFiller([this](RouteList& list) {
            for (int value = 0; value < 12; ++value)
                list.addEntry(QStringLiteral("Input %1").arg(value + 1), value, [this, value] { chosen.push_back(value); });
        });
        window.resize(980, 640);
    }

    void show(QPoint at)
    {
        window.move(at);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
    }

    RouteList* open()
    {
        box->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(waitUntil([this] { return box->hasFocus(); }));
        QTest::keyClick(box, Qt::Key_Down);
        EXPECT_TRUE(waitUntil([this] { return box->openMenu() && box->openMenu()->isVisible(); }));
        return box->openMenu();
    }

    void close()
    {
        if (RouteList* list = box->openMenu())
            list->close();
        EXPECT_TRUE(waitUntil([this] { return box->openMenu() == nullptr; }));
    }

    QWidget window;
    MenuButton* box = nullptr;
    std::vector<int> chosen;
};

// The square beside an entry where a check box or tick stands, as the list draws it.
QSet<QRgb> coloursBeside(RouteList& list, QAction* entry)
{
    const QImage picture = list.grab().toImage();
    const QRect row = list.actionGeometry(entry);
    QSet<QRgb> colours;
    for (int y = row.top() + 2; y <= row.bottom() - 2; ++y) {
        for (int x = row.left() + 2; x < row.left() + row.height(); ++x)
            colours.insert(picture.pixel(x, y));
    }
    return colours;
}

} // namespace

// The list opens inside the window, below or above its box, on its current entry, at least
// as wide as the box, wherever the window and the box stand; only the current entry carries
// a mark, a tick, and no other entry shows a box.
TEST(RouteList, OpensInsideTheWindowAsWideAsItsBoxWithOneTick)
{
    PlacedRouteList placed;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* what;
        QPoint window;
        QRect box;
    };
    const Case cases[] = {
        {"window top left, box near the top", screen.topLeft(), QRect(40, 30, 260, 28)},
        {"window top left, box near the bottom", screen.topLeft(), QRect(600, 580, 300, 28)},
        {"window bottom right, box near the top", screen.bottomRight() - QPoint(979, 639), QRect(40, 30, 260, 28)},
        {"window bottom right, box near the bottom", screen.bottomRight() - QPoint(979, 639), QRect(600, 580, 300, 28)},
    };
    for (const Case& c : cases) {
        placed.box->setGeometry(c.box);
        placed.show(c.window);
        RouteList* list = placed.open();
        ASSERT_NE(list, nullptr) << c.what;
        const QRect window = globalRect(placed.window);
        const QRect box = globalRect(*placed.box);
        const QRect shown = list->geometry();
        EXPECT_TRUE(window.contains(shown)) << c.what;
        EXPECT_TRUE(shown.top() > box.bottom() || shown.bottom() < box.top()) << c.what << ": beside the box";
        EXPECT_GE(shown.width(), box.width()) << c.what;
        ASSERT_NE(list->activeAction(), nullptr) << c.what;
        EXPECT_EQ(list->activeAction()->text(), QStringLiteral("Input 10")) << c.what;
        placed.close();
    }

    RouteList* list = placed.open();
    ASSERT_NE(list, nullptr);
    QList<QAction*> ticked;
    for (QAction* entry : list->actions()) {
        if (entry->isChecked())
            ticked << entry;
    }
    ASSERT_EQ(ticked.size(), 1);
    EXPECT_EQ(ticked.front()->text(), QStringLiteral("Input 10"));
    list->setActiveAction(list->actions().at(2));
    EXPECT_EQ(coloursBeside(*list, list->actions().at(5)).size(), 1) << "nothing beside another entry";
    EXPECT_GT(coloursBeside(*list, ticked.front()).size(), 1) << "a tick beside the current one";
    placed.close();
    EXPECT_TRUE(placed.chosen.empty());
}

// While the list is open, a new value (the device changed) moves the tick, and the mark with
// it until the user moves the mark; Return on the current entry sends nothing.
TEST(RouteList, AnOpenListFollowsTheValueUntilTheUserMovesTheMark)
{
    PlacedRouteList placed;
    placed.box->setGeometry(40, 30, 260, 28);
    placed.show(QGuiApplication::primaryScreen()->availableGeometry().topLeft());
    const auto tickedText = [](const RouteList& list) {
        const QAction* entry = list.currentEntry();
        return entry && entry->isChecked() ? entry->text() : QString();
    };

    RouteList* list = placed.open();
    ASSERT_NE(list, nullptr);
    placed.box->setCurrent(4);
    EXPECT_EQ(tickedText(*list), QStringLiteral("Input 5"));
    EXPECT_FALSE(list->actions().at(9)->isChecked());
    ASSERT_NE(list->activeAction(), nullptr);
    EXPECT_EQ(list->activeAction()->text(), QStringLiteral("Input 5"));
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return placed.box->openMenu() == nullptr; }));
    EXPECT_TRUE(placed.chosen.empty()) << "Return on the current entry";
    EXPECT_EQ(tickedText(*list), QStringLiteral("Input 5"));

    list = placed.open();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->activeAction()->text(), QStringLiteral("Input 5"));
    QTest::keyClick(list, Qt::Key_Down);
    placed.box->setCurrent(9);
    EXPECT_EQ(tickedText(*list), QStringLiteral("Input 10"));
    EXPECT_EQ(list->activeAction()->text(), QStringLiteral("Input 6")) << "the user's mark stays";
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return placed.chosen.size() == 1; }));
    EXPECT_EQ(placed.chosen.front(), 5);
    EXPECT_EQ(tickedText(*list), QStringLiteral("Input 10")) << "the tick waits for the device";
}
