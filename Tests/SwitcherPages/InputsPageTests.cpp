/*
 * Drives the page for naming a switcher's inputs and outputs and for routing its aux outputs,
 * through its real widgets. An action in a field or source box goes to the ATEMSession and on to a
 * scripted client or a simulator; the session's news then change the page, so most results are
 * waited for. With the scripted client the tests check which calls were sent, with the simulator
 * what the switcher holds afterwards. The fixture adds a router lookup and a panel factory for the
 * linked router below the aux rows. Sessions are made before their pages, so they outlive them.
 */
#include "ATEM/Pages/AuxRoutingTab.h"
#include "ATEM/Pages/InputsPage.h"
#include "ATEM/Pages/LabelRow.h"
#include "ATEM/Pages/LabelsTab.h"
#include "ATEM/Pages/PageParts.h"
#include "ATEM/Pages/TallyBadge.h"
#include "UI/CommitField.h"
#include "PageTestSupport.h"
#include "Support/ControlPlaces.h"
#include "Support/MessageText.h"
#include "Support/ModifiedKeys.h"
#include "Support/WheelTurn.h"
#include "Simulator/VideohubModelle.h"
#include "UI/LineLimitedLabel.h"
#include "UI/MessageLine.h"
#include "UI/TabButton.h"
#include "Videohub/RoutingPanel.h"
#include "Videohub/VideohubSession.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QFocusEvent>
#include <QPointer>
#include <QTest>

using namespace velvorn;
using namespace velvorn::test;

namespace {

// The application state's router lookup, answered by the test.
class FakeRouterLookup final : public LinkedRouterLookup {
public:
    // Not owned. A test that destroys its router has to clear this first, or the next lookup would
    // hand out a dangling pointer. Assigning it directly changes the answer without telling the
    // page.
    VideohubSession* router = nullptr;
    mutable int lookups = 0;

    // Gives the same router for whichever session asks; a test that wants none for a session has
    // to set null.
    VideohubSession* kreuzschiene(const ATEMSession&) const override
    {
        ++lookups;
        return router;
    }
    void set(VideohubSession* next)
    {
        // Stored before the signal, so that a slot which looks the router up again at once gets
        // the new one.
        router = next;
        emit changed();
    }
};

void pressReturn(QLineEdit* field)
{
    QTest::keyClick(field, Qt::Key_Return);
}

void loseFocus(QLineEdit* field)
{
    // Sends the event straight to the field without moving the real focus. This makes the field
    // commit as if it had been left, even on a page that is not shown and in a field that had no
    // focus.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
}

class InputsPageTest : public PageTest {
protected:
    // Builds a page that is not yet shown; tests that need real focus, scrolling or popups show it
    // themselves. The factory notes each panel it is asked for and returns a plain label, so tests
    // can count panels without building a real one. The page keeps using the session, the texts
    // and the lookup, which therefore have to outlive it.
    std::unique_ptr<InputsPage> makePage(ATEMSession& session, AnschlussTab tab = AnschlussTab::eingaenge)
    {
        auto page = std::make_unique<InputsPage>(session, texts, &lookup, [this](VideohubSession& router, const QString& title) {
            panelsMade.push_back({&router, title});
            return new QLabel(title);
        });
        page->setTab(tab);
        page->resize(980, 640);
        return page;
    }

    // Finds a row by input id. The cast holds on the two label tabs alone: on the routing tab the
    // body is an AuxRoutingTab, and calling this there would be undefined behaviour. An unknown id
    // fails the test and gives null.
    static LabelRow* row(const InputsPage& page, std::int64_t id)
    {
        for (LabelRow* row : static_cast<LabelsTab*>(page.body())->rows()) {
            if (row->id() == id)
                return row;
        }
        ADD_FAILURE() << "no row " << id;
        return nullptr;
    }

    FakeRouterLookup lookup;
    // The router and title of each panel asked for, in order. The pointers are kept for comparison
    // and own nothing.
    std::vector<std::pair<VideohubSession*, QString>> panelsMade;
};

} // namespace

TEST_F(InputsPageTest, OnlyAConnectedSwitcherShowsTheTabs)
{
    auto session = std::make_unique<ATEMSession>(QUuid::createUuid(), QStringLiteral("10.0.0.9"), QString(), QString(),
                                                 fake, texts);
    auto page = makePage(*session, AnschlussTab::ausgaenge);
    EXPECT_TRUE(visibleTexts(*page->body()).contains(notConnectedNotice));
    EXPECT_TRUE(page->errorLine()->isEmpty());
    // Set on the session, not on the page: the page takes the text over at once, as the check
    // without a wait shows.
    session->setErrorMessage(Message(QStringLiteral("Verbindung fehlgeschlagen.")));
    EXPECT_EQ(page->errorLine()->text(), QStringLiteral("Verbindung fehlgeschlagen."));
    EXPECT_FALSE(page->errorLine()->isEmpty());

    // The tab chosen while disconnected holds when the switcher connects.
    runTask(session->connect());
    ASSERT_TRUE(waitUntil([&] { return session->state().isConnected(); }));
    // The scripted client has no aux outputs, so the notice for an empty list takes the place of
    // the one for a missing connection. It is waited for, since the lists are read after the
    // connection stands.
    EXPECT_TRUE(waitUntil([&] {
        return visibleTexts(*page->body()).contains(QStringLiteral("Dieser Mischer meldet keine Aux-Ausgänge."));
    }));
    page->setTab(AnschlussTab::eingaenge);
    EXPECT_TRUE(visibleTexts(*page->body()).contains(QStringLiteral("Keine Eingänge geladen.")));
}

// A refused name's message stands above the rows without moving a field of them, on the
// label tabs and the routing tab alike.
TEST_F(InputsPageTest, AnErrorLineMovesNoControl)
{
    auto session = makeSimulatedSession();
    // Each tab gets a page of its own on the same session, so the controls are compared within one
    // freshly laid out page.
    for (const AnschlussTab tab : {AnschlussTab::eingaenge, AnschlussTab::ausgaenge, AnschlussTab::routing}) {
        SCOPED_TRACE(int(tab));
        auto page = makePage(*session, tab);
        page->resize(739, 615);
        // Shown, so that the layout runs and the controls have real positions to compare.
        page->show();
        expectMessagesMoveNoControl(*page, [&](const std::optional<QString>& message) {
            session->setErrorMessage(test::verbatimOf(message));
            // Confirms that the message did reach the line; otherwise controls that stay in place
            // would prove nothing.
            EXPECT_EQ(page->errorLine()->text().isEmpty(), !message.has_value());
        });
    }
}

TEST_F(InputsPageTest, ANameTooLongIsRefusedAndTheFieldKeepsIt)
{
    auto session = makeSimulatedSession();
    auto page = makePage(*session);
    LabelRow* first = row(*page, 1);
    ASSERT_NE(first, nullptr);
    const QString tooLong = QStringLiteral("Kamera links oben 123"); // 21 characters
    first->longField()->setText(tooLong);
    pressReturn(first->longField());
    // The refusal comes back through the session: Return hands the text over, and the error set
    // there is what the page shows.
    ASSERT_TRUE(waitUntil([&] { return session->errorMessage().has_value(); }));
    EXPECT_EQ(page->errorLine()->text(), QStringLiteral("Der Name ist zu lang (21 von maximal 20 Zeichen)."));
    EXPECT_FALSE(page->errorLine()->isEmpty());
    // The refused text is left in the field so that it can be shortened rather than typed again.
    EXPECT_EQ(first->longField()->text(), tooLong);

    // An accepted name comes back through the session, trimmed by the switcher.
    first->shortField()->setText(QStringLiteral(" CAM "));
    // Leaving a field commits it just as Return does. The wait ends when the session's new name
    // has replaced " CAM " in the field.
    loseFocus(first->shortField());
    ASSERT_TRUE(waitUntil([&] { return row(*page, 1)->shortField()->text() == QStringLiteral("CAM"); }));
}

TEST_F(InputsPageTest, ARemoteRenameReplacesOnlyItsOwnRow)
{
    auto session = makeSimulatedSession();
    auto page = makePage(*session);
    LabelRow* first = row(*page, 1);
    LabelRow* second = row(*page, 2);
    ASSERT_TRUE(first && second);
    // Set but not committed, so the field now differs from the name the session holds.
    first->longField()->setText(QStringLiteral("Halbe Eingabe"));

    runTask(session->setInputLongName(2, QStringLiteral("Publikum")));
    ASSERT_TRUE(waitUntil([&] { return second->longField()->text() == QStringLiteral("Publikum"); }));
    // The pointer is compared because a rebuilt row would show the session's name and lose the
    // unfinished text.
    EXPECT_EQ(row(*page, 1), first); // the rows stay, and with them the edit
    EXPECT_EQ(first->longField()->text(), QStringLiteral("Halbe Eingabe"));

    // The switcher renaming the row being edited wins over the edit.
    runTask(session->setInputLongName(1, QStringLiteral("Totale")));
    ASSERT_TRUE(waitUntil([&] { return first->longField()->text() == QStringLiteral("Totale"); }));
}

TEST_F(InputsPageTest, OnlyAChangedTextIsSentAndEveryCommitSendsIt)
{
    fake->script.inputs = {{1, QStringLiteral("Kamera 1"), QStringLiteral("CAM1"), SwitcherPortType::external, true},
                           {8001, QStringLiteral("Aux 1"), QStringLiteral("AUX1"), SwitcherPortType::auxOutput, true}};
    // 8001 stands in both lists, so the input tab and the aux tab each have a row for it.
    fake->script.auxOutputs = {{8001, QStringLiteral("Aux 1"), QStringLiteral("AUX1"), 1}};
    auto session = makeFakeSession();

    struct Case {
        AnschlussTab tab;
        std::int64_t id;
        QString longMember;
        QString shortMember;
    };
    const Case cases[] = {
        {AnschlussTab::eingaenge, 1, QStringLiteral("setInputLongName"), QStringLiteral("setInputShortName")},
        // An aux output listed among the inputs is named there too.
        {AnschlussTab::eingaenge, 8001, QStringLiteral("setInputLongName"), QStringLiteral("setInputShortName")},
        // The aux tab goes the aux way, which re-reads the aux outputs afterwards.
        {AnschlussTab::ausgaenge, 8001, QStringLiteral("setInputLongName"), QStringLiteral("setInputShortName")},
    };
    // Each row of the table runs the same steps: first commits without a change, which must send
    // nothing, then commits with one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto page = makePage(*session, c.tab);
        LabelRow* target = row(*page, c.id);
        ASSERT_NE(target, nullptr);
        // Drops the calls made so far, such as those for loading the lists, so that what is
        // counted below comes from the fields.
        fake->clearCalls();
        pressReturn(target->longField());
        loseFocus(target->longField());
        loseFocus(target->shortField());
        // That nothing was sent cannot be waited for as a condition, so the event loop runs for a
        // short while to let a wrong call show up.
        spinFor(20ms);
        EXPECT_TRUE(fake->calls().empty());

        // Return and then the loss of focus each send the changed text.
        target->longField()->setText(QStringLiteral(" Neu "));
        // Return sends the text, and so does the loss of focus after it, because the field still
        // differs from the name in the session: the fake records a rename but its script keeps the
        // old name.
        pressReturn(target->longField());
        loseFocus(target->longField());
        target->shortField()->setText(QString());
        pressReturn(target->shortField());
        // The short name is committed last, so by the time its call is there both calls for the
        // long name are recorded too.
        ASSERT_TRUE(waitUntil([&] { return fake->callsTo(c.shortMember).size() == 1; }));
        // The text is expected with its blanks, and below an empty short name is expected as well:
        // the page neither trims nor checks, that is left to the client.
        const FakeSwitcherClient::Call longCall{c.longMember, {c.id, QStringLiteral(" Neu ")}};
        EXPECT_EQ(fake->callsTo(c.longMember), (std::vector{longCall, longCall}));
        EXPECT_EQ(fake->callsTo(c.shortMember).front(), (FakeSwitcherClient::Call{c.shortMember, {c.id, QString()}}));
    }
}

TEST_F(InputsPageTest, SignalLightsAndTallyBadgesFollowTheSwitcher)
{
    fake->script.inputs = {{1, QStringLiteral("A"), {}, SwitcherPortType::external, true},
                           {2, QStringLiteral("B"), {}, SwitcherPortType::external, false},
                           {3, QStringLiteral("C"), {}, SwitcherPortType::colorBars, false}};
    // The two flags after the id are program and preview: input 1 is on both, input 2 on preview
    // alone, and input 3 has no entry.
    fake->script.tally = {{1, true, true}, {2, false, true}};
    auto session = makeFakeSession();
    auto page = makePage(*session);
    // Reads both marks of a row as one pair, program first. The row is looked up anew each time,
    // so the helper also serves after an update.
    const auto lit = [&](std::int64_t id) {
        TallyMarks* marks = row(*page, id)->tallyMarks();
        return std::pair(marks->program()->isLit(), marks->preview()->isLit());
    };
    EXPECT_EQ(lit(1), std::pair(true, true));
    EXPECT_EQ(lit(2), std::pair(false, true));
    EXPECT_EQ(lit(3), std::pair(false, false)); // no tally reported for it
    EXPECT_TRUE(row(*page, 1)->signalLight()->property("signalPresent").toBool());
    EXPECT_FALSE(row(*page, 2)->signalLight()->property("signalPresent").toBool());
    QStringList types;
    // The row must hold exactly one label of this kind, the port type, which colorBars turns into
    // "Farbbalken".
    for (const LineLimitedLabel* type : row(*page, 3)->findChildren<LineLimitedLabel*>())
        types.append(type->text());
    EXPECT_EQ(types, QStringList{QStringLiteral("Farbbalken")});

    fake->script.tally = {{3, true, false}};
    // The event carries no tally itself. It makes the session read the tally again, and that read
    // finds the script changed just before.
    fake->yieldEvent(SwitcherClientEvent::tallyChanged());
    ASSERT_TRUE(waitUntil([&] { return lit(3) == std::pair(true, false); }));
    // The new tally replaces the old one whole: input 1 is missing from it, so both its marks go
    // dark.
    EXPECT_EQ(lit(1), std::pair(false, false));
}

// Each column heading stands over its column, also while the rows scroll (the scroll
// bar takes room from the rows only) and after the tally marks at the right.
TEST_F(InputsPageTest, ColumnHeadingsStandOverTheirFields)
{
    // Enough rows, with ids 0 to 23, to overflow the list at the page's height; the scroll bar is
    // what could push headings and fields apart.
    for (int id = 0; id < 24; ++id)
        fake->script.inputs.push_back({id, QStringLiteral("Kamera %1").arg(id), {}, SwitcherPortType::external, true});
    auto session = makeFakeSession();
    auto page = makePage(*session);
    page->show();
    // Lets the pending layout run, since the positions compared below are not final before it.
    QCoreApplication::processEvents();
    auto* tab = static_cast<LabelsTab*>(page->body());
    const LabelRow* first = tab->rows().front();
    ASSERT_NE(first, nullptr);
    QScrollArea* list = nullptr;
    // Climbs from the row to the scroll area around it, so the test does not depend on how many
    // containers lie between.
    for (QWidget* up = first->parentWidget(); up && !list; up = up->parentWidget())
        list = qobject_cast<QScrollArea*>(up);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->verticalScrollBar()->isVisible()) << "24 rows need scrolling";
    // Headings and fields have different parents, so their positions are comparable only after
    // mapping both to the page.
    const auto leftOf = [&](const QWidget* widget) { return widget->mapTo(page.get(), QPoint()).x(); };
    const auto heading = [&](const QString& text) -> const QLabel* {
        for (const QLabel* label : page->findChildren<QLabel*>()) {
            // Hidden labels are passed over, because one with the same text but not on show would
            // have a position that means nothing.
            if (label->text() == text && label->isVisible())
                return label;
        }
        ADD_FAILURE() << "no heading " << text.toStdString();
        return nullptr;
    };
    const QLabel* longHeading = heading(QStringLiteral("Long Name"));
    const QLabel* shortHeading = heading(QStringLiteral("Short Name"));
    ASSERT_TRUE(longHeading && shortHeading);
    EXPECT_EQ(leftOf(longHeading), leftOf(first->longField()));
    EXPECT_EQ(leftOf(shortHeading), leftOf(first->shortField()));
    // The headings stay above the rows when they scroll.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    EXPECT_EQ(leftOf(shortHeading), leftOf(first->shortField()));
    // Compares the heading's bottom edge with the top of the visible list. The + 1 lets them
    // touch: with the list at 60, a heading ending at 60 passes and one ending at 61 fails.
    EXPECT_LT(shortHeading->mapTo(page.get(), QPoint(0, shortHeading->height())).y(),
              list->viewport()->mapTo(page.get(), QPoint()).y() + 1);
}

TEST_F(InputsPageTest, AnAuxFedByAnotherAuxShowsThatSourceAsTheLastItem)
{
    fake->script.inputs = {{0, QStringLiteral("Black"), {}, SwitcherPortType::black, true},
                           {1, QStringLiteral("Kamera 1"), {}, SwitcherPortType::external, true},
                           {8001, QStringLiteral("Aux 1"), {}, SwitcherPortType::auxOutput, true},
                           {8002, QStringLiteral("Aux 2"), {}, SwitcherPortType::auxOutput, true}};
    // Aux 1 takes its picture from 8002, itself an aux output, and aux outputs are not offered as
    // sources.
    fake->script.auxOutputs = {{8001, QStringLiteral("Aux 1"), QString(), 8002}};
    auto session = makeFakeSession();
    auto page = makePage(*session, AnschlussTab::routing);
    auto* tab = static_cast<AuxRoutingTab*>(page->body());
    AuxRoutingRow* first = tab->rows().front();
    QComboBox* picker = first->picker();
    // Two selectable inputs, then the routed source as an extra item. It is labelled by its number
    // although the inputs call it Aux 2.
    const QStringList items{QStringLiteral("0 — Black"), QStringLiteral("1 — Kamera 1"), QStringLiteral("Eingang 8002")};
    QStringList shown;
    for (int i = 0; i < picker->count(); ++i)
        shown.append(picker->itemText(i));
    EXPECT_EQ(shown, items);
    EXPECT_EQ(picker->currentIndex(), 2);

    // Once a selectable source is routed, the extra item is gone.
    fake->script.auxOutputs.front().sourceId = 1;
    // Emits the signal a user's choice gives; setCurrentIndex would not send activated. The script
    // was changed first, because the fake answers reads from it and the session has to find source
    // 1 when it reads the outputs again.
    emit picker->activated(1);
    ASSERT_TRUE(waitUntil([&] { return session->auxOutputs().front().sourceId == 1; }));
    // The box is down to the two selectable inputs, as the routed source is now one of them.
    EXPECT_TRUE(waitUntil([&] { return picker->count() == 2; }));
    EXPECT_EQ(picker->currentText(), QStringLiteral("1 — Kamera 1"));
}

TEST_F(InputsPageTest, ChoosingTheRoutedSourceSendsNothingAndAFailureFallsBack)
{
    fake->script.inputs = {{0, QStringLiteral("Black"), {}, SwitcherPortType::black, true},
                           {1, QStringLiteral("Kamera 1"), {}, SwitcherPortType::external, true},
                           {8001, QString(), {}, SwitcherPortType::auxOutput, true}};
    fake->script.auxOutputs = {{8001, QString(), QString(), 1}};
    auto session = makeFakeSession();
    auto page = makePage(*session, AnschlussTab::routing);
    auto* tab = static_cast<AuxRoutingTab*>(page->body());
    AuxRoutingRow* aux = tab->rows().front();
    // The output has an empty name, so its number stands in the label.
    EXPECT_EQ(aux->nameLabel()->text(), QStringLiteral("Ausgang 8001"));
    EXPECT_EQ(aux->picker()->currentText(), QStringLiteral("1 — Kamera 1"));
    // isVisibleTo tells whether the header would show if its tab did; plain isVisible would be
    // false here, as the page is not shown.
    EXPECT_TRUE(tab->header()->isVisibleTo(tab));

    fake->clearCalls();
    // Entry 1 is the source already routed, so choosing it again must send nothing.
    emit aux->picker()->activated(1);
    spinFor(20ms);
    EXPECT_TRUE(fake->callsTo(QStringLiteral("setAuxSource")).empty());

    fake->failWith(QStringLiteral("setAuxSource"), SwitcherClientError::operationFailed(QStringLiteral("Abgelehnt.")));
    emit aux->picker()->activated(0);
    ASSERT_TRUE(waitUntil([&] { return session->errorMessage().has_value(); }));
    // The call is recorded although it fails: output 8001 was asked to take source 0, exactly
    // once.
    EXPECT_EQ(fake->callsTo(QStringLiteral("setAuxSource")),
              (std::vector<FakeSwitcherClient::Call>{{QStringLiteral("setAuxSource"), {std::int64_t(8001), std::int64_t(0)}}}));
    EXPECT_EQ(page->errorLine()->text(), session->errorMessage()->german());
    // The box goes back to the session's source, which the failed call did not change. Otherwise
    // it would show a route that the switcher does not have.
    EXPECT_EQ(aux->picker()->currentText(), QStringLiteral("1 — Kamera 1"));
}

// By keyboard alone, an aux output's source box chooses nothing on an arrow key: the key
// opens its list on the routed source, and only Return routes the one chosen there.
TEST_F(InputsPageTest, AnArrowKeyOpensTheSourceListAndOnlyReturnRoutes)
{
    fake->script.inputs = {{0, QStringLiteral("Black"), {}, SwitcherPortType::black, true},
                           {1, QStringLiteral("Kamera 1"), {}, SwitcherPortType::external, true},
                           {2, QStringLiteral("Kamera 2"), {}, SwitcherPortType::external, true},
                           {8001, QString(), {}, SwitcherPortType::auxOutput, true}};
    fake->script.auxOutputs = {{8001, QString(), QString(), 1}};
    auto session = makeFakeSession();
    auto page = makePage(*session, AnschlussTab::routing);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    // Keyboard focus and popups need an active window, so the page is shown, waited for and
    // activated before the keys are sent.
    QApplication::setActiveWindow(page.get());
    QComboBox* picker = static_cast<AuxRoutingTab*>(page->body())->rows().front()->picker();
    ASSERT_EQ(picker->currentIndex(), 1);
    fake->clearCalls();

    // Each key starts from the closed box and has to open the list on entry 1, the routed source.
    // Escape then closes the list with nothing chosen. Page Down and End are the telling ones,
    // since on an ordinary closed box they would jump to another entry.
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_End, Qt::Key_Left, Qt::Key_Right,
                              Qt::Key_Space}) {
        picker->setFocus(Qt::TabFocusReason);
        QTest::keyClick(picker, key);
        ASSERT_TRUE(picker->view()->isVisible()) << "key " << key;
        EXPECT_EQ(picker->view()->currentIndex().row(), 1) << "key " << key;
        // While the list is open the keys belong to its view, so Escape is sent there and not to
        // the box.
        QTest::keyClick(picker->view(), Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !picker->view()->isVisible(); })) << "key " << key;
        EXPECT_EQ(picker->currentIndex(), 1) << "key " << key;
    }
    spinFor(20ms);
    EXPECT_TRUE(fake->callsTo(QStringLiteral("setAuxSource")).empty());

    // The first Down only opens the list on entry 1; the second moves to entry 2 inside it, and
    // Return chooses that. So source 2 is what output 8001 is asked to take.
    QTest::keyClick(picker, Qt::Key_Down);
    ASSERT_TRUE(picker->view()->isVisible());
    QTest::keyClick(picker->view(), Qt::Key_Down);
    QTest::keyClick(picker->view(), Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return !fake->callsTo(QStringLiteral("setAuxSource")).empty(); }));
    EXPECT_EQ(fake->callsTo(QStringLiteral("setAuxSource")),
              (std::vector<FakeSwitcherClient::Call>{{QStringLiteral("setAuxSource"), {std::int64_t(8001), std::int64_t(2)}}}));
}

// On the simulator: a typed digit or letter on the closed aux box only opens its list and
// marks the entry it begins, an arrow only opens it, with Ctrl, Alt or Meta it does nothing,
// the wheel over the focused box passes it by; the simulator's route changes on Return in
// the open list, and only then.
TEST_F(InputsPageTest, NoKeyButReturnRoutesAnAuxOutput)
{
    auto session = makeSimulatedSession();
    ASSERT_FALSE(session->auxOutputs().empty());
    auto page = makePage(*session, AnschlussTab::routing);
    page->resize(980, 640);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    QApplication::setActiveWindow(page.get());
    QComboBox* picker = static_cast<AuxRoutingTab*>(page->body())->rows().front()->picker();
    const auto routed = [&] { return session->auxOutputs().front().sourceId; };
    // Gives the first entry whose text begins with the character, or -1 for none. Entries begin
    // with the source number, so a digit finds a source by its id.
    const auto entryFor = [&](QChar digit) {
        for (int row = 0; row < picker->count(); ++row) {
            if (picker->itemText(row).startsWith(digit))
                return row;
        }
        return -1;
    };
    // Keeps the route at the start and each different one after it. The changed signal also comes
    // for other news, hence the comparison with the last route noted. A route that came and went
    // in between would still leave its trace here.
    std::vector<std::int64_t> routes{routed()};
    QObject::connect(session.get(), &ATEMSession::changed, page.get(), [&] {
        if (!session->auxOutputs().empty() && routes.back() != routed())
            routes.push_back(routed());
    });
    const int shown = picker->currentIndex();
    picker->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return picker->hasFocus(); }));

    for (const char typed : {'1', '2', '3', '0', 'c'}) {
        QTest::keyClick(picker, typed);
        ASSERT_TRUE(picker->view()->isVisible()) << typed;
        // Where no entry begins with the character, there is nothing to mark, and the checks on
        // opening and closing still apply.
        if (const int row = entryFor(QLatin1Char(typed)); row >= 0) {
            EXPECT_EQ(picker->view()->currentIndex().row(), row) << typed;
        }
        QTest::keyClick(picker->view(), Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !picker->view()->isVisible(); })) << typed;
        // Marking an entry in the open list must not change the box itself, and Escape has to
        // leave it on the routed source.
        EXPECT_EQ(picker->currentIndex(), shown) << typed;
    }
    QTest::keyClick(picker, Qt::Key_Down);
    ASSERT_TRUE(picker->view()->isVisible());
    QTest::keyClick(picker->view(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !picker->view()->isVisible(); }));
    // The wheel is turned both ways, because at the first or last entry a turn in one direction
    // would have nowhere to go.
    turnWheelOver(*picker, 1);
    turnWheelOver(*picker, -1);
    EXPECT_EQ(picker->currentIndex(), shown);
    // Ctrl, Alt or Meta with a digit or letter neither opens the list nor routes.
    expectNoModifiedKeyChooses(*picker);

    // Picks a source other than the routed one, since choosing the same again would send nothing:
    // 3 if 2 is routed, otherwise 2.
    const QChar target = routed() == 2 ? QLatin1Char('3') : QLatin1Char('2');
    ASSERT_GE(entryFor(target), 0);
    QTest::keyClick(picker, target.toLatin1());
    ASSERT_TRUE(picker->view()->isVisible());
    QTest::keyClick(picker->view(), Qt::Key_Return);
    // The entry begins with its source number, so the digit typed is also the id expected in the
    // route, for example '3' gives source 3.
    const std::int64_t wanted = target.digitValue();
    EXPECT_TRUE(waitUntil([&] { return routed() == wanted; }));
    // Exactly two routes, the one at the start and the wanted one. A route set by one of the
    // earlier keys would stand between them.
    EXPECT_EQ(routes, (std::vector<std::int64_t>{routes.front(), wanted})) << "only Return routed";
}

TEST_F(InputsPageTest, TheLinkedRouterShowsOnlyWhileConnectedWithOutputLabels)
{
    auto router = std::make_unique<VideohubSession>(QUuid::createUuid(), QStringLiteral("10.0.0.9"), QString(), QString(),
                                                    VideohubModelle::voreinstellung(), std::nullopt, texts);
    // The router session connects without being asked to here. The wait covers the output labels
    // too, because the section needs both before it shows a panel.
    ASSERT_TRUE(waitUntil([&] { return router->state().isConnected() && !router->snapshot().outputLabels.empty(); }));

    // Never for a simulated switcher, whatever the lookup says.
    {
        auto simulated = makeSimulatedSession();
        // The router is set before the page is made, so the section could have shown it from the
        // start. That the factory was not called shows that no panel was built and hidden either.
        lookup.set(router.get());
        auto page = makePage(*simulated, AnschlussTab::routing);
        auto* tab = static_cast<AuxRoutingTab*>(page->body());
        EXPECT_EQ(tab->routerSection()->routingPanel(), nullptr);
        EXPECT_TRUE(panelsMade.empty());
    }

    // A real switcher without aux outputs: the text instead of the header, and the router below.
    lookup.set(nullptr);
    auto session = makeFakeSession();
    auto page = makePage(*session, AnschlussTab::routing);
    auto* tab = static_cast<AuxRoutingTab*>(page->body());
    EXPECT_TRUE(tab->emptyText()->isVisibleTo(tab));
    EXPECT_FALSE(tab->header()->isVisibleTo(tab));
    EXPECT_EQ(tab->routerSection()->routingPanel(), nullptr);

    // The lookup's signal alone brings the panel: the page is neither rebuilt nor given another
    // tab.
    lookup.set(router.get());
    ASSERT_NE(tab->routerSection()->routingPanel(), nullptr);
    EXPECT_TRUE(tab->routerSection()->isVisibleTo(tab));
    ASSERT_EQ(panelsMade.size(), 1u);
    EXPECT_EQ(panelsMade.front(), std::pair(router.get(), QStringLiteral("Kreuzschiene")));

    // Further news of the router keep the one panel.
    router->setErrorMessage(Message(QStringLiteral("x")));
    // An error message is news of the router too, but it must not have the panel built again,
    // which would throw away what the user is doing in it.
    EXPECT_EQ(panelsMade.size(), 1u);

    // Not connected, or connected without output labels: nothing at all.
    router->setState(SwitcherConnectionState::connecting());
    EXPECT_EQ(tab->routerSection()->routingPanel(), nullptr);
    EXPECT_FALSE(tab->routerSection()->isVisibleTo(tab));
    // The labels go while the router is still connecting, and then it connects. So the missing
    // labels alone keep the panel away in the check that follows.
    VideohubSnapshot noLabels = router->snapshot();
    noLabels.outputLabels.clear();
    router->setSnapshot(noLabels);
    router->setState(SwitcherConnectionState::connected());
    EXPECT_EQ(tab->routerSection()->routingPanel(), nullptr);

    // The panel goes with its router.
    VideohubSnapshot labelled = noLabels;
    labelled.outputLabels = {{0, QStringLiteral("Output 1")}};
    // One output label on a connected router is enough to bring the panel back, again without a
    // new lookup.
    router->setSnapshot(labelled);
    ASSERT_NE(tab->routerSection()->routingPanel(), nullptr);
    // Assigned directly and not through set(), so no signal is sent. The section has to learn of
    // the end from the router itself, and a lookup it makes then finds null and not the dying
    // router.
    lookup.router = nullptr;
    router.reset();
    EXPECT_EQ(tab->routerSection()->routingPanel(), nullptr);
}

namespace {

// One switch of language, as the language a page is built in and the one it changes to.
struct LanguageStep {
    AppLanguage from;
    AppLanguage to;
};
// The three steps form a ring, so each language is left once and entered once.
constexpr LanguageStep languageSteps[] = {
    {AppLanguage::de, AppLanguage::en}, {AppLanguage::en, AppLanguage::fr}, {AppLanguage::fr, AppLanguage::de}};

// Gives the nearest scroll area among the widget's ancestors, or null if it stands in none.
QScrollArea* scrollAreaAround(QWidget* widget)
{
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(up))
            return area;
    }
    return nullptr;
}

} // namespace

// A change of language changes the words where they stand: the same page, tab strip, list
// and rows, the list where it was scrolled to, a half-typed name with its focus, and nothing
// sent to the switcher; Return then sends the name as it would without a switch.
TEST_F(InputsPageTest, ALanguageSwitchKeepsTheLabelsTabAndSendsNothing)
{
    auto session = makeSimulatedSession();
    // Makes each round's typed name different: Kam1, Kam2, Kam3. The simulator keeps the name from
    // the round before, and typing that again would leave no change to send.
    int step = 0;
    for (const LanguageStep& languages : languageSteps) {
        SCOPED_TRACE(rawValue(languages.to).toStdString());
        // Set before the page is made, so the page starts in the old language and the switch below
        // is the change under test.
        texts.setLanguage(languages.from);
        auto page = makePage(*session);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        QApplication::setActiveWindow(page.get());
        // A QPointer turns null when its widget is destroyed, so it shows a rebuilt page even if
        // the new widget lies at the old address.
        const QPointer<QWidget> body = page->body();
        const QPointer<QWidget> strip = page->tabStrip();
        auto* tab = static_cast<LabelsTab*>(page->body());
        const auto rowsBefore = tab->rows();
        // The last external input, far down the list.
        std::int64_t id = -1;
        // The loop runs to the end and keeps the last match. Without an external input the id
        // stays -1, and the row lookup fails the test.
        for (const auto& input : session->inputs()) {
            if (input.portType == SwitcherPortType::external)
                id = input.id;
        }
        const QPointer<LabelRow> target = row(*page, id);
        ASSERT_TRUE(target);
        QScrollArea* list = scrollAreaAround(target);
        ASSERT_NE(list, nullptr);
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        QLineEdit* field = target->longField();
        field->setFocus(Qt::MouseFocusReason);
        field->selectAll();
        const QString typed = QStringLiteral("Kam%1").arg(++step);
        // Typed key by key over the selected name, as a user would, and not committed: the field
        // now holds an unfinished edit.
        QTest::keyClicks(field, typed);
        QCoreApplication::processEvents();
        // Read after the typing, since giving a field the focus may itself move the list.
        const int scrolled = list->verticalScrollBar()->value();
        // A list standing at 0 would pass the later comparison even if the switch had thrown it
        // back to the top.
        ASSERT_GT(scrolled, 0) << "the list must scroll for this test";
        // Kept so that the check below can show that the two languages really differ in this word;
        // with equal words the test would not notice a page that ignores the switch.
        const QString longHeading = texts.text(QStringLiteral("Long Name"));

        texts.setLanguage(languages.to);
        QCoreApplication::processEvents();
        ASSERT_TRUE(body && strip && target) << "a switch must keep the page's widgets";
        EXPECT_EQ(page->body(), body.data());
        // The same pointers in the same order, so no row was replaced or moved.
        EXPECT_EQ(tab->rows(), rowsBefore);
        EXPECT_EQ(list->verticalScrollBar()->value(), scrolled);
        EXPECT_EQ(field->text(), typed);
        EXPECT_TRUE(field->hasFocus());
        EXPECT_NE(texts.text(QStringLiteral("Long Name")), longHeading);
        EXPECT_EQ(field->placeholderText(), texts.text(QStringLiteral("Long Name")));
        EXPECT_EQ(page->tabStrip()->tab(0)->title(), texts.text(QStringLiteral("Eingänge beschriften")));
        EXPECT_TRUE(visibleTexts(*page).contains(texts.text(QStringLiteral("Long Name"))));
        EXPECT_TRUE(visibleTexts(*page).contains(texts.text(QStringLiteral("Eingänge & Ausgänge"))));
        // Gives a rename sent by mistake time to reach the simulator before the name is read back.
        spinFor(30ms);
        // Reads the name from the session and not from the field, as the field shows the typed
        // text either way.
        const auto nameOf = [&] {
            for (const auto& input : session->inputs()) {
                if (input.id == id)
                    return input.longName;
            }
            return QString();
        };
        EXPECT_NE(nameOf(), typed) << "the switch sent the half-typed name";

        // The edit outlived the switch as an edit: Return still sends it, and the simulator takes
        // it over.
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_TRUE(waitUntil([&] { return nameOf() == typed; }));
    }
}

// The routing tab keeps its rows and source boxes through a switch, and its words follow.
TEST_F(InputsPageTest, ALanguageSwitchKeepsTheRoutingTabAndRoutesNothing)
{
    fake->script.inputs = {{0, QStringLiteral("Black"), {}, SwitcherPortType::black, true},
                           {1, QStringLiteral("Kamera 1"), {}, SwitcherPortType::external, true},
                           {8001, QString(), {}, SwitcherPortType::auxOutput, true}};
    // Source 7 is not among the inputs, so the box needs an extra item for it. That item's label
    // is made from a translated pattern, which has to follow the language.
    fake->script.auxOutputs = {{8001, QString(), QString(), 7}};
    auto session = makeFakeSession();
    for (const LanguageStep& languages : languageSteps) {
        SCOPED_TRACE(rawValue(languages.to).toStdString());
        texts.setLanguage(languages.from);
        auto page = makePage(*session, AnschlussTab::routing);
        auto* tab = static_cast<AuxRoutingTab*>(page->body());
        const QPointer<AuxRoutingRow> aux = tab->rows().front();
        const QPointer<QComboBox> picker = aux->picker();
        fake->clearCalls();

        texts.setLanguage(languages.to);
        // Checked without running the event loop, so the widgets take the new words while
        // setLanguage runs.
        ASSERT_TRUE(aux && picker);
        EXPECT_EQ(page->body(), tab);
        // The pattern holds %@ where the number goes, so the test fills it in the same way before
        // comparing.
        EXPECT_EQ(aux->nameLabel()->text(), texts.text(QStringLiteral("Ausgang %@")).replace(QStringLiteral("%@"), QStringLiteral("8001")));
        // Black, Kamera 1 and the extra item for source 7, which stays the current one at index 2.
        // The aux output itself is not offered.
        EXPECT_EQ(picker->count(), 3);
        EXPECT_EQ(picker->currentIndex(), 2);
        EXPECT_EQ(picker->currentText(), texts.text(QStringLiteral("Eingang %@")).replace(QStringLiteral("%@"), QStringLiteral("7")));
        EXPECT_TRUE(visibleTexts(*tab).contains(texts.text(QStringLiteral("Quelle"))));
        spinFor(20ms);
        EXPECT_TRUE(fake->calls().empty());
    }
}

// The router section's panel stays and takes its title in the new language.
TEST_F(InputsPageTest, TheLinkedRoutersPanelKeepsItselfThroughASwitch)
{
    auto router = std::make_unique<VideohubSession>(QUuid::createUuid(), QStringLiteral("10.0.0.9"), QString(), QString(),
                                                    VideohubModelle::voreinstellung(), std::nullopt, texts);
    ASSERT_TRUE(waitUntil([&] { return router->state().isConnected() && !router->snapshot().outputLabels.empty(); }));
    lookup.set(router.get());
    auto session = makeFakeSession();
    // Uses the real panel instead of the fixture's plain label, because the title has to change
    // inside a panel that stays.
    InputsPage page(*session, texts, &lookup, [this](VideohubSession& linked, const QString& title) {
        return new RoutingPanel(linked, title, texts);
    });
    page.setTab(AnschlussTab::routing);
    auto* tab = static_cast<AuxRoutingTab*>(page.body());
    // The cast gives null for another kind of widget, and the pointer also turns null if the panel
    // is destroyed during the switch.
    const QPointer<RoutingPanel> panel = qobject_cast<RoutingPanel*>(tab->routerSection()->routingPanel());
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->titleLabel()->text(), QStringLiteral("Kreuzschiene"));
    texts.setLanguage(AppLanguage::en);
    ASSERT_TRUE(panel);
    EXPECT_EQ(tab->routerSection()->routingPanel(), panel.data());
    EXPECT_EQ(panel->titleLabel()->text(), QStringLiteral("Routing matrix"));
}

// A refused name's message goes once the name is typed back; it stays gone on the routing
// tab. A failure that came later is not the refusal and stays.
TEST_F(InputsPageTest, ANameTypedBackAfterARefusalTakesTheMessageAway)
{
    auto session = makeSimulatedSession();
    auto page = makePage(*session);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    QApplication::setActiveWindow(page.get());
    LabelRow* first = row(*page, 1);
    ASSERT_NE(first, nullptr);
    QLineEdit* field = first->longField();
    const QString name = field->text();
    ASSERT_FALSE(name.isEmpty());
    // Empties the field with real keys and commits it, which the switcher refuses. It works on
    // whichever field the variable holds at the time, so it can be used again after the rows are
    // looked up anew.
    const auto refuse = [&] {
        field->setFocus(Qt::MouseFocusReason);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        pressReturn(field);
        ASSERT_TRUE(waitUntil([&] { return session->errorMessage().has_value(); }));
        EXPECT_EQ(page->errorLine()->text(), QStringLiteral("Der Name darf nicht leer sein."));
    };

    refuse();
    // The name is typed back in two parts. For a name like "Totale" this is "Total", which must
    // leave the message standing, and then the last letter, which takes it away without Return.
    QTest::keyClicks(field, name.left(name.size() - 1));
    EXPECT_FALSE(page->errorLine()->isEmpty()); // not yet the name
    QTest::keyClicks(field, name.right(1));
    EXPECT_TRUE(waitUntil([&] { return page->errorLine()->isEmpty(); }));
    // The message must be gone from the session too; cleared on the page alone, it would come back
    // with another tab.
    EXPECT_FALSE(session->errorMessage().has_value());
    page->setTab(AnschlussTab::routing);
    EXPECT_TRUE(page->errorLine()->isEmpty());

    page->setTab(AnschlussTab::eingaenge);
    // Looked up again after two changes of tab, as the row and field from before may not be the
    // ones on show now.
    first = row(*page, 1);
    field = first->longField();
    refuse();
    const Message later(QStringLiteral("Verbindung verloren."));
    // Takes the place of the refusal's message while the field still holds the refused name.
    session->setErrorMessage(later);
    QTest::keyClicks(field, name);
    spinFor(20ms);
    // Typing the name back withdraws the refusal and no other message, so the page must compare
    // what is showing with what it refused before it clears anything.
    EXPECT_EQ(session->errorMessage(), later);
    page->setTab(AnschlussTab::routing);
    EXPECT_EQ(page->errorLine()->text(), QStringLiteral("Verbindung verloren."));
}

// The one error line serves every field of a labels tab: a refusal's message stays while
// any field still holds a refused name, and goes with the last one typed back. Another
// field's name the switcher takes on the way does not take the message away either.
TEST_F(InputsPageTest, ARefusalsMessageStaysWhileAFieldStillHoldsARefusedName)
{
    auto session = makeSimulatedSession();
    // Both label tabs run on the same session. Each round puts the long names back, so the next
    // one starts without a refusal.
    for (const AnschlussTab tab : {AnschlussTab::eingaenge, AnschlussTab::ausgaenge}) {
        SCOPED_TRACE(int(tab));
        auto page = makePage(*session, tab);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        QApplication::setActiveWindow(page.get());
        const std::vector<LabelRow*> rows = static_cast<LabelsTab*>(page->body())->rows();
        ASSERT_GE(rows.size(), 2U);
        QLineEdit* first = rows[0]->longField();
        QLineEdit* second = rows[1]->longField();
        QLineEdit* accepted = rows[0]->shortField();
        const QString firstName = first->text();
        const QString secondName = second->text();
        // Replaces a field's text by keys without committing it. Typing the original name back
        // this way is what withdraws a refusal.
        const auto type = [](QLineEdit* field, const QString& text) {
            field->setFocus(Qt::MouseFocusReason);
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Backspace);
            QTest::keyClicks(field, text);
        };
        const auto refuse = [&](LabelRow* row, const QString& text) {
            type(row->longField(), text);
            pressReturn(row->longField());
            // Waits for the row's own refusal. The session's message would not do as a sign,
            // because it may still be there from the other row.
            ASSERT_TRUE(waitUntil([&] { return row->standingRefusal().has_value(); }));
        };
        // Reads the short name from the list that belongs to the tab: the inputs on the input tab,
        // otherwise the aux outputs. An id found in neither gives an empty string.
        const auto shortNameOf = [&](std::int64_t id) {
            for (const auto& input : session->inputs()) {
                if (input.id == id && tab == AnschlussTab::eingaenge)
                    return input.shortName;
            }
            for (const auto& aux : session->auxOutputs()) {
                if (aux.id == id)
                    return aux.shortName;
            }
            return QString();
        };
        // 21 and 22 characters, so the two messages differ and show which refusal the line is
        // speaking for.
        const QString tooLong21 = QStringLiteral("Kamera links oben 123");
        const QString tooLong22 = QStringLiteral("Kamera links oben 1234");
        const QString message21 = QStringLiteral("Der Name ist zu lang (21 von maximal 20 Zeichen).");
        const QString message22 = QStringLiteral("Der Name ist zu lang (22 von maximal 20 Zeichen).");

        // Two fields refused alike: typing the first name back leaves the second's message.
        refuse(rows[0], tooLong21);
        refuse(rows[1], tooLong21);
        type(first, firstName);
        // The message is expected to stay, so there is no change to wait for; the pause lets a
        // wrong clearing happen first.
        spinFor(20ms);
        EXPECT_EQ(page->errorLine()->text(), message21);
        EXPECT_EQ(second->text(), tooLong21);
        type(second, secondName);
        // The second name is back too, so no field holds a refused name and the line empties.
        EXPECT_TRUE(waitUntil([&] { return page->errorLine()->isEmpty(); }));

        // The message shown goes with its field; the line shows the refusal still standing.
        refuse(rows[0], tooLong21);
        refuse(rows[1], tooLong22);
        // The later refusal is the one shown, although the first still stands behind it.
        EXPECT_EQ(page->errorLine()->text(), message22);
        type(second, secondName);
        // With the 22 withdrawn, the line goes back to the message for 21 and does not become
        // empty, because the first row still holds its refused name.
        EXPECT_TRUE(waitUntil([&] { return page->errorLine()->text() == message21; }));

        // A name the switcher takes in another field leaves the refusal's message standing.
        type(accepted, QStringLiteral("NEU"));
        pressReturn(accepted);
        // The switcher has taken the short name at this point, so the check after the pause sees
        // the line after a success, which might otherwise have cleared it.
        EXPECT_TRUE(waitUntil([&] { return shortNameOf(rows[0]->id()) == QStringLiteral("NEU"); }));
        spinFor(20ms);
        EXPECT_EQ(page->errorLine()->text(), message21);
        type(first, firstName);
        EXPECT_TRUE(waitUntil([&] { return page->errorLine()->isEmpty(); }));
        // The last refusal is withdrawn, and the session has to be free of the message as well as
        // the line.
        EXPECT_FALSE(session->errorMessage().has_value());
    }
}
