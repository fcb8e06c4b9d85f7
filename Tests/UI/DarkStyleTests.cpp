// The look's style draws every control as Fusion would, only sharing one palette between
// controls of the same colours.
#include "UI/DarkStyle.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QTest>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPixmapCache>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleFactory>
#include <QStyleOption>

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

// A device's name wider than its combo box ends in an ellipsis; cut off at the arrow it
// would lose the edge of its last letter.
TEST(DarkStyle, CutsACombosTextShortWithAnEllipsis)
{
    DarkStyle dark;
    const QString name = QStringLiteral("1 — <i>WWWWWWWWWWWWWWWWWWWW</i>");
    const auto combo = [&](const QString& text, int width) {
        auto box = std::make_unique<QComboBox>();
        box->setStyle(&dark);
        box->addItem(text);
        box->resize(width, box->sizeHint().height());
        return box;
    };
    for (int width = 120; width <= 260; width += 7) {
        const auto shown = combo(name, width);
        QStyleOptionComboBox option;
        option.initFrom(shown.get());
        option.frame = true;
        // The label stands one pixel in from either side of the edit field.
        const int room = dark.subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, shown.get())
                             .width()
            - 2;
        const QString expected = shown->fontMetrics().elidedText(name, Qt::ElideRight, room);
        ASSERT_NE(expected, name) << "the name must not fit at " << width;
        const auto reference = combo(expected, width);
        EXPECT_EQ(drawnAfresh(*shown), drawnAfresh(*reference))
            << width << " px should show " << qPrintable(expected);
    }
    const auto wide = combo(name, 800);
    QStyleOptionComboBox option;
    option.initFrom(wide.get());
    option.frame = true;
    option.currentText = name;
    EXPECT_EQ(dark.comboBoxLabelText(option, wide.get()), name) << "a name that fits is shown whole";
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

// In an open menu only Return chooses: Space does not, and a typed digit or letter only
// marks an entry. A long menu scrolls rather than spread into columns past the screen.
TEST(DarkStyle, AnOpenMenuChoosesOnlyOnReturn)
{
    DarkStyle dark;
    EXPECT_EQ(dark.styleHint(QStyle::SH_Menu_Scrollable), 1);
    QMenu menu;
    menu.setStyle(&dark);
    QStringList chosen;
    for (const QString& text : {QStringLiteral("0 — Black"), QStringLiteral("1 — Kamera 1"), QStringLiteral("2 — Kamera 2")}) {
        QAction* action = menu.addAction(text);
        QObject::connect(action, &QAction::triggered, &menu, [&chosen, text] { chosen << text; });
    }
    menu.popup(QPoint(40, 40));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    menu.setActiveAction(menu.actions().at(0));

    QTest::keyClick(&menu, Qt::Key_Space);
    EXPECT_TRUE(menu.isVisible());
    QTest::keyClick(&menu, '2');
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.activeAction(), menu.actions().at(2));
    EXPECT_TRUE(chosen.isEmpty());
    QTest::keyClick(&menu, Qt::Key_Return);
    EXPECT_EQ(chosen, QStringList{QStringLiteral("2 — Kamera 2")});
}
