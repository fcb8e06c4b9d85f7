/*
 * Helpers for tests that judge the main window by its picture: they bring it to a size or
 * language, save an image on request and check by pixel colours that the dark look was painted.
 * The checks expect an image of the whole window, so they map widget positions to the window and
 * scale them by the image's device pixel ratio.
 */
#include "Support/WindowShots.h"

#include "Shell/ContentView.h"
#include "Shell/MainWindow.h"
#include "Shell/Sidebar.h"
#include "Sprache/Localization.h"
#include "Support/AsyncTest.h"
#include "UI/Theme.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

namespace velvorn::test {

namespace {

// Where the pictures go when someone wants to look at them.
QString screenshotFolder()
{
    return qEnvironmentVariable("VELVORN_SCREENSHOT_DIR");
}

} // namespace

void keep(const QImage& image, const QString& name)
{
    const QString folder = screenshotFolder();
    // With the variable unset or empty, nothing is written and no expectation runs.
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    EXPECT_TRUE(image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

bool switchLanguage(MainWindow& window, AppLanguage language)
{
    const ContentView* before = window.content();
    Localization::shared().setLanguage(language);
    // Runs pending deleteLater() calls now; `before` is only compared afterwards, never
    // dereferenced, so it may dangle.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The words change in place: the same content, in the new language.
    return Localization::shared().language() == language && window.content() == before;
}

void settle(QWidget& window, QSize size)
{
    window.resize(size);
    // Layout passes, the sidebar's choice of paddings and the repaint.
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}


void expectDarkLook(const QImage& image, const MainWindow& window, const QString& where)
{
    const Sidebar* sidebar = window.content()->sidebar();
    const QPoint inSidebar = sidebar->mapTo(&window, QPoint(4, sidebar->height() / 2));
    const QPoint inDetail = window.content()->mapTo(&window, QPoint(window.content()->width() - 4,
                                                                    window.content()->height() - 4));
    // Turns window points into image pixels: at ratio 2, point (4, 300) is read at (8, 600).
    const qreal ratio = image.devicePixelRatio();
    EXPECT_EQ(image.pixelColor(inSidebar * ratio).rgb(), Theme::panel().rgb()) << where.toStdString();
    EXPECT_EQ(image.pixelColor(inDetail * ratio).rgb(), Theme::background().rgb()) << where.toStdString();
}

void expectDarkDetail(const QImage& image, const MainWindow& window, const QString& where)
{
    const QWidget* detail = window.content();
    const qreal ratio = image.devicePixelRatio();
    const QPoint origin = detail->mapTo(&window, QPoint()) * ratio;
    // Clipped so that the loops ask only for pixels the image has.
    const QRect area = QRect(origin, detail->size() * ratio).intersected(image.rect());
    long long lightness = 0;
    long long light = 0;
    long long pixels = 0;
    for (int y = area.top(); y <= area.bottom(); y += 2) {
        for (int x = area.left(); x <= area.right(); x += 2) {
            const int value = image.pixelColor(x, y).lightness();
            lightness += value;
            light += value > 160 ? 1 : 0;
            ++pixels;
        }
    }
    // Returns on an empty area, before the divisions by `pixels`.
    ASSERT_GT(pixels, 0) << where.toStdString();
    EXPECT_LT(lightness / pixels, 70) << where.toStdString();
    // Leaves room for some bright pixels: of 1000 samples, 119 light ones pass and 120 fail.
    EXPECT_LT(double(light) / double(pixels), 0.12) << where.toStdString();
}

} // namespace velvorn::test
