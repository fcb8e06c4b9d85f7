/*
 * Drives the router page and its routing panel through their real widgets and checks both what
 * they show and what reaches the router. Two fixtures supply the other end: a session joined to a
 * simulator that carries changes out, and a session on a local TCP device that records bytes
 * without acting on them. Tests type, click or choose in a row, wait until the session's snapshot,
 * the widget or the received bytes show the effect, and then compare. Where nothing may be sent,
 * they let a fixed time pass or look at what arrives with a later command. Widgets are built on a
 * session, so they are destroyed before it.
 */
#include "PageTestSupport.h"
#include "Support/ControlPlaces.h"
#include "Support/MessageText.h"
#include "Support/TickedEntries.h"
#include "Support/WheelTurn.h"
#include "Support/WidgetSettle.h"
#include "Shell/LanguageMenu.h"
#include "Simulator/VideohubModell.h"
#include "UI/FocusRing.h"
#include "UI/LazyRowList.h"
#include "UI/LineLimitedLabel.h"
#include "UI/MenuButton.h"
#include "UI/MessageLine.h"
#include "UI/SimulatorBand.h"
#include "UI/SymbolTextButton.h"
#include "UI/KitButton.h"
#include "UI/TabButton.h"
#include "UI/TabStripBase.h"
#include "UI/Theme.h"
#include "Videohub/RoutingPanel.h"
#include "Videohub/RoutingRow.h"
#include "Videohub/RoutingRowValues.h"
#include "Videohub/VideohubLabelPanel.h"
#include "Videohub/VideohubLabelRow.h"
#include "Videohub/VideohubPage.h"
#include "Videohub/VideohubSession.h"

#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace velvorn;
using namespace velvorn::test;

namespace {

// A simulated 40 × 40 router, connected to its simulator, under the router page.
class SimulatedRouterPage : public ::testing::Test {
protected:
    // The model asks for 40 inputs and 40 outputs, and the initializers use *localization and
    // *owned, so they rely on the order in which the members are declared below.
    SimulatedRouterPage()
        : owned(std::make_unique<VideohubSession>(QUuid::createUuid(), QString(), QStringLiteral("Regie"), QString(),
                                                  VideohubModell {QStringLiteral("Videohub 40x40"), 40, 40},
                                                  std::nullopt, *localization))
        , session(*owned)
    {
        // Tests read rows and labels at once, so being connected is not enough: the input labels
        // must have arrived too. EXPECT stands here because the ASSERT macros return from the
        // function, which a constructor does not allow.
        EXPECT_TRUE(waitUntil([&] { return session.state().isConnected() && !session.snapshot().inputLabels.empty(); }));
        // Stands in for the transfer sheet: it notes which session asked and hands back an empty
        // dialog, owned by the parent it was given.
        page = std::make_unique<VideohubContent>(session, *localization, [this](VideohubSession& quelle, QWidget* parent) {
            sheetSource = &quelle;
            return new QDialog(parent);
        });
        page->resize(980, 640);
    }

    VideohubLabelRow* inputRow(int position) { return page->inputsPanel()->row(position); }
    // Asks the session's snapshot, not the field, so it tells what was accepted rather than what
    // was typed. It matches on the label's own index instead of its place in the list, and an
    // index without a label gives an empty string, which fails a comparison instead of crashing.
    QString inputLabel(std::int64_t index) const
    {
        for (const VideohubPortLabel& label : session.snapshot().inputLabels) {
            if (label.index == index)
                return label.label;
        }
        return {};
    }

    // The page goes first because it was built on the session. The event loop then runs briefly so
    // that what the session left pending can end while the localization still exists. Once owned
    // is reset, the session reference must not be used.
    void TearDown() override
    {
        page.reset();
        owned.reset();
        spinFor(50ms);
    }

    // Declaration order is initialization order: the session takes the localization in its
    // constructor, and the reference binds to *owned. Moving either line down would use a member
    // that is not yet built.
    std::unique_ptr<Localization> localization = localizationIn("de");
    std::unique_ptr<VideohubSession> owned;
    VideohubSession& session;
    std::unique_ptr<VideohubContent> page;
    // Stays null until the transfer hook runs, so a match with the session proves that the hook
    // was called.
    VideohubSession* sheetSource = nullptr;
};

TEST_F(SimulatedRouterPage, ShowsLabelListsWithTheSimulatorNoticeAndOpensTheTransferHook)
{
    ASSERT_NE(page->simulatorNotice(), nullptr);
    // findChild returns the first match, so the inputs panel must be the label panel found first,
    // ahead of the outputs panel.
    EXPECT_EQ(page->currentBody()->findChild<VideohubLabelPanel*>(), page->inputsPanel());
    EXPECT_EQ(page->inputsPanel()->rows()->rowCount(), 40);
    EXPECT_EQ(page->outputsPanel()->rows()->rowCount(), 40);
    // Rows are made as they come into view, not all at once.
    EXPECT_LT(page->inputsPanel()->rows()->madeRows().size(), 40U);
    // Positions count from 0 and the shown numbers from 1: position 39 is the last of 40 rows and
    // reads 40.
    EXPECT_EQ(inputRow(39)->numberLabel()->text(), QStringLiteral("40"));
    EXPECT_EQ(inputRow(39)->field()->text(), QStringLiteral("Input 40"));

    page->simulatorNotice()->transferButton()->click();
    EXPECT_EQ(sheetSource, &session);
    EXPECT_TRUE(page->simulatorNotice()->uebertraegt());
}

TEST_F(SimulatedRouterPage, CommitsALabelOnReturnAndOnLosingTheFocus)
{
    VideohubLabelRow* first = inputRow(0);
    // Selecting everything first makes the typed keys replace the old label instead of being added
    // to it.
    first->field()->selectAll();
    QTest::keyClicks(first->field(), QStringLiteral("Kamera 1"));
    QTest::keyClick(first->field(), Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return inputLabel(0) == QStringLiteral("Kamera 1"); }));

    // A second row is used so that the wait below cannot be met by the label that Return has
    // already sent.
    VideohubLabelRow* second = inputRow(1);
    second->field()->selectAll();
    QTest::keyClicks(second->field(), QStringLiteral("Kamera 2"));
    loseFocus(second->field());
    EXPECT_TRUE(waitUntil([&] { return inputLabel(1) == QStringLiteral("Kamera 2"); }));
    EXPECT_FALSE(session.errorMessage().has_value());
}

TEST_F(SimulatedRouterPage, ARenameFromElsewhereLeavesAnEditInProgressButReachesAnIdleField)
{
    VideohubLabelRow* row = inputRow(2);
    row->field()->selectAll();
    QTest::keyClicks(row->field(), QStringLiteral("Getippt"));
    // Renaming through the session, past the field, plays the part of another client while the
    // typed text is still uncommitted.
    runTask(session.setInputLabel(2, QStringLiteral("Von außen")));
    // The field is compared only after the new name is in the snapshot. Before that, an unchanged
    // field would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return inputLabel(2) == QStringLiteral("Von außen"); }));
    EXPECT_EQ(row->field()->text(), QStringLiteral("Getippt"));

    // Row 3 has no edit in progress, so here the field must take the new name over.
    runTask(session.setInputLabel(3, QStringLiteral("Auch von außen")));
    ASSERT_TRUE(waitUntil([&] { return inputLabel(3) == QStringLiteral("Auch von außen"); }));
    EXPECT_EQ(inputRow(3)->field()->text(), QStringLiteral("Auch von außen"));

    // Committing the edit then sends it: the user's text wins.
    QTest::keyClick(row->field(), Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return inputLabel(2) == QStringLiteral("Getippt"); }));
}

TEST_F(SimulatedRouterPage, ATooLongLabelShowsTheRulesTextAndKeepsTheField)
{
    // 33 characters, one more than the 32 that the message allows.
    const QString tooLong(33, QLatin1Char('x'));
    VideohubLabelRow* row = page->outputsPanel()->row(0);
    row->field()->selectAll();
    QTest::keyClicks(row->field(), tooLong);
    QTest::keyClick(row->field(), Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return session.errorMessage().has_value(); }));
    EXPECT_EQ(page->errorLine()->text(), QStringLiteral("Der Name ist zu lang (33 von maximal 32 Zeichen)."));
    EXPECT_TRUE(page->errorLine()->isVisibleTo(page.get()));
    // The refused text stays in the field, so the user can shorten it instead of typing it again.
    EXPECT_EQ(row->field()->text(), tooLong);
}

// The error line keeps its room: a message that comes or goes moves no field, tab or
// routing button, on either tab.
TEST_F(SimulatedRouterPage, AnErrorLineMovesNoControl)
{
    for (const VideohubTab tab : {VideohubTab::beschriftung, VideohubTab::routing}) {
        SCOPED_TRACE(int(tab));
        page->setTab(tab);
        page->resize(739, 615);
        page->show();
        // The callback sets or clears the session's message, and the helper compares the controls
        // around it. With no message has_value() is false, so the line's text must be empty; with
        // one it must not be.
        expectMessagesMoveNoControl(*page, [&](const std::optional<QString>& message) {
            session.setErrorMessage(test::verbatimOf(message));
            EXPECT_EQ(page->errorLine()->text().isEmpty(), !message.has_value());
        });
    }
}

TEST_F(SimulatedRouterPage, NotConnectedShowsOnlyTheNoteWhicheverTabIsChosen)
{
    // The client is disconnected and the session's state is then set by hand, so that both agree
    // before the page is read.
    runTask(session.client().disconnect());
    session.setState(SwitcherConnectionState::disconnected());
    for (const VideohubTab tab : {VideohubTab::beschriftung, VideohubTab::routing}) {
        page->setTab(tab);
        EXPECT_EQ(page->currentBody(), page->notConnectedText());
    }
    EXPECT_EQ(page->notConnectedText()->text(),
              QStringLiteral("Nicht verbunden — auf der Seite „Verbindungen“ zunächst mit dem Videohub verbinden."));
    // The simulator notice does not depend on the connection and stays while the body shows
    // nothing but the note.
    EXPECT_NE(page->simulatorNotice(), nullptr);
}

TEST_F(SimulatedRouterPage, TheRoutingTabRoutesAndLocksThroughTheSimulator)
{
    page->tabStrip()->tab(1)->click();
    ASSERT_EQ(page->tab(), VideohubTab::routing);
    RoutingPanel* routing = page->routingPanel();
    ASSERT_NE(routing, nullptr);
    EXPECT_EQ(routing->titleLabel()->text(), QStringLiteral("Routing"));
    // Index 4 is the fifth output. The simulator starts with each output tested here on the input
    // of the same number, so Output 5 shows Input 5.
    RoutingRow* row = routing->row(4);
    EXPECT_EQ(row->nameLabel()->text(), QStringLiteral("Output 5"));
    EXPECT_EQ(row->sourceFaceText(), QStringLiteral("Input 5"));

    // makeMenu builds the list without opening it, and the unique_ptr owns it. An entry can thus
    // be triggered directly, with no popup on the screen.
    const std::unique_ptr<RouteList> menu = row->sourceButton()->makeMenu();
    ASSERT_EQ(menu->actions().size(), 40);
    entry(*menu, QStringLiteral("Input 9"))->trigger();
    // The face is waited for because the choice goes to the simulator and comes back through the
    // session before the row shows it.
    EXPECT_TRUE(waitUntil([&] { return row->sourceFaceText() == QStringLiteral("Input 9"); }));

    row->lockButton()->click();
    EXPECT_TRUE(waitUntil([&] { return row->lockButton()->shownText() == QStringLiteral("Von uns gesperrt"); }));
    EXPECT_EQ(row->lockButton()->symbolName(), QStringLiteral("lock.fill"));
    EXPECT_EQ(row->lockButton()->color(), Theme::success());
}

// By keyboard alone, a route box acts only on what it was opened for: an arrow key opens
// its list instead of moving on to the lock (whose next Space would lock the output), the
// list starts on the routed input, and nothing is routed before Return.
TEST_F(SimulatedRouterPage, ARouteBoxOpensOnAnArrowKeyAndRoutesOnlyOnReturn)
{
    page->setTab(VideohubTab::routing);
    page->show();
    // Key and focus checks need a window that is on the screen and active; without that,
    // focusWidget() would not name the box.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    QApplication::setActiveWindow(page.get());
    RoutingRow* row = page->routingPanel()->row(4);
    MenuButton* box = row->sourceButton();
    // Reads the route from the snapshot as a zero-based input, so 4 stands for Input 5.
    const auto routed = [&] { return RoutingRowValues::currentInput(session.snapshot(), 4); };
    ASSERT_EQ(routed(), 4);
    // Remembered so that the end can show that none of the keys reached the lock button beside the
    // box.
    const VideohubLockState lock = RoutingRowValues::lockState(session.snapshot(), 4);

    // The four arrows and Space must all open the list. Left and Right matter most, since arrow
    // keys can otherwise move the focus to a neighbouring button.
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Left, Qt::Key_Right, Qt::Key_Space}) {
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, key);
        RouteList* list = box->openMenu();
        ASSERT_NE(list, nullptr) << "key " << key;
        // The focus stays on the box although keys now go to the list, so closing the list leaves
        // the user where they were.
        EXPECT_EQ(QApplication::focusWidget(), box) << "key " << key;
        ASSERT_NE(list->activeAction(), nullptr) << "key " << key;
        EXPECT_EQ(list->activeAction()->text(), QStringLiteral("Input 5")) << "key " << key;
        // Escape closes the list without a choice, which puts the box back to its closed state for
        // the next key.
        QTest::keyClick(list, Qt::Key_Escape);
        ASSERT_EQ(box->openMenu(), nullptr) << "key " << key;
    }

    // A typed digit or letter, closed or open, and the wheel over the closed box route nothing.
    std::vector<std::int64_t> routes{routed()};
    QObject::connect(&session, &DeviceSession::changed, page.get(), [&] {
        if (routes.back() != routed())
            routes.push_back(routed());
    });
    // Typed on the closed box, where a selection box might jump to a matching entry. The same goes
    // for the wheel notch that follows.
    for (const char typed : {'7', 'i', '1'})
        QTest::keyClick(box, typed);
    turnWheelOver(*box, 1);
    EXPECT_EQ(box->openMenu(), nullptr);

    QTest::keyClick(box, Qt::Key_Down);
    ASSERT_NE(box->openMenu(), nullptr);
    // The same kind of typing with the list open: it must neither choose an entry nor close the
    // list.
    for (const char typed : {'7', 'i'})
        QTest::keyClick(box->openMenu(), typed);
    ASSERT_NE(box->openMenu(), nullptr) << "typing chose nothing";
    QTest::keyClick(box->openMenu(), Qt::Key_Escape);
    ASSERT_EQ(box->openMenu(), nullptr);

    QTest::keyClick(box, Qt::Key_Down);
    RouteList* list = box->openMenu();
    ASSERT_NE(list, nullptr);
    // The list starts on the routed Input 5, so one step down marks Input 6, which Return then
    // routes as index 5.
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_NE(list->activeAction(), nullptr);
    EXPECT_EQ(list->activeAction()->text(), QStringLiteral("Input 6"));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return routed() == 5; }));
    // Exactly one change, from 4 to 5. Had any of the earlier keys or the wheel changed the route,
    // a further number would stand between the two.
    EXPECT_EQ(routes, (std::vector<std::int64_t>{4, 5})) << "only Return routed";
    EXPECT_EQ(RoutingRowValues::lockState(session.snapshot(), 4), lock) << "the lock was left alone";
}

// An open route list follows the router: routed to another input meanwhile (by another
// program, the router's own panel), the list ticks and marks that input, and Return on it
// sends nothing; the next choice is the user's alone.
TEST_F(SimulatedRouterPage, AnOpenRouteListFollowsTheRouter)
{
    page->setTab(VideohubTab::routing);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    QApplication::setActiveWindow(page.get());
    MenuButton* box = page->routingPanel()->row(0)->sourceButton();
    const auto routed = [&] { return RoutingRowValues::currentInput(session.snapshot(), 0); };
    ASSERT_EQ(routed(), 0);
    // Records the run of routes from the start, so that an unwanted route between two wanted ones
    // shows up at the end.
    std::vector<std::int64_t> routes{routed()};
    QObject::connect(&session, &DeviceSession::changed, page.get(), [&] {
        if (routes.back() != routed())
            routes.push_back(routed());
    });

    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_Down);
    RouteList* list = box->openMenu();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->activeAction(), nullptr);
    EXPECT_EQ(list->activeAction()->text(), QStringLiteral("Input 1"));
    EXPECT_EQ(tickedEntries(*list), QStringList{QStringLiteral("Input 1")});

    // The route is set through the session while the list is open, in place of another program.
    // Index 4 is Input 5.
    runTask(session.setRoute(0, 4));
    ASSERT_TRUE(waitUntil([&] { return routed() == 4; }));
    // The same list object must still be open: it is updated in place, not closed and built again
    // under the user's hands.
    ASSERT_EQ(box->openMenu(), list) << "the list stays open";
    // Tick and marked entry are checked separately. The tick shows what is routed, while the
    // marked entry is what Return would choose.
    EXPECT_EQ(tickedEntries(*list), QStringList{QStringLiteral("Input 5")});
    ASSERT_NE(list->activeAction(), nullptr);
    EXPECT_EQ(list->activeAction()->text(), QStringLiteral("Input 5"));
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(box->openMenu(), nullptr);

    // The next route the user chooses comes straight after the router's own.
    QTest::keyClick(box, Qt::Key_Down);
    list = box->openMenu();
    ASSERT_NE(list, nullptr);
    // Counted from the followed entry: Input 5 is marked, one step down is Input 6, and Return
    // routes index 5.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return routed() == 5; }));
    // The 4 is the router's own change and the 5 the user's. A list still marking Input 1 would
    // have put a 0 between them.
    EXPECT_EQ(routes, (std::vector<std::int64_t>{0, 4, 5})) << "Return on the current entry routed nothing";
}

// Counts the events of one type that every widget it watches receives.
class EventCounter : public QObject {
public:
    explicit EventCounter(QEvent::Type type) : m_type(type) {}

    // Installs the filter on the widget and on the descendants it has at this moment. Children
    // made later are not counted, so watch a widget after it is fully built.
    void watch(QWidget* widget)
    {
        widget->installEventFilter(this);
        for (QWidget* child : widget->findChildren<QWidget*>())
            child->installEventFilter(this);
    }
    // A widget that received no such event has no entry, and value() then gives 0.
    int count(const QObject* widget) const { return m_counts.value(widget); }
    int total() const
    {
        int sum = 0;
        for (const int n : m_counts)
            sum += n;
        return sum;
    }

protected:
    // Sees an event before its widget does. It must return false: true would swallow the event,
    // and the watched widgets would no longer paint or lay themselves out.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == m_type)
            ++m_counts[watched];
        return false;
    }

private:
    QEvent::Type m_type;
    QHash<const QObject*, int> m_counts;
};

TEST_F(SimulatedRouterPage, ARouteChangeRepaintsOnlyItsOwnRow)
{
    page->setTab(VideohubTab::routing);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    RoutingPanel* routing = page->routingPanel();
    RoutingRow* changed = routing->row(2);
    // Rows on both sides of the changed one. Row 2 itself is left out, since part of it has to
    // repaint.
    std::vector<RoutingRow*> others{routing->row(0), routing->row(1), routing->row(3), routing->row(4)};
    // Everything made and painted once before the counting starts.
    ASSERT_TRUE(waitUntilSettled(*page));

    EventCounter counter(QEvent::Paint);
    EventCounter layouts(QEvent::LayoutRequest);
    // Layout requests are watched over the whole page, because a new text width could make any
    // container above the row arrange itself again.
    layouts.watch(page.get());
    for (RoutingRow* row : others)
        counter.watch(row);
    // The changed row is watched in parts: its name must stay unpainted while its source button
    // must not.
    counter.watch(changed->nameLabel());
    const QWidget* sourceFace = changed->sourceButton()->findChild<LineLimitedLabel*>();
    ASSERT_NE(sourceFace, nullptr);
    // This also watches the face inside the button. Without it the count for the face would stay 0
    // and the wait below would run out.
    counter.watch(changed->sourceButton());

    runTask(session.setRoute(2, 7));
    // The painted face marks the moment when the change has reached the screen. The zero counts
    // below mean something only after it.
    ASSERT_TRUE(waitUntil([&] { return counter.count(sourceFace) > 0; }));
    EXPECT_EQ(changed->sourceFaceText(), QStringLiteral("Input 8"));
    EXPECT_EQ(counter.count(changed->nameLabel()), 0) << "the output's name did not change";
    // Both the rows and the widgets inside them are checked, since a child can be painted anew on
    // its own account.
    for (RoutingRow* row : others) {
        EXPECT_EQ(counter.count(row), 0) << "row " << row->outputIndex();
        for (const QWidget* part : row->findChildren<QWidget*>())
            EXPECT_EQ(counter.count(part), 0) << "row " << row->outputIndex();
    }
    EXPECT_EQ(layouts.total(), 0) << "a new source name lays nothing out anew";
}

TEST_F(SimulatedRouterPage, FollowsTheLanguage)
{
    page->tabStrip()->tab(1)->click();
    // No wait follows: the words must already be changed when setLanguage returns. "Routing" reads
    // the same in German and English, so the lock text and the tab title show the difference.
    localization->setLanguage(AppLanguage::en);
    EXPECT_EQ(page->routingPanel()->row(0)->lockButton()->shownText(), QStringLiteral("Free"));
    EXPECT_EQ(page->routingPanel()->titleLabel()->text(), QStringLiteral("Routing"));
    EXPECT_EQ(page->tabStrip()->tab(0)->title(), QStringLiteral("Labels"));
    // The label tab was not the chosen one when the language changed, and its title must still be
    // English once it comes back.
    page->setTab(VideohubTab::beschriftung);
    EXPECT_EQ(page->inputsPanel()->titleLabel()->text(), QStringLiteral("Inputs"));
}

// A change of language only changes words: with the label list scrolled and a label half
// typed, both cards keep their header, rows and frame, the list its place, the field its
// text and focus, and nothing goes to the router until Return.
struct LanguageSwitch {
    // The starting language and the one switched to; the two texts below are what the page must
    // show in the latter.
    AppLanguage from;
    AppLanguage to;
    QString outputsTitle;
    QString routingTab;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LanguageSwitch. It names a case as "… to …" in messages instead of dumping its bytes.
void PrintTo(const LanguageSwitch& step, std::ostream* out)
{
    *out << rawValue(step.from).toStdString() << " to " << rawValue(step.to).toStdString();
}

// Adds the parameter to the simulator fixture, so each direction runs with a fresh session and
// page.
class RouterPageLanguageSwitch : public SimulatedRouterPage, public testing::WithParamInterface<LanguageSwitch> {};

TEST_P(RouterPageLanguageSwitch, KeepsCardsScrollFocusAndTypedLabelAndSendsNothing)
{
    // The fixture builds the page in German, so the starting language is set first and is no part
    // of what is measured.
    localization->setLanguage(GetParam().from);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    QApplication::setActiveWindow(page.get());
    // The label tab's body must be the scroll area itself. With any other widget the cast gives
    // null and the run stops here.
    auto* area = qobject_cast<QScrollArea*>(page->currentBody());
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(waitUntilSettled(*page));
    turnWheelOver(*area->viewport(), 4);
    ASSERT_TRUE(waitUntilSettled(*page));
    const int scrolled = area->verticalScrollBar()->value();
    // At 0 the list would keep its place even if it were rebuilt, so the scrolling must have moved
    // it.
    ASSERT_GT(scrolled, 0);

    VideohubLabelRow* typedRow = inputRow(9);
    QLineEdit* field = typedRow->field();
    // The click below goes to the field's place on the screen, so the row has to be in view.
    ASSERT_FALSE(field->visibleRegion().isEmpty()) << "the row is in view after scrolling";
    QTest::mouseClick(field, Qt::LeftButton);
    ASSERT_TRUE(field->hasFocus());
    // The click may put the cursor anywhere in the text. End makes the typed " X" follow the old
    // label, which gives "Input 10 X".
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClicks(field, QStringLiteral(" X"));

    // A QPointer becomes null when its object is destroyed. The comparisons below therefore notice
    // a rebuilt widget, even one that happens to get the old address.
    const QPointer<QScrollArea> keptArea(area);
    const QPointer<VideohubLabelPanel> inputs(page->inputsPanel());
    const QPointer<VideohubLabelPanel> outputs(page->outputsPanel());
    const QPointer<SimulatorBand> notice(page->simulatorNotice());
    const QPointer<QLineEdit> keptField(field);
    // The output rows made so far, by position. Rows exist only as far as they were needed, so the
    // later check covers these and not all 40.
    std::map<int, QPointer<QWidget>> outputRows;
    for (const auto& [position, row] : outputs->rows()->madeRows())
        outputRows.emplace(position, row);
    const QRect outputsFrame = outputs->geometry();
    const int titleY = outputs->titleLabel()->y();

    localization->setLanguage(GetParam().to);
    ASSERT_TRUE(waitUntilSettled(*page));

    // The body, both cards and the notice must be the same objects as before, not equal copies.
    EXPECT_EQ(page->currentBody(), keptArea.data());
    EXPECT_EQ(page->inputsPanel(), inputs.data());
    EXPECT_EQ(page->outputsPanel(), outputs.data());
    EXPECT_EQ(page->simulatorNotice(), notice.data()) << "the notice changes its words in place";
    // Stops here if the field is gone, since the lines below reach through the pointer.
    ASSERT_TRUE(keptField);
    EXPECT_EQ(area->verticalScrollBar()->value(), scrolled);
    EXPECT_EQ(keptField->text(), QStringLiteral("Input 10 X"));
    EXPECT_TRUE(keptField->hasFocus());
    EXPECT_EQ(outputs->titleLabel()->text(), GetParam().outputsTitle);
    EXPECT_EQ(page->tabStrip()->tab(1)->title(), GetParam().routingTab);
    EXPECT_EQ(outputs->geometry(), outputsFrame) << "the outputs card keeps its frame";
    EXPECT_EQ(outputs->titleLabel()->y(), titleY) << "and its header";
    EXPECT_FALSE(outputs->visibleRegion().isEmpty());
    // Counts rows the user can really see. isVisible() alone is also true for a row scrolled out
    // of the area, so its visible region must not be empty either.
    const auto rowsInView = [&] {
        int shown = 0;
        for (const auto& [position, row] : outputs->rows()->madeRows()) {
            if (row->isVisible() && !row->visibleRegion().isEmpty())
                ++shown;
        }
        return shown;
    };
    EXPECT_GT(rowsInView(), 0);
    for (const auto& [position, row] : outputRows) {
        EXPECT_TRUE(row) << "output row " << position << " was kept";
        if (row) {
            // Being alive is not enough: the list must still hold the same row at the same
            // position.
            EXPECT_EQ(outputs->rows()->madeRow(position), row.data());
        }
    }
    // Nothing went to the router: the label is the simulator's until Return.
    spinFor(200ms);
    EXPECT_EQ(inputLabel(9), QStringLiteral("Input 10"));

    // One wheel notch after the switch leaves the card whole.
    turnWheelOver(*area->viewport(), 1);
    ASSERT_TRUE(waitUntilSettled(*page));
    EXPECT_FALSE(outputs->visibleRegion().isEmpty());
    EXPECT_GT(rowsInView(), 0);

    // Still goes to the field used before the switch, which shows that the kept edit can be
    // committed.
    QTest::keyClick(keptField, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return inputLabel(9) == QStringLiteral("Input 10 X"); }));
}

// The three directions form a ring, so German, English and French each serve once as start and
// once as target. The tab title changes only where French takes part, because German and English
// both say "Routing".
INSTANTIATE_TEST_SUITE_P(
    Directions, RouterPageLanguageSwitch,
    testing::Values(LanguageSwitch {AppLanguage::de, AppLanguage::en, QStringLiteral("Outputs"), QStringLiteral("Routing")},
                    LanguageSwitch {AppLanguage::en, AppLanguage::fr, QStringLiteral("Sorties"), QStringLiteral("Routage")},
                    LanguageSwitch {AppLanguage::fr, AppLanguage::de, QStringLiteral("Ausgänge"), QStringLiteral("Routing")}));

// Choosing another language from the language menu while a label is half typed: the
// menu's list takes the focus only for a moment, so the field keeps its text and its focus,
// nothing reaches the router, and Return still sends the label.
TEST_F(SimulatedRouterPage, ChoosingALanguageFromTheMenuSendsNoHalfTypedLabel)
{
    auto* languages = new LanguageMenu(*localization, page.get());
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    // Placed by hand in the upper right corner, 4 pixels from the edges, so that the mouse click
    // finds it there.
    languages->move(page->width() - languages->sizeHint().width() - 4, 4);
    languages->show();
    QApplication::setActiveWindow(page.get());
    ASSERT_TRUE(waitUntilSettled(*page));
    QLineEdit* field = page->outputsPanel()->row(1)->field();
    QTest::mouseClick(field, Qt::LeftButton);
    ASSERT_TRUE(field->hasFocus());
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Kam1"));

    // The list runs its own event loop: it is answered from inside it.
    QTimer chooser;
    // Asks every 20 ms whether the list is open, as its opening cannot be waited for from outside.
    chooser.setInterval(20);
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        auto* list = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // A tick before the list is open does nothing and leaves the timer running for the next
        // try.
        if (!list)
            return;
        // Stopped before the choice is made, so that no later tick can choose a second time.
        chooser.stop();
        list->setActiveAction(entry(*list, displayName(AppLanguage::en)));
        QTest::keyClick(list, Qt::Key_Return);
    });
    // Must run before the click: the click may not return until the list is closed, and closing it
    // is the timer's work.
    chooser.start();
    QTest::mouseClick(languages, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return localization->language() == AppLanguage::en; }));
    ASSERT_TRUE(waitUntilSettled(*page));

    EXPECT_EQ(field->text(), QStringLiteral("Kam1"));
    // Asks the page for the field it remembers, not the application for the active one, because
    // the window may not be active again right after the popup. It is activated before the Return
    // below.
    EXPECT_EQ(page->focusWidget(), field) << "the field keeps the window's focus";
    EXPECT_EQ(page->outputsPanel()->titleLabel()->text(), QStringLiteral("Outputs"));
    // Gives a label sent by mistake the time to reach the snapshot, where index 1 is Output 2.
    spinFor(200ms);
    EXPECT_EQ(session.snapshot().outputLabels.at(1).label, QStringLiteral("Output 2")) << "nothing was sent";

    QApplication::setActiveWindow(page.get());
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return session.snapshot().outputLabels.at(1).label == QStringLiteral("Kam1"); }));
}

// The field loses the keyboard for a while when a menu's list opens or another window is
// activated: that sends nothing. Leaving it for another control of the window does.
TEST_F(SimulatedRouterPage, OnlyLeavingTheFieldInsideTheWindowCommitsTheLabel)
{
    QLineEdit* field = inputRow(4)->field();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Kam5"));
    // Sent as bare events, so each reason can be tried without really opening a menu or another
    // window. The field must tell from the reason that the edit is not finished.
    for (const Qt::FocusReason reason : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason, Qt::OtherFocusReason}) {
        QFocusEvent away(QEvent::FocusOut, reason);
        QCoreApplication::sendEvent(field, &away);
    }
    spinFor(200ms);
    EXPECT_EQ(inputLabel(4), QStringLiteral("Input 5")) << "nothing was sent";
    EXPECT_EQ(field->text(), QStringLiteral("Kam5"));

    // The same field and the same text, now left for good, so the three events before have not
    // used up the edit.
    loseFocus(field);
    EXPECT_TRUE(waitUntil([&] { return inputLabel(4) == QStringLiteral("Kam5"); }));
}

// The lock's focus ring stands clear of the state's last letter in every language.
TEST_F(SimulatedRouterPage, TheLockButtonKeepsRoomBetweenItsTextAndTheFocusRing)
{
    page->setTab(VideohubTab::routing);
    page->show();
    ASSERT_TRUE(waitUntilSettled(*page));
    // The state's text differs in length from language to language, so the distance is measured
    // anew after each layout.
    for (const AppLanguage language : {AppLanguage::de, AppLanguage::en, AppLanguage::fr}) {
        localization->setLanguage(language);
        ASSERT_TRUE(waitUntilSettled(*page));
        SymbolTextButton* lock = page->routingPanel()->row(0)->lockButton();
        auto* text = lock->findChild<QLabel*>();
        ASSERT_NE(text, nullptr);
        const QFontMetrics metrics(text->font());
        // Where the last letter's ink ends, and where the ring's inner edge stands.
        const int inkEnd = text->x() + metrics.boundingRect(text->text()).right() + 1;
        // The ring is taken to lie inside the button's right edge, so its width is subtracted. A
        // button 80 wide with a ring of 2 gives 78, which is 8 clear of ink ending at 70.
        const int ringInside = lock->width() - int(FocusRing::width);
        EXPECT_GE(ringInside - inkEnd, 3) << text->text().toStdString();
    }
}

// A router on 127.0.0.1 whose outputs 0 to 3 are unlocked, ours, another client's and
// in an unknown state; it acknowledges commands without changing anything.
class NetworkRouterPage : public ::testing::Test {
protected:
    NetworkRouterPage()
    {
        // The blocks are uneven on purpose. Input 2 and output 4 have empty labels, output 3 is
        // routed to input 9, which has no label, and output 4 has neither route nor lock. The
        // model states 12 × 12, yet only five labels of each kind are reported.
        answerBlocks(device,
                     "PROTOCOL PREAMBLE:\nVersion: 2.8\n\n"
                     "VIDEOHUB DEVICE:\nDevice present: true\nModel name: Smart Videohub 12x12\n"
                     "Video inputs: 12\nVideo outputs: 12\n\n"
                     "INPUT LABELS:\n0 Kamera 1\n1 Kamera 2\n2 \n3 Zuspieler\n4 Grafik\n\n"
                     "OUTPUT LABELS:\n0 Monitor\n1 Beamer\n2 Stream\n3 Aufnahme\n4 \n\n"
                     "VIDEO OUTPUT ROUTING:\n0 1\n1 0\n2 3\n3 9\n\n"
                     "VIDEO OUTPUT LOCKS:\n0 U\n1 O\n2 L\n3 X\n\n",
                     false);
        session = std::make_unique<VideohubSession>(QUuid::createUuid(), QStringLiteral("127.0.0.1"), QString(),
                                                    QString(), std::nullopt, std::nullopt, *localization,
                                                    VideohubSimulatorWiring {}, device.port());
        runTask(session->connect());
        // The locks are the last block of the greeting, so once all four are in, the labels and
        // routes before them have been read as well.
        EXPECT_TRUE(waitUntil([&] { return session->snapshot().locks.size() == 4; }));
        panel = std::make_unique<RoutingPanel>(*session, QStringLiteral("Kreuzschiene"), *localization);
    }

    // Panel before session, as the panel was built on it; the loop then runs briefly for what the
    // session left pending.
    void TearDown() override
    {
        panel.reset();
        session.reset();
        spinFor(50ms);
    }

    // What the router received after the connect.
    QByteArray sent() const { return device.received(); }

    // Declared first and so destroyed last: the session needs its port when it is built and a
    // living peer until it is gone.
    FakeTcpDevice device;
    std::unique_ptr<Localization> localization = localizationIn("de");
    std::unique_ptr<VideohubSession> session;
    std::unique_ptr<RoutingPanel> panel;
};

TEST_F(NetworkRouterPage, RowsShowTheReportedNamesRoutesAndLocks)
{
    EXPECT_EQ(panel->titleLabel()->text(), QStringLiteral("Kreuzschiene"));
    // Rows follow the five reported output labels, not the 12 outputs of the device block.
    ASSERT_EQ(panel->rows()->rowCount(), 5);
    // Output 2 is routed to input 3, which is "Zuspieler".
    EXPECT_EQ(panel->row(2)->sourceFaceText(), QStringLiteral("Zuspieler"));
    // An input without a label entry is chosen nowhere; an empty label reads by its number.
    EXPECT_EQ(panel->row(3)->sourceFaceText(), QString());
    EXPECT_EQ(panel->row(4)->nameLabel()->text(), QString());
    EXPECT_EQ(panel->row(4)->sourceFaceText(), QStringLiteral("Grafik")); // unrouted: straight through
    const std::unique_ptr<RouteList> menu = panel->row(0)->sourceButton()->makeMenu();
    EXPECT_EQ(entryTexts(*menu), (QStringList {QStringLiteral("Kamera 1"), QStringLiteral("Kamera 2"),
                                               QStringLiteral("Eingang 3"), QStringLiteral("Zuspieler"),
                                               QStringLiteral("Grafik")}));
    // Output 0 is routed to input 1, so "Kamera 2" carries the tick.
    EXPECT_TRUE(entry(*menu, QStringLiteral("Kamera 2"))->isChecked());

    struct Case {
        int output;
        QString text;
        QString symbol;
        QColor color;
        // Holds for both the lock button and the source button of the row.
        bool enabled;
    };
    // The reported letters in row order are U, O, L and X; output 4 has none and reads as free. An
    // output locked by another client is the one whose buttons are disabled, while an unknown
    // state leaves them usable.
    const Case cases[] {
        {0, QStringLiteral("Frei"), QStringLiteral("lock.open"), Theme::textSecondary(), true},
        {1, QStringLiteral("Von uns gesperrt"), QStringLiteral("lock.fill"), Theme::success(), true},
        {2, QStringLiteral("Gesperrt (anderer Client)"), QStringLiteral("lock.open"), Theme::danger(), false},
        {3, QStringLiteral("Unbekannt"), QStringLiteral("lock.open"), Theme::accent(), true},
        {4, QStringLiteral("Frei"), QStringLiteral("lock.open"), Theme::textSecondary(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        RoutingRow* row = panel->row(c.output);
        EXPECT_EQ(row->lockButton()->shownText(), c.text);
        EXPECT_EQ(row->lockButton()->symbolName(), c.symbol);
        EXPECT_EQ(row->lockButton()->color(), c.color);
        EXPECT_EQ(row->lockButton()->isEnabled(), c.enabled);
        EXPECT_EQ(row->sourceButton()->isEnabled(), c.enabled);
    }
}

TEST_F(NetworkRouterPage, TheLockButtonSendsTheLetterThatChangesTheShownLock)
{
    // The record already holds what earlier steps may have sent, so the comparison starts behind
    // it.
    const QByteArray before = sent();
    // Output 2 is left out because its button is disabled.
    for (const int output : {0, 1, 3})
        panel->row(output)->lockButton()->click();
    // Commands arrive in the order they were sent, so once the one for output 3 is in, the two
    // before it are in too.
    ASSERT_TRUE(device.waitForReceived("VIDEO OUTPUT LOCKS:\n3 O\n\n"));
    // Free and unknown outputs are locked with O, and our own lock is released with U.
    EXPECT_EQ(sent().mid(before.size()), QByteArray("VIDEO OUTPUT LOCKS:\n0 O\n\n"
                                                    "VIDEO OUTPUT LOCKS:\n1 U\n\n"
                                                    "VIDEO OUTPUT LOCKS:\n3 O\n\n"));
    // Nothing changes before the router reports it.
    EXPECT_EQ(panel->row(0)->lockButton()->shownText(), QStringLiteral("Frei"));
}

TEST_F(NetworkRouterPage, ChoosingTheRoutedSourceSendsNothingAndAnotherSendsTheRoute)
{
    const QByteArray before = sent();
    RoutingRow* row = panel->row(1);
    std::unique_ptr<RouteList> menu = row->sourceButton()->makeMenu();
    // Output 1 is already on input 0, "Kamera 1", so this choice must leave no bytes. The next one
    // picks input 3 and gives the line "1 3".
    entry(*menu, QStringLiteral("Kamera 1"))->trigger();
    entry(*menu, QStringLiteral("Zuspieler"))->trigger();
    ASSERT_TRUE(device.waitForReceived("VIDEO OUTPUT ROUTING:\n1 3\n\n"));
    EXPECT_EQ(sent().mid(before.size()), QByteArray("VIDEO OUTPUT ROUTING:\n1 3\n\n"));
    // The device acknowledges the route but does not report it, so the row still shows the old
    // source.
    EXPECT_EQ(row->sourceFaceText(), QStringLiteral("Kamera 1"));
}

TEST_F(NetworkRouterPage, AnUnchangedLabelIsNotSentAndAChangedOneIsSentAsTyped)
{
    // Built without a transfer hook, which is not needed here. As a local it is destroyed before
    // the fixture takes the session down.
    VideohubContent page(*session, *localization, {});
    VideohubLabelRow* row = page.inputsPanel()->row(3);
    // Return and loss of focus are both tried on the untouched label before anything is typed.
    QTest::keyClick(row->field(), Qt::Key_Return);
    loseFocus(row->field());
    row->field()->selectAll();
    QTest::keyClicks(row->field(), QStringLiteral("Playback"));
    QTest::keyClick(row->field(), Qt::Key_Return);
    ASSERT_TRUE(device.waitForReceived("INPUT LABELS:\n3 Playback\n\n"));
    // The changed label was sent last. When it has arrived, an unchanged one sent earlier would be
    // in the record as well.
    EXPECT_FALSE(sent().contains("3 Zuspieler"));
}

// A label the router refused is not sent again when the field merely loses the focus; a
// new edit, or Return, sends it again.
TEST_F(NetworkRouterPage, ARefusedLabelIsNotSentAgainWhenTheFieldLosesTheFocus)
{
    // Refuses label blocks and accepts all others, so the lock command used further down still
    // goes through.
    device.setResponder("\n\n", [](const QByteArray& request) {
        return request.startsWith("INPUT LABELS:") ? QByteArray("NAK\n\n") : QByteArray("ACK\n\n");
    });
    VideohubContent page(*session, *localization, {});
    VideohubLabelRow* row = page.inputsPanel()->row(3);
    row->field()->selectAll();
    QTest::keyClicks(row->field(), QStringLiteral("Playback"));
    QTest::keyClick(row->field(), Qt::Key_Return);
    // The error shows that the refusal has come back. Losing the focus before that would test a
    // label still under way.
    ASSERT_TRUE(waitUntil([&] { return session->errorMessage().has_value(); }));
    EXPECT_EQ(row->field()->text(), QStringLiteral("Playback"));

    loseFocus(row->field());
    // Something sent after it shows that the loss of focus sent nothing.
    panel->row(0)->lockButton()->click();
    ASSERT_TRUE(device.waitForReceived("VIDEO OUTPUT LOCKS:\n0 O\n\n"));
    // One copy, the one from Return: neither the refusal nor the loss of focus has sent it again.
    EXPECT_EQ(sent().count("INPUT LABELS:\n3 Playback\n\n"), 1);

    // Typed behind the kept text, which makes it "Playback 2", a new edit that losing the focus
    // may send.
    QTest::keyClicks(row->field(), QStringLiteral(" 2"));
    loseFocus(row->field());
    ASSERT_TRUE(device.waitForReceived("INPUT LABELS:\n3 Playback 2\n\n"));
    QTest::keyClick(row->field(), Qt::Key_Return);
    // Waits for the count, because waiting for the text alone would be met at once by the copy
    // already received.
    ASSERT_TRUE(waitUntil([&] { return sent().count("INPUT LABELS:\n3 Playback 2\n\n") == 2; }));
}

// A router whose device block cannot be read never counts as connected; the rows it
// named while the connect waited go once the connect has failed.
TEST(FailedRouterConnect, LeavesNoRowsOfTheAttempt)
{
    FakeTcpDevice device;
    // The line for the video inputs runs into the next entry, so its value is not a plain number.
    // The label and routing blocks after it are well formed and name two outputs.
    device.setGreeting("VIDEOHUB DEVICE:\nDevice present: true\nModel name: Smart Videohub 40x40\n"
                       "Video inputs: 41Video processing units: 0\nVideo outputs: 40\n\n"
                       "INPUT LABELS:\n0 Kamera 1\n1 Kamera 2\n\nOUTPUT LABELS:\n0 Monitor\n1 Beamer\n\n"
                       "VIDEO OUTPUT ROUTING:\n0 1\n1 0\n\n");
    const auto localization = localizationIn("de");
    auto session = std::make_unique<VideohubSession>(QUuid::createUuid(), QStringLiteral("127.0.0.1"), QString(),
                                                     QString(), std::nullopt, std::nullopt, *localization,
                                                     VideohubSimulatorWiring {}, device.port());
    // Built before the connect starts, so that it can show rows appearing and going again.
    auto panel = std::make_unique<RoutingPanel>(*session, QStringLiteral("Kreuzschiene"), *localization);

    // Started without waiting for its end, since the rows have to be looked at while the connect
    // is still running.
    auto connecting = startTask(session->connect());
    EXPECT_TRUE(waitUntil([&] { return panel->rows()->rowCount() == 2; })) << "the rows show while the connect waits";
    // Given 20 seconds because the connect first waits for a usable device block before it fails.
    EXPECT_TRUE(waitUntil([&] { return connecting->done; }, 20s));
    EXPECT_EQ(session->state(), SwitcherConnectionState::disconnected());
    EXPECT_EQ(panel->rows()->rowCount(), 0);
    // The whole snapshot must be back to its default, so labels and routes from the failed attempt
    // are gone along with the rows.
    EXPECT_EQ(session->snapshot(), VideohubSnapshot());

    panel.reset();
    session.reset();
    spinFor(50ms); // a removed session's tasks end on the event loop's next turns
}

} // namespace
