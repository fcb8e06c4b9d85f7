#include "Shell/ContentView.h"
#include "Shell/LanguageMenu.h"
#include "Shell/MainWindow.h"
#include "Shell/PageFactory.h"
#include "Shell/Sidebar.h"
#include "Shell/SidebarRow.h"
#include "Shell/WindowMinimum.h"
#include "FakeShellServices.h"
#include "Sprache/Localization.h"
#include "Support/AsyncTest.h"
#include "Support/WindowShots.h"
#include "UI/KitButton.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using namespace velvorn;
using namespace velvorn::test;

TEST(WindowMinimumSize, IsTheDesignedSizeWhereTheScreenHoldsItAndNeverMore)
{
    const QSize designed(980, 640);
    const struct {
        QSize available;
        QMargins frame;
        QSize minimum;
    } cases[] = {
        {{1920, 1040}, {}, {980, 640}},
        {{1920, 1040}, {1, 30, 1, 1}, {980, 640}},
        // A full HD screen at 200 %, without and with a panel and the frame.
        {{960, 540}, {}, {960, 540}},
        {{960, 508}, {2, 28, 2, 2}, {956, 478}},
        // Only one direction too small.
        {{1280, 600}, {}, {980, 600}},
        {{900, 1000}, {}, {900, 640}},
        {{982, 642}, {1, 1, 1, 1}, {980, 640}},
        // Nothing known about the screen: the designed size.
        {QSize(), {}, {980, 640}},
        {{0, 0}, {1, 1, 1, 1}, {980, 640}},
        // A frame larger than the screen: no minimum at all rather than a negative one.
        {{20, 20}, {15, 15, 15, 15}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(c.available.width()).arg(c.available.height()).toStdString());
        EXPECT_EQ(windowMinimumSize(designed, c.available, c.frame), c.minimum);
    }
}

namespace {

QScreen* screenNamed(const QString& name)
{
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() == name)
            return screen;
    }
    return nullptr;
}

struct SmallScreenWindow : ::testing::Test {
    Localization& localization = Localization::shared();
    PageFactory pages;
    FakeGroupStatus groups;
    FakeUpdateService updates;

    SmallScreenWindow() { localization.setLanguage(AppLanguage::de); }

    std::unique_ptr<MainWindow> window()
    {
        return std::make_unique<MainWindow>(localization, [this] { return &groups; }, &updates, pages);
    }

    // Whether `widget` lies in the window's visible part.
    static bool inView(const MainWindow& window, const QWidget& widget)
    {
        const QRect place(widget.mapTo(&window, QPoint(0, 0)), widget.size());
        QRect visible = window.rect();
        if (window.contentFrame()->widget()->isAncestorOf(&widget)) {
            const QWidget* viewport = window.contentFrame()->viewport();
            visible = QRect(viewport->mapTo(&window, QPoint(0, 0)), viewport->size());
        }
        return visible.contains(place);
    }
};

} // namespace

// On a screen smaller than the window is made for (a full HD screen at 200 %), the window's
// minimum fits the screen with its frame, and the content scrolls in it: the language menu
// shows, and the sidebar's last row and update button can be scrolled into view. Back on a
// large screen the minimum is the designed size again.
TEST_F(SmallScreenWindow, FitsTheScreenItIsOnAndTheContentScrolls)
{
    QScreen* small = screenNamed(QStringLiteral("small"));
    QScreen* desktop = screenNamed(QStringLiteral("desktop"));
    if (!small || !desktop)
        GTEST_SKIP() << "needs the offscreen screens of the window tests";

    const auto shown = window();
    shown->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown.get()));
    EXPECT_EQ(shown->minimumSize(), MainWindow::minimumWindowSize);

    shown->windowHandle()->setScreen(small);
    ASSERT_TRUE(waitUntil([&] { return shown->screen() == small; }));
    const QMargins frame = shown->windowHandle()->frameMargins();
    const QSize fitting(960 - frame.left() - frame.right(), 540 - frame.top() - frame.bottom());
    EXPECT_EQ(shown->minimumSize(), fitting);
    settle(*shown, fitting);
    ASSERT_EQ(shown->size(), fitting);

    // The content keeps the size it is made for and scrolls.
    EXPECT_EQ(shown->content()->width(), MainWindow::minimumWindowSize.width());
    EXPECT_EQ(shown->content()->height() + shown->menuBar()->height(), MainWindow::minimumWindowSize.height());
    QScrollBar* vertical = shown->contentFrame()->verticalScrollBar();
    EXPECT_GT(vertical->maximum(), 0);
    EXPECT_TRUE(inView(*shown, *shown->languageMenu()));
    const Sidebar* sidebar = shown->content()->sidebar();
    vertical->setValue(vertical->maximum());
    QCoreApplication::processEvents();
    EXPECT_TRUE(inView(*shown, *sidebar->row(AppSection::project)));
    EXPECT_TRUE(inView(*shown, *sidebar->updateButton()));

    shown->windowHandle()->setScreen(desktop);
    ASSERT_TRUE(waitUntil([&] { return shown->screen() == desktop; }));
    EXPECT_EQ(shown->minimumSize(), MainWindow::minimumWindowSize);
    settle(*shown, MainWindow::minimumWindowSize);
    EXPECT_EQ(shown->contentFrame()->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(shown->contentFrame()->horizontalScrollBar()->maximum(), 0);
}
