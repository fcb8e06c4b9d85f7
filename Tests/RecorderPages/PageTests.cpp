#include "RecorderPageFixture.h"

#include "HyperDeck/HyperDeckAlleGeraete.h"
#include "HyperDeck/HyperDeckContent.h"
#include "HyperDeck/HyperDeckEinschuebe.h"
#include "HyperDeck/HyperDeckTransportPanel.h"
#include "HyperDeck/HyperDeckView.h"
#include "UI/DeviceTabBar.h"
#include "UI/HyperDeckScreen.h"
#include "UI/TabButton.h"
#include "UI/TabStrip.h"

using namespace velvorn;
using namespace velvorn::test;

namespace {

using State = SwitcherConnectionState;

class PageTest : public RecorderPageTest {
protected:
    static void choose(HyperDeckView& page, HyperDeckTab tab)
    {
        auto* strip = page.findChild<TabStrip<HyperDeckTab>*>();
        ASSERT_NE(strip, nullptr);
        QTest::mouseClick(strip->tab(int(tab)), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(PageTest, WithoutRecordersOnlyTheEmptyState)
{
    HyperDeckView page(recorders, german);
    settle(page);
    ASSERT_NE(page.screen(), nullptr);
    EXPECT_NE(page.screen()->emptyState(), nullptr);
    EXPECT_EQ(page.findChild<TabStrip<HyperDeckTab>*>(), nullptr) << "no header without a recorder";
}

// The tab is the page's: it stays when another recorder is chosen, and the all-devices
// tab shows without the device tabs, also once the recorders are gone.
TEST_F(PageTest, TabsSwitchViewsAndSurviveTheChoiceOfRecorder)
{
    HyperDeckSession& first = showing(transportSnapshot(QStringLiteral("stopped")), State::connected(),
                                      QStringLiteral("Eins"));
    HyperDeckSession& second = showing(transportSnapshot(QStringLiteral("stopped")), State::connected(),
                                       QStringLiteral("Zwei"));
    recorders.list.setSelectedId(first.id());
    HyperDeckView page(recorders, german);
    settle(page);
    ASSERT_NE(page.content(), nullptr);
    EXPECT_NE(page.content()->tabBody()->findChild<HyperDeckTransportPanel*>(), nullptr);

    choose(page, HyperDeckTab::einschuebe);
    EXPECT_EQ(page.tab(), HyperDeckTab::einschuebe);
    EXPECT_NE(page.content()->tabBody()->findChild<HyperDeckEinschuebe*>(), nullptr);
    EXPECT_EQ(page.findChild<TabStrip<HyperDeckTab>*>()->activeIndex(), 1);

    recorders.list.setSelectedId(second.id());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(page.content(), nullptr);
    EXPECT_EQ(page.content()->tab(), HyperDeckTab::einschuebe);
    EXPECT_NE(page.content()->tabBody()->findChild<HyperDeckEinschuebe*>(), nullptr);

    choose(page, HyperDeckTab::alleGeraete);
    EXPECT_EQ(page.screen(), nullptr);
    ASSERT_NE(page.alleGeraete(), nullptr);
    EXPECT_EQ(page.findChild<DeviceTabBar*>(), nullptr) << "no device tabs on this tab";
    EXPECT_EQ(page.alleGeraete()->zeilen().size(), 2u);

    recorders.remove(first);
    recorders.remove(second);
    EXPECT_NE(page.alleGeraete(), nullptr);
    EXPECT_NE(page.findChild<TabStrip<HyperDeckTab>*>(), nullptr) << "the header stays on this tab";

    choose(page, HyperDeckTab::steuerung);
    ASSERT_NE(page.screen(), nullptr);
    EXPECT_NE(page.screen()->emptyState(), nullptr);
}

TEST_F(PageTest, ChangeOfLanguageRebuildsTheTexts)
{
    showing(transportSnapshot(QStringLiteral("stopped")), State::connected());
    Localization localization = localizationIn("de");
    HyperDeckView page(recorders, localization);
    settle(page);
    localization.setLanguage(AppLanguage::en);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* strip = page.findChild<TabStrip<HyperDeckTab>*>();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->tab(1)->title(), QStringLiteral("Slots & formatting"));
    EXPECT_EQ(page.content()->tabBody()->findChild<HyperDeckTransportPanel*>()->zustandLabel()->text(),
              QStringLiteral("Stopped"));
}

} // namespace
