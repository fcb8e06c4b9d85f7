/*
 * Drives a HyperDeckView through tab clicks, recorder choice, language changes and a small window
 * size, then checks the widgets and texts that result. A test puts the recorders it needs into the
 * fixture, builds the page on them and settles it, so that layout and queued events are done
 * before the first lookup. The page is a local of the test, so it is gone before the fixture's
 * recorders are. Deferred deletions are flushed before a new search, because findChild still finds
 * a widget that only waits to be deleted. Where a widget must outlive a change, a QPointer taken
 * beforehand shows whether it did.
 */
#include "RecorderPageFixture.h"

#include "HyperDeck/HyperDeckAlleGeraete.h"
#include "HyperDeck/HyperDeckAufnahmePanel.h"
#include "HyperDeck/HyperDeckContent.h"
#include "HyperDeck/HyperDeckEinschuebe.h"
#include "HyperDeck/HyperDeckTransportPanel.h"
#include "HyperDeck/HyperDeckView.h"
#include "Support/WidgetSettle.h"
#include "UI/DeviceTabBar.h"
#include "UI/KitButton.h"
#include "UI/HyperDeckScreen.h"
#include "UI/TabButton.h"
#include "UI/TabStrip.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>

using namespace velvorn;
using namespace velvorn::test;

namespace {

using State = SwitcherConnectionState;

class PageTest : public RecorderPageTest {
protected:
    // Uses the enum's value as the index into the strip, so the order of HyperDeckTab has to match
    // the order of the tabs. The flush at the end removes views given up by the switch; without it
    // a later findChild could return one of them. A failed ASSERT leaves this helper only, and the
    // calling test goes on.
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
    // The fixture adds no recorder of its own, so the page starts on an empty list.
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
    // Both sessions get their state set directly and never connect, which is enough for a test
    // that looks at views only.
    HyperDeckSession& first = showing(transportSnapshot(QStringLiteral("stopped")), State::connected(),
                                      QStringLiteral("Eins"));
    HyperDeckSession& second = showing(transportSnapshot(QStringLiteral("stopped")), State::connected(),
                                       QStringLiteral("Zwei"));
    // Chosen before the page exists, so the page has a recorder to show from its first layout.
    recorders.list.setSelectedId(first.id());
    HyperDeckView page(recorders, german);
    settle(page);
    ASSERT_NE(page.content(), nullptr);
    EXPECT_NE(page.content()->tabBody()->findChild<HyperDeckTransportPanel*>(), nullptr);

    choose(page, HyperDeckTab::einschuebe);
    EXPECT_EQ(page.tab(), HyperDeckTab::einschuebe);
    EXPECT_NE(page.content()->tabBody()->findChild<HyperDeckEinschuebe*>(), nullptr);
    EXPECT_EQ(page.findChild<TabStrip<HyperDeckTab>*>()->activeIndex(), 1);

    // Emits the list's changed signal, on which the page moves to the other recorder. The content
    // is fetched again afterwards, so it may be a new object; what has to last is the chosen tab.
    recorders.list.setSelectedId(second.id());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(page.content(), nullptr);
    EXPECT_EQ(page.content()->tab(), HyperDeckTab::einschuebe);
    EXPECT_NE(page.content()->tabBody()->findChild<HyperDeckEinschuebe*>(), nullptr);

    // On this tab the page has no screen, and alleGeraete() is set in its place.
    choose(page, HyperDeckTab::alleGeraete);
    EXPECT_EQ(page.screen(), nullptr);
    ASSERT_NE(page.alleGeraete(), nullptr);
    EXPECT_EQ(page.findChild<DeviceTabBar*>(), nullptr) << "no device tabs on this tab";
    EXPECT_EQ(page.alleGeraete()->zeilen().size(), 2u);

    // Destroys the session, so the reference is dead from here on. The list's selection is not
    // cleared and still holds the second recorder's id, which the page has to cope with once no
    // entry carries it.
    recorders.remove(first);
    recorders.remove(second);
    EXPECT_NE(page.alleGeraete(), nullptr);
    EXPECT_NE(page.findChild<TabStrip<HyperDeckTab>*>(), nullptr) << "the header stays on this tab";

    // Leaving the all-devices tab with no recorders has to bring the screen back with its empty
    // state.
    choose(page, HyperDeckTab::steuerung);
    ASSERT_NE(page.screen(), nullptr);
    EXPECT_NE(page.screen()->emptyState(), nullptr);
}

TEST_F(PageTest, ChangeOfLanguageChangesTheTextsInPlace)
{
    showing(transportSnapshot(QStringLiteral("stopped")), State::connected());
    // A Localization of its own, because the session was built with the fixture's german; the
    // switch below is made on the page's texts alone.
    Localization localization = localizationIn("de");
    HyperDeckView page(recorders, localization);
    settle(page);
    // A QPointer turns null when its widget is deleted, so a content rebuilt during the switch
    // cannot pass for the old one.
    const QPointer<HyperDeckContent> content(page.content());
    ASSERT_TRUE(content);
    const QPointer<HyperDeckTransportPanel> transport(content->tabBody()->findChild<HyperDeckTransportPanel*>());
    localization.setLanguage(AppLanguage::en);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* strip = page.findChild<TabStrip<HyperDeckTab>*>();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->tab(1)->title(), QStringLiteral("Slots & formatting"));
    EXPECT_EQ(page.content(), content.data()) << "the recorder's content is kept";
    ASSERT_TRUE(transport);
    EXPECT_EQ(transport->zustandLabel()->text(), QStringLiteral("Stopped"));
    EXPECT_EQ(transport->playButton()->accessibleName(), QStringLiteral("Play"));
}

// In the room the smallest window leaves the page, a simulated recorder's main action
// stands whole in view in every language, with nothing scrolled.
TEST_F(PageTest, TheMainActionStandsInViewAtTheSmallestWindow)
{
    // Built by hand because the fixture's session() gives no model and points at the fake
    // recorder. Here a model is given, the address is empty, the port is 0 and the callback
    // ignores what it receives.
    HyperDeckSession& simulated = recorders.add(std::make_unique<HyperDeckSession>(
        QUuid::createUuid(), QString(), QString(), QString(), QString(),
        HyperDeckModell {QStringLiteral("HyperDeck Studio 4K Pro"), 2, 2, true, QStringLiteral("2160p60")}, std::nullopt,
        german, HyperDeckSimulatorWiring {{}, [](const QUuid&, const HyperDeckSnapshot&) {}}, 0));
    // Nothing calls connect() here; the test waits until the simulated session reports itself
    // connected.
    ASSERT_TRUE(waitUntil([&] { return simulated.state() == SwitcherConnectionState::connected(); }));
    recorders.list.setSelectedId(simulated.id());
    // The recorder is shared by the three rounds, while page and Localization are new in each, so
    // no layout carries over from one language to the next.
    for (const char* language : {"de", "en", "fr"}) {
        SCOPED_TRACE(language);
        Localization localization = localizationIn(language);
        HyperDeckView page(recorders, localization);
        settle(page, {739, 615});
        ASSERT_TRUE(waitUntilSettled(page));
        ASSERT_NE(page.content(), nullptr);
        auto* aufnahme = page.content()->tabBody()->findChild<HyperDeckAufnahmePanel*>();
        ASSERT_NE(aufnahme, nullptr);
        KitButton* record = aufnahme->recordButton();
        ASSERT_TRUE(record->isVisible());
        // visibleRegion() leaves out what the parents clip, so the rectangles match only if no
        // edge is cut off. A button 40 high of which 30 show would fail with "shown: 30 of 40".
        EXPECT_EQ(record->visibleRegion().boundingRect(), record->rect())
            << "shown: " << record->visibleRegion().boundingRect().height() << " of " << record->height();
    }
}

// A switch with the occasion half typed: every view stays the same object, the field keeps
// its text and its focus, the words change, and nothing goes to the recorder; typing on
// and Tab work as before.
struct RecorderLanguageSwitch {
    const char* from;
    AppLanguage to;
    QString recordTitle;
    QString slotsTab;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the parameter in its
// output, so it has to stay in the struct's namespace.
void PrintTo(const RecorderLanguageSwitch& step, std::ostream* out)
{
    *out << step.from << " to " << rawValue(step.to).toStdString();
}

class RecorderPageLanguageSwitch : public PageTest, public testing::WithParamInterface<RecorderLanguageSwitch> {};

TEST_P(RecorderPageLanguageSwitch, KeepsViewsTypedOccasionAndFocusAndSendsNothing)
{
    // A session with a live connection to the fake recorder is needed here, since the test counts
    // the bytes that arrive there.
    connected(QStringLiteral("Regie"), QStringLiteral("K1"));
    Localization localization = localizationIn(GetParam().from);
    HyperDeckView page(recorders, localization);
    settle(page);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // A widget has keyboard focus only while its window is active, so without this the hasFocus()
    // checks could fail.
    QApplication::setActiveWindow(&page);
    const QPointer<HyperDeckContent> content(page.content());
    ASSERT_TRUE(content);
    const QPointer<QWidget> body(content->tabBody());
    const QPointer<HyperDeckAufnahmePanel> aufnahme(body->findChild<HyperDeckAufnahmePanel*>());
    ASSERT_TRUE(aufnahme);
    const QPointer<QLineEdit> occasion(aufnahme->occasionField());
    const QPointer<TabStripBase> strip(page.findChild<TabStripBase*>());
    QTest::mouseClick(occasion, Qt::LeftButton);
    ASSERT_TRUE(occasion->hasFocus());
    QTest::keyClicks(occasion, QStringLiteral("Gottesd"));
    // Taken after connecting and typing, so that only bytes caused by the switch count.
    const qsizetype mark = device.received().size();

    localization.setLanguage(GetParam().to);
    ASSERT_TRUE(waitUntilSettled(page));

    EXPECT_EQ(page.content(), content.data());
    EXPECT_EQ(content->tabBody(), body.data());
    EXPECT_EQ(page.findChild<TabStripBase*>(), strip.data());
    ASSERT_TRUE(aufnahme);
    ASSERT_TRUE(occasion);
    EXPECT_EQ(occasion->text(), QStringLiteral("Gottesd"));
    EXPECT_TRUE(occasion->hasFocus());
    EXPECT_EQ(aufnahme->recordButton()->accessibleName(), GetParam().recordTitle);
    EXPECT_EQ(strip->tab(1)->title(), GetParam().slotsTab);
    // Gives a command sent late the time to arrive before the check that none did.
    spinFor(200ms);
    EXPECT_EQ(sentSince(mark), QByteArray()) << "a switch sends nothing to the recorder";

    // No new click comes first: the caret must still stand behind "Gottesd", so that "ienst"
    // completes it to "Gottesdienst", and the field must still pass its text on to the recorders.
    QTest::keyClicks(occasion, QStringLiteral("ienst"));
    EXPECT_EQ(recorders.occasion(), QStringLiteral("Gottesdienst"));
    QTest::keyClick(occasion, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), occasion.data()) << "Tab moves on as before";
}

// The three cases form a ring, de to en to fr to de, so each language is left once and entered
// once.
INSTANTIATE_TEST_SUITE_P(
    Directions, RecorderPageLanguageSwitch,
    testing::Values(RecorderLanguageSwitch {"de", AppLanguage::en, QStringLiteral("Record on this device"),
                                            QStringLiteral("Slots & formatting")},
                    RecorderLanguageSwitch {"en", AppLanguage::fr, QStringLiteral("Enregistrer sur cet appareil"),
                                            QStringLiteral("Logements et formatage")},
                    RecorderLanguageSwitch {"fr", AppLanguage::de, QStringLiteral("Dieses Gerät aufnehmen"),
                                            QStringLiteral("Einschübe & Formatieren")}));

} // namespace
