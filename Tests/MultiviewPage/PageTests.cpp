/*
 * Drives the multiview page as a user would, with mouse, keyboard and wheel, and checks what its
 * widgets show and which commands reach the switcher. Most tests script a fake switcher, connect a
 * session to it and then ask the fixture for the page, which is built on that first request; the
 * commands are read back from the fake's call log. The page follows the state read from the
 * switcher rather than the click itself, so tests turn the event loop or wait for a condition
 * between an action and its check. The last two tests run the same page over the simulator, where
 * a change has to travel out and back.
 */
#include "ATEM/Multiview/BorderColorWell.h"
#include "ATEM/Multiview/LayoutQuadrantPicker.h"
#include "ATEM/Multiview/MultiviewChip.h"
#include "ATEM/Multiview/MultiviewContent.h"
#include "ATEM/Multiview/MultiviewGlobalControls.h"
#include "ATEM/Multiview/MultiviewPage.h"
#include "ATEM/Multiview/MultiviewScreen.h"
#include "ATEM/Multiview/MultiviewWindowCard.h"
#include "ATEM/Multiview/SourceMenuButton.h"
#include "MultiviewTestKit.h"
#include "Support/WheelTurn.h"
#include "UI/KitButton.h"
#include "UI/RouteList.h"
#include "UI/TabButton.h"
#include "UI/TabStripBase.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace velvorn::test {
namespace {

// Adds a lazily built page to the session fixture. A test fills the fake's script first, then
// connects, then calls page(), so the page finds its data on construction.
class MultiviewPageTest : public MultiviewSessionTest {
protected:
    // Builds the page on the first call and hands out the same one afterwards. The session is
    // dereferenced here, so it must exist by then; a test that replaces the session has to do so
    // before its first call. The size is a wide starting point that tests of narrow windows change
    // themselves.
    MultiviewContent& page()
    {
        if (!m_page) {
            // The cast is unchecked: it relies on makeMultiviewPage creating a MultiviewContent,
            // whose accessors the tests need.
            m_page.reset(static_cast<MultiviewContent*>(makeMultiviewPage(*session, texts)));
            m_page->resize(1100, 760);
        }
        return *m_page;
    }
    void TearDown() override
    {
        // The page was built on the session and the texts, so it has to go while the base fixture
        // still holds them.
        m_page.reset();
        MultiviewSessionTest::TearDown();
    }
    // Sends the member's calls' style arguments.
    std::vector<std::uint32_t> sentStyles() const
    {
        // Keeps the order in which the calls were made, so a test can compare a whole sequence.
        // Argument 0 of the call is the multiview's index and argument 1 the style; std::get
        // throws if the argument is of another type, which fails the test.
        std::vector<std::uint32_t> result;
        for (const auto& call : fake->callsTo(QStringLiteral("setMultiviewStyle")))
            result.push_back(std::get<MultiviewLayoutStyle>(call.arguments.at(1)).rawValue());
        return result;
    }
    // Waits for the page to show what the session read after a command.
    void settle() { spinFor(40ms); }

    std::unique_ptr<MultiviewContent> m_page;
};

const QString notConnected =
    QStringLiteral("Nicht verbunden — auf der Seite „Verbindungen“ zunächst mit dem ATEM verbinden.");

TEST_F(MultiviewPageTest, ALostConnectionHidesStaleMultiviews)
{
    fake->script.multiviews = {multiviewWith(0, 16)};
    connectedSession();
    EXPECT_NE(page().screen(), nullptr);
    fake->setConnectionState(SwitcherConnectionState::connectionLost(QStringLiteral("weg")));
    ASSERT_TRUE(waitUntil([&] { return !session->state().isConnected(); }));
    // The session keeps its last multiviews after the loss. That makes the checks below
    // meaningful: the notice has to come from the connection state, not from an empty list.
    ASSERT_FALSE(session->multiviews().empty());
    EXPECT_EQ(page().notice(), notConnected);
    EXPECT_EQ(page().screen(), nullptr);
    EXPECT_EQ(page().controls(), nullptr);
}

TEST_F(MultiviewPageTest, NoticesInsteadOfControls)
{
    // Replaces the fixture's session with one that has not connected yet. The page is then built
    // before the connection, so the same page has to change its notice by itself once connect()
    // has run. No multiviews are scripted, which leads to the second notice.
    session = std::make_unique<ATEMSession>(QUuid::createUuid(), QStringLiteral("10.0.0.1"), QString(), QString(),
                                            fake, texts);
    EXPECT_EQ(page().notice(), notConnected);
    runTask(session->connect());
    // Waits for the first notice to go rather than for the second to come, so a wrong text shows
    // up in the comparison below instead of as a timeout.
    ASSERT_TRUE(waitUntil([&] { return page().notice() != notConnected; }));
    EXPECT_EQ(page().notice(), QStringLiteral("Dieser Switcher meldet kein Multiview."));
    EXPECT_EQ(page().controls(), nullptr);
    EXPECT_EQ(page().tabs(), nullptr);
}

TEST_F(MultiviewPageTest, TabsAppearFromTwoMultiviewsAndSelectOne)
{
    // Sixteen windows are shown in quarters and ten are not, so placement().quarters tells which
    // of the two multiviews is on the screen.
    fake->script.multiviews = {multiviewWith(0, 16), multiviewWith(1, 10)};
    connectedSession();
    ASSERT_NE(page().tabs(), nullptr);
    ASSERT_EQ(page().tabs()->count(), 2);
    EXPECT_EQ(page().tabs()->tab(0)->title(), QStringLiteral("Multiview 1"));
    EXPECT_EQ(page().tabs()->tab(1)->title(), QStringLiteral("Multiview 2"));
    EXPECT_EQ(page().tabs()->activeIndex(), 0);
    EXPECT_TRUE(page().screen()->placement().quarters);

    QTest::mouseClick(page().tabs()->tab(1), Qt::LeftButton);
    EXPECT_EQ(session->selectedMultiviewIndex(), 1);
    EXPECT_EQ(page().tabs()->activeIndex(), 1);
    EXPECT_FALSE(page().screen()->placement().quarters) << "the ten-window multiview is shown";

    // A stored index that names no multiview shows the first one and highlights no tab.
    session->setSelectedMultiviewIndex(7);
    EXPECT_FALSE(page().tabs()->activeIndex().has_value());
    EXPECT_TRUE(page().screen()->placement().quarters);

    fake->script.multiviews = {multiviewWith(0, 16)};
    // The new script reaches the page only through another read. The stored index is still 7 here,
    // so the missing tab row depends on the number of multiviews, not on the selection.
    runTask(session->refreshMultiview());
    EXPECT_EQ(page().tabs(), nullptr) << "one multiview has no tab row";
}

TEST_F(MultiviewPageTest, QuadrantClicksAndTheNamedMenuSendStyles)
{
    // Two multiviews cover both forms of the picker: the first gets the clickable grid, the
    // second, without quadrant styles, a button with a menu of named styles. Style 6 matches none
    // of the named ones.
    auto quadrants = multiviewWith(0, 16, MultiviewLayoutStyle(12));
    auto named = multiviewWith(1, 16, MultiviewLayoutStyle(6));
    named.supportsQuadrantStyle = false;
    fake->script.multiviews = {quadrants, named};
    connectedSession();

    QuadrantGrid* grid = page().controls()->picker()->grid();
    ASSERT_NE(grid, nullptr);
    // Style 12 is 8 + 4. The first click adds the 1 of its quadrant and sends 13; the second takes
    // away the 8 and sends 4. Both start from 12, since the page settles only after the second
    // click; a second click starting from 13 would have sent 5.
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->quadrantRect(true, true).center());
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->quadrantRect(false, false).center());
    settle();
    EXPECT_EQ(sentStyles(), (std::vector<std::uint32_t>{13, 4}));

    session->setSelectedMultiviewIndex(1);
    // The picker is fetched again after the selection, because the one behind grid belonged to the
    // first multiview's controls.
    auto* picker = page().controls()->picker();
    ASSERT_EQ(picker->grid(), nullptr);
    ASSERT_NE(picker->menuButton(), nullptr);
    EXPECT_EQ(picker->menuButton()->text(), QStringLiteral("Eigene Aufteilung"));
    RouteList* menu = picker->makeStyleMenu();
    const auto actions = menu->actions();
    ASSERT_EQ(actions.size(), 5);
    // With style 6 in force no entry may be ticked, in line with the button's text for a layout of
    // one's own.
    for (QAction* action : actions)
        EXPECT_FALSE(action->isChecked()) << action->text().toStdString();
    EXPECT_EQ(actions[2]->text(), QStringLiteral("Groß links"));
    // Drops the 13 and 4 sent above, so the next check sees the menu's command alone.
    fake->clearCalls();
    actions[2]->trigger();
    settle();
    EXPECT_EQ(sentStyles(), (std::vector<std::uint32_t>{10}));
    // The command must name the selected multiview, index 1, and not the first one.
    EXPECT_EQ(std::get<std::int64_t>(fake->callsTo(QStringLiteral("setMultiviewStyle")).at(0).arguments.at(0)), 1);
}

TEST_F(MultiviewPageTest, AStyleThatCannotChangeDisablesThePicker)
{
    auto layout = multiviewWith(0, 16, MultiviewLayoutStyle(0));
    layout.canChangeStyle = false;
    fake->script.multiviews = {layout};
    connectedSession();
    QuadrantGrid* grid = page().controls()->picker()->grid();
    EXPECT_FALSE(grid->isEnabled());
    // The same click as in the test before, where it sent a style. A disabled widget takes no
    // mouse input, so nothing may reach the switcher.
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->quadrantRect(true, true).center());
    settle();
    EXPECT_TRUE(sentStyles().empty());
}

TEST_F(MultiviewPageTest, AllOffButtonSwitchesTheMeterOffEverywhere)
{
    // None of the three windows supports a meter, and still the button offers to switch off and
    // sends a call for each of them. One window has its label on and another its safe area, to
    // show that those settings survive.
    auto layout = multiviewWith(0, 3);
    for (auto& window : layout.windows)
        window.supportsAudioMeter = false;
    layout.windows[1].labelVisible = true;
    layout.windows[2].showsSafeArea = true;
    fake->script.multiviews = {layout};
    connectedSession();

    KitButton* meters = page().controls()->overlayButton(MultiviewOverlay::audioMeter);
    EXPECT_EQ(meters->title(), QStringLiteral("Alle aus"));
    QTest::mouseClick(meters, Qt::LeftButton);
    // The read that follows the commands serves as the sign that the whole batch has gone out.
    ASSERT_TRUE(waitUntil([&] { return callCount(QStringLiteral("fetchMultiviews")) == 1; }));
    // An overlay call carries a window's full set: multiview, window, safe area, meter, label.
    // Window 1 keeps its label (last value true) and window 2 its safe area (first flag true),
    // while the meter is false throughout. A call that filled in defaults would switch the other
    // two off.
    EXPECT_EQ(overlayCalls(), (std::vector<OverlayCall>{{0, 0, false, false, false},
                                                        {0, 1, false, false, true},
                                                        {0, 2, true, false, false}}));

    KitButton* names = page().controls()->overlayButton(MultiviewOverlay::label);
    // Only window 1 shows its name, and one window without it is enough for the button to offer
    // switching on.
    EXPECT_EQ(names->title(), QStringLiteral("Alle ein")) << "mixed names";
}

TEST_F(MultiviewPageTest, CapabilitiesDisableTheirOwnControls)
{
    // Each multiview lacks different abilities, so a control that looked at the wrong flag, or
    // kept its state from the multiview shown before, would fail one half of the test.
    auto layout = multiviewWith(0, 4);
    layout.canToggleSafeArea = false;
    auto locked = multiviewWith(1, 4);
    locked.canChangeOverlayProperties = false;
    locked.supportsProgramPreviewSwap = false;
    fake->script.multiviews = {layout, locked};
    connectedSession();

    auto* controls = page().controls();
    EXPECT_FALSE(controls->overlayButton(MultiviewOverlay::safeArea)->isEnabled());
    EXPECT_TRUE(controls->overlayButton(MultiviewOverlay::label)->isEnabled());
    EXPECT_TRUE(controls->overlayButton(MultiviewOverlay::audioMeter)->isEnabled());
    EXPECT_TRUE(controls->borderButton()->isEnabled());
    // A missing ability to swap removes the box altogether, whereas the other abilities only
    // disable their controls; hence the null checks here and below.
    EXPECT_NE(controls->swapBox(), nullptr);

    session->setSelectedMultiviewIndex(1);
    controls = page().controls();
    // The safe area has a flag of its own and stays usable on the second multiview, although its
    // other overlay properties are locked.
    EXPECT_TRUE(controls->overlayButton(MultiviewOverlay::safeArea)->isEnabled());
    EXPECT_FALSE(controls->overlayButton(MultiviewOverlay::label)->isEnabled());
    EXPECT_FALSE(controls->borderButton()->isEnabled());
    EXPECT_FALSE(controls->colorWell()->isEnabled());
    EXPECT_EQ(controls->swapBox(), nullptr);
}

TEST_F(MultiviewPageTest, BorderSwapAndColourGoThroughTheSession)
{
    auto layout = multiviewWith(0, 2);
    layout.windows[0].borderVisible = true;
    fake->script.multiviews = {layout};
    connectedSession();
    auto* controls = page().controls();

    // One of two windows has a border, so the button offers to switch on. The click sends a
    // command for both windows, including the one that already has its border.
    EXPECT_EQ(controls->borderButton()->title(), QStringLiteral("Alle ein"));
    QTest::mouseClick(controls->borderButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(callCount(QStringLiteral("setMultiviewWindowBorder")), 2u);
    EXPECT_EQ(std::get<bool>(fake->callsTo(QStringLiteral("setMultiviewWindowBorder")).at(1).arguments.at(2)), true);

    // Controls are asked for again after each command, so that the test does not lean on a pointer
    // taken before the page took in the new state.
    controls = page().controls();
    QCheckBox* swap = controls->swapBox();
    QTest::mouseClick(swap, Qt::LeftButton);
    // Checked before the event loop turns: the click alone must not tick the box. It may show only
    // what the switcher has reported.
    EXPECT_FALSE(swap->isChecked()) << "the box waits for the switcher";
    settle();
    ASSERT_EQ(callCount(QStringLiteral("setMultiviewProgramPreviewSwapped")), 1u);
    EXPECT_EQ(std::get<bool>(fake->callsTo(QStringLiteral("setMultiviewProgramPreviewSwapped")).at(0).arguments.at(1)),
              true);

    controls = page().controls();
    EXPECT_EQ(controls->colorWell()->color(), QColor::fromRgbF(0.2f, 0.4f, 0.6f, 1.0f));
    // Calls choose() directly in place of picking a colour in a dialog. The alpha of 0.5 is there
    // to show that transparency reaches the command as well.
    controls->colorWell()->choose(QColor::fromRgbF(1, 0, 0, 0.5));
    settle();
    ASSERT_EQ(callCount(QStringLiteral("setMultiviewBorderColor")), 1u);
    EXPECT_EQ(std::get<MultiviewBorderColor>(fake->callsTo(QStringLiteral("setMultiviewBorderColor")).at(0).arguments.at(1)),
              (MultiviewBorderColor{1, 0, 0, 0.5}));
}

TEST_F(MultiviewPageTest, CardsShowTheirSourceAndSendTheirOwnCommands)
{
    // Style 12 leaves two quarters whole and splits two into four cells, which gives 2 + 2 × 4 =
    // 10 cards out of 16 windows. Cards and windows are therefore numbered differently: card 2
    // shows window 8 and card 3 window 9.
    auto layout = multiviewWith(0, 16, MultiviewLayoutStyle(12));
    layout.windows[0].isProgramOrPreview = true;
    // No input with the number 42 is scripted, so the card has to fall back to a name made from
    // the number.
    layout.windows[8].assignedInputId = 42;
    layout.windows[8].showsSafeArea = true; // label off, meter off
    layout.windows[8].safeAreaType = MultiviewSafeAreaType::aspect16x9;
    layout.windows[9].supportsAudioMeter = false;
    fake->script.multiviews = {layout};
    // The second input has no names at all, which is the other case for the numbered fallback; it
    // appears in the source menu as "Eingang 2".
    fake->script.inputs = {{1, QStringLiteral("Kamera 1"), QStringLiteral("CAM1")}, {2, QString(), QString()}};
    connectedSession();

    const auto& cards = page().screen()->cards();
    ASSERT_EQ(cards.size(), 10u);
    MultiviewWindowCard* program = cards[0];
    EXPECT_TRUE(program->isLarge());
    // Program and preview windows get a plain label in place of the source button, so exactly one
    // of the two accessors returns a widget.
    ASSERT_NE(program->fixedSourceLabel(), nullptr);
    EXPECT_EQ(program->sourceMenuButton(), nullptr);
    EXPECT_EQ(program->fixedSourceLabel()->text(), QStringLiteral("Kamera 1"));
    EXPECT_EQ(program->fixedSourceLabel()->font().pixelSize(), 13);

    MultiviewWindowCard* small = cards[2];
    ASSERT_EQ(small->window().index, 8);
    EXPECT_FALSE(small->isLarge());
    EXPECT_EQ(small->sourceMenuButton()->name(), QStringLiteral("Eingang 42"));
    EXPECT_EQ(small->sourceMenuButton()->font().pixelSize(), 11);
    EXPECT_FALSE(cards[3]->audioMeterChip()->isEnabled());

    QTest::mouseClick(small->labelChip(), Qt::LeftButton);
    settle();
    // The label chip turns the label on and repeats the window's other settings: safe area still
    // true, meter still false.
    EXPECT_EQ(overlayCalls(), (std::vector<OverlayCall>{{0, 8, true, false, true}}));

    // The card is looked up again through the page, since the label command has been answered by
    // now. The menus are built and triggered without being shown.
    RouteList* sources = page().screen()->cards()[2]->makeSourceMenu();
    ASSERT_EQ(sources->actions().size(), 2);
    EXPECT_EQ(sources->actions()[1]->text(), QStringLiteral("Eingang 2"));
    sources->actions()[1]->trigger();
    RouteList* safeAreas = page().screen()->cards()[2]->makeSafeAreaMenu();
    ASSERT_EQ(safeAreas->actions().size(), 2);
    EXPECT_FALSE(safeAreas->actions()[0]->isChecked());
    EXPECT_TRUE(safeAreas->actions()[1]->isChecked()) << "16:9 is the current marker";
    // The first entry stands for no marker, so this must send the type off.
    safeAreas->actions()[0]->trigger();
    settle();
    ASSERT_EQ(callCount(QStringLiteral("setMultiviewWindowSource")), 1u);
    // The arguments are multiview, window and input. The window is 8, the card's window index, not
    // 2, its place among the cards.
    const auto source = fake->callsTo(QStringLiteral("setMultiviewWindowSource")).at(0).arguments;
    EXPECT_EQ(std::get<std::int64_t>(source.at(1)), 8);
    EXPECT_EQ(std::get<std::int64_t>(source.at(2)), 2);
    ASSERT_EQ(callCount(QStringLiteral("setMultiviewWindowSafeAreaType")), 1u);
    EXPECT_EQ(std::get<MultiviewSafeAreaType>(
                  fake->callsTo(QStringLiteral("setMultiviewWindowSafeAreaType")).at(0).arguments.at(2)),
              MultiviewSafeAreaType::off);
}

// An arrow key on a card's source box opens its list where it is, as a click does; it never
// moves the focus on to the next control, whose Space would then act on it.
TEST_F(MultiviewPageTest, AnArrowKeyOpensTheSourceListAndLeavesTheFocus)
{
    fake->script.multiviews = {multiviewWith(0, 16, MultiviewLayoutStyle(12))};
    fake->script.inputs = {{1, QStringLiteral("Kamera 1"), QStringLiteral("CAM1")}};
    connectedSession();
    page().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page()));
    // A widget reports focus only while its window is the active one, so the page has to be shown,
    // exposed and activated before any key is sent.
    QApplication::setActiveWindow(&page());
    SourceMenuButton* source = page().screen()->cards()[2]->sourceMenuButton();
    ASSERT_NE(source, nullptr);

    for (const int key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Right, Qt::Key_Left}) {
        source->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([&] { return source->hasFocus(); })) << key;
        QTest::keyClick(source, Qt::Key(key));
        ASSERT_TRUE(waitUntil([] { return qobject_cast<RouteList*>(QApplication::activePopupWidget()) != nullptr; }))
            << key;
        // An open popup takes the keyboard, so it has to be closed and gone before the next key
        // can be tried on the button. Closing it without a choice must also send nothing, which
        // the count after the loop confirms.
        QApplication::activePopupWidget()->close();
        ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget() == nullptr; }));
        EXPECT_EQ(QApplication::focusWidget(), source) << key;
    }
    EXPECT_EQ(callCount(QStringLiteral("setMultiviewWindowSource")), 0u);
}

// A window's source list opens on the source it shows, marked and ticked, so Down, Down,
// Return takes the source after it; a typed digit or letter and the wheel choose nothing.
TEST_F(MultiviewPageTest, TheSourceListOpensOnTheShownSourceAndOnlyReturnChooses)
{
    // All windows show input 1, the middle one of three. A list that opened on its first entry
    // would stand on "Black", and one step down from there would not reach "Kamera 2".
    MultiviewLayout layout = multiviewWith(0, 16, MultiviewLayoutStyle(12));
    for (MultiviewWindow& window : layout.windows)
        window.assignedInputId = 1;
    fake->script.multiviews = {layout};
    fake->script.inputs = {{0, QStringLiteral("Black"), QString()},
                           {1, QStringLiteral("Kamera 1"), QStringLiteral("CAM1")},
                           {2, QStringLiteral("Kamera 2"), QStringLiteral("CAM2")}};
    connectedSession();
    page().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page()));
    QApplication::setActiveWindow(&page());
    MultiviewWindowCard* card = page().screen()->cards()[2];
    SourceMenuButton* source = card->sourceMenuButton();
    ASSERT_NE(source, nullptr);
    source->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return source->hasFocus(); }));
    const auto openList = [] { return qobject_cast<RouteList*>(QApplication::activePopupWidget()); };

    // With the list closed, typing and the wheel must neither open it nor choose. The count of
    // zero further down covers these keys too.
    for (const char typed : {'2', 'k', '0'})
        QTest::keyClick(source, typed);
    turnWheelOver(*source, 1);
    EXPECT_EQ(openList(), nullptr);

    QTest::keyClick(source, Qt::Key_Down);
    ASSERT_TRUE(waitUntil([&] { return openList() != nullptr; }));
    RouteList* list = openList();
    ASSERT_NE(list->activeAction(), nullptr);
    EXPECT_TRUE(list->activeAction()->text().contains(QStringLiteral("Kamera 1")));
    EXPECT_TRUE(list->activeAction()->isChecked()) << "the shown source is ticked";
    QTest::keyClick(list, '2');
    // A choice would have closed the list, so finding the same popup still open shows that the
    // digit was ignored.
    ASSERT_EQ(openList(), list) << "typing chose nothing";
    QTest::keyClick(list, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return openList() == nullptr; }));
    EXPECT_EQ(callCount(QStringLiteral("setMultiviewWindowSource")), 0u);

    // The first Down goes to the button and opens the list on input 1; the second goes to the list
    // and moves on to input 2.
    QTest::keyClick(source, Qt::Key_Down);
    ASSERT_TRUE(waitUntil([&] { return openList() != nullptr; }));
    list = openList();
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_NE(list->activeAction(), nullptr);
    EXPECT_TRUE(list->activeAction()->text().contains(QStringLiteral("Kamera 2")));
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return callCount(QStringLiteral("setMultiviewWindowSource")) == 1u; }));
    const auto call = fake->callsTo(QStringLiteral("setMultiviewWindowSource")).at(0).arguments;
    EXPECT_EQ(std::get<std::int64_t>(call.at(1)), card->window().index);
    EXPECT_EQ(std::get<std::int64_t>(call.at(2)), 2);
}

// A source list of more sources than the window has room for opens inside the window at
// 980 × 640, beside its box and at least as wide, on the shown source in view, wherever the
// window stands on the screen.
TEST_F(MultiviewPageTest, ASourceListOpensInsideTheWindowAsWideAsItsBox)
{
    // Input 6 is near the top of the 60 entries but not the first, so the list has to find it
    // rather than start at the beginning.
    MultiviewLayout layout = multiviewWith(0, 16, MultiviewLayoutStyle(12));
    for (MultiviewWindow& window : layout.windows)
        window.assignedInputId = 6;
    fake->script.multiviews = {layout};
    fake->script.inputs.clear();
    // More sources than the window has room for: the list is cut to the room and scrolls.
    for (std::int64_t id = 0; id < 60; ++id)
        fake->script.inputs.push_back({id, QStringLiteral("Kamera %1").arg(id), QStringLiteral("CAM%1").arg(id)});
    connectedSession();
    page().resize(980, 640);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Opposite corners of the screen leave room on different sides of the window. QRect's
    // bottomRight is the last pixel inside, so a window of 980 × 640 starts 979 and 639 before it:
    // on a screen ending at x = 1919 it starts at 940 and ends at 1919.
    for (const QPoint at : {screen.topLeft(), screen.bottomRight() - QPoint(979, 639)}) {
        page().move(at);
        page().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page()));
        QApplication::setActiveWindow(&page());
        for (MultiviewWindowCard* card : page().screen()->cards()) {
            SourceMenuButton* source = card->sourceMenuButton();
            // The popup is a window of its own and its geometry is in screen coordinates, so the
            // page and the box are mapped to the screen before they are compared with it.
            const QRect window(page().mapToGlobal(QPoint(0, 0)), page().size());
            // Cards scrolled out of view are left out.
            if (!source || !source->isVisible() || !window.contains(QRect(source->mapToGlobal(QPoint(0, 0)), source->size())))
                continue;
            source->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(waitUntil([&] { return source->hasFocus(); }));
            QTest::keyClick(source, Qt::Key_Down);
            ASSERT_TRUE(waitUntil([] { return qobject_cast<RouteList*>(QApplication::activePopupWidget()) != nullptr; }));
            auto* list = qobject_cast<RouteList*>(QApplication::activePopupWidget());
            const QRect box(source->mapToGlobal(QPoint(0, 0)), source->size());
            const QString where = QStringLiteral("window at %1,%2, window %3").arg(at.x()).arg(at.y()).arg(card->window().index);
            EXPECT_TRUE(window.contains(list->geometry())) << where.toStdString();
            // The list may open below or above the box, whichever side has the room, but it must
            // not cover it.
            EXPECT_TRUE(list->geometry().top() > box.bottom() || list->geometry().bottom() < box.top()) << where.toStdString();
            EXPECT_GE(list->width(), box.width()) << where.toStdString();
            ASSERT_NE(list->activeAction(), nullptr) << where.toStdString();
            EXPECT_TRUE(list->activeAction()->text().contains(QStringLiteral("Kamera 6"))) << where.toStdString();
            // The list may be scrolled, so being the active entry is not enough: its rectangle
            // must lie within the visible part.
            EXPECT_TRUE(list->rect().contains(list->actionGeometry(list->activeAction()))) << where.toStdString();
            list->close();
            ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget() == nullptr; }));
        }
    }
    EXPECT_EQ(callCount(QStringLiteral("setMultiviewWindowSource")), 0u);
}

TEST_F(MultiviewPageTest, ThePictureKeepsSixteenToNine)
{
    // Style 0 splits no quarter, so the 16 windows yield just four large cards.
    fake->script.multiviews = {multiviewWith(0, 16, MultiviewLayoutStyle(0))};
    connectedSession();
    // The screen on its own: the room it is shown in is then its own size.
    MultiviewScreen shown(*session, *session->multiview(), 6, texts);
    MultiviewScreen* screen = &shown;
    shown.show();
    screen->resize(1000, 300);
    // The height is the limit here: 300 × 16 / 9 is 533.3, cut to 533. The height is then taken
    // from that width: 533 × 9 / 16 is 299.8, cut to 299, one less than the room.
    EXPECT_EQ(screen->pictureRect(), QRect(0, 0, 533, 299));
    screen->resize(480, 800);
    // Now the width is the limit: 480 × 9 / 16 is exactly 270, and the rest of the 800 stays
    // empty.
    EXPECT_EQ(screen->pictureRect(), QRect(0, 0, 480, 270));
    // Four large cards fill the quarters with the gap between them.
    const auto& cards = screen->cards();
    ASSERT_EQ(cards.size(), 4u);
    EXPECT_EQ(cards[0]->geometry().left(), 0);
    // QRect's right() is the last column inside, so the free columns between two cards are the
    // difference less one. For the same reason the last card ends at 479 and 269 in a picture of
    // 480 × 270.
    EXPECT_EQ(cards[1]->geometry().left() - cards[0]->geometry().right() - 1, 6);
    EXPECT_EQ(cards[3]->geometry().right(), 479);
    EXPECT_EQ(cards[3]->geometry().bottom(), 269);
}

} // namespace
} // namespace velvorn::test

namespace velvorn::test {
namespace {

// In a narrow detail area the picture's small cells would be too narrow for a name: the
// cards stand in fewer, wider columns in reading order, none overlapping, and the screen
// scrolls for the rows below. A large window shows the picture.
TEST_F(MultiviewPageTest, CardsTooNarrowForThePictureStandInFewerColumns)
{
    fake->script.multiviews = {multiviewWith(0, 16, MultiviewLayoutStyle(12))};
    connectedSession();
    page().resize(512, 600);
    page().show();
    // Lets the resize and show events through, as the cards are placed in answer to them.
    QCoreApplication::processEvents();
    MultiviewScreen* screen = page().screen();
    ASSERT_TRUE(screen->isCompact());
    EXPECT_EQ(screen->compactColumnCount(), 3);
    const auto& cards = screen->cards();
    ASSERT_EQ(cards.size(), 10u);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const QRect area = cards[i]->geometry();
        EXPECT_GE(area.width(), MultiviewScreen::minimumCardWidth) << i;
        EXPECT_GE(area.height(), cards[i]->minimumSizeHint().height()) << i;
        // The screen itself grows to hold all rows, so even cards below the visible area lie
        // within its rectangle.
        EXPECT_TRUE(screen->rect().contains(area)) << i;
        // Starting at i + 1 compares each pair once and never a card with itself.
        for (std::size_t j = i + 1; j < cards.size(); ++j)
            EXPECT_FALSE(area.intersects(cards[j]->geometry())) << i << " and " << j;
    }
    // Reading order: the two large windows of the top row first, then the small ones.
    const auto byPosition = [&](std::size_t a, std::size_t b) {
        // Pairs compare the vertical position first and the horizontal one only within a row,
        // which is reading order.
        const QPoint pa = cards[a]->geometry().topLeft();
        const QPoint pb = cards[b]->geometry().topLeft();
        return std::pair {pa.y(), pa.x()} < std::pair {pb.y(), pb.x()};
    };
    EXPECT_TRUE(byPosition(0, 1));
    EXPECT_TRUE(byPosition(1, 2));

    // Screen and cards are not fetched again: going from columns back to the picture has to move
    // the existing widgets, not replace them.
    page().resize(1400, 950);
    QCoreApplication::processEvents();
    EXPECT_FALSE(screen->isCompact());
    EXPECT_EQ(cards[2]->geometry(), screen->cellRect(screen->placement().cells[2]));
    EXPECT_GE(cards[2]->width(), MultiviewScreen::minimumCardWidth);
}

TEST_F(MultiviewPageTest, NarrowControlsWrapWithoutOverlapping)
{
    fake->script.multiviews = {multiviewWith(0, 16)};
    connectedSession();
    page().show();
    MultiviewGlobalControls* controls = page().controls();
    const int oneRow = controls->heightForWidth(controls->sizeHint().width());
    // Half the preferred width cannot hold the sections in one row, so the height asked for must
    // exceed that of the single row.
    const int narrow = controls->sizeHint().width() / 2;
    EXPECT_GT(controls->heightForWidth(narrow), oneRow);

    controls->resize(narrow, controls->heightForWidth(narrow));
    std::vector<QRect> sections;
    // Direct children only: widgets nested in a section would overlap their own parent and spoil
    // the comparison of pairs.
    for (QWidget* child : controls->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        sections.push_back(child->geometry());
    ASSERT_EQ(sections.size(), 6u);
    for (std::size_t i = 0; i < sections.size(); ++i) {
        EXPECT_TRUE(controls->rect().contains(sections[i])) << i;
        for (std::size_t j = i + 1; j < sections.size(); ++j)
            EXPECT_FALSE(sections[i].intersects(sections[j])) << i << " and " << j;
    }
}

// A change of language changes the page's words where they stand: the same controls,
// screen and cards, the focus where it was, each section placed for its new words, and
// nothing sent to the switcher.
TEST_F(MultiviewPageTest, ALanguageSwitchChangesWordsAndKeepsEveryPart)
{
    auto layout = multiviewWith(0, 16, MultiviewLayoutStyle(12));
    layout.windows[0].isProgramOrPreview = true;
    layout.windows[8].assignedInputId = 42;
    fake->script.multiviews = {layout};
    fake->script.inputs = {{1, QStringLiteral("Kamera 1"), QStringLiteral("CAM1")}};
    connectedSession();
    page().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page()));
    QApplication::setActiveWindow(&page());
    // A QPointer turns null when its object is deleted. A page that rebuilt its parts for the new
    // language would therefore be caught by the assertion in the loop, before a dead widget is
    // touched.
    const QPointer<MultiviewGlobalControls> controls = page().controls();
    const QPointer<MultiviewScreen> screen = page().screen();
    const QPointer<MultiviewWindowCard> card = screen->cards()[2];
    const QPointer<MultiviewWindowCard> program = screen->cards()[0];
    const QPointer<QWidget> focused = card->sourceMenuButton();
    focused->setFocus(Qt::TabFocusReason);

    struct Step {
        AppLanguage to;
        QString borders;
    };
    // Starts from German and comes back to it, so that each step is a real change and the German
    // words are shown to return too.
    const Step steps[] = {
        {AppLanguage::en, QStringLiteral("Borders")},
        {AppLanguage::fr, QStringLiteral("Bordures")},
        {AppLanguage::de, QStringLiteral("Ränder")},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(rawValue(step.to).toStdString());
        fake->clearCalls();
        texts.setLanguage(step.to);
        QCoreApplication::processEvents();
        ASSERT_TRUE(controls && screen && card && program && focused) << "a switch must keep the page's parts";
        EXPECT_EQ(page().controls(), controls.data());
        EXPECT_EQ(page().screen(), screen.data());
        EXPECT_TRUE(focused->hasFocus());
        QStringList titles;
        // The section titles are plain labels among others, so the test looks for the title in the
        // collected texts and prints them all when it is missing.
        for (const QLabel* label : controls->findChildren<QLabel*>())
            titles.append(label->text());
        EXPECT_TRUE(titles.contains(step.borders)) << titles.join(QStringLiteral(" | ")).toStdString();
        // The expected title is worked out from the scripted layout, which the language must not
        // affect; just the words differ.
        EXPECT_EQ(controls->borderButton()->title(), texts.text(allOnOffTitle(bordersAllOn(layout))));
        EXPECT_EQ(card->sourceMenuButton()->name(),
                  texts.text(QStringLiteral("Eingang %@")).replace(QStringLiteral("%@"), QStringLiteral("42")));
        EXPECT_EQ(card->labelChip()->toolTip(), texts.text(QStringLiteral("Quellennamen einblenden")));
        EXPECT_EQ(card->safeAreaButton()->text(), texts.text(displayName(MultiviewSafeAreaType::off)));
        EXPECT_EQ(program->fixedSourceLabel()->toolTip(),
                  texts.text(QStringLiteral("Programm- und Vorschaufenster sind vom Switcher fest belegt.")));
        // Every section stands whole and apart at its new size.
        const auto children = controls->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        // New words change the size hints, and the sections are placed again later. Positions are
        // compared only once each section has taken its new size.
        EXPECT_TRUE(waitUntil([&] {
            return std::all_of(children.begin(), children.end(),
                               [](const QWidget* child) { return child->size() == child->sizeHint(); });
        }));
        std::vector<QRect> sections;
        for (QWidget* child : children)
            sections.push_back(child->geometry());
        for (std::size_t i = 0; i < sections.size(); ++i) {
            for (std::size_t j = i + 1; j < sections.size(); ++j)
                EXPECT_FALSE(sections[i].intersects(sections[j])) << i << " and " << j;
        }
        settle();
        // The log was cleared at the start of the step, so this covers the switch alone, after
        // time for a delayed command.
        EXPECT_TRUE(fake->calls().empty());
    }
}

} // namespace
} // namespace velvorn::test

namespace velvorn::test {
namespace {

// The whole round trip over the application's own simulator: the page sends, the simulator
// reports the change, the session re-reads and the page shows the new state.
TEST(MultiviewPageOverSimulator, ButtonsAndChipsShowTheSwitchersAnswer)
{
    // This test is outside the fixture and sets up its own German texts. They are declared first
    // and so outlive the session and the page, which both refer to them.
    Localization texts{std::make_shared<MemoryPreferencesStore>(), QStringList{QStringLiteral("de")}};
    AtemAusstattung ausstattung;
    ausstattung.modellName = QStringLiteral("Testmischer");
    ausstattung.inputs = {{1, QStringLiteral("Kamera 1"), QStringLiteral("CAM1"), SwitcherPortType::external, true}};
    ausstattung.multiviewCount = 2;
    auto session = std::make_unique<ATEMSession>(QUuid::createUuid(), QString(), QString(), QString(), ausstattung,
                                                  std::nullopt, texts);
    ASSERT_TRUE(waitUntil([&] { return session->state().isConnected() && session->multiviews().size() == 2; }));
    auto page = std::unique_ptr<MultiviewContent>(
        static_cast<MultiviewContent*>(makeMultiviewPage(*session, texts)));
    ASSERT_NE(page->tabs(), nullptr);

    // Asks the page for the button on each use, so the waits below see the control that is shown
    // at that moment.
    const auto meterButton = [&] { return page->controls()->overlayButton(MultiviewOverlay::audioMeter); };
    // Counts in the session's state, not in the widgets, so that data and display can be checked
    // separately.
    const auto meters = [&] {
        int on = 0;
        const auto layout = session->multiview();
        for (const auto& window : layout->windows)
            on += window.showsAudioMeter ? 1 : 0;
        return on;
    };
    ASSERT_EQ(meterButton()->title(), QStringLiteral("Alle ein"));
    QTest::mouseClick(meterButton(), Qt::LeftButton);
    // The title turns only when the last window's meter is reported as on, so this wait stands for
    // the whole batch.
    ASSERT_TRUE(waitUntil([&] { return meterButton()->title() == QStringLiteral("Alle aus"); }));
    EXPECT_EQ(meters(), int(session->multiview()->windows.size()));

    // A chip switches its own window only.
    MultiviewWindowCard* card = page->screen()->cards().back();
    const auto index = card->window().index;
    ASSERT_TRUE(card->audioMeterChip()->isOn());
    QTest::mouseClick(card->audioMeterChip(), Qt::LeftButton);
    // First the session has to know of the change, then the page has to show it; the second wait
    // covers the time between. One meter off is enough for the button to offer switching on again.
    ASSERT_TRUE(waitUntil([&] { return meters() == int(session->multiview()->windows.size()) - 1; }));
    ASSERT_TRUE(waitUntil([&] { return !page->screen()->cards().back()->audioMeterChip()->isOn(); }));
    EXPECT_EQ(page->screen()->cards().back()->window().index, index);
    EXPECT_EQ(meterButton()->title(), QStringLiteral("Alle ein"));

    // The second multiview was not touched.
    EXPECT_TRUE(std::none_of(session->multiviews()[1].windows.begin(), session->multiviews()[1].windows.end(),
                             [](const MultiviewWindow& window) { return window.showsAudioMeter; }));
    // The page goes before the session it was built on. The loop then turns a little longer, so
    // that work still queued can run while the texts exist.
    page.reset();
    session.reset();
    spinFor(30ms);
}

} // namespace
} // namespace velvorn::test

namespace velvorn::test {
namespace {

// The safe-area chip and its menu speak the window's language ("Aus" is "Off").
TEST(MultiviewPageOverSimulator, TheSafeAreaChipFollowsTheLanguage)
{
    // English is the only preferred language and the store is new, so a German word on the page
    // would be one that was not translated.
    Localization english{std::make_shared<MemoryPreferencesStore>(), QStringList{QStringLiteral("en")}};
    AtemAusstattung ausstattung;
    ausstattung.modellName = QStringLiteral("Testmischer");
    ausstattung.inputs = {{1, QStringLiteral("Kamera 1"), QStringLiteral("CAM1"), SwitcherPortType::external, true}};
    ausstattung.multiviewCount = 1;
    auto session = std::make_unique<ATEMSession>(QUuid::createUuid(), QString(), QString(), QString(), ausstattung,
                                                  std::nullopt, english);
    ASSERT_TRUE(waitUntil([&] { return session->state().isConnected() && session->multiviews().size() == 1; }));
    auto page = std::unique_ptr<MultiviewContent>(static_cast<MultiviewContent*>(makeMultiviewPage(*session, english)));
    ASSERT_FALSE(page->screen()->cards().empty());

    QStringList chips;
    QStringList entries;
    // Collects the text of each chip and of each entry in its menu, since the two are filled
    // separately and one could be translated without the other.
    for (MultiviewWindowCard* card : page->screen()->cards()) {
        chips << card->safeAreaButton()->text();
        for (const QAction* action : card->makeSafeAreaMenu()->actions())
            entries << action->text();
    }
    // Both directions are needed: "Off" must appear, and "Aus" must not remain on any other card.
    EXPECT_TRUE(chips.contains(QStringLiteral("Off"))) << chips.join(u'|').toStdString();
    EXPECT_FALSE(chips.contains(QStringLiteral("Aus")));
    EXPECT_TRUE(entries.contains(QStringLiteral("Off"))) << entries.join(u'|').toStdString();
    EXPECT_FALSE(entries.contains(QStringLiteral("Aus")));
    page.reset();
    session.reset();
    spinFor(std::chrono::milliseconds(50));
}

} // namespace
} // namespace velvorn::test
