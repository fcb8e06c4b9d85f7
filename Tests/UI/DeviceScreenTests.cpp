/*
 * Drives the device screens through a fake device list and checks which parts they show: tabs,
 * simulator band, page or empty state. The tests either edit the list and emit its change signal,
 * or click tabs and buttons, and then look at what the screen did. Much of this is about identity:
 * a page, band or sheet has to stay the same object through some changes and be replaced in
 * others. The content factory records each id it is asked for, which tells a kept page from a
 * rebuilt one. Replaced widgets are deleted later, so deferred deletions are sent by hand where a
 * test depends on them.
 */
#include "FakeDeviceList.h"
#include "Sprache/Localization.h"
#include "UI/ATEMScreen.h"
#include "UI/DeviceTabBar.h"
#include "UI/HyperDeckScreen.h"
#include "UI/KitButton.h"
#include "UI/PanelScreen.h"
#include "UI/SimulatorBand.h"
#include "UI/StatusDot.h"
#include "UI/TabButton.h"
#include "UI/Theme.h"
#include "UI/VideohubScreen.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace velvorn;
using test::FakeDeviceList;

namespace {

using State = SwitcherConnectionState;

// Screens and content factories refer to the members here. A test's local screens are destroyed
// before the fixture, so the list and the record of calls outlive them.
struct ScreenFixture : ::testing::Test {
    FakeDeviceList devices;
    // One entry for each page built, in order; an unchanged size means the page was kept.
    std::vector<QUuid> contentCalls;

    // The language is shared by the whole process and the expected words are German literals, so
    // it is set anew before each test.
    ScreenFixture() { Localization::shared().setLanguage(AppLanguage::de); }

    DeviceScreen::Content content()
    {
        return [this](const QUuid& id) {
            contentCalls.push_back(id);
            auto* page = new QLabel(id.toString());
            page->setObjectName(QStringLiteral("page"));
            return page;
        };
    }

    // The tab must exist and contain a status dot; the result of the search is used without a null
    // check.
    static QColor dotColor(const DeviceScreen& screen, int tab)
    {
        return screen.tabBar()->tab(tab)->findChild<StatusDot*>()->color();
    }
};

// The search goes through all levels below the widget, so comparing the whole list also shows that
// there is no further label. The panel test relies on a button's title not being a QLabel: its
// empty state has a button, yet yields one text.
QStringList labelTexts(const QWidget* widget)
{
    QStringList texts;
    for (const QLabel* label : widget->findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

} // namespace

TEST_F(ScreenFixture, AnEmptyListShowsTheEmptyStateAndNoContent)
{
    ATEMScreen screen(devices, {}, content());
    // The screen itself is never shown here, so isVisible() would be false for any child;
    // isVisibleTo() asks whether the bar would appear along with the screen.
    EXPECT_FALSE(screen.tabBar()->isVisibleTo(&screen));
    EXPECT_EQ(screen.content(), nullptr);
    ASSERT_NE(screen.emptyState(), nullptr);
    EXPECT_EQ(labelTexts(screen.emptyState()),
              QStringList {"Noch kein ATEM angelegt — auf der Seite „Verbindung“ einen hinzufügen."});
    EXPECT_TRUE(screen.emptyState()->findChildren<KitButton*>().isEmpty());
    EXPECT_TRUE(contentCalls.empty());
}

TEST_F(ScreenFixture, ThePanelEmptyStateAddsAPanelThatIsThenShown)
{
    int adds = 0;
    // The callback touches only the list, never the screen, so the new tab and page must come from
    // the screen following the list.
    PanelScreen screen(devices, [&] {
        ++adds;
        devices.add(QStringLiteral("Neues Smart Control"));
    }, content());
    ASSERT_NE(screen.emptyState(), nullptr);
    EXPECT_EQ(labelTexts(screen.emptyState()), QStringList {"Noch kein Smart Control angelegt."});
    const auto buttons = screen.emptyState()->findChildren<KitButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->title(), QStringLiteral("Smart Control hinzufügen"));

    QTest::mouseClick(buttons[0], Qt::LeftButton);
    EXPECT_EQ(adds, 1);
    // The empty state is given up at once, although its button is still the one that was clicked.
    EXPECT_EQ(screen.emptyState(), nullptr);
    ASSERT_EQ(screen.tabBar()->count(), 1);
    EXPECT_TRUE(screen.tabBar()->tab(0)->isActive());
    EXPECT_EQ(screen.tabBar()->tab(0)->title(), QStringLiteral("Neues Smart Control"));
    // A single call, with the new device's id: no page was built for the empty list.
    EXPECT_EQ(contentCalls, std::vector<QUuid> {devices.list[0].id});
    // The pressed button's empty state goes once the press is over.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ScreenFixture, TabsChooseTheContentAndKeepItWhileTheDeviceStays)
{
    const QUuid first = devices.add("A", false, State::connected());
    const QUuid second = devices.add("B", false, State::connectionLost("weg"));
    devices.add("C", false, State::connecting());
    // Adding a device also selects it, which the last test relies on; here the case without a
    // selection is wanted.
    devices.selection.reset();

    VideohubScreen screen(devices, content());
    // Selection none: the first device is highlighted and shown, and the selection stays none.
    EXPECT_EQ(screen.activeId(), first);
    EXPECT_TRUE(screen.tabBar()->tab(0)->isActive());
    EXPECT_EQ(contentCalls, std::vector<QUuid> {first});
    EXPECT_EQ(devices.selection, std::nullopt);
    // These are real devices, so the colour follows the connection: connected, lost, connecting. A
    // simulated one has the accent colour even when connected, as the next test checks.
    EXPECT_EQ(dotColor(screen, 0), Theme::success());
    EXPECT_EQ(dotColor(screen, 1), Theme::danger());
    EXPECT_EQ(dotColor(screen, 2), Theme::accent());

    // A QPointer turns null when the page is deleted, which is checked further down; a plain
    // pointer would be left dangling.
    QPointer<QWidget> firstPage = screen.content();
    // The tab is already highlighted, but only as the fallback. The click turns it into a real
    // selection and must not build the page a second time.
    QTest::mouseClick(screen.tabBar()->tab(0), Qt::LeftButton);
    EXPECT_EQ(devices.selection, first);
    EXPECT_EQ(screen.content(), firstPage.data());
    EXPECT_EQ(contentCalls.size(), 1u);

    QTest::mouseClick(screen.tabBar()->tab(1), Qt::LeftButton);
    EXPECT_EQ(screen.activeId(), second);
    EXPECT_EQ(contentCalls, (std::vector<QUuid> {first, second}));
    // Without a running event loop, deleteLater() has no effect until its events are sent
    // explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(firstPage.isNull());

    // A name or state change redraws the tabs and keeps the page.
    QWidget* secondPage = screen.content();
    devices.list[1].displayName = QStringLiteral("B neu");
    devices.list[1].state = State::connected();
    // Editing the entries tells nobody; the screen learns of it through this signal.
    emit devices.changed();
    EXPECT_EQ(screen.tabBar()->tab(1)->title(), QStringLiteral("B neu"));
    EXPECT_EQ(dotColor(screen, 1), Theme::success());
    EXPECT_EQ(screen.content(), secondPage);

    // The selected device removed: the first one is shown again.
    devices.list.erase(devices.list.begin() + 1);
    emit devices.changed();
    // The test leaves the selection alone, so the removed device was the last one chosen. An id
    // that is no longer in the list must not leave the screen without a device.
    EXPECT_EQ(screen.activeId(), first);
    EXPECT_EQ(screen.tabBar()->count(), 2);
}

TEST_F(ScreenFixture, ASimulatedSwitcherGetsTheTransferBandASimulatedRouterNone)
{
    const QUuid simulated = devices.add("Sim", true, State::connected());
    std::vector<QUuid> sheetsFor;
    ATEMScreen atem(devices,
                    [&](const QUuid& quelle, QWidget* parent) {
                        // Records the device each sheet is asked for; a new dialog is made on
                        // every call.
                        sheetsFor.push_back(quelle);
                        return new QDialog(parent);
                    },
                    content());
    EXPECT_EQ(dotColor(atem, 0), Theme::accent());
    // The cast also checks the kind of band: a recorder gets another class, one without a transfer
    // button.
    auto* band = qobject_cast<SimulatorBand*>(atem.band());
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->transferButton()->title(), QStringLiteral("Ins Gerät übertragen …"));
    EXPECT_EQ(band->titleLabel()->text(), QStringLiteral("Simulator — kein Gerät im Netz."));
    // Tabs, band, page: the band stands between the bar and the page.
    atem.resize(800, 500);
    atem.show();
    // Positions are compared only once the window is up, when the layout has placed its parts.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&atem));
    // The parts may be nested differently, so their tops are all converted to the screen's
    // coordinates.
    const auto top = [&](const QWidget* widget) { return widget->mapTo(&atem, QPoint()).y(); };
    // Top plus height is the first row below a widget, so the strict comparison demands a gap: a
    // bar from 0 with height 40 needs the band at 41 or lower.
    EXPECT_LT(top(atem.tabBar()) + atem.tabBar()->height(), top(band));
    EXPECT_LT(top(band) + band->height(), top(atem.content()));

    QTest::mouseClick(band->transferButton(), Qt::LeftButton);
    EXPECT_TRUE(band->uebertraegt());
    EXPECT_EQ(sheetsFor, std::vector<QUuid> {simulated});
    // The rejected sheet may be deleted at any time, hence the QPointer. Should it be null by the
    // second click, the comparison below still demands that there is a sheet.
    QPointer<QDialog> firstSheet = band->sheet();
    firstSheet->reject();
    EXPECT_FALSE(band->uebertraegt());
    QTest::mouseClick(band->transferButton(), Qt::LeftButton);
    EXPECT_TRUE(band->uebertraegt());
    EXPECT_NE(band->sheet(), firstSheet.data());
    // One call per click: the rejected sheet is not used again.
    EXPECT_EQ(sheetsFor.size(), 2u);
    band->sheet()->reject();

    // The router reads the same list with the same simulated device, so the missing band is due to
    // the kind of screen; the dot still marks the simulator.
    VideohubScreen router(devices, content());
    EXPECT_EQ(router.band(), nullptr);
    EXPECT_EQ(dotColor(router, 0), Theme::accent());
}

TEST_F(ScreenFixture, RecorderBandCarriesItsHintAndTheRecorderBarWraps)
{
    devices.add("Deck", true);
    HyperDeckScreen screen(devices, {}, content());
    auto* band = qobject_cast<SimulatorBandOhneUebertragen*>(screen.band());
    ASSERT_NE(band, nullptr);
    EXPECT_TRUE(band->findChildren<KitButton*>().isEmpty());
    // Only the start is compared, so the rest of the hint may be reworded freely.
    EXPECT_TRUE(band->secondLineLabel()->text().startsWith(QStringLiteral("Der Stand bleibt in der App. Ein HyperDeck")));
    EXPECT_TRUE(band->secondLineLabel()->wordWrap());
    // The bar's height depends on its width, as it must when tabs move on to further rows.
    EXPECT_TRUE(screen.tabBar()->hasHeightForWidth());

    // The simulator turned real (its model gone): the band goes, the page stays.
    QWidget* page = screen.content();
    // Only the flag changes while the id stays, so this is the same device to the screen and its
    // page must survive.
    devices.list[0].simulator = false;
    emit devices.changed();
    EXPECT_EQ(screen.band(), nullptr);
    EXPECT_EQ(screen.content(), page);
}

// A change of language, in every direction: the bar, the band with an open transfer sheet,
// the content and the empty state stay the same objects, and their words change in place.
TEST_F(ScreenFixture, AChangeOfLanguageChangesTheWordsInPlace)
{
    devices.add("Sim", true, State::connected());
    ATEMScreen atem(devices, [](const QUuid&, QWidget* parent) { return new QDialog(parent); }, content());
    HyperDeckScreen recorders(devices, {}, content());
    // A second, empty list lets the empty state be checked beside the two screens that have a
    // device.
    FakeDeviceList none;
    PanelScreen empty(none, [] {}, content());
    auto* band = qobject_cast<SimulatorBand*>(atem.band());
    ASSERT_NE(band, nullptr);
    // The sheet is opened before the language changes, so that a band built anew would be noticed
    // by losing it.
    band->transferButton()->click();
    ASSERT_TRUE(band->uebertraegt());
    const QPointer<QWidget> sameBand = band;
    const QPointer<QDialog> sameSheet = band->sheet();
    const QPointer<QWidget> sameContent = atem.content();
    const QPointer<QWidget> sameRecorderBand = recorders.band();
    const QPointer<QWidget> sameEmptyState = empty.emptyState();
    ASSERT_TRUE(sameRecorderBand && sameEmptyState);
    const auto* hint = qobject_cast<SimulatorBandOhneUebertragen*>(recorders.band());
    ASSERT_NE(hint, nullptr);

    Localization& texts = Localization::shared();
    // The fixture starts in German, so the steps are German to English, to French and back. Each
    // is a real change, which the checks for differing words need; with German first, nothing
    // would differ.
    for (const AppLanguage language : {AppLanguage::en, AppLanguage::fr, AppLanguage::de}) {
        SCOPED_TRACE(rawValue(language).toStdString());
        // Taken anew in each round, since the words must differ from the previous language.
        // Compared with the German start, the last round would fail.
        const QStringList emptyBefore = labelTexts(empty.emptyState());
        const QString hintBefore = hint->secondLineLabel()->text();
        texts.setLanguage(language);
        // The QPointers are tested before the addresses are compared: they turn null when a part
        // is destroyed, even if its successor were to get the same address.
        ASSERT_TRUE(sameBand && sameSheet && sameContent && sameRecorderBand && sameEmptyState) << "the same parts";
        EXPECT_EQ(atem.band(), sameBand.data());
        EXPECT_EQ(atem.content(), sameContent.data());
        EXPECT_EQ(empty.emptyState(), sameEmptyState.data());
        EXPECT_TRUE(band->uebertraegt()) << "the open sheet stays open";
        // The German text is the key for the lookup, so the expected words follow whichever
        // language is set.
        EXPECT_EQ(band->transferButton()->title(), texts.text(QStringLiteral("Ins Gerät übertragen …")));
        EXPECT_EQ(band->titleLabel()->text(), texts.text(QStringLiteral("Simulator — kein Gerät im Netz.")));
        EXPECT_NE(hint->secondLineLabel()->text(), hintBefore);
        EXPECT_NE(labelTexts(empty.emptyState()), emptyBefore);
        EXPECT_EQ(empty.emptyState()->findChild<KitButton*>()->title(),
                  texts.text(QStringLiteral("Smart Control hinzufügen")));
    }
    band->sheet()->reject();
}

// A click on another device's tab takes the focused control away with its content: the
// keyboard stays on the clicked tab, and the next Tab goes on into the new content.
TEST_F(ScreenFixture, AClickOnAnotherDevicesTabKeepsTheKeyboardThere)
{
    devices.add("Eins");
    devices.add("Zwei");
    // The page is a line edit because it has to take the keyboard focus; the fixture's label would
    // not be a stop for Tab.
    VideohubScreen screen(devices, [](const QUuid&) -> QWidget* { return new QLineEdit; });
    screen.resize(600, 300);
    screen.show();
    // hasFocus() is true only in the active window, so being exposed is not enough here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    auto* field = qobject_cast<QLineEdit*>(screen.content());
    ASSERT_NE(field, nullptr);
    field->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(field->hasFocus());

    // "Zwei", added last, is the one shown.
    QTest::mouseClick(screen.tabBar()->tab(0), Qt::LeftButton);
    // From here on the old field is only compared, never used, since it may be deleted after the
    // click.
    ASSERT_NE(screen.content(), field);
    // A hidden widget cannot receive the focus, so the new page must be visible before Tab is to
    // lead into it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.content()->isVisible(); }));
    EXPECT_EQ(QApplication::focusWidget(), screen.tabBar()->tab(0)) << "the keyboard stays where the user clicked, not on " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
    // The key goes to whatever has the focus, as a real press would; the screen stands in if
    // nothing has it, so a failure above does not pass a null widget. The expected path is first
    // tab, second tab, page.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &screen, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), screen.tabBar()->tab(1));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &screen, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), screen.content()) << "the next Tab goes on into the device's page";
}
