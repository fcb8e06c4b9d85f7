// The look's style draws every control as Fusion would, only sharing one palette between
// controls of the same colours.
#include "UI/DarkStyle.h"

#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPixmapCache>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleFactory>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace velvorn;

namespace {

// `widget` drawn on its own, with no picture of an earlier drawing to take from.
QImage drawnAfresh(QWidget& widget)
{
    QPixmapCache::clear();
    return widget.grab().toImage();
}

} // namespace

// A disabled control drawn after an enabled one of the same colours still looks disabled:
// its palette is shared only with controls of the same colour group.
TEST(DarkStyle, DrawsADisabledControlAsDisabledAfterAnEnabledOne)
{
    const std::pair<const char*, std::function<std::unique_ptr<QWidget>()>> kinds[] = {
        {"spin box", [] { return std::make_unique<QSpinBox>(); }},
        {"combo box",
         [] {
             auto box = std::make_unique<QComboBox>();
             box->addItem(QStringLiteral("Eingang 1"));
             return box;
         }},
        {"scroll bar",
         [] {
             auto bar = std::make_unique<QScrollBar>(Qt::Vertical);
             bar->setRange(0, 100);
             bar->setPageStep(20);
             return bar;
         }},
    };
    DarkStyle dark;
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    for (const auto& [name, make] : kinds) {
        const auto prepared = [&](QStyle& style, bool enabled) {
            std::unique_ptr<QWidget> widget = make();
            widget->setStyle(&style);
            for (QWidget* part : widget->findChildren<QWidget*>())
                part->setStyle(&style);
            widget->setEnabled(enabled);
            widget->resize(120, 120);
            return widget;
        };
        const auto enabled = prepared(dark, true);
        const auto disabled = prepared(dark, false);
        const auto reference = prepared(*fusion, false);

        const QImage own = drawnAfresh(*reference);
        drawnAfresh(*enabled);
        EXPECT_EQ(disabled->grab().toImage(), own) << name;
        EXPECT_NE(drawnAfresh(*enabled), own) << name;
    }
}

// A question's warning sign is drawn for the screen's pixel density, as sharp at 150 and
// 200 % as at 100 %, not a small picture blown up.
TEST(DarkStyle, DrawsTheWarningSignSharpAtEveryScale)
{
    DarkStyle dark;
    const int size = dark.pixelMetric(QStyle::PM_MessageBoxIconSize);
    const QIcon warning = dark.standardIcon(QStyle::SP_MessageBoxWarning);
    for (const qreal ratio : {1.0, 1.5, 2.0}) {
        const QPixmap picture = warning.pixmap(QSize(size, size), ratio);
        EXPECT_EQ(picture.size(), QSize(size, size) * ratio) << ratio;
        EXPECT_DOUBLE_EQ(picture.devicePixelRatio(), ratio) << ratio;
    }
}
