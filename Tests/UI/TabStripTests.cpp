#include "UI/TabButton.h"
#include "UI/TabStrip.h"
#include "UI/Theme.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace velvorn;

namespace {

enum class Ansicht { steuerung, einschuebe, alle };

struct StripFixture : ::testing::Test {
    Ansicht selection = Ansicht::einschuebe;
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
    selection = static_cast<Ansicht>(7);
    const auto tabs = strip();
    EXPECT_EQ(tabs->activeIndex(), std::nullopt);
    for (int index = 0; index < tabs->count(); ++index)
        EXPECT_EQ(titleColor(tabs->tab(index)), Theme::textSecondary());

    QTest::mouseClick(tabs->tab(0), Qt::LeftButton);
    EXPECT_EQ(selection, Ansicht::steuerung);

    // A change made by the page shows after refresh().
    selection = Ansicht::alle;
    tabs->refresh();
    EXPECT_EQ(tabs->activeIndex(), 2);
}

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
