// The style keeps its pictures of controls under the palette's key; widgets of the same
// colours must find the pictures the ones before them left, not keep one more each.
#include "Support/PixmapCacheUse.h"
#include "UI/DarkLook.h"
#include "UI/DarkStyle.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmapCache>
#include <QStyleOptionHeaderV2>
#include <QStyleOptionToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace velvorn;

namespace {

// Large enough for the cache's coarse count: about 2.4 MB a picture.
constexpr QSize bigControl(1600, 400);

using DrawWith = std::function<void(const QStyle&, const QPalette&, QPainter&)>;

template <typename Option>
DrawWith headerSection()
{
    return [](const QStyle& style, const QPalette& palette, QPainter& painter) {
        Option option;
        option.rect = QRect(QPoint(0, 0), bigControl);
        option.palette = palette;
        option.state = QStyle::State_Enabled | QStyle::State_Raised | QStyle::State_Horizontal;
        option.orientation = Qt::Horizontal;
        option.position = QStyleOptionHeader::Middle;
        style.drawControl(QStyle::CE_HeaderSection, &option, &painter);
    };
}

// A raised tool button with a menu arrow, as the file dialog has.
DrawWith toolButton()
{
    return [](const QStyle& style, const QPalette& palette, QPainter& painter) {
        QStyleOptionToolButton option;
        option.rect = QRect(QPoint(0, 0), bigControl);
        option.palette = palette;
        option.state = QStyle::State_Enabled | QStyle::State_Raised;
        option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
        option.features = QStyleOptionToolButton::MenuButtonPopup;
        style.drawComplexControl(QStyle::CC_ToolButton, &option, &painter);
    };
}

void drawOnce(const DrawWith& draw, const QStyle& style, const QPalette& palette)
{
    QImage target(bigControl, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&target);
    draw(style, palette, painter);
}

// The same colours under another key, as every new widget has them.
QPalette sameColoursAnew(const QPalette& palette)
{
    QPalette copy = palette;
    copy.setColor(QPalette::Window, Qt::red);
    copy.setColor(QPalette::Window, palette.color(QPalette::Window));
    return copy;
}

} // namespace

// What the file dialog shows: its list's header (a header view hands the second version of
// the option over) and its tool buttons.
TEST(DarkStylePictures, ControlsOfTheSameColoursShareOnePicture)
{
    applyDarkLook(*qApp);
    DarkStyle style;
    const QPalette first = qApp->palette();
    const QPalette second = sameColoursAnew(first);
    ASSERT_NE(first.cacheKey(), second.cacheKey());
    QPalette other = first;
    other.setColor(QPalette::Button, QColor(90, 20, 20));

    const struct {
        const char* what;
        DrawWith draw;
    } controls[] {
        {"header section", headerSection<QStyleOptionHeaderV2>()},
        {"header section (first version)", headerSection<QStyleOptionHeader>()},
        {"tool button", toolButton()},
    };
    for (const auto& control : controls) {
        QPixmapCache::clear();
        drawOnce(control.draw, style, first);
        const int afterFirst = test::pixmapCacheMegabytes();
        EXPECT_GE(afterFirst, 2) << control.what << ": the picture is kept";
        drawOnce(control.draw, style, second);
        EXPECT_EQ(test::pixmapCacheMegabytes(), afterFirst) << control.what << ": same colours, found again";
        drawOnce(control.draw, style, other);
        EXPECT_GE(test::pixmapCacheMegabytes(), afterFirst + 2) << control.what << ": other colours, another picture";
    }
    QPixmapCache::clear();
}
