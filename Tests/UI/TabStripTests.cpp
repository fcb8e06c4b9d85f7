/*
 * Drives a TabStrip through real mouse clicks and checks which tab is highlighted, what is written
 * back, how large the tabs are and where the keyboard focus ends up. The strip holds no selection
 * of its own in these tests: it reads and writes a fixture member through a Binding. A click
 * therefore runs the setter first, and the highlight follows from the value read afterwards. A
 * change made past the strip needs refresh() to show.
 */
#include "UI/TabButton.h"
#include "UI/TabStrip.h"
#include "UI/Theme.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace velvorn;

namespace {

enum class Ansicht { steuerung, einschuebe, alle };

// The binding's lambdas capture this, so a strip must not outlive the fixture that made it.
// Several strips from one fixture share the same selection and the same write counter.
struct StripFixture : ::testing::Test {
    // Starts on the middle tab, so that a strip that simply highlights its first tab would fail.
    Ansicht selection = Ansicht::einschuebe;
    // Counts calls of the setter, not changes of the value, so writing the same value again is
    // seen as well.
    int writes = 0;

    std::unique_ptr<TabStrip<Ansicht>> strip(bool compact = false)
    {
        return std::make_unique<TabStrip<Ansicht>>(
            std::vector<TabStrip<Ansicht>::Item> {
                {Ansicht::steuerung, QStringLiteral("Steuerung"), std::nullopt},
                {Ansicht::einschuebe, QStringLiteral("Einschübe & Formatieren"), QStringLiteral("2")},
                {Ansicht::alle, QStringLiteral("Alle Geräte"), std::nullopt},
            },
            Binding<Ansicht> {[this] { return selection; },
                              [this](const Ansicht& value) {
                                  ++writes;
                                  selection = value;
                              }},
            compact);
    }

    // Reads the colour from the label's palette, so no rendering is needed and the tab doesn't
    // have to be shown.
    static QColor titleColor(const TabButton* tab) { return tab->titleLabel()->palette().color(QPalette::WindowText); }
};

} // namespace

TEST_F(StripFixture, HighlightsTheSelectedValueOnlyAndPressesWriteIt)
{
    const auto tabs = strip();
    EXPECT_EQ(tabs->activeIndex(), 1);
    EXPECT_EQ(titleColor(tabs->tab(1)), Theme::accent());
    EXPECT_EQ(titleColor(tabs->tab(0)), Theme::textSecondary());
    // The badge keeps its own colour on the active tab; tabs without one have none.
    ASSERT_NE(tabs->tab(1)->badgeLabel(), nullptr);
    EXPECT_EQ(tabs->tab(1)->badgeLabel()->palette().color(QPalette::WindowText), Theme::textSecondary());
    EXPECT_EQ(tabs->tab(0)->badgeLabel(), nullptr);
    EXPECT_EQ(tabs->tab(1)->title(), QStringLiteral("Einschübe & Formatieren"));

    // This click and the repeated one on the same tab below make the two writes counted at the
    // end.
    QTest::mouseClick(tabs->tab(2), Qt::LeftButton);
    EXPECT_EQ(selection, Ansicht::alle);
    EXPECT_EQ(tabs->activeIndex(), 2);
    EXPECT_EQ(titleColor(tabs->tab(2)), Theme::accent());
    EXPECT_EQ(titleColor(tabs->tab(1)), Theme::textSecondary());

    // The active tab writes its value again.
    QTest::mouseClick(tabs->tab(2), Qt::LeftButton);
    EXPECT_EQ(writes, 2);
}

TEST_F(StripFixture, AValueWithoutATabHighlightsNothing)
{
    // 7 has no enumerator, but it is a valid value of a scoped enumeration, whose underlying type
    // is int unless stated. It stands for a selection that none of the tabs carries.
    selection = static_cast<Ansicht>(7);
    const auto tabs = strip();
    EXPECT_EQ(tabs->activeIndex(), std::nullopt);
    for (int index = 0; index < tabs->count(); ++index)
        EXPECT_EQ(titleColor(tabs->tab(index)), Theme::textSecondary());

    // With nothing highlighted the tabs still work: a click writes the tab's value and so leads
    // back to a known selection.
    QTest::mouseClick(tabs->tab(0), Qt::LeftButton);
    EXPECT_EQ(selection, Ansicht::steuerung);

    // A change made by the page shows after refresh().
    selection = Ansicht::alle;
    tabs->refresh();
    EXPECT_EQ(tabs->activeIndex(), 2);
}

// The title shrinks from 12 to 11 pixels in compact tabs while the badge stays at 9. Widths are
// measured on the first tab because it has no badge, so tab width minus title width leaves just
// the padding of both sides: 2 * 14 = 28 and 2 * 10 = 20.
TEST_F(StripFixture, CompactTabsAreSmaller)
{
    const auto normal = strip(false);
    const auto compact = strip(true);
    EXPECT_EQ(normal->tab(0)->titleLabel()->font().pixelSize(), 12);
    EXPECT_EQ(compact->tab(0)->titleLabel()->font().pixelSize(), 11);
    EXPECT_EQ(normal->tab(1)->badgeLabel()->font().pixelSize(), 9);
    EXPECT_EQ(compact->tab(1)->badgeLabel()->font().pixelSize(), 9);
    // Padding 14 by 6 against 10 by 4, on top of the smaller title.
    const QSize normalTab = normal->tab(0)->sizeHint();
    const QSize compactTab = compact->tab(0)->sizeHint();
    EXPECT_EQ(normalTab.width() - normal->tab(0)->titleLabel()->sizeHint().width(), 28);
    EXPECT_EQ(compactTab.width() - compact->tab(0)->titleLabel()->sizeHint().width(), 20);
    EXPECT_LT(compactTab.height(), normalTab.height());
}

// A click on a tab whose page takes the focused control away (built anew, as pages do)
// leaves the keyboard on the clicked tab: the next Tab goes on in the page from there, not
// from the window's first control.
TEST_F(StripFixture, AClickOnATabThatTakesTheFocusedControlAwayKeepsTheKeyboardThere)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* first = new QPushButton(QStringLiteral("Deutsch"), &window);
    column->addWidget(first);
    // A QPointer becomes null when its widget is deleted, so showBody can delete what it holds on
    // every call, including the first, when there is nothing yet.
    QPointer<QWidget> body;
    QLineEdit* field = nullptr;
    // Deletes the old page with its line edit before building the new one, so the focused control
    // really disappears. field is set again each time; a copy kept from before a call would
    // dangle.
    const auto showBody = [&] {
        delete body.data();
        body = new QWidget(&window);
        field = new QLineEdit(body);
        column->addWidget(body);
        body->show();
    };
    // The strip is built before the first page, which puts its tabs ahead of the page's field in
    // the window's focus chain. The Tab key step below relies on that order.
    auto tabs = std::make_unique<TabStrip<Ansicht>>(
        std::vector<TabStrip<Ansicht>::Item> {
            {Ansicht::steuerung, QStringLiteral("Steuerung"), std::nullopt},
            {Ansicht::alle, QStringLiteral("Alle Geräte"), std::nullopt},
        },
        Binding<Ansicht> {[this] { return selection; },
                          [&](const Ansicht& value) {
                              selection = value;
                              // Runs inside the click, while the tab is still handling the mouse
                              // event, so the focused field is destroyed in the middle of it.
                              showBody();
                          }},
        false, &window);
    column->insertWidget(1, tabs.get());
    showBody();
    window.show();
    // Focus is given to widgets of the active window, so without this wait the focus checks below
    // would depend on timing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(field->hasFocus());

    QTest::mouseClick(tabs->tab(1), Qt::LeftButton);
    ASSERT_EQ(selection, Ansicht::alle);
    EXPECT_EQ(QApplication::focusWidget(), tabs->tab(1)) << "the keyboard stays where the user clicked";
    // Falls back to the window when nothing has the focus, so that a failed expectation above is
    // followed by another failure and not by a null widget.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), field) << "the next Tab goes on into the page";
    EXPECT_FALSE(first->hasFocus());

    // A tab that leaves the focused control alone leaves the focus there.
    auto* other = new QLineEdit(&window);
    column->insertWidget(0, other);
    other->show();
    other->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(tabs->tab(0), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), other);
    // The strip is a child of the window and owned by the unique_ptr at once. It has to go first,
    // since the window's destructor deletes the children it still has.
    tabs.reset();
}
