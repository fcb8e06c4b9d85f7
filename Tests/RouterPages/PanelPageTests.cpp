/*
 * Runs the panel page against real PanelSession objects, fed either by a fake TCP device with
 * extreme values or by the built-in simulator. Reports travel from the device through the
 * session's snapshot to the cards, and clicks travel back as command blocks, which the tests
 * compare byte for byte. The fake device acknowledges commands without reporting a new state, so
 * the page must go on showing the old one; the simulator does report back, so there the changed
 * port appears. Port names come from a separate source that the page asks by router address. A
 * page refers to its session, so fixtures destroy the page first.
 */
#include "PageTestSupport.h"
#include "Panel/PanelButtonCard.h"
#include "Panel/PanelButtonGrid.h"
#include "Panel/PanelLevelPicker.h"
#include "Panel/PanelPage.h"
#include "Panel/PanelSession.h"
#include "Panel/SessionPortNameSource.h"
#include "Simulator/PanelModell.h"
#include "Simulator/VideohubModell.h"
#include "UI/LazyRowList.h"
#include "UI/LineLimitedLabel.h"
#include "Support/ControlPlaces.h"
#include "Support/MessageText.h"
#include "Support/WidgetSettle.h"
#include "Support/WheelTurn.h"
#include "UI/MenuButton.h"
#include "UI/MessageLine.h"
#include "UI/StatusDot.h"
#include "UI/Theme.h"
#include "Videohub/VideohubSession.h"

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace velvorn;
using namespace velvorn::test;

namespace {

// Names handed to the page by the test.
class FixedPortNames final : public PanelPortNameSource {
public:
    PanelPortNames names;
    // Records the address of the latest request, so a test can see that the page asks for the
    // router the panel reported.
    QString askedFor;

    PanelPortNames portNames(const QString& routerAddress) const override
    {
        // The interface makes the query const, yet the request has to be noted; the fixtures'
        // objects are not const themselves, so the cast is allowed.
        const_cast<FixedPortNames*>(this)->askedFor = routerAddress;
        return names;
    }
    void set(PanelPortNames newNames)
    {
        // The new names are in place before the signal goes out, because a listener asks for them
        // again while it is being emitted.
        names = std::move(newNames);
        emit changed();
    }
};

// A panel on 127.0.0.1 that reports counts no panel has: the largest input count and a
// trillion buttons across. Its buttons: 0 a source on port 4 of SDI A, 1 a destination on
// port 8 of SDI B, 2 of a kind it does not name, and one with the largest index.
class HostilePanelPage : public ::testing::Test {
protected:
    // The device must have its greeting before the session connects. The wait for four buttons
    // makes sure the whole greeting, whose button blocks come last, has been taken in far enough
    // before the page is built. Port 3 gets a name and port 7 an empty one, to tell a missing name
    // from an empty one.
    HostilePanelPage()
    {
        answerBlocks(device,
                     "SMART DEVICE:\nModel: Videohub Smart Control\nLabel: Regie\nInput count: 9223372036854775807\n"
                     "Inputs across: 1000000000000\nInputs down: 2\nOutput count: 12\n\n"
                     "SETTINGS:\nTake mode: 2\nBacklight: 1\nDestination backlight: 0\nControl mode: Videohub\n\n"
                     "NETWORK:\nVideohub address: 10.0.0.5\nVideohub port: 9990\nVideohub status: Connected\n\n"
                     "BUTTON KIND:\n0 Source\n1 Destination\n2 Sonstiges\n9223372036854775807 Source\n\n"
                     "BUTTON SDI_A:\n0 3\n1 -1\n\n"
                     "BUTTON SDI_B:\n1 7\n\n",
                     false);
        session = std::make_unique<PanelSession>(QUuid::createUuid(), QStringLiteral("127.0.0.1"), QString(), QString(),
                                                 std::nullopt, std::nullopt, *localization, PanelSimulatorWiring {},
                                                 device.port());
        runTask(session->connect());
        EXPECT_TRUE(waitUntil([&] { return session->snapshot().buttons.size() == 4; }));
        names.names = {{3, QStringLiteral("Kamera 4")}, {7, QString()}};
        page = std::make_unique<PanelContent>(*session, *localization, names);
        page->resize(980, 640);
    }

    // The page goes before the session it refers to. The event loop then runs a little longer, so
    // that work the session left pending can end while the device and the localization still
    // exist.
    void TearDown() override
    {
        page.reset();
        session.reset();
        spinFor(50ms);
    }

    PanelButtonCard* card(std::size_t position) { return page->grid()->card(position); }
    // The received bytes only grow during a test, so cutting off the earlier length leaves what
    // was sent since then.
    QByteArray sentSince(const QByteArray& before) const { return device.received().mid(before.size()); }

    FakeTcpDevice device;
    std::unique_ptr<Localization> localization = localizationIn("de");
    FixedPortNames names;
    std::unique_ptr<PanelSession> session;
    std::unique_ptr<PanelContent> page;
};

TEST_F(HostilePanelPage, OpensWithItsWorkBoundedByWhatIsShown)
{
    ASSERT_EQ(page->currentBody()->findChild<PanelButtonGrid*>(), page->grid());
    // A trillion across would be halved to 500 billion columns; the button count brings that down
    // to 4, which puts the four buttons in one row.
    EXPECT_EQ(page->grid()->columns(), 4); // the four buttons, not half a trillion cells
    EXPECT_EQ(page->grid()->rows()->rowCount(), 1);

    const std::unique_ptr<RouteList> sourcePorts = card(0)->portMenu()->makeMenu();
    const QStringList sourceEntries = entryTexts(*sourcePorts);
    // One entry frees the button and the rest are ports, capped at 1024 for the largest input
    // count. A destination button counts the 12 outputs instead, which gives 13 entries.
    ASSERT_EQ(sourceEntries.size(), 1 + 1024);
    EXPECT_EQ(sourceEntries.front(), QStringLiteral("Frei (keine Zuweisung)"));
    EXPECT_EQ(sourceEntries.back(), QStringLiteral("Port 1024"));
    const std::unique_ptr<RouteList> destinationPorts = card(1)->portMenu()->makeMenu();
    EXPECT_EQ(entryTexts(*destinationPorts).size(), 1 + 12);

    // The fourth button has the largest index, so its shown number is one above the range of
    // std::int64_t.
    EXPECT_EQ(card(3)->numberLabel()->text(), QStringLiteral("9223372036854775808"));
}

TEST_F(HostilePanelPage, ShowsTheReportedSettingsRouterLinkAndNote)
{
    EXPECT_TRUE(page->labelNotice()->isVisibleTo(page.get()));
    EXPECT_TRUE(page->labelNoticeText()->text().contains(QStringLiteral("(10.0.0.5)")));
    EXPECT_EQ(names.askedFor, QStringLiteral("10.0.0.5"));
    EXPECT_TRUE(page->takeModeBox()->isChecked()); // 2 counts as on
    EXPECT_TRUE(page->backlightBox()->isChecked());
    EXPECT_FALSE(page->destinationBacklightBox()->isChecked());
    EXPECT_EQ(page->routerDot()->color(), Theme::success());
    EXPECT_EQ(page->routerText()->text(), QStringLiteral("10.0.0.5:9990"));

    // A click sends the other value; the box waits for the panel's report.
    const QByteArray before = device.received();
    page->takeModeBox()->click();
    ASSERT_TRUE(device.waitForReceived("SETTINGS:\nTake mode: 0\n\n"));
    // The wait proves that the block arrived; the exact comparison proves that nothing else went
    // with it.
    EXPECT_EQ(sentSince(before), QByteArray("SETTINGS:\nTake mode: 0\n\n"));
    EXPECT_TRUE(page->takeModeBox()->isChecked());
}

TEST_F(HostilePanelPage, CardsShowPortsAndNamesOfTheChosenLevel)
{
    // A card's face and name belong to the chosen level, but it is raised when either level holds
    // a port. Button 0 on SDI B therefore shows a dash and is still raised, while button 2, which
    // has no port at all, is not.
    struct Case {
        PanelLevel level;
        std::size_t position;
        QString face;
        QString name;
        bool raised;
    };
    const Case cases[] {
        {PanelLevel::a, 0, QStringLiteral("4"), QStringLiteral("Kamera 4"), true},
        {PanelLevel::a, 1, QStringLiteral("—"), QStringLiteral("frei"), true}, // raised: SDI B holds a port
        {PanelLevel::a, 2, QStringLiteral("—"), QStringLiteral("frei"), false},
        {PanelLevel::b, 0, QStringLiteral("—"), QStringLiteral("frei"), true},
        {PanelLevel::b, 1, QStringLiteral("8"), QString(), true}, // named, but with an empty name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        page->levelPicker()->segment(c.level)->click();
        ASSERT_EQ(page->level(), c.level);
        EXPECT_EQ(card(c.position)->portFace()->text(), c.face);
        EXPECT_EQ(card(c.position)->nameLine()->text(), c.name);
        EXPECT_EQ(card(c.position)->raised(), c.raised);
    }
    // The loop ended on SDI B, where button 1 holds port 7, so the new name must appear without a
    // click or a report from the panel.
    names.set({{7, QStringLiteral("Beamer")}});
    EXPECT_EQ(card(1)->nameLine()->text(), QStringLiteral("Beamer"));
}

TEST_F(HostilePanelPage, KindAndPortMenusSendThePanelCommands)
{
    // A kind the page does not know is shown as a source, although its menu below ticks neither
    // entry.
    EXPECT_EQ(card(2)->kindFace()->text(), QStringLiteral("Quelle"));
    EXPECT_EQ(card(1)->kindFace()->text(), QStringLiteral("Ziel"));
    const std::unique_ptr<RouteList> unknownKind = card(2)->kindMenu()->makeMenu();
    EXPECT_EQ(entryTexts(*unknownKind), (QStringList {QStringLiteral("Quelle"), QStringLiteral("Ziel")}));
    for (const QAction* action : unknownKind->actions())
        EXPECT_FALSE(action->isChecked()); // no kind is checked for an unknown one

    // Taken before the first trigger, so the later comparisons cover the whole run of commands,
    // their order included.
    const QByteArray before = device.received();
    const std::unique_ptr<RouteList> kinds = card(0)->kindMenu()->makeMenu();
    EXPECT_TRUE(entry(*kinds, QStringLiteral("Quelle"))->isChecked());
    entry(*kinds, QStringLiteral("Ziel"))->trigger();
    // The device does not report the new kind or the freed port back. Button 0 therefore still
    // holds port 3 in the snapshot, which is why choosing that port afterwards counts as no
    // change.
    const std::unique_ptr<RouteList> ports = card(0)->portMenu()->makeMenu();
    entry(*ports, QStringLiteral("Frei (keine Zuweisung)"))->trigger();
    // The port the button holds: no command.
    entry(*ports, QStringLiteral("4 — Kamera 4"))->trigger();
    page->levelPicker()->segment(PanelLevel::b)->click();
    const std::unique_ptr<RouteList> levelB = card(1)->portMenu()->makeMenu();
    // Menus show port numbers from 1 and commands count from 0, so Port 12 is sent as 11.
    entry(*levelB, QStringLiteral("Port 12"))->trigger();
    const QByteArray expected = "BUTTON KIND:\n0 Destination\n\n"
                                "BUTTON SDI_A:\n0 -1\n\n"
                                "BUTTON SDI_B:\n1 11\n\n";
    ASSERT_TRUE(device.waitForReceived(expected));
    EXPECT_EQ(sentSince(before), expected);

    // A kind the panel does not name is never sent. The commands above are answered first,
    // as a late acknowledgement clears the error text: replies pair in sending order, so
    // once a later command is through, so are they.
    runTask(session->setBacklight(1));
    // This is turned down before it reaches the connection and leaves an error message instead.
    runTask(session->setButtonKind(0, PanelButtonKind::other));
    ASSERT_TRUE(session->errorMessage().has_value());
    // A command sent by mistake would need time to arrive; without this pause the comparison could
    // pass too early.
    spinFor(100ms);
    EXPECT_EQ(sentSince(before), expected + "SETTINGS:\nBacklight: 1\n\n");
    ASSERT_TRUE(session->errorMessage().has_value());
    EXPECT_EQ(page->errorLine()->text(), session->errorMessage()->german());
}

// A refusal of the panel that comes and goes moves none of its menus and buttons.
// On a narrow page the settings strip breaks between its parts; a divider left at the end
// of a line, with nothing after it, is not drawn.
TEST_F(HostilePanelPage, TheSettingsStripDrawsNoDividerAtTheEndOfALine)
{
    // Narrow enough to make the strip break, which the last expectation of this test confirms.
    page->resize(700, 640);
    page->show();
    QCoreApplication::processEvents();
    const QList<QWidget*> dividers = page->findChildren<QWidget*>(QStringLiteral("partDivider"));
    ASSERT_FALSE(dividers.empty());
    // Looks at the painted pixels rather than at visibility, since a divider may keep its place in
    // the layout and merely draw nothing. One pixel in the border colour is enough.
    const auto drawsALine = [](QWidget* divider) {
        const QImage image = divider->grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == Theme::border().rgb())
                    return true;
        return false;
    };
    int drawn = 0;
    int lineEnds = 0;
    for (QWidget* divider : dividers) {
        // A divider is a child of the part it follows, and the parts are direct children of the
        // strip, so the neighbours are found two levels up.
        const QWidget* part = divider->parentWidget();
        const QWidget* strip = part->parentWidget();
        // Another part to the right on the same line.
        bool followed = false;
        for (const QWidget* other : strip->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Parts on one line can differ in height, so they count as being on the same line when
            // their vertical ranges overlap, not when their tops are equal.
            if (other != part && other->isVisible() && other->x() > part->x()
                && other->geometry().top() <= part->geometry().bottom()
                && other->geometry().bottom() >= part->geometry().top())
                followed = true;
        }
        EXPECT_EQ(drawsALine(divider), followed) << "divider after the part at " << part->x() << "," << part->y();
        ++(followed ? drawn : lineEnds);
    }
    // Both counts must be above zero; otherwise the loop would have checked just one of the two
    // cases.
    EXPECT_GT(drawn, 0);
    EXPECT_GT(lineEnds, 0) << "the strip is expected to break at this width";
}

TEST_F(HostilePanelPage, AnErrorLineMovesNoControl)
{
    page->resize(739, 615);
    page->show();
    // The helper hands in a message or none and compares the places of the controls; the callback
    // must bring the page to that state and confirm that the error line followed.
    expectMessagesMoveNoControl(*page, [&](const std::optional<QString>& message) {
        session->setErrorMessage(test::verbatimOf(message));
        EXPECT_EQ(page->errorLine()->text().isEmpty(), !message.has_value());
    });
}

TEST_F(HostilePanelPage, NotConnectedShowsTheNoteEvenWithButtonsKnown)
{
    // The real connection is closed first, so that its own change of state does not overwrite the
    // failed state set by hand afterwards.
    runTask(session->client().disconnect());
    session->setState(SwitcherConnectionState::failed(QStringLiteral("weg")));
    session->setErrorMessage(Message(QStringLiteral("Verbindung fehlgeschlagen: %@"), {QStringLiteral("weg")}));
    // The first label found in the current body is the note itself, which shows that the body was
    // exchanged and not just covered.
    EXPECT_EQ(page->currentBody()->findChild<QLabel*>(), page->notConnectedText());
    EXPECT_EQ(page->notConnectedText()->text(),
              QStringLiteral("Nicht verbunden — auf der Seite „Verbindungen“ zunächst mit dem Smart Control verbinden."));
    EXPECT_TRUE(page->errorLine()->isVisibleTo(page.get()));
}

// The simulated 8 × 6 panel.
class SimulatedPanelPage : public ::testing::Test {
protected:
    // With an empty host and a panel model the session runs on the simulator, which needs no
    // network. The page is built once the simulator is connected and has reported its buttons.
    SimulatedPanelPage()
        : session(std::make_unique<PanelSession>(QUuid::createUuid(), QString(), QString(), QString(),
                                                 PanelModell {QStringLiteral("Smart Control 8×6"), 8, 6}, std::nullopt,
                                                 *localization))
    {
        EXPECT_TRUE(waitUntil([&] { return session->state().isConnected() && !session->snapshot().buttons.empty(); }));
        page = std::make_unique<PanelContent>(*session, *localization, names);
    }

    void TearDown() override
    {
        page.reset();
        session.reset();
        spinFor(50ms);
    }

    std::unique_ptr<Localization> localization = localizationIn("en");
    FixedPortNames names;
    std::unique_ptr<PanelSession> session;
    std::unique_ptr<PanelContent> page;
};

TEST_F(SimulatedPanelPage, AssignsAPortAndShowsItOnceThePanelReportsIt)
{
    EXPECT_EQ(page->grid()->columns(), 8);
    EXPECT_EQ(page->grid()->rows()->rowCount(), 6);
    // Eight columns put position 9 in the second row, second column; its index of 9 is shown as
    // 10.
    PanelButtonCard* card = page->grid()->card(9);
    EXPECT_EQ(card->numberLabel()->text(), QStringLiteral("10"));
    EXPECT_EQ(card->nameLine()->text(), QStringLiteral("free"));
    const std::unique_ptr<RouteList> ports = card->portMenu()->makeMenu();
    entry(*ports, QStringLiteral("Port 3"))->trigger();
    // The card is fetched from the grid again for each check, so the test does not rely on the
    // card object surviving the report.
    EXPECT_TRUE(waitUntil([&] { return page->grid()->card(9)->portFace()->text() == QStringLiteral("3"); }));
    EXPECT_EQ(page->grid()->card(9)->nameLine()->text(), QStringLiteral("Port 3"));
    EXPECT_TRUE(page->grid()->card(9)->raised());
}

// A change of language changes the page's words and nothing else: with the card grid
// scrolled and a card's port box focused, the same cards stay with their place, the focus
// stays, and nothing reaches the panel.
TEST_F(SimulatedPanelPage, AChangeOfLanguageKeepsCardsScrollAndFocusAndSendsNothing)
{
    struct Step {
        AppLanguage to;
        QString takeTitle;
        QString freeName;
    };
    page->resize(760, 420);
    page->show();
    // Keyboard focus needs an exposed, active window; without these steps hasFocus() below could
    // stay false.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    QApplication::setActiveWindow(page.get());
    ASSERT_TRUE(waitUntilSettled(*page));
    // QScrollArea puts its widget inside a viewport, so the area is the grid's grandparent.
    auto* area = qobject_cast<QScrollArea*>(page->grid()->parentWidget()->parentWidget());
    ASSERT_NE(area, nullptr);
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    ASSERT_TRUE(waitUntilSettled(*page));
    const int scrolled = area->verticalScrollBar()->value();
    // If everything fitted without scrolling, the later check of the scroll position would prove
    // nothing.
    ASSERT_GT(scrolled, 0);

    // Position 47 is the last of the 8 × 6 cards and in view after scrolling to the end. QPointer
    // turns null when its object is destroyed, so a card that was rebuilt rather than kept is
    // noticed.
    const QPointer<PanelButtonCard> last(page->grid()->card(47));
    ASSERT_TRUE(last);
    last->portMenu()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(last->portMenu()->hasFocus());
    const QPointer<PanelButtonGrid> grid(page->grid());
    const QPointer<QCheckBox> takeMode(page->takeModeBox());
    const PanelSnapshot before = session->snapshot();

    // The page starts in English, so going through French and German and back makes every step a
    // real change of language.
    for (const Step& step : {Step {AppLanguage::fr, QStringLiteral("Mode Take"), QStringLiteral("libre")},
                             Step {AppLanguage::de, QStringLiteral("Take-Modus"), QStringLiteral("frei")},
                             Step {AppLanguage::en, QStringLiteral("Take mode"), QStringLiteral("free")}}) {
        localization->setLanguage(step.to);
        ASSERT_TRUE(waitUntilSettled(*page));
        EXPECT_EQ(page->grid(), grid.data());
        EXPECT_EQ(page->takeModeBox(), takeMode.data());
        ASSERT_TRUE(last);
        EXPECT_EQ(page->grid()->card(47), last.data()) << "the card is kept";
        EXPECT_EQ(last->nameLine()->text(), step.freeName);
        EXPECT_TRUE(last->portMenu()->hasFocus());
        EXPECT_EQ(area->verticalScrollBar()->value(), scrolled);
        // An unchanged scroll value alone would not show that the card is still in view, for
        // instance if the content above it had grown.
        EXPECT_FALSE(last->visibleRegion().isEmpty());
        const auto* takeTitle = takeMode->parentWidget()->findChild<QLabel*>();
        ASSERT_NE(takeTitle, nullptr);
        EXPECT_EQ(takeTitle->text(), step.takeTitle);
    }
    // Gives a command sent by mistake time to reach the simulator and come back as a changed
    // snapshot.
    spinFor(200ms);
    EXPECT_TRUE(session->snapshot() == before) << "nothing was sent to the panel";
}

// A button's port list opens on the port it holds, marked and ticked, so Down, Down,
// Return takes the port after it; a typed digit or letter, closed or open, and the wheel
// over the closed box assign nothing.
TEST_F(SimulatedPanelPage, ThePortListOpensOnTheHeldPortAndOnlyReturnAssigns)
{
    runTask(session->setButtonPort(0, PanelLevel::a, 2));
    ASSERT_TRUE(waitUntil([&] { return page->grid()->card(0)->portFace()->text() == QStringLiteral("3"); }));
    // Reads the port from the session's snapshot, not from the card. The -2 for a missing button
    // differs from -1, which stands for a free one.
    const auto held = [&] {
        for (const PanelButton& button : session->snapshot().buttons) {
            if (button.index == 0)
                return button.port(PanelLevel::a);
        }
        return std::int64_t(-2);
    };
    // Logs each distinct port in turn, so an assignment that is undone later is still seen. The
    // page is the connection's context object: TearDown destroys it first, which cuts the
    // connection to these local variables before the session goes.
    std::vector<std::int64_t> assigned{held()};
    QObject::connect(session.get(), &DeviceSession::changed, page.get(), [&] {
        if (assigned.back() != held())
            assigned.push_back(held());
    });
    page->resize(980, 640);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    QApplication::setActiveWindow(page.get());
    MenuButton* box = page->grid()->card(0)->portMenu();
    box->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return box->hasFocus(); }));

    for (const char typed : {'4', 'p', '0'})
        QTest::keyClick(box, typed);
    // The wheel turns while the box has the focus, the state in which a plain combo box would
    // change its value.
    turnWheelOver(*box, 1);
    EXPECT_EQ(box->openMenu(), nullptr);

    QTest::keyClick(box, Qt::Key_Down);
    RouteList* list = box->openMenu();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->activeAction(), nullptr);
    EXPECT_EQ(list->activeAction()->text(), QStringLiteral("Port 3"));
    EXPECT_TRUE(list->activeAction()->isChecked());
    for (const char typed : {'5', 'f'})
        QTest::keyClick(list, typed);
    // The same list must still be open, as choosing an entry would have closed it.
    ASSERT_EQ(box->openMenu(), list) << "typing chose nothing";
    QTest::keyClick(list, Qt::Key_Escape);
    ASSERT_EQ(box->openMenu(), nullptr);

    QTest::keyClick(box, Qt::Key_Down);
    list = box->openMenu();
    ASSERT_NE(list, nullptr);
    // Reopened after Escape, the list starts on Port 3 again, so one step down reaches Port 4,
    // which is index 3 in the log below.
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_NE(list->activeAction(), nullptr);
    EXPECT_EQ(list->activeAction()->text(), QStringLiteral("Port 4"));
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return page->grid()->card(0)->portFace()->text() == QStringLiteral("4"); }));
    EXPECT_EQ(assigned, (std::vector<std::int64_t>{2, 3})) << "only Return assigned";
}

TEST(SessionPortNames, FollowTheRouterEntriesAtTheAddress)
{
    const auto localization = localizationIn("de");
    auto owned = std::make_unique<VideohubSession>(QUuid::createUuid(), QString(), QString(), QString(),
                                                   VideohubModell {QStringLiteral("Videohub 12x12"), 12, 12},
                                                   std::nullopt, *localization);
    VideohubSession& router = *owned;
    ASSERT_TRUE(waitUntil([&] { return router.state().isConnected() && !router.snapshot().inputLabels.empty(); }));
    // A simulated router starts without an address; it gets one here so that the source can find
    // it by the address a panel would report.
    router.setHost(QStringLiteral("10.0.0.5"));
    // The source asks these functions for the current sessions, so entries can come and go during
    // its lifetime. The empty switcher list leaves the router as the one possible origin of names.
    SessionPortNameSource source([&] { return std::vector<VideohubSession*> {&router}; },
                                 [] { return std::vector<ATEMSession*> {}; });
    EXPECT_EQ(source.portNames(QStringLiteral("10.0.0.5")).at(0), QStringLiteral("Input 1"));
    EXPECT_TRUE(source.portNames(QStringLiteral("10.0.0.6")).empty());

    QSignalSpy changes(&source, &PanelPortNameSource::changed);
    runTask(router.setInputLabel(0, QStringLiteral("Kamera")));
    EXPECT_TRUE(waitUntil([&] { return source.portNames(QStringLiteral("10.0.0.5")).at(0) == QStringLiteral("Kamera"); }));
    // A session may signal more than once for one label, so the test asks for at least one signal
    // and not an exact number.
    EXPECT_GE(changes.count(), 1);

    owned.reset();
    spinFor(50ms); // the session's listening task ends
}

} // namespace
