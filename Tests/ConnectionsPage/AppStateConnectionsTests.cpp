/*
 * Drives the connections page and its model over an application state whose stores live in memory.
 * The first tests follow entries from creation to removal and measure the layout; the later ones
 * show the page in an active window and use the keyboard to check focus, scrolling and a change of
 * language. Input in the widgets changes the sessions in the state, and the groups then add or
 * remove rows. Part of this happens through the event loop, so the tests wait for a condition
 * before they look at the result.
 */
#include "PageTestBase.h"

#include "AppState/AppState.h"
#include "Credentials/MemoryCredentialStore.h"
#include "FakeTcpDevice.h"
#include "Simulator/AtemModelle.h"
#include "Simulator/HyperDeckModelle.h"
#include "Simulator/PanelModelle.h"
#include "Simulator/SimulatorSheets.h"
#include "Simulator/SimulatorSpeicher.h"
#include "Simulator/VideohubModelle.h"
#include "UI/ElidedLabel.h"
#include "UI/KitButton.h"
#include "UI/MessageLine.h"
#include "UI/SectionHeading.h"
#include "Support/WidgetSettle.h"
#include "Verbindungen/AppStateConnections.h"
#include "Verbindungen/BoundField.h"
#include "Verbindungen/ConnectionGroup.h"
#include "Verbindungen/ConnectionsPage.h"
#include "Verbindungen/RealDeviceRow.h"
#include "Verbindungen/SimulatorRow.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>

using namespace velvorn;
using namespace velvorn::test;
using namespace std::chrono_literals;

namespace {

using Kind = DeviceDiscovery::Kind;
using State = SwitcherConnectionState;

// The model of a kind with the longest name: the widest a picker is asked to show.
template <typename Modell>
const Modell& longestName(const std::vector<Modell>& modelle)
{
    // Compares the number of characters, which only approximates the width on screen. The list
    // must not be empty, since its end would then be dereferenced, and it must outlive the
    // returned reference.
    return *std::max_element(modelle.begin(), modelle.end(), [](const Modell& left, const Modell& right) {
        return left.name.size() < right.name.size();
    });
}

// The visible widgets of `page` that reach past the right edge of what its scroll area
// shows, and whether the area scrolls sideways. Names the widget and where it ends.
QStringList overflowing(QWidget& page)
{
    auto* scroll = page.findChild<QScrollArea*>();
    QStringList found;
    // Reported as a problem instead of an empty list, so a page that was never built cannot count
    // as one that fits.
    if (!scroll || !scroll->widget())
        return {QStringLiteral("no scroll area")};
    QWidget* viewport = scroll->viewport();
    if (scroll->horizontalScrollBar()->isVisible())
        found << QStringLiteral("horizontal scroll bar");
    // Checked apart from the scroll bar, because an area whose sideways bar is switched off would
    // cut off content that is too wide without showing one.
    if (scroll->widget()->minimumSizeHint().width() > viewport->width())
        found << QStringLiteral("content needs %1 of %2")
                     .arg(scroll->widget()->minimumSizeHint().width())
                     .arg(viewport->width());
    for (QWidget* child : scroll->widget()->findChildren<QWidget*>()) {
        // isVisibleTo leaves out what is hidden inside the page, whether or not the page itself is
        // on screen. Windows such as menus have their own place on the screen and may reach past
        // the page.
        if (!child->isVisibleTo(&page) || child->isWindow())
            continue;
        // Maps the point just behind the child's last pixel. In a viewport of 740, a child at x
        // 700 that is 40 wide ends at 740 and fits; one that is 50 wide ends at 750 and is
        // reported.
        const int right = child->mapTo(viewport, QPoint(child->width(), 0)).x();
        if (right > viewport->width()) {
            const auto* label = qobject_cast<const QLabel*>(child);
            found << QStringLiteral("%1 \"%2\" ends at %3 of %4")
                         .arg(QString::fromLatin1(child->metaObject()->className()),
                              label ? label->text() : child->accessibleName())
                         .arg(right)
                         .arg(viewport->width());
        }
    }
    return found;
}

// The application state over stores in memory; real switchers get a fake client and real
// routers live on the test's own port.
class AppStateConnectionsTest : public PageTestBase {
protected:
    AppStateConnectionsTest()
    {
        AppStateWiring wiring;
        // Member initialisers run before the constructor's body, so prefs already exists here. The
        // simulator store and the device store below share it.
        wiring.simulatorSpeicher = std::make_shared<SimulatorSpeicher>(prefs, std::make_shared<MemoryCredentialStore>());
        wiring.switcherClient = [] { return std::make_shared<FakeSwitcherClient>(); };
        // The group is ignored, so a device of whatever kind is sent to the one local port. The
        // lambda holds this fixture and reads the port only when it is asked.
        wiring.geraetePort = [this](DeviceGroup) { return router.port(); };
        state = std::make_unique<AppState>(DeviceStore {QStringLiteral("Velvorn.devices"), prefs}, std::move(wiring),
                                           german_);
    }

    void TearDown() override
    {
        // The page was built on a reference to the state, so it has to go first. Both are gone
        // before the base class tears down.
        page.reset();
        state.reset();
        PageTestBase::TearDown();
    }

    ConnectionsPage& makePage()
    {
        // The last argument makes the simulator sheets. It returns null here, so tests on this
        // page add their simulators through the state instead.
        page.reset(makeConnectionsPage(*state, german_, std::make_unique<FakeBrowserBackend>(log), [](Kind) -> QDialog* { return nullptr; }));
        auto* connections = qobject_cast<ConnectionsPage*>(page.get());
        EXPECT_NE(connections, nullptr);
        return *connections;
    }

    // Members are destroyed in reverse order. The router and the preferences stand before the
    // state because the state uses both.
    FakeTcpDevice router;
    std::shared_ptr<MemoryPreferencesStore> prefs = std::make_shared<MemoryPreferencesStore>();
    std::unique_ptr<AppState> state;
    std::unique_ptr<QWidget> page;
};

TEST_F(AppStateConnectionsTest, AddsEachKindToItsOwnListAndRemovesByIdentity)
{
    AppStateConnections connections(*state);
    int announced = 0;
    QObject::connect(&connections, &ConnectionsModel::listsChanged, [&] { ++announced; });

    connections.add(Kind::atem, QStringLiteral("10.0.0.1"), QStringLiteral("Regie"));
    // An empty host and name are accepted; this is the entry a user fills in later.
    connections.add(Kind::videohub, QString(), QString());
    connections.add(Kind::panel, QStringLiteral("panel.local"), QString());
    connections.add(Kind::hyperdeck, QStringLiteral("10.0.0.4"), QStringLiteral("Deck"));
    // Four additions need at least four signals between them; further ones are allowed.
    EXPECT_GE(announced, 4);
    ASSERT_EQ(state->atems().size(), 1u);
    EXPECT_EQ(state->atems()[0]->host(), QStringLiteral("10.0.0.1"));
    // The name passed to add is kept as the discovered name, while the custom name checked next
    // stays empty.
    EXPECT_EQ(state->atems()[0]->discoveredName(), QStringLiteral("Regie"));
    EXPECT_EQ(state->atems()[0]->customName(), QString());
    EXPECT_EQ(state->atems()[0]->state(), State::disconnected()) << "adding never connects";
    ASSERT_EQ(state->hyperDecks().size(), 1u);
    EXPECT_EQ(state->hyperDecks()[0]->shortLabel(), QString());

    const std::vector<std::shared_ptr<RowSession>> panels = connections.entries(Kind::panel);
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0]->host(), QStringLiteral("panel.local"));
    EXPECT_EQ(panels[0]->kind(), Kind::panel);

    const QUuid deck = state->hyperDecks()[0]->id();
    // An id that is not in the list of the given kind is no error: the task completes and both
    // lists keep their entry.
    runTask(connections.remove(Kind::atem, deck));
    EXPECT_EQ(state->hyperDecks().size(), 1u) << "an id is looked up in its own kind only";
    EXPECT_EQ(state->atems().size(), 1u);
    runTask(connections.remove(Kind::hyperdeck, deck));
    EXPECT_TRUE(connections.entries(Kind::hyperdeck).empty());
    EXPECT_EQ(connections.entries(Kind::atem).size(), 1u);
}

// A new user: adds an empty router entry, types the address of the router on 127.0.0.1,
// connects with Return, adds a simulator beside it and removes the real entry.
TEST_F(AppStateConnectionsTest, RouterFromAnEmptyEntryToConnectedAndRemoved)
{
    ConnectionsPage& connections = makePage();
    ConnectionGroup& routers = *connections.group(Kind::videohub);
    // The closing empty line is needed, since a block counts as complete only with it.
    router.setGreeting("VIDEOHUB DEVICE:\nDevice present: true\nModel name: Smart Videohub 12x12\n"
                       "Video inputs: 12\nVideo outputs: 12\n\n");
    // The reply does not depend on the request, so whatever the session sends is acknowledged in
    // the same way.
    router.setResponder("\n\n", [](const QByteArray&) { return QByteArray("ACK\n\n"); });

    // The test fills the menu itself because it never opens it by a click. The action that adds an
    // empty entry is the last one.
    routers.rebuildAddMenu();
    routers.addMenu()->actions().back()->trigger(); // "Leeren Eintrag anlegen"
    ASSERT_EQ(state->videohubs().size(), 1u);
    // This pointer is kept for the whole test; comparing it later shows that the row was not
    // rebuilt when a simulator joined it.
    auto* row = qobject_cast<RealDeviceRow*>(routers.rows().front());
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->removeButton()->isHidden()) << "the lone router stays";
    EXPECT_FALSE(row->connectButton()->isEnabled());

    // Typed key by key into the field. The session and the stored bytes already hold the address
    // before Return is pressed, so the connection does not depend on a separate save.
    QTest::keyClicks(row->addressField(), QStringLiteral("127.0.0.1"));
    VideohubSession& session = *state->videohubs().front();
    EXPECT_EQ(session.host(), QStringLiteral("127.0.0.1"));
    EXPECT_NE(prefs->bytes(QStringLiteral("Velvorn.devices")).value_or(QByteArray()).indexOf("127.0.0.1"), -1)
        << "every keystroke is stored";
    EXPECT_TRUE(row->connectButton()->isEnabled());
    QTest::keyClick(row->addressField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return session.state() == State::connected(); }));
    EXPECT_EQ(row->stateLabel()->text(), QStringLiteral("Verbunden"));
    EXPECT_FALSE(row->identityLabel()->isEmpty());

    // With a second entry in the group, the real router is no longer the only one, so its remove
    // button has to appear.
    state->addVideohubSimulator(VideohubModelle::voreinstellung(), QStringLiteral("Probe"));
    ASSERT_EQ(routers.rows().size(), 2u);
    EXPECT_NE(qobject_cast<SimulatorRow*>(routers.rows().back()), nullptr);
    EXPECT_EQ(routers.rows().front(), row) << "the real row stays as it was";
    ASSERT_FALSE(row->removeButton()->isHidden());

    row->removeButton()->click();
    // After the click the row may be deleted at any turn of the event loop, so it is not used
    // again. The state, the socket and the list of rows are waited for one by one, which also
    // shows that removing an entry closes its connection.
    ASSERT_TRUE(waitUntil([&] { return state->videohubs().size() == 1u; }));
    ASSERT_TRUE(router.waitForClientClosed());
    ASSERT_TRUE(waitUntil([&] { return routers.rows().size() == 1u; }));
    EXPECT_NE(qobject_cast<SimulatorRow*>(routers.rows().front()), nullptr);
}

// In a narrow detail area every part of the page stays within its width, in every language:
// the fields and pickers give way, the status and the remove button stay in view.
TEST_F(AppStateConnectionsTest, FitsANarrowDetailAreaInEveryLanguage)
{
    const QString longName = QStringLiteral("Regie Studio Nord Übertragungswagen");
    page.reset(makeConnectionsPage(*state, german_, std::make_unique<FakeBrowserBackend>(log), [](Kind) -> QDialog* { return nullptr; }));
    page->resize(740, 640);
    // The page has to be shown, since the scroll bar and the mapped positions mean something only
    // after a real layout.
    page->show();
    const auto check = [&](const char* what) {
        for (const AppLanguage language : {AppLanguage::de, AppLanguage::en, AppLanguage::fr}) {
            // The language changes under the living page, so its texts are replaced in place and
            // the layout has to adapt to words of another length.
            german_.setLanguage(language);
            // After the wide size the next language starts at 1260 and goes back to 740, so the
            // layout must also be able to shrink and not only to grow.
            for (const int width : {740, 1260}) {
                page->resize(width, 640);
                // Resizing and new texts take effect through posted layout events; measuring
                // before they run would see the old geometry.
                QCoreApplication::processEvents();
                const QStringList problems = overflowing(*page);
                EXPECT_TRUE(problems.isEmpty())
                    << problems.join(QStringLiteral("; ")).toStdString() << "\n"
                    << what << ", language " << int(language) << ", " << width << " px";
            }
        }
    };
    check("placeholders only");

    // The longest model name meets a long custom name in each kind, which asks the most of the
    // pickers and fields side by side.
    state->addATEMSimulator(AtemModelle::ausstattung(longestName(AtemModelle::alle())), longName);
    state->addVideohubSimulator(longestName(VideohubModelle::alle()), longName);
    state->addHyperDeckSimulator(longestName(HyperDeckModelle::alle()), longName, QStringLiteral("K12"));
    state->addPanelSimulator(longestName(PanelModelle::alle()), longName);
    AppStateConnections connections(*state);
    for (const Kind kind : {Kind::atem, Kind::videohub, Kind::hyperdeck, Kind::panel})
        connections.add(kind, QStringLiteral("studio-nord-regie.example.local"), longName);
    // One simulator and one real entry. Without both, the second check would measure a page with
    // fewer kinds of row than it claims.
    ASSERT_EQ(state->hyperDecks().size(), 2u);
    check("a simulator and a real entry of each kind");
}

} // namespace

namespace {

// The page with the real simulator sheets, shown in a window of its own.
class SimulatorByKeyboardTest : public AppStateConnectionsTest {
protected:
    ConnectionsPage& makeShownPage()
    {
        page.reset(makeConnectionsPage(*state, german_, std::make_unique<FakeBrowserBackend>(log),
                                       [this](Kind kind) -> QDialog* {
                                           // The page is looked up when the button is used, not
                                           // when this lambda is made. By then the pointer is set,
                                           // so the sheet gets the page as its parent.
                                           QDialog* sheet = makeSimulatorSheet(kind, *state, german_, page.get());
                                           // Deletion waits for the event loop because the sheet
                                           // is still emitting its own signal at this point.
                                           QObject::connect(sheet, &QDialog::finished, sheet, &QObject::deleteLater);
                                           // open returns at once, so the test can go on and press
                                           // keys in the sheet; exec would block here until the
                                           // sheet was closed.
                                           sheet->open();
                                           return sheet;
                                       }));
        page->resize(980, 640);
        page->show();
        // Qt reports a focus widget only while one of its windows is active, so the keyboard tests
        // depend on this. An ASSERT cannot stand here, as it needs a function that returns void.
        EXPECT_TRUE(QTest::qWaitForWindowActive(page.get()));
        return *qobject_cast<ConnectionsPage*>(page.get());
    }
};

} // namespace

// A simulator made by keyboard (Space on a group's "Simulator", Return in the sheet) gives
// its new row the focus, on the row's first control, and the row stands in the Tab order
// where it stands on the page. Cancelling the sheet leaves the focus on the button.
TEST_F(SimulatorByKeyboardTest, ANewSimulatorRowTakesTheFocus)
{
    ConnectionsPage& connections = makeShownPage();
    for (const Kind kind : {Kind::videohub, Kind::hyperdeck}) {
        SCOPED_TRACE(int(kind));
        ConnectionGroup& group = *connections.group(kind);
        QToolButton* button = group.simulatorButton();
        const std::size_t rowsBefore = group.rows().size();

        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
        QDialog* sheet = nullptr;
        // The assignment inside the condition is intended: it keeps the sheet that was found and
        // ends the wait once the pointer is not null.
        ASSERT_TRUE(waitUntil([&] { return (sheet = qobject_cast<QDialog*>(QApplication::activeModalWidget())); }));
        QTest::keyClick(sheet, Qt::Key_Escape);
        // Focus returns with the activation of the page's window, which can come after the sheet
        // has gone, so both are waited for.
        ASSERT_TRUE(waitUntil([&] { return QApplication::activeModalWidget() == nullptr && page->isActiveWindow(); }));
        EXPECT_EQ(group.rows().size(), rowsBefore);
        EXPECT_EQ(QApplication::focusWidget(), button) << "cancelled: the focus goes back to the button";

        QTest::keyClick(button, Qt::Key_Space);
        // The sheet is looked up again because the cancelled one deletes itself and its pointer
        // must not be used any more.
        ASSERT_TRUE(waitUntil([&] { return (sheet = qobject_cast<QDialog*>(QApplication::activeModalWidget())); }));
        // The key goes to the field that has the focus inside the sheet, as it would for a user,
        // or to the sheet if no field has it.
        QTest::keyClick(sheet->focusWidget() ? sheet->focusWidget() : sheet, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return QApplication::activeModalWidget() == nullptr && page->isActiveWindow(); }));
        ASSERT_EQ(group.rows().size(), rowsBefore + 1);
        auto* row = qobject_cast<SimulatorRow*>(group.rows().back());
        ASSERT_NE(row, nullptr);
        // The row is shown and focused by the event loop. Asking for both at once avoids accepting
        // a focus that was given to a field not yet visible.
        ASSERT_TRUE(waitUntil([&] { return row->nameField()->isVisible() && QApplication::focusWidget() == row->nameField(); }))
            << "the focus is on " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                                                  : "nothing");
        // Qt orders Tab by the creation of widgets unless told otherwise, so a row added late
        // would come after controls that stand below it on the page.
        QTest::keyClick(row->nameField(), Qt::Key_Tab);
        EXPECT_TRUE(row->isAncestorOf(QApplication::focusWidget()))
            << "Tab goes on inside the new row, not to " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
    }
}

// A recorder simulator made from its group's "Simulator" button below other rows, at the
// smallest window: the page scrolls to the new row, whose name field has the focus in view.
TEST_F(SimulatorByKeyboardTest, ANewSimulatorRowBelowOthersComesIntoView)
{
    // Three routers and three recorders make the page taller than its window of 640, so a new row
    // at the end begins out of view.
    for (int i = 0; i < 3; ++i)
        state->addVideohubSimulator(VideohubModelle::freieEingabe(20, 20), QStringLiteral("Halle %1").arg(i));
    for (int i = 0; i < 3; ++i)
        state->addHyperDeckSimulator(HyperDeckModelle::voreinstellung(), QStringLiteral("Deck %1").arg(i), QString());
    ConnectionsPage& connections = makeShownPage();
    ConnectionGroup& recorders = *connections.group(Kind::hyperdeck);
    auto* scroll = connections.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    ASSERT_TRUE(waitUntilSettled(*page));
    // The group's header just in view at the bottom of the page, its rows below.
    scroll->ensureWidgetVisible(recorders.simulatorButton(), 0, 0);
    ASSERT_TRUE(waitUntilSettled(*page));
    // These two checks fix the starting point. If the last row were already visible, the test
    // could succeed without the page scrolling at all.
    ASSERT_FALSE(recorders.simulatorButton()->visibleRegion().isEmpty());
    ASSERT_TRUE(recorders.rows().back()->visibleRegion().isEmpty());

    recorders.simulatorButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(recorders.simulatorButton(), Qt::Key_Space);
    QDialog* sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (sheet = qobject_cast<QDialog*>(QApplication::activeModalWidget())); }));
    QTest::keyClick(sheet->focusWidget() ? sheet->focusWidget() : sheet, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeModalWidget() == nullptr && page->isActiveWindow(); }));
    // Three recorders from the setup plus the new one, which is appended at the end.
    ASSERT_EQ(recorders.rows().size(), 4u);
    auto* row = qobject_cast<SimulatorRow*>(recorders.rows().back());
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == row->nameField(); }));
    // The field can have the focus before the page has finished scrolling to it, so the geometry
    // is read only after things settle.
    ASSERT_TRUE(waitUntilSettled(*page));
    // The visible region is clipped by the parents and uses the field's own coordinates. Being
    // equal to the full rectangle means that no edge of the field is cut off.
    EXPECT_EQ(row->nameField()->visibleRegion().boundingRect(), row->nameField()->rect());
}

// A change of language on the connections page, in every direction: the page, its groups,
// rows and fields stay the same objects with their words in the new language; a simulator's
// half-typed name keeps its text and focus, the page its scroll position, and nothing is
// stored or renamed by the switch. Typing on and Return then goes on as without a switch.
TEST_F(SimulatorByKeyboardTest, ALanguageSwitchChangesWordsInPlaceAndStoresNothing)
{
    VideohubSession* router = state->addVideohubSimulator(VideohubModelle::freieEingabe(20, 20), QStringLiteral("Halle"));
    for (int i = 0; i < 4; ++i)
        state->addHyperDeckSimulator(HyperDeckModelle::voreinstellung(), QStringLiteral("Deck %1").arg(i), QString());
    ConnectionsPage& connections = makeShownPage();
    auto* row = qobject_cast<SimulatorRow*>(connections.group(Kind::videohub)->row(router->id()));
    ASSERT_NE(row, nullptr);
    auto* scroll = connections.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // Without room to scroll, the position would stay at 0 and the later comparison would prove
    // nothing.
    ASSERT_GT(scroll->verticalScrollBar()->maximum(), 0);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum() / 2);
    BoundField* name = row->nameField();
    scroll->ensureWidgetVisible(name);
    name->setFocus(Qt::TabFocusReason);
    // The cursor has to stand behind the text with nothing selected, so that the typed letters are
    // appended: "Halle" becomes "Halle Ka" and is not replaced.
    name->setCursorPosition(name->text().size());
    QTest::keyClicks(name, QStringLiteral(" Ka"));
    ASSERT_EQ(router->customName(), QStringLiteral("Halle Ka"));
    // Read only after focusing and typing, since both may move the page themselves.
    const int scrolledTo = scroll->verticalScrollBar()->value();

    // A QPointer turns null when its object is deleted, so a page that was rebuilt fails the check
    // below before the plain pointers to the row and the field are used.
    const QPointer<QWidget> content = scroll->widget();
    const QPointer<SimulatorRow> sameRow = row;
    const QPointer<BoundField> sameName = name;
    int changes = 0;
    // Connected after the typing, so the counter starts at 0 and sees just what the switch itself
    // causes.
    QObject::connect(state.get(), &AppState::changed, [&] { ++changes; });
    QObject::connect(state.get(), &AppState::entryChanged, [&] { ++changes; });
    auto* heading = connections.findChild<SectionHeading*>();
    ASSERT_NE(heading, nullptr);
    const struct {
        AppLanguage to;
    } cases[] = {{AppLanguage::en}, {AppLanguage::fr}, {AppLanguage::de}};
    // The page starts in German, so each step leads to a language other than the current one and
    // the heading must change every time. The last step returns to German.
    for (const auto& c : cases) {
        SCOPED_TRACE(rawValue(c.to).toStdString());
        const QString titleBefore = heading->titleLabel()->text();
        german_.setLanguage(c.to);
        ASSERT_TRUE(waitUntilSettled(*page));
        ASSERT_TRUE(content && sameRow && sameName) << "the same content, row and field";
        EXPECT_EQ(scroll->widget(), content.data());
        EXPECT_NE(heading->titleLabel()->text(), titleBefore) << "in the new language";
        // The German wording is the key of the lookup, so the expected text follows the language
        // that was just set.
        EXPECT_EQ(name->placeholderText(), german_.text(QStringLiteral("Eigener Name")));
        // A router's row has no such toggle, and renewing its words must not create one.
        EXPECT_EQ(row->usbCToggle(), nullptr);
        EXPECT_EQ(name->text(), QStringLiteral("Halle Ka"));
        EXPECT_TRUE(name->hasFocus());
        EXPECT_EQ(scroll->verticalScrollBar()->value(), scrolledTo);
        EXPECT_EQ(router->customName(), QStringLiteral("Halle Ka")) << "not renamed by the switch";
        EXPECT_EQ(changes, 0) << "nothing stored";
    }
    // The letter lands behind "Halle Ka" without the cursor being set again, so the position
    // inside the field has survived the three switches too.
    QTest::keyClicks(name, QStringLiteral("m"));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(router->customName(), QStringLiteral("Halle Kam"));
    // Shows that the counter does react to an edit, so the zeros above were not caused by signals
    // that never arrive.
    EXPECT_GT(changes, 0);
}
