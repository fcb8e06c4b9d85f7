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

#include <QFile>
#include <QGuiApplication>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>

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

// At a fractional scale the logical size of the screen is rounded from its device pixels
// (1366 at 1.5 reads as 911, and 911 are 1367 device pixels): the minimum fits the device
// pixels, which are rounded from it again the same way.
TEST(WindowMinimumSize, FitsTheDevicePixelsAtFractionalScales)
{
    const QSize designed(980, 640);
    const struct {
        QSize device;
        qreal scale;
        QMargins frame;
    } cases[] = {
        {{1366, 768}, 1.5, {}},    {{1366, 768}, 1.75, {}},   {{1366, 768}, 1.25, {}},
        {{1280, 720}, 1.5, {}},    {{1920, 1080}, 2, {}},     {{1366, 768}, 1.5, {1, 20, 1, 1}},
        {{1365, 767}, 1.5, {}},    {{1367, 769}, 1.75, {}},   {{1440, 900}, 1.6, {2, 30, 2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2 at %3").arg(c.device.width()).arg(c.device.height()).arg(c.scale)
                         .toStdString());
        const QSize available(qRound(c.device.width() / c.scale), qRound(c.device.height() / c.scale));
        const QSize minimum = windowMinimumSize(designed, available, c.frame, c.scale);
        const QSize deviceFrame(qRound((c.frame.left() + c.frame.right()) * c.scale),
                                qRound((c.frame.top() + c.frame.bottom()) * c.scale));
        EXPECT_LE(qRound(minimum.width() * c.scale) + deviceFrame.width(), c.device.width());
        EXPECT_LE(qRound(minimum.height() * c.scale) + deviceFrame.height(), c.device.height());
        // Not more than a pixel given away.
        EXPECT_GE(minimum.width(), std::min(designed.width(), available.width() - c.frame.left() - c.frame.right() - 1));
        EXPECT_GE(minimum.height(),
                  std::min(designed.height(), available.height() - c.frame.top() - c.frame.bottom() - 1));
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

// A 1366 by 768 screen at 150 and 175 %: the smallest window, in the screen's own pixels,
// is no larger than the screen. Such a screen scales the whole application, so each scale
// runs in a copy of this program of its own, on that one screen.
TEST_F(SmallScreenWindow, FitsALaptopScreenAtFractionalScales)
{
    constexpr char scaleVariable[] = "VELVORN_TEST_LAPTOP_SCALE";
    if (qEnvironmentVariableIsSet(scaleVariable)) {
        const auto shown = window();
        shown->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown.get()));
        const qreal scale = shown->screen()->devicePixelRatio();
        ASSERT_NEAR(scale, qEnvironmentVariable(scaleVariable).toDouble(), 0.01);
        const QSize minimum = shown->minimumSize();
        const QMargins frame = shown->windowHandle()->frameMargins();
        const int frameWidth = qRound((frame.left() + frame.right()) * scale);
        const int frameHeight = qRound((frame.top() + frame.bottom()) * scale);
        EXPECT_LT(minimum.width(), MainWindow::minimumWindowSize.width());
        EXPECT_LE(qRound(minimum.width() * scale) + frameWidth, 1366);
        EXPECT_LE(qRound(minimum.height() * scale) + frameHeight, 768);
        // Hardly smaller than that.
        EXPECT_GE(qRound(minimum.width() * scale) + frameWidth, 1366 - 3);
        // The window opens within the screen too, not a device pixel past its edge.
        EXPECT_LE(qRound(shown->width() * scale) + frameWidth, 1366);
        EXPECT_LE(qRound(shown->height() * scale) + frameHeight, 768);
        return;
    }
    for (const qreal scale : {1.5, 1.75}) {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        QFile screens(folder.filePath(QStringLiteral("screens.json")));
        ASSERT_TRUE(screens.open(QIODevice::WriteOnly));
        screens.write(QStringLiteral(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768,)"
                                     R"( "logicalDpi": %1, "logicalBaseDpi": 96, "dpr": 1}]})")
                          .arg(96 * scale)
                          .toUtf8());
        screens.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + screens.fileName());
        environment.insert(QString::fromLatin1(scaleVariable), QString::number(scale));
        QProcess copy;
        copy.setProcessEnvironment(environment);
        copy.setProcessChannelMode(QProcess::MergedChannels);
        copy.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=SmallScreenWindow.FitsALaptopScreenAtFractionalScales")});
        ASSERT_TRUE(copy.waitForFinished(300'000)) << scale;
        const QByteArray output = copy.readAll();
        EXPECT_EQ(copy.exitStatus(), QProcess::NormalExit) << scale;
        EXPECT_EQ(copy.exitCode(), 0) << scale << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << scale << output.toStdString();
    }
}
