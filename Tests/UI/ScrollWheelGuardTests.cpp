/*
 * Checks which widgets react to the mouse wheel while a ScrollWheelGuard exists. A table describes
 * each kind of value widget by a function that makes it and one that reads its value as a number,
 * so a single test body covers them all, both directly in a window and inside a scroll area. Each
 * combination gets a fresh window in which another field holds the focus; the wheel is turned once
 * without the focus and once with it. A second test covers scroll bars, which the guard leaves
 * alone.
 */
#include "Support/AsyncTest.h"
#include "Support/WheelTurn.h"
#include "UI/EditSlider.h"
#include "UI/ScrollWheelGuard.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

using namespace velvorn;
using namespace velvorn::test;

namespace {

// A window that counts the wheel turns passed on to it.
class WheelCountingWindow final : public QWidget {
public:
    // Qt passes a wheel event on to the parent when the widget under it leaves it unaccepted, so a
    // count of 0 means the turn ended at the child.
    int turns = 0;

protected:
    void wheelEvent(QWheelEvent* event) override
    {
        ++turns;
        event->ignore();
    }
};

// One kind of value widget, made with a value in the middle of its range.
struct ValueWidgetKind {
    const char* what;
    std::function<QWidget*(QWidget* parent)> make;
    // Always a double, so that integers, decimals and list positions can be compared by the same
    // code.
    std::function<double(const QWidget&)> value;
};

// Slider has to derive from QAbstractSlider and be constructible from an orientation and a parent.
// The value is read through the base class, so the same reader fits both slider types.
template <typename Slider>
ValueWidgetKind sliderKind(const char* what)
{
    return {what,
            [](QWidget* parent) {
                auto* slider = new Slider(Qt::Horizontal, parent);
                slider->setRange(0, 100);
                slider->setValue(50);
                return slider;
            },
            [](const QWidget& widget) { return double(static_cast<const QAbstractSlider&>(widget).value()); }};
}

const std::vector<ValueWidgetKind>& valueWidgetKinds()
{
    // Built on first use and kept, so the references handed out stay valid. Each start value
    // leaves room on both sides, 50 in 0 to 100 or index 1 of three entries, so a turn in either
    // direction can change it.
    static const std::vector<ValueWidgetKind> kinds {
        {"spin box",
         [](QWidget* parent) {
             auto* box = new QSpinBox(parent);
             box->setRange(0, 100);
             box->setValue(50);
             return box;
         },
         [](const QWidget& widget) { return double(static_cast<const QSpinBox&>(widget).value()); }},
        {"decimal spin box",
         [](QWidget* parent) {
             auto* box = new QDoubleSpinBox(parent);
             box->setRange(0, 100);
             box->setValue(50);
             return box;
         },
         [](const QWidget& widget) { return static_cast<const QDoubleSpinBox&>(widget).value(); }},
        {"combo box",
         [](QWidget* parent) {
             auto* box = new QComboBox(parent);
             box->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
             box->setCurrentIndex(1);
             return box;
         },
         [](const QWidget& widget) { return double(static_cast<const QComboBox&>(widget).currentIndex()); }},
        sliderKind<QSlider>("slider"),
        sliderKind<EditSlider>("edit slider"),
    };
    return kinds;
}

// A shown, active window with one value widget: straight in the window, or at the top of
// a page that scrolls. A text field above it has the focus.
struct PlacedValueWidget {
    // Everything made here ends up under the window, directly or through the scroll area, and is
    // deleted with it. The two pointers own nothing.
    PlacedValueWidget(const ValueWidgetKind& kind, bool scrolling)
    {
        auto* layout = new QVBoxLayout(&window);
        auto* field = new QLineEdit(&window);
        layout->addWidget(field);
        if (scrolling) {
            scroll = new QScrollArea(&window);
            auto* page = new QWidget;
            auto* column = new QVBoxLayout(page);
            widget = kind.make(page);
            column->addWidget(widget);
            // Makes the page far taller than the window's 240 pixels; without it the scroll bar
            // would have no range and a turn could not move the page.
            column->addSpacing(2000);
            scroll->setWidgetResizable(true);
            scroll->setWidget(page);
            layout->addWidget(scroll);
        } else {
            widget = kind.make(&window);
            layout->addWidget(widget);
            layout->addStretch(1);
        }
        window.resize(320, 240);
        window.show();
        window.activateWindow();
        // EXPECT and not ASSERT, because GoogleTest's fatal assertions return from the function
        // and cannot be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        // Gives the focus to the text field, so that the value widget starts without it. This
        // comes after activation, since a widget only holds the keyboard focus in the active
        // window.
        field->setFocus(Qt::OtherFocusReason);
    }

    // Gives 0 without a scroll area, so the final check of the test can run for both placements.
    int scrolled() const { return scroll ? scroll->verticalScrollBar()->value() : 0; }

    WheelCountingWindow window;
    QScrollArea* scroll = nullptr;
    QWidget* widget = nullptr;
};

// Every value widget takes the wheel only once it has the focus. Without it, a turn over
// one inside a scroll area scrolls the page; anywhere else it does nothing at all.
TEST(ScrollWheelGuard, AValueWidgetTakesTheWheelOnlyWithTheFocusInAScrollAreaOrNot)
{
    const ScrollWheelGuard guard;
    for (const ValueWidgetKind& kind : valueWidgetKinds()) {
        for (const bool scrolling : {false, true}) {
            const std::string where = std::string(kind.what) + (scrolling ? " in a scroll area" : " in the window");
            PlacedValueWidget placed(kind, scrolling);
            QWidget& widget = *placed.widget;
            EXPECT_TRUE(ScrollWheelGuard::guards(widget)) << where;
            const double before = kind.value(widget);
            ASSERT_FALSE(widget.hasFocus()) << where;
            if (scrolling) {
                // A page that fits completely could not scroll, and the check after the first turn
                // would then fail for the wrong reason.
                ASSERT_GT(placed.scroll->verticalScrollBar()->maximum(), 0) << where;
            }

            turnWheelOver(widget, 1);
            EXPECT_EQ(kind.value(widget), before) << where;
            EXPECT_FALSE(widget.hasFocus()) << where << ": the wheel gives no focus";
            if (scrolling) {
                EXPECT_GT(placed.scrolled(), 0) << where << ": the page scrolled";
            } else {
                EXPECT_EQ(placed.window.turns, 0) << where << ": the turn ends at the widget";
            }

            // Undoes the first turn, so that the last check measures the second turn alone.
            if (scrolling)
                placed.scroll->verticalScrollBar()->setValue(0);
            widget.setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(widget.hasFocus()) << where;
            turnWheelOver(widget, 1);
            // The same turn as before now has to reach the value, which shows that the first one
            // failed for lack of focus and not because the widget ignores the wheel.
            EXPECT_NE(kind.value(widget), before) << where << ": with the focus the wheel changes the value";
            EXPECT_EQ(placed.scrolled(), 0) << where;
        }
    }
}

// Scroll bars are the page's own way to scroll; they take the wheel as ever.
TEST(ScrollWheelGuard, ScrollBarsTakeTheWheelWithoutTheFocus)
{
    const ScrollWheelGuard guard;
    QWidget window;
    auto* bar = new QScrollBar(Qt::Vertical, &window);
    // The bar starts at 0, the low end, and a turn of 1 raises the value, so anything above 0
    // afterwards comes from the wheel.
    bar->setRange(0, 100);
    bar->resize(20, 200);
    window.resize(100, 220);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(ScrollWheelGuard::guards(*bar));
    turnWheelOver(*bar, 1);
    EXPECT_GT(bar->value(), 0);
}

} // namespace
