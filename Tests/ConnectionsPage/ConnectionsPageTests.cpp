#include "PageTestBase.h"

#include "UI/KitButton.h"
#include "UI/LineLimitedLabel.h"
#include "UI/Theme.h"
#include "Verbindungen/BoundField.h"
#include "Verbindungen/ConnectionsPage.h"
#include "Verbindungen/ConnectionGroup.h"
#include "Verbindungen/FoundDevicePicker.h"
#include "Verbindungen/LokalesNetzwerkHinweis.h"
#include "Verbindungen/RealDeviceRow.h"
#include "Verbindungen/SimulatorRow.h"
#include "Simulator/VideohubModelle.h"
#include "Simulator/HyperDeckModelle.h"
#include "Support/ControlPlaces.h"
#include "Support/MessageText.h"
#include "Support/ModifiedKeys.h"
#include "Support/WheelTurn.h"
#include "Support/WidgetSettle.h"
#include "Support/WindowShots.h"
#include "UI/FocusHandOver.h"
#include "UI/MessageLine.h"
#include "UI/ScrollWheelGuard.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace velvorn;
using namespace velvorn::test;
using namespace std::chrono_literals;

namespace {

using Kind = DeviceDiscovery::Kind;

const BrowserError refusal {BrowserError::Domain::dnsService, dnsServicePolicyDenied, QStringLiteral("PolicyDenied")};

QStringList actionTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("—") : action->text());
    return texts;
}

class ConnectionsPageTest : public PageTestBase {
protected:
    ConnectionsPage& makePage(std::chrono::milliseconds wartezeit = 24h, bool withSettings = true)
    {
        ConnectionsPage::Services services;
        services.browser = std::make_unique<FakeBrowserBackend>(log);
        services.simulatorAnlegen = [this](Kind kind) -> QDialog* {
            sheets.push_back(kind);
            return nullptr;
        };
        if (withSettings) {
            services.netzwerkEinstellungenOeffnen = [this] {
                ++settingsOpened;
                return false;
            };
        }
        services.suchWartezeit = wartezeit;
        page = new ConnectionsPage(model, german_, std::move(services), &window);
        return *page;
    }

    std::size_t browseCount() const { return log->browses.size(); }

    ConnectionsPage* page = nullptr;
    std::vector<Kind> sheets;
    int settingsOpened = 0;
};

TEST_F(ConnectionsPageTest, FourGroupsInThePagesOrderWithPlaceholdersAndTheirActions)
{
    ConnectionsPage& connections = makePage();
    const std::vector<Kind> order {Kind::atem, Kind::videohub, Kind::hyperdeck, Kind::panel};
    for (std::size_t index = 0; index < order.size(); ++index) {
        ConnectionGroup* group = connections.groups()[index];
        EXPECT_EQ(group, connections.group(order[index]));
        EXPECT_FALSE(group->placeholder()->isHidden());
        EXPECT_FALSE(group->addButton()->isHidden());
        EXPECT_FALSE(group->simulatorButton()->isHidden());
    }
    ConnectionGroup& recorders = *connections.group(Kind::hyperdeck);
    EXPECT_EQ(recorders.addButton()->text(), QStringLiteral("HyperDeck hinzufügen"));

    // The placeholder adds an empty entry at once; the simulator buttons open the kind's sheet.
    auto buttons = recorders.placeholder()->findChildren<KitButton*>();
    ASSERT_EQ(buttons.size(), 2);
    buttons[0]->click();
    EXPECT_EQ(model.added, (std::vector<FakeConnectionsModel::Added> {{Kind::hyperdeck, {}, {}}}));
    EXPECT_TRUE(recorders.placeholder()->isHidden());
    EXPECT_EQ(recorders.rows().size(), 1u);
    buttons[1]->click();
    connections.group(Kind::panel)->simulatorButton()->click();
    EXPECT_EQ(sheets, (std::vector {Kind::hyperdeck, Kind::panel}));
}

TEST_F(ConnectionsPageTest, AddMenuOffersOnlyDevicesWhoseAddressNoEntryUses)
{
    ConnectionsPage& connections = makePage();
    window.show();
    ASSERT_TRUE(connections.discovery().isSearching()) << "the search runs while the page is shown";
    ConnectionGroup& atems = *connections.group(Kind::atem);
    ConnectionGroup& routers = *connections.group(Kind::videohub);
    EXPECT_FALSE(atems.searchingLabel()->isHidden());

    model.addATEM(QStringLiteral(" 10.0.0.7 "));
    found(atemType, {QStringLiteral("Regie"), QStringLiteral("Studio")});
    found(videohubType, {QStringLiteral("Regie"), QStringLiteral("R&D <b>x</b>")});
    EXPECT_FALSE(atems.searchingLabel()->isHidden()) << "nothing is offered before an address is known";
    resolve(QStringLiteral("Studio"), QStringLiteral("10.0.0.8"));
    resolveIn(atemType, QStringLiteral("Regie"), QStringLiteral("10.0.0.7"));

    atems.rebuildAddMenu();
    EXPECT_EQ(actionTexts(*atems.addMenu()),
              (QStringList {QStringLiteral("Studio — 10.0.0.8"), QStringLiteral("—"), QStringLiteral("Leeren Eintrag anlegen")}))
        << "Regie's address is taken by the entry";
    EXPECT_TRUE(atems.searchingLabel()->isHidden());

    routers.rebuildAddMenu();
    EXPECT_EQ(actionTexts(*routers.addMenu()),
              (QStringList {QStringLiteral("Nichts Neues im Netzwerk gefunden"), QStringLiteral("Leeren Eintrag anlegen")}))
        << "router services are not resolved yet";
    resolve(QStringLiteral("R&D <b>x</b>"), QStringLiteral("10.0.0.20"));
    resolveIn(videohubType, QStringLiteral("Regie"), QStringLiteral("10.0.0.7"));
    routers.rebuildAddMenu();
    const QStringList routerItems = actionTexts(*routers.addMenu());
    EXPECT_TRUE(routerItems.contains(QStringLiteral("R&&D <b>x</b> — 10.0.0.20"))) << routerItems.join(u'|').toStdString();
    EXPECT_TRUE(routerItems.contains(QStringLiteral("Regie (ATEM) — 10.0.0.7"))) << "each group compares its own entries";

    // Choosing a found device adds it unconnected, and it leaves the menu.
    atems.addMenu()->actions().front()->trigger();
    EXPECT_EQ(model.added.back(), (FakeConnectionsModel::Added {Kind::atem, QStringLiteral("10.0.0.8"), QStringLiteral("Studio")}));
    atems.rebuildAddMenu();
    EXPECT_EQ(actionTexts(*atems.addMenu()).front(), QStringLiteral("Nichts Neues im Netzwerk gefunden"));
    EXPECT_EQ(atems.rows().size(), 2u);

    window.hide();
    EXPECT_FALSE(connections.discovery().isSearching()) << "leaving the page stops the search";
    EXPECT_TRUE(atems.searchingLabel()->isHidden());
}

TEST_F(ConnectionsPageTest, HintOnlyAfterARefusedOrEmptySearch)
{
    ConnectionsPage& connections = makePage(50ms);
    window.show();
    LokalesNetzwerkHinweis& hint = *connections.hint();
    EXPECT_TRUE(hint.isHidden()) << "not while searching";

    ASSERT_TRUE(waitUntil([&] { return connections.discovery().suchzustand() == Suchzustand::nichtsGefunden; }));
    EXPECT_FALSE(hint.isHidden());
    EXPECT_TRUE(hint.textLabel()->text().startsWith(QStringLiteral("Im Netzwerk wurde nichts gefunden.")));
    EXPECT_TRUE(hint.textLabel()->text().contains(QStringLiteral("Avahi"))) << "the desktop's own wording";
    EXPECT_FALSE(hint.textLabel()->text().contains(QStringLiteral("Systemeinstellungen")));
    EXPECT_EQ(hint.textLabel()->palette().color(QPalette::WindowText), Theme::textSecondary());
    EXPECT_FALSE(hint.settingsButton()->isHidden());
    EXPECT_EQ(hint.settingsButton()->title(), QStringLiteral("Netzwerkeinstellungen öffnen"));
    // The hint speaks for the search now; the groups no longer say that it is searching.
    EXPECT_TRUE(connections.discovery().isSearching());
    EXPECT_TRUE(connections.group(Kind::atem)->searchingLabel()->isHidden());

    hint.settingsButton()->click();
    EXPECT_EQ(settingsOpened, 1);

    // "Erneut suchen" ends the running browsers and starts new ones.
    const std::size_t before = browseCount();
    hint.searchAgainButton()->click();
    EXPECT_EQ(browseCount(), before + 4);
    EXPECT_TRUE(log->browses[before - 1]->cancelled);
    EXPECT_TRUE(hint.isHidden());

    log->browse(atemType).report({BrowserState::Kind::waiting, refusal});
    deliver();
    ASSERT_EQ(connections.discovery().suchzustand(), Suchzustand::freigabeVerweigert);
    EXPECT_FALSE(hint.isHidden());
    EXPECT_TRUE(hint.textLabel()->text().startsWith(QStringLiteral("Die Suche im Netzwerk wurde abgewiesen.")));
    EXPECT_EQ(hint.textLabel()->palette().color(QPalette::WindowText), Theme::danger());

    found(atemType, {QStringLiteral("Regie")});
    EXPECT_EQ(connections.discovery().suchzustand(), Suchzustand::gefunden);
    EXPECT_TRUE(hint.isHidden());
}

// The hint of an empty search appears after the waiting time in a place kept for it from
// the start: nothing below it moves (a click aimed at a row lands on that row).
TEST_F(ConnectionsPageTest, GroupsKeepTheirPlaceWhenTheHintAppears)
{
    // A waiting time long enough that the page is laid out and measured while it still
    // searches, even on a busy machine.
    ConnectionsPage& connections = makePage(3s);
    window.resize(780, 600);
    connections.resize(window.size());
    window.show();
    const auto groupTops = [&] {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        std::vector<int> tops;
        for (const Kind kind : {Kind::atem, Kind::videohub, Kind::hyperdeck, Kind::panel})
            tops.push_back(connections.group(kind)->mapTo(&connections, QPoint()).y());
        return tops;
    };
    ASSERT_EQ(connections.discovery().suchzustand(), Suchzustand::sucht);
    const std::vector<int> whileSearching = groupTops();
    EXPECT_TRUE(connections.hint()->isHidden());
    EXPECT_FALSE(connections.group(Kind::atem)->searchingLabel()->isHidden());

    ASSERT_TRUE(waitUntil([&] { return connections.discovery().suchzustand() == Suchzustand::nichtsGefunden; }));
    EXPECT_FALSE(connections.hint()->isHidden());
    EXPECT_EQ(groupTops(), whileSearching);
    // The hint lies above the first group, not over it.
    const QRect hintArea(connections.hint()->mapTo(&connections, QPoint()), connections.hint()->size());
    EXPECT_LE(hintArea.bottom(), whileSearching.front());

    // Once something is found the place is given up.
    found(atemType, {QStringLiteral("Regie")});
    EXPECT_TRUE(connections.hint()->isHidden());
    EXPECT_LT(groupTops().front(), whileSearching.front());
}

// Without the search service the page says so once, calmly, and offers a new search; the
// network settings cannot help there, and where nothing can open them they are never offered.
TEST_F(ConnectionsPageTest, AMissingSearchServiceIsExplainedOnceWithASearchAgain)
{
    const BrowserError missing {BrowserError::Domain::dnsService, dnsServiceNotRunning, QStringLiteral("Daemon not running")};
    for (const bool withSettings : {true, false}) {
        SCOPED_TRACE(withSettings);
        ConnectionsPage& connections = makePage(50ms, withSettings);
        window.show();
        connections.show();
        LokalesNetzwerkHinweis& hint = *connections.hint();
        found(atemType, {QStringLiteral("Regie")});
        for (const Kind kind : DeviceDiscovery::allKinds)
            log->browse(DeviceDiscovery::serviceType(kind)).report({BrowserState::Kind::failed, missing});
        deliver();
        ASSERT_EQ(connections.discovery().suchzustand(), Suchzustand::dienstFehlt);
        EXPECT_FALSE(hint.isHidden());
        EXPECT_TRUE(hint.textLabel()->text().contains(QStringLiteral("Avahi")));
        EXPECT_FALSE(hint.textLabel()->text().contains(QStringLiteral("Daemon not running")));
        EXPECT_EQ(hint.textLabel()->palette().color(QPalette::WindowText), Theme::textSecondary());
        EXPECT_TRUE(hint.settingsButton()->isHidden());
        EXPECT_FALSE(hint.searchAgainButton()->isHidden());
        EXPECT_EQ(connections.discovery().errorMessage(), std::nullopt);

        // Nothing was found and nothing opens the network settings: still no button for them.
        hint.searchAgainButton()->click();
        ASSERT_TRUE(waitUntil([&] { return connections.discovery().suchzustand() == Suchzustand::gefunden; }));
        delete page;
        page = nullptr;
    }
}

TEST_F(ConnectionsPageTest, BecomingActiveRestartsOnlyARefusedOrEmptySearch)
{
    ConnectionsPage& connections = makePage();
    window.show();
    spinFor(50ms); // the platform's own activation of the new window comes first
    const std::size_t started = browseCount();
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(browseCount(), started) << "a running search is left alone";

    log->browse(atemType).report({BrowserState::Kind::failed, refusal});
    deliver();
    ASSERT_EQ(connections.discovery().suchzustand(), Suchzustand::freigabeVerweigert);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_EQ(browseCount(), started);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(browseCount(), started + 4);
    EXPECT_EQ(connections.discovery().suchzustand(), Suchzustand::sucht);

    // The same after the search service was missing (started meanwhile, say).
    log->browse(atemType).report(
        {BrowserState::Kind::failed, BrowserError {BrowserError::Domain::dnsService, dnsServiceNotRunning, {}}});
    deliver();
    ASSERT_EQ(connections.discovery().suchzustand(), Suchzustand::dienstFehlt);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(browseCount(), started + 8);
    EXPECT_EQ(connections.discovery().suchzustand(), Suchzustand::sucht);
}

TEST_F(ConnectionsPageTest, LanguageChangeRebuildsTheTextsAndKeepsTheEntries)
{
    ConnectionsPage& connections = makePage();
    window.show();
    const QUuid id = model.addVideohub(QStringLiteral("10.0.0.2")).id();
    german_.setLanguage(AppLanguage::fr);
    ConnectionGroup& routers = *connections.group(Kind::videohub);
    EXPECT_EQ(routers.addButton()->text(), german_.text(QStringLiteral("Videohub hinzufügen")));
    EXPECT_NE(routers.addButton()->text(), QStringLiteral("Videohub hinzufügen"));
    auto* row = qobject_cast<RealDeviceRow*>(routers.row(id));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->connectButton()->title(), german_.text(QStringLiteral("Verbinden")));
    EXPECT_EQ(row->addressField()->placeholderText(), QStringLiteral("Adresse IP ou nom d’hôte"));
    EXPECT_TRUE(connections.discovery().isSearching()) << "the search goes on";
}

TEST_F(ConnectionsPageTest, SearchErrorIsShownAsPlainText)
{
    ConnectionsPage& connections = makePage();
    window.show();
    EXPECT_TRUE(connections.searchErrorLabel()->isEmpty());
    log->browse(videohubType).report(
        {BrowserState::Kind::failed, BrowserError {BrowserError::Domain::other, -2, QStringLiteral("<b>kaputt</b>")}});
    deliver();
    EXPECT_FALSE(connections.searchErrorLabel()->isEmpty());
    EXPECT_EQ(connections.searchErrorLabel()->text(), QStringLiteral("Suche nach Videohub fehlgeschlagen: <b>kaputt</b>"));
    EXPECT_FALSE(connections.searchErrorLabel()->toolTip().contains(QStringLiteral("<b>")));
}

// A row's error, short or of many kilobytes, comes and goes without moving a field or
// button of its row or of the rows below it, a simulator's row included; the search's own
// error line keeps its room too.
TEST_F(ConnectionsPageTest, ErrorLinesMoveNoControl)
{
    VideohubSession& real = model.addVideohub(QStringLiteral("10.0.0.7"));
    model.addVideohub(QStringLiteral("10.0.0.8"));
    HyperDeckSession& simulated = model.addHyperDeckSimulator(HyperDeckModelle::voreinstellung());
    model.addHyperDeck(QStringLiteral("10.0.0.9"));
    ConnectionsPage& connections = makePage();
    window.resize(739, 615);
    connections.resize(window.size());
    window.show();
    expectMessagesMoveNoControl(connections, [&](const std::optional<QString>& message) { real.setErrorMessage(test::verbatimOf(message)); });
    expectMessagesMoveNoControl(connections,
                                [&](const std::optional<QString>& message) { simulated.setErrorMessage(test::verbatimOf(message)); });

    settleLayout();
    const auto before = controlPlaces(connections);
    log->browse(videohubType).report(
        {BrowserState::Kind::failed, BrowserError {BrowserError::Domain::other, -2, longMessage()}});
    deliver();
    settleLayout();
    EXPECT_FALSE(connections.searchErrorLabel()->isEmpty());
    const QStringList moved = movedControls(before, controlPlaces(connections));
    EXPECT_TRUE(moved.isEmpty()) << moved.join(QStringLiteral("; ")).toStdString();
}

// In the page area of a 980 × 640 window a row's connect failure stands whole, in German
// and in French; the connect button that turns into "Trennen" keeps its place and the
// address field its width.
TEST_F(ConnectionsPageTest, ARowsConnectFailureStandsWholeAndItsButtonKeepsItsPlace)
{
    VideohubSession& router = model.addVideohub(QStringLiteral("10.0.0.7"));
    ConnectionsPage& connections = makePage();
    window.resize(740, 640);
    connections.setGeometry(window.rect());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* row = qobject_cast<RealDeviceRow*>(connections.group(Kind::videohub)->row(router.id()));
    ASSERT_NE(row, nullptr);

    const QString missing = QStringLiteral(
        "Die Switcher-Bibliothek für ATEM (libBMDSwitcherAPI.so) ist auf diesem Rechner nicht installiert.");
    for (const QString& failure : {missing, localizationIn("fr").text(missing)}) {
        router.setErrorMessage(test::verbatimOf(failure));
        settleLayout();
        EXPECT_EQ(row->errorLabel()->text(), failure);
        EXPECT_TRUE(row->errorLabel()->showsWhole()) << row->errorLabel()->laidOutLines().join('|').toStdString();
    }
    keep(window.grab().toImage(), QStringLiteral("connections-row-failure"));

    router.setState(SwitcherConnectionState::disconnected());
    settleLayout();
    const QRect connect(row->connectButton()->mapTo(&connections, QPoint()), row->connectButton()->size());
    const QRect address = row->addressField()->geometry();
    router.setState(SwitcherConnectionState::connecting());
    settleLayout();
    ASSERT_FALSE(row->disconnectButton()->isHidden());
    EXPECT_EQ(QRect(row->disconnectButton()->mapTo(&connections, QPoint()), row->disconnectButton()->size()), connect);
    EXPECT_EQ(row->addressField()->geometry(), address);
}

// Scrolling the page over a simulated router's model box must not change the router: a
// 20x20 router turned into a 10x10 one keeps only what fits. The box chooses nothing on the
// wheel, focused or not; only Return in its open list does.
TEST_F(ConnectionsPageTest, TheWheelScrollsThePageOverAModelBoxAndOnlyReturnChooses)
{
    const ScrollWheelGuard guard;
    const VideohubModell twenty = VideohubModelle::alle().at(3);
    ASSERT_EQ(twenty.inputCount, 20);
    VideohubSession& router = model.addVideohubSimulator(twenty);
    for (int more = 0; more < 8; ++more)
        model.addVideohubSimulator(twenty);
    ConnectionsPage& connections = makePage();
    window.resize(980, 640);
    connections.setGeometry(window.rect());
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* scroll = connections.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    ASSERT_TRUE(waitUntil([&] { return scroll->verticalScrollBar()->maximum() > 0; })) << "the page scrolls";
    auto* row = qobject_cast<SimulatorRow*>(connections.group(Kind::videohub)->row(router.id()));
    ASSERT_NE(row, nullptr);
    QComboBox& picker = *row->modelPicker();
    ASSERT_EQ(picker.currentIndex(), 3);
    ASSERT_FALSE(picker.hasFocus());
    ASSERT_TRUE(scroll->viewport()->rect().contains(picker.mapTo(scroll->viewport(), picker.rect().center())))
        << "the box is in view";

    turnWheelOver(picker, 1);
    EXPECT_EQ(picker.currentIndex(), 3);
    EXPECT_FALSE(picker.hasFocus()) << "the wheel gives no focus";
    EXPECT_GT(scroll->verticalScrollBar()->value(), 0) << "the page scrolled";
    spinFor(100ms);
    EXPECT_EQ(router.simuliertesModell(), twenty);

    // With the focus the wheel chooses nothing either; only Return in the open list does.
    scroll->verticalScrollBar()->setValue(0);
    picker.setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(picker.hasFocus());
    turnWheelOver(picker, 1);
    EXPECT_EQ(picker.currentIndex(), 3);
    EXPECT_GT(scroll->verticalScrollBar()->value(), 0) << "the page scrolled";
    spinFor(100ms);
    EXPECT_EQ(router.simuliertesModell(), twenty);
    // Nor does a digit or letter with Ctrl, Alt or Meta.
    expectNoModifiedKeyChooses(picker);
    EXPECT_EQ(router.simuliertesModell(), twenty);
    QTest::keyClick(&picker, Qt::Key_Down);
    ASSERT_TRUE(picker.view()->isVisible());
    QTest::keyClick(picker.view(), Qt::Key_Down);
    QTest::keyClick(picker.view(), Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return router.simuliertesModell() == VideohubModelle::alle().at(4); }));
}

// At the smallest window the groups' add menus, wider than their buttons at the right
// edge, open inside the window.
TEST_F(ConnectionsPageTest, TheAddMenusOpenInsideTheWindow)
{
    ConnectionsPage& connections = makePage();
    window.resize(980, 640);
    connections.setGeometry(window.rect());
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    settleLayout();
    const QRect inside(window.mapToGlobal(QPoint(0, 0)), window.size());
    for (const Kind kind : {Kind::atem, Kind::videohub, Kind::panel, Kind::hyperdeck}) {
        QToolButton* add = connections.group(kind)->addButton();
        QRect shown;
        QTimer::singleShot(0, add->menu(), [&] {
            shown = add->menu()->geometry();
            add->menu()->close();
        });
        add->showMenu();
        ASSERT_TRUE(shown.isValid()) << add->text().toStdString();
        EXPECT_TRUE(inside.contains(shown)) << add->text().toStdString() << ": " << shown.x() << "," << shown.y() << " "
                                            << shown.width() << "x" << shown.height();
        EXPECT_GE(shown.top(), add->mapToGlobal(QPoint(0, add->height())).y()) << "below its button";
    }
}

// The next control Tab reaches after `from`.
QWidget* nextTabStop(QWidget* from)
{
    QWidget* widget = from;
    do {
        widget = widget->nextInFocusChain();
        if (widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy())
            return widget;
    } while (widget != from);
    return nullptr;
}

// A control as a failure message names it: its kind, its text or name, and its row's kind.
std::string described(const QWidget* widget)
{
    if (!widget)
        return "none";
    QString text = QString::fromLatin1(widget->metaObject()->className());
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget); button && !button->text().isEmpty())
        text += QStringLiteral(" \"%1\"").arg(button->text());
    if (!widget->accessibleName().isEmpty())
        text += QStringLiteral(" [%1]").arg(widget->accessibleName());
    for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (qobject_cast<const RealDeviceRow*>(up) || qobject_cast<const ConnectionGroup*>(up)) {
            text += QStringLiteral(" in %1 %2").arg(QString::fromLatin1(up->metaObject()->className()))
                        .arg(quintptr(up), 0, 16);
            break;
        }
    }
    return text.toStdString();
}

std::vector<std::string> described(const std::vector<QWidget*>& widgets)
{
    std::vector<std::string> texts;
    for (const QWidget* widget : widgets)
        texts.push_back(described(widget));
    return texts;
}

class ConnectionsKeyboardTest : public ConnectionsPageTest {
protected:
    ConnectionsPage& showPage()
    {
        ConnectionsPage& connections = makePage();
        window.resize(980, 900);
        connections.setGeometry(window.rect());
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        return connections;
    }

    // Presses `button` by keyboard, as Tab and Space would.
    static void press(QWidget* button)
    {
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
    }

    static bool focusIn(const QWidget* part)
    {
        const QWidget* focused = QApplication::focusWidget();
        return part && focused && (focused == part || part->isAncestorOf(focused));
    }
};

// A device added by keyboard: its row takes the focus, and Tab goes through its fields
// where the row stands, before the next group's controls.
TEST_F(ConnectionsKeyboardTest, ANewRowTakesTheFocusAndStandsInTheTabOrderWhereItIs)
{
    model.addATEM(QStringLiteral("10.0.0.1"));
    ConnectionsPage& connections = showPage();
    ConnectionGroup& recorders = *connections.group(Kind::hyperdeck);
    ConnectionGroup& panels = *connections.group(Kind::panel);

    // From the placeholder's button, and then from the header's add menu.
    press(recorders.placeholder()->findChildren<KitButton*>().at(0));
    ASSERT_EQ(recorders.rows().size(), 1u);
    EXPECT_TRUE(waitUntil([&] { return focusIn(recorders.rows().at(0)); }));
    EXPECT_EQ(QApplication::focusWidget(), qobject_cast<RealDeviceRow*>(recorders.rows().at(0))->picker());

    recorders.rebuildAddMenu();
    QAction* empty = recorders.addMenu()->actions().constLast();
    ASSERT_EQ(empty->text(), QStringLiteral("Leeren Eintrag anlegen"));
    recorders.addButton()->setFocus(Qt::TabFocusReason);
    empty->trigger();
    ASSERT_EQ(recorders.rows().size(), 2u);
    auto* added = qobject_cast<RealDeviceRow*>(recorders.rows().at(1));
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == added->picker(); }));

    ASSERT_TRUE(waitUntil([&] { return added->isVisible() && recorders.rows().at(0)->isVisible(); }));
    // Tab order: the header, the first row, the new row, then the Smart Control group.
    const auto tabStopsOf = [](const QWidget& row) {
        std::vector<QWidget*> stops;
        for (QWidget* stop : focusStops(row)) {
            if (stop->isEnabled() && (stop->focusPolicy() & Qt::TabFocus))
                stops.push_back(stop);
        }
        return stops;
    };
    const std::vector<QWidget*> first = tabStopsOf(*recorders.rows().at(0));
    const std::vector<QWidget*> second = tabStopsOf(*added);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    std::vector<QWidget*> walked;
    for (QWidget* stop = nextTabStop(recorders.simulatorButton()); walked.size() < first.size() + second.size();
         stop = nextTabStop(stop))
        walked.push_back(stop);
    std::vector<QWidget*> expected = first;
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(described(walked), described(expected));
    QWidget* after = nextTabStop(second.back());
    EXPECT_TRUE(after == panels.addButton()) << "after the new row: " << (after ? after->metaObject()->className() : "none");
}

// An empty entry added from the add menu of a group low on the page, at the smallest window:
// the page scrolls to the new row, and the field that took the focus stands whole in view,
// so what the user types next is seen.
TEST_F(ConnectionsKeyboardTest, ANewRowLowOnThePageComesIntoViewWithItsFocusedField)
{
    for (int n = 1; n <= 3; ++n) {
        model.addATEM(QStringLiteral("10.0.0.%1").arg(n));
        model.addVideohub(QStringLiteral("10.0.1.%1").arg(n));
    }
    ConnectionsPage& connections = showPage();
    window.resize(980, 640);
    connections.setGeometry(window.rect());
    ConnectionGroup& recorders = *connections.group(Kind::hyperdeck);
    auto* scroll = connections.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    ASSERT_TRUE(waitUntil([&] { return scroll->verticalScrollBar()->maximum() > 0; }));
    // The group's header just in view at the bottom of the page.
    scroll->ensureWidgetVisible(recorders.addButton(), 0, 0);
    settleLayout();
    ASSERT_FALSE(recorders.addButton()->visibleRegion().isEmpty());

    recorders.rebuildAddMenu();
    QAction* empty = recorders.addMenu()->actions().constLast();
    ASSERT_EQ(empty->text(), QStringLiteral("Leeren Eintrag anlegen"));
    empty->trigger();
    ASSERT_EQ(recorders.rows().size(), 1u);
    const auto focusedInView = [] {
        const QWidget* focused = QApplication::focusWidget();
        return focused && focused->isVisible() && focused->visibleRegion().boundingRect() == focused->rect();
    };
    ASSERT_TRUE(waitUntilSettled(window));
    EXPECT_TRUE(focusIn(recorders.rows().at(0)));
    EXPECT_TRUE(focusedInView()) << "the focus is on " << described(QApplication::focusWidget());
}

// An entry removed with its trash button by keyboard hands the focus to the row that takes
// its place (the trash button there), to the row above for the last one, and to the
// placeholder once the group is empty; for a lone switcher, whose row keeps no trash
// button, to the field that follows it.
TEST_F(ConnectionsKeyboardTest, RemovingARowLeavesTheFocusInItsGroup)
{
    const HyperDeckSession& a = model.addHyperDeck(QStringLiteral("10.0.0.1"));
    const HyperDeckSession& b = model.addHyperDeck(QStringLiteral("10.0.0.2"));
    const HyperDeckSession& c = model.addHyperDeck(QStringLiteral("10.0.0.3"));
    const ATEMSession& first = model.addATEM(QStringLiteral("10.0.0.4"));
    const ATEMSession& second = model.addATEM(QStringLiteral("10.0.0.5"));
    ConnectionsPage& connections = showPage();
    ConnectionGroup& recorders = *connections.group(Kind::hyperdeck);
    ConnectionGroup& switchers = *connections.group(Kind::atem);
    const auto rowOf = [](ConnectionGroup& group, const QUuid& id) {
        return qobject_cast<RealDeviceRow*>(group.row(id));
    };

    const QUuid cId = c.id();
    press(rowOf(recorders, b.id())->removeButton());
    ASSERT_EQ(recorders.rows().size(), 2u);
    EXPECT_EQ(described(QApplication::focusWidget()), described(rowOf(recorders, cId)->removeButton())) << "the row below";

    const QUuid aId = a.id();
    press(rowOf(recorders, cId)->removeButton());
    ASSERT_EQ(recorders.rows().size(), 1u);
    EXPECT_EQ(described(QApplication::focusWidget()), described(rowOf(recorders, aId)->removeButton())) << "the row above";

    press(rowOf(recorders, aId)->removeButton());
    ASSERT_TRUE(recorders.rows().empty());
    EXPECT_EQ(described(QApplication::focusWidget()), described(recorders.placeholder()->findChildren<KitButton*>().at(0)));

    const QUuid secondId = second.id();
    press(rowOf(switchers, first.id())->removeButton());
    ASSERT_EQ(switchers.rows().size(), 1u);
    ASSERT_TRUE(rowOf(switchers, secondId)->removeButton()->isHidden()) << "a lone switcher stays";
    EXPECT_EQ(described(QApplication::focusWidget()), described(rowOf(switchers, secondId)->addressField()));
}

} // namespace
