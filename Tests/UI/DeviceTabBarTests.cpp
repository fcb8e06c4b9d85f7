/*
 * Exercises a tab bar that reads its selection through a binding and writes to it when a tab is
 * clicked. BarFixture holds the selection and counts the writes, so a test can tell a highlight
 * that is merely drawn from a choice that was stored. The tests fill the bar with setItems first
 * and then look tabs up by index, checking state, widget identity and row heights.
 */
#include "UI/DeviceTabBar.h"
#include "UI/TabButton.h"
#include "UI/Theme.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace velvorn;

namespace {

using Item = DeviceTabBar::Item;

const QUuid a = QUuid::createUuid();
const QUuid b = QUuid::createUuid();
const QUuid c = QUuid::createUuid();

std::vector<Item> threeItems()
{
    return {{a, "Studio A", Theme::success()}, {b, "Studio B", Theme::accent()}, {c, "Studio C", Theme::danger()}};
}

struct BarFixture : ::testing::Test {
    std::optional<QUuid> selection;
    int writes = 0;

    // Both lambdas capture the fixture, so a bar must not outlive it; the tests keep their bars as
    // locals of the test body.
    Binding<std::optional<QUuid>> binding()
    {
        return {[this] { return selection; },
                [this](const std::optional<QUuid>& id) {
                    // Counted even when the id stays the same, which is what reveals a repeated
                    // press.
                    ++writes;
                    selection = id;
                }};
    }
};

} // namespace

TEST(DeviceTabBarSelection, FallsBackToTheFirstItemForDrawingOnly)
{
    const std::vector<Item> items = threeItems();
    EXPECT_EQ(DeviceTabBar::effectiveSelection(items, std::nullopt), a);
    // An id that matches no item is treated like no selection at all.
    EXPECT_EQ(DeviceTabBar::effectiveSelection(items, QUuid::createUuid()), a);
    EXPECT_EQ(DeviceTabBar::effectiveSelection(items, c), c);
    // Without items there is nothing to fall back on, so even a set id yields nullopt.
    EXPECT_EQ(DeviceTabBar::effectiveSelection({}, c), std::nullopt);
    EXPECT_EQ(DeviceTabBar::effectiveSelection({}, std::nullopt), std::nullopt);
}

TEST_F(BarFixture, HighlightsTheFirstTabWithoutWritingTheSelection)
{
    DeviceTabBar bar(binding(), false);
    bar.setItems(threeItems());
    EXPECT_TRUE(bar.tab(0)->isActive());
    EXPECT_FALSE(bar.tab(1)->isActive());
    EXPECT_EQ(selection, std::nullopt);
    EXPECT_EQ(writes, 0);

    QTest::mouseClick(bar.tab(1), Qt::LeftButton);
    EXPECT_EQ(selection, b);
    EXPECT_TRUE(bar.tab(1)->isActive());
    EXPECT_FALSE(bar.tab(0)->isActive());
    // The active title takes its item's own colour, here the accent given to Studio B in
    // threeItems.
    EXPECT_EQ(bar.tab(1)->titleLabel()->palette().color(QPalette::WindowText), Theme::accent());

    // Pressing the active tab writes the same id again.
    QTest::mouseClick(bar.tab(1), Qt::LeftButton);
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(selection, b);
}

TEST_F(BarFixture, ShowsADeviceNameLiterally)
{
    const QString name = QStringLiteral("R&D <b>x</b>");
    DeviceTabBar bar(binding(), false);
    bar.setItems({{a, name, Theme::success()}});
    const QLabel* label = bar.tab(0)->titleLabel();
    EXPECT_EQ(label->text(), name);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    // The label is as wide as the literal characters: no markup rendered, no "&" swallowed.
    const QFontMetrics metrics(label->font());
    EXPECT_EQ(label->sizeHint().width(), metrics.boundingRect(QRect(0, 0, 1000, 100), Qt::TextSingleLine, name).width());
}

TEST_F(BarFixture, UpdatesTabsInPlaceAndDropsSurplusOnesLater)
{
    DeviceTabBar bar(binding(), false);
    bar.setItems(threeItems());
    // A QPointer turns null once its widget is destroyed, which separates a reused or hidden tab
    // from a deleted one.
    QPointer<TabButton> first = bar.tab(0);
    QPointer<TabButton> last = bar.tab(2);

    bar.setItems({{a, "Umbenannt", Theme::textSecondary()}, {b, "Studio B", Theme::accent()}});
    EXPECT_EQ(bar.count(), 2);
    EXPECT_EQ(bar.tab(0), first.data());
    EXPECT_EQ(bar.tab(0)->title(), QStringLiteral("Umbenannt"));
    // The dropped tab may be the one being pressed: it goes once control returns.
    ASSERT_FALSE(last.isNull());
    EXPECT_TRUE(last->isHidden());
    // No event loop runs here, so the pending deletion has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(last.isNull());
}

TEST_F(BarFixture, OnlyTheWrappingBarBreaksIntoRows)
{
    std::vector<Item> many;
    for (int i = 0; i < 8; ++i)
        many.push_back({QUuid::createUuid(), QStringLiteral("HyperDeck Studio %1").arg(i), Theme::textSecondary()});

    DeviceTabBar single(binding(), false);
    single.setItems(many);
    int tabsWidth = 0;
    for (int i = 0; i < single.count(); ++i)
        tabsWidth += single.tab(i)->sizeHint().width();
    EXPECT_FALSE(single.hasHeightForWidth());
    // A plain sum of the tab widths, so the tabs sit side by side without gaps or margins.
    EXPECT_EQ(single.sizeHint().width(), tabsWidth);
    EXPECT_EQ(single.sizeHint().height(), single.tab(0)->sizeHint().height());

    DeviceTabBar wrapping(binding(), true);
    wrapping.setItems(many);
    const int rowHeight = wrapping.tab(0)->sizeHint().height();
    EXPECT_TRUE(wrapping.hasHeightForWidth());
    EXPECT_EQ(wrapping.heightForWidth(tabsWidth), rowHeight);
    // The titles differ in one digit, and the row counts rely on equally wide tabs: at width w
    // each, half of 8w is 4w, which holds four tabs per row.
    EXPECT_EQ(wrapping.heightForWidth(tabsWidth / 2), 2 * rowHeight);
    // One pixel less and the fourth tab of each row moves down: rows of three, three, two.
    EXPECT_EQ(wrapping.heightForWidth(tabsWidth / 2 - 1), 3 * rowHeight);
}
