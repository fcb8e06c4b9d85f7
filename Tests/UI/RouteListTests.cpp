#include "Support/AsyncTest.h"
#include "Support/WheelTurn.h"
#include "UI/DarkLook.h"
#include "UI/MenuButton.h"
#include "UI/PopupPlacement.h"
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

// A window of 980 × 640 with a route box of `inputs` inputs, "Input 1" to "Input n" for the
// values 0 to n - 1, on `current`.
struct PlacedRouteList {
    explicit PlacedRouteList(int inputs = 12, int current = 9)
    {
        // The application's look, which draws the tick.
        applyDarkLook(*qApp);
        box = new MenuButton(Theme::panelRaised(), 6, &window);
        box->setCurrent(current);
        box->setFiller([this, inputs](RouteList& list) {
            for (int value = 0; value < inputs; ++value)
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

// The entry whose row is drawn at `point` of the list, by the rows' places.
QAction* entryShownAt(RouteList& list, QPoint point)
{
    for (QAction* entry : list.actions()) {
        if (list.actionGeometry(entry).contains(point))
            return entry;
    }
    return nullptr;
}

// A click at `point` of the list, on whatever part of it stands there.
void clickIn(RouteList& list, QPoint point)
{
    QWidget* part = list.childAt(point);
    ASSERT_NE(part, nullptr);
    QTest::mouseClick(part, Qt::LeftButton, {}, part->mapFrom(&list, point));
}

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

// A list with more entries than the window has room for stays inside the window beside its
// box and scrolls: it opens on the current entry, the keys bring every entry they mark into
// view, the pointer marks without scrolling, and a click chooses the entry drawn under it
// after the wheel has scrolled the list.
TEST(RouteList, ALongListScrollsInsideTheWindowAndAClickChoosesTheEntryShown)
{
    PlacedRouteList placed(80, 60);
    placed.box->setGeometry(40, 300, 260, 28);
    placed.show(QGuiApplication::primaryScreen()->availableGeometry().topLeft());
    RouteList* list = placed.open();
    ASSERT_NE(list, nullptr);
    const QRect window = globalRect(placed.window);
    const QRect box = globalRect(*placed.box);
    EXPECT_TRUE(window.contains(list->geometry()));
    EXPECT_TRUE(list->geometry().top() > box.bottom() || list->geometry().bottom() < box.top()) << "beside the box";
    ASSERT_LT(list->height(), list->sizeHint().height()) << "the entries need more room than the window has";

    const auto shownWhole = [&](const QString& text) {
        QAction* marked = list->activeAction();
        return marked && marked->text() == text && list->rect().contains(list->actionGeometry(marked));
    };
    EXPECT_TRUE(shownWhole(QStringLiteral("Input 61"))) << "opens on the current entry";
    const struct {
        Qt::Key key;
        const char* marked;
    } keys[] = {{Qt::Key_End, "Input 80"}, {Qt::Key_Home, "Input 1"}, {Qt::Key_Up, "Input 1"},
                {Qt::Key_Down, "Input 2"}, {Qt::Key_End, "Input 80"}, {Qt::Key_Down, "Input 80"}};
    for (const auto& step : keys) {
        QTest::keyClick(list, step.key);
        EXPECT_TRUE(shownWhole(QString::fromLatin1(step.marked))) << step.marked;
    }
    QTest::keyClick(list, Qt::Key_Home);
    QTest::keyClick(list, Qt::Key_PageDown);
    QAction* paged = list->activeAction();
    ASSERT_NE(paged, nullptr);
    EXPECT_GT(list->actions().indexOf(paged), 5) << "Page Down goes a page on";
    EXPECT_TRUE(list->rect().contains(list->actionGeometry(paged)));

    // The pointer on the last row, partly out of view, marks it and moves nothing.
    QTest::keyClick(list, Qt::Key_Home);
    const QPoint nearBottom(list->width() / 2, list->height() - 3);
    QAction* atBottom = entryShownAt(*list, nearBottom);
    ASSERT_NE(atBottom, nullptr);
    const QRect before = list->actionGeometry(atBottom);
    QWidget* part = list->childAt(nearBottom);
    ASSERT_NE(part, nullptr);
    QTest::mouseMove(part, part->mapFrom(list, nearBottom));
    ASSERT_TRUE(waitUntil([&] { return list->activeAction() == atBottom; }));
    EXPECT_EQ(list->actionGeometry(atBottom), before) << "nothing moves under the pointer";
    EXPECT_TRUE(placed.chosen.empty());

    const QPoint middle = list->rect().center();
    const QAction* beforeWheel = entryShownAt(*list, middle);
    turnWheelOver(*list, 3);
    QAction* shown = entryShownAt(*list, middle);
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown, beforeWheel) << "the wheel scrolled";
    clickIn(*list, middle);
    ASSERT_TRUE(waitUntil([&] { return placed.chosen.size() == 1; }));
    EXPECT_EQ(QStringLiteral("Input %1").arg(placed.chosen.front() + 1), shown->text());
    EXPECT_EQ(placed.box->openMenu(), nullptr);
}
