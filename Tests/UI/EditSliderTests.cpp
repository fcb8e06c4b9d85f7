#include "Support/AsyncTest.h"
#include "UI/EditSlider.h"

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

using namespace velvorn;
using namespace velvorn::test;
using namespace std::chrono_literals;

namespace {

// A slider in a shown window, pressed on its track so that it steps by a page and holds.
struct PressedSlider {
    PressedSlider()
    {
        auto* layout = new QVBoxLayout(&window);
        slider = new EditSlider(Qt::Horizontal, &window);
        slider->setRange(0, 100);
        slider->setPageStep(10);
        layout->addWidget(slider);
        window.resize(300, 60);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void pressTrack()
    {
        QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(slider->width() - 3, slider->height() / 2));
    }

    QWidget window;
    EditSlider* slider = nullptr;
};

// A press whose release never reaches the slider must not keep it held: the change it made
// is reported when the slider goes or stops taking input, and so is every later key step.
TEST(EditSlider, APressWithoutItsReleaseEndsWhenTheSliderIsHiddenOrDisabled)
{
    const struct {
        const char* what;
        std::function<void(EditSlider&)> lose;
        std::function<void(EditSlider&)> regain;
    } cases[] = {
        {"hidden", [](EditSlider& s) { s.hide(); }, [](EditSlider& s) { s.show(); }},
        {"disabled", [](EditSlider& s) { s.setEnabled(false); }, [](EditSlider& s) { s.setEnabled(true); }},
    };
    for (const auto& c : cases) {
        PressedSlider fixture;
        EditSlider& slider = *fixture.slider;
        QSignalSpy finished(&slider, &EditSlider::editFinished);
        fixture.pressTrack();
        ASSERT_GT(slider.value(), 0) << c.what;
        EXPECT_EQ(finished.count(), 0) << c.what << ": nothing goes out while held";

        c.lose(slider);
        EXPECT_EQ(finished.count(), 1) << c.what << ": the press's change is reported";
        const int stopped = slider.value();
        spinFor(700ms);
        EXPECT_EQ(slider.value(), stopped) << c.what << ": the page-step repeat stopped";

        c.regain(slider);
        slider.setFocus();
        QTest::keyClick(&slider, Qt::Key_Left);
        EXPECT_EQ(slider.value(), stopped - 1) << c.what;
        EXPECT_EQ(finished.count(), 2) << c.what << ": a later key step is reported";
        // The release that finally arrives changes nothing.
        QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(slider.width() - 3, slider.height() / 2));
        EXPECT_EQ(finished.count(), 2) << c.what;
    }
}

// Another widget took the mouse while the button was down (a pop-up grabbing it), so the
// release went there: the next key step is reported.
TEST(EditSlider, AReleaseTakenByAnotherWidgetDoesNotKeepTheSliderHeld)
{
    PressedSlider fixture;
    EditSlider& slider = *fixture.slider;
    QWidget other;
    other.resize(100, 100);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    QSignalSpy finished(&slider, &EditSlider::editFinished);
    fixture.pressTrack();
    const int pressed = slider.value();
    ASSERT_GT(pressed, 0);
    other.grabMouse();
    QTest::mouseRelease(&other, Qt::LeftButton, {}, QPoint(50, 50));
    other.releaseMouse();

    slider.setFocus();
    QTest::keyClick(&slider, Qt::Key_Left);
    EXPECT_EQ(finished.count(), 2) << "the press's change, then the key step";
    EXPECT_EQ(slider.value(), pressed - 1);
}

} // namespace
