/*
 * Checks the row of a real device from both sides: what its session says must show in the widgets,
 * and what is typed, picked or clicked must reach the session. The fixture puts a row over a
 * session from the test model. Tests of the display set states on the session directly; those of
 * connecting talk to a fake TCP device on the loopback address and wait on the event loop, since
 * results arrive later. The last two tests let a ConnectionGroup make the rows, to see how one
 * entry behaves beside others.
 */
#include "PageTestBase.h"

#include "FakeTcpDevice.h"
#include "UI/KitButton.h"
#include "UI/ElidedLabel.h"
#include "UI/MessageLine.h"
#include "UI/StatusPresentation.h"
#include "UI/Theme.h"
#include "Verbindungen/BoundField.h"
#include "Verbindungen/ConnectionGroup.h"
#include "Verbindungen/FoundDevicePicker.h"
#include "Verbindungen/RealDeviceRow.h"

#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

using namespace velvorn;
using namespace velvorn::test;
using namespace std::chrono_literals;

namespace {

using State = SwitcherConnectionState;
using Kind = DeviceDiscovery::Kind;

// The blank line at the end closes the block in the router's text protocol. The model name and the
// two counts of 12 come back later in the row's identity text.
const QByteArray routerGreeting = "VIDEOHUB DEVICE:\nDevice present: true\nModel name: Smart Videohub 12x12\n"
                                  "Video inputs: 12\nVideo outputs: 12\n\n";

// Each test gets its own discovery and its own fake device, so neither found services nor
// connection counts carry over. The device stays silent until serveRouter() is called, which is
// how a test holds a session in the connecting state.
class RealDeviceRowTest : public PageTestBase {
protected:
    // The window becomes the row's parent and deletes it, so callers get a reference and have
    // nothing to free. Without a removal argument the row gets an empty function.
    RealDeviceRow& rowFor(VideohubSession& session, RealDeviceRow::Removal removal = {})
    {
        auto* row = new RealDeviceRow(rowSession(session), *discovery, german_, std::move(removal), &window);
        return *row;
    }

    // May be called in the middle of a test, once a connection that is meant to hang already
    // stands. The responder ignores what was asked and acknowledges it.
    void serveRouter()
    {
        device.setGreeting(routerGreeting);
        device.setResponder("\n\n", [](const QByteArray&) { return QByteArray("ACK\n\n"); });
    }

    // Stands idle until a test calls start(); the rows need one even where nothing is to be found.
    std::unique_ptr<DeviceDiscovery> discovery = makeDiscovery();
    FakeTcpDevice device;
};

// The host decides whether the connect button can be pressed, the state decides which of the two
// buttons is there at all.
TEST_F(RealDeviceRowTest, ConnectButtonFollowsTheAddressAndTheState)
{
    VideohubSession& session = model.addVideohub();
    RealDeviceRow& row = rowFor(session);
    struct Case {
        const char* host;
        State state;
        bool connectShown;
        bool connectEnabled;
    };
    // Spaces count as a blank address, a line break does not: "  " leaves the button grey, "\n"
    // enables it. While connecting or connected the disconnect button takes its place, even with a
    // blank address as in the last case; connectEnabled is then not looked at.
    const Case cases[] = {
        {"", State::disconnected(), true, false},
        {"  ", State::disconnected(), true, false},
        {"\n", State::disconnected(), true, true},
        {"10.0.0.1", State::disconnected(), true, true},
        {"10.0.0.1", State::failed(QStringLiteral("nein")), true, true},
        {"10.0.0.1", State::connectionLost(QStringLiteral("weg")), true, true},
        {"10.0.0.1", State::connecting(), false, false},
        {"  ", State::connected(), false, false},
    };
    for (const Case& c : cases) {
        session.setHost(QString::fromLatin1(c.host));
        session.setState(c.state);
        // Names the failing case by its host and the number of its state, as all cases run through
        // the same lines.
        const QString where = QStringLiteral("\"%1\" %2").arg(QString::fromLatin1(c.host)).arg(int(c.state.kind));
        // isHidden() reads the button's own flag. isVisible() would also depend on the window
        // being on screen.
        EXPECT_EQ(!row.connectButton()->isHidden(), c.connectShown) << where.toStdString();
        // The same expected value serves both buttons, one negated and one not, so exactly one of
        // them may be shown in each case.
        EXPECT_EQ(row.disconnectButton()->isHidden(), c.connectShown) << where.toStdString();
        if (c.connectShown) {
            EXPECT_EQ(row.connectButton()->isEnabled(), c.connectEnabled) << where.toStdString();
        }
        // The field shows the address as it was set, blanks included; only the button's rule looks
        // past them.
        EXPECT_EQ(row.addressField()->text(), QString::fromLatin1(c.host));
    }
    EXPECT_EQ(row.connectButton()->title(), QStringLiteral("Verbinden"));
    EXPECT_EQ(row.disconnectButton()->title(), QStringLiteral("Trennen"));

    // A blank address shows no device, whatever the entry is called.
    session.setHost(QStringLiteral(" \t"));
    session.setCustomName(QStringLiteral("Regie"));
    EXPECT_EQ(row.picker()->labelText(), QStringLiteral("Gerät wählen …"));
    EXPECT_EQ(row.picker()->labelColor(), Theme::textSecondary());
    // Only the address changes here. The name set before was kept all along and now replaces the
    // prompt, in the primary colour.
    session.setHost(QStringLiteral("10.0.0.1"));
    EXPECT_EQ(row.picker()->labelText(), QStringLiteral("Regie"));
    EXPECT_EQ(row.picker()->labelColor(), Theme::textPrimary());
}

// Nothing moves under the pointer: whatever the state and the names say (a long failure, a
// connection lost with its reason, a device's name in place of its address), the picker,
// the fields, the buttons and the row's height stay where they are. A state longer than its
// room is cut short there, and its whole text is one click away.
TEST_F(RealDeviceRowTest, TheColumnsKeepTheirPlacesWhateverTheStateAndNamesSay)
{
    VideohubSession& session = model.addVideohub();
    RealDeviceRow& row = rowFor(session);
    // The width matches the one places() gives the row, so that every measurement is taken under
    // the same conditions.
    window.resize(684, 300);
    window.show();
    session.setHost(QStringLiteral("127.0.0.4"));
    session.setState(State::disconnected());
    // Lays the row out afresh and measures it. The first round of events lets pending layout
    // requests through, so that the height asked for belongs to the present texts; the second
    // applies the new size before anything is read. Positions are relative to the row, so the
    // window's own place has no influence.
    const auto places = [&] {
        QCoreApplication::processEvents();
        row.resize(684, row.hasHeightForWidth() ? row.heightForWidth(684) : row.sizeHint().height());
        QCoreApplication::processEvents();
        const auto place = [&](const QWidget* part) { return QRect(part->mapTo(&row, QPoint()), part->size()); };
        // Measures whichever button is shown. As connecting swaps one for the other, both must
        // fill the same rectangle for the comparison to hold.
        const QWidget* button = row.connectButton()->isHidden() ? static_cast<QWidget*>(row.disconnectButton())
                                                                : row.connectButton();
        // The row's height travels as a rectangle of its own, so that one comparison of the two
        // lists covers it too. A text that wrapped onto a second line would show up here.
        return std::vector<QRect> {place(row.picker()),       place(row.nameField()), place(row.stateLabel()),
                                   place(row.removeButton()), place(row.addressField()), place(button),
                                   QRect(0, 0, 0, row.height())};
    };
    // The yardstick is the row with a short state and no name; every case below must give the same
    // seven rectangles.
    const std::vector<QRect> before = places();
    const QString longFailure =
        QStringLiteral("Die Switcher-Bibliothek ist auf diesem Rechner nicht installiert. Bitte die Desktop-Software "
                       "des Herstellers installieren.");
    // The last case goes back to the starting state, so that a place shifted by the long texts and
    // never restored would be noticed too.
    const struct {
        State state;
        const char* discoveredName;
    } cases[] = {
        {State::failed(longFailure), ""},
        {State::connecting(), ""},
        {State::connected(), "Testrecorder mit einem sehr langen Namen"},
        {State::connectionLost(QStringLiteral("Ungültige Daten vom Gerät.")), "Testrecorder"},
        {State::disconnected(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.state.kind));
        session.setDiscoveredName(QString::fromUtf8(c.discoveredName));
        session.setState(c.state);
        EXPECT_EQ(places(), before);
        ElidedLabel* state = row.stateLabel();
        EXPECT_EQ(state->fullText(), label(c.state, german_));
        // text() is what the label draws, fullText() what it was given. The drawn one must fit the
        // inner width, whether it was shortened or not.
        EXPECT_LE(state->fontMetrics().horizontalAdvance(state->text()), state->contentsRect().width());
    }

    // A long state: cut short in its room, whole on a click.
    session.setState(State::failed(longFailure));
    // Called for its effect, not its result: the label can only shorten the new text once the
    // layout has run.
    places();
    ElidedLabel* state = row.stateLabel();
    ASSERT_TRUE(state->isElided());
    // U+2026 is the single ellipsis character, not three dots.
    EXPECT_TRUE(state->text().endsWith(QChar(0x2026)));
    // Looks for the reason inside the text, since the label may put words of its own around it.
    EXPECT_TRUE(state->fullText().contains(longFailure));
    EXPECT_EQ(state->toolTip(), state->fullText());
    QTest::mouseClick(state, Qt::LeftButton);
    EXPECT_TRUE(waitUntil([] { return QToolTip::isVisible(); })) << "shown on a click";
    EXPECT_EQ(QToolTip::text(), state->fullText());
    // The tooltip belongs to the whole application. Left open, it would still be visible to the
    // next check that waits for one.
    QToolTip::hideText();
}

// A short state ("Not connected") stands on one line beside its light in every language,
// at the width a row has in the smallest window.
TEST_F(RealDeviceRowTest, AShortStateStaysOnOneLineInEveryLanguage)
{
    constexpr int rowWidth = 684; // the connections page's rows in a window 980 wide
    window.resize(rowWidth, 300);
    window.show();
    for (const char* language : {"de", "en", "fr"}) {
        // Made anew in each pass, so the row that is given these texts must be gone before the
        // pass ends.
        const Localization texts = localizationIn(language);
        VideohubSession& session = model.addVideohub();
        auto* row = new RealDeviceRow(rowSession(session), *discovery, texts, {}, &window);
        // The window is already on screen, and Qt does not show a child added after that by
        // itself.
        row->show();
        // The failed and lost states are left out, as they carry a reason of any length and may be
        // cut short.
        for (const State& state : {State::disconnected(), State::connecting(), State::connected()}) {
            session.setState(state);
            QCoreApplication::processEvents();
            // Takes the height that belongs to this width where the row's layout ties the two
            // together, and its preferred height otherwise.
            row->resize(rowWidth, row->hasHeightForWidth() ? row->heightForWidth(rowWidth) : row->sizeHint().height());
            QCoreApplication::processEvents();
            const ElidedLabel* label = row->stateLabel();
            EXPECT_FALSE(label->isElided()) << language << ": \"" << qPrintable(label->fullText()) << "\" is cut short";
        }
        // Deleted here rather than left to the window, so that it does not outlast its texts or
        // stand beside the next language's row.
        delete row;
    }
}

// Follows one session through three presses of Return. The first opens a channel that hangs, the
// second replaces it, the third finds the session connected and is ignored. So the device counts 2
// connections in all, with 1 open.
TEST_F(RealDeviceRowTest, ReturnWhileConnectingLeavesOneChannelAndNothingWhileConnected)
{
    VideohubSession& session = model.addVideohub(QStringLiteral("127.0.0.1"), device.port());
    RealDeviceRow& row = rowFor(session);

    // The device says nothing at first: the connect waits.
    QTest::keyClick(row.addressField(), Qt::Key_Return);
    // Checked without a wait: the state changes within the key press, before the event loop runs
    // again.
    EXPECT_EQ(session.state(), State::connecting());
    EXPECT_FALSE(row.disconnectButton()->isHidden()) << "Trennen while connecting";
    // The first connection must stand before the greeting is set below, or it could be answered
    // and the second Return would come too late.
    ASSERT_TRUE(device.waitForConnection(1));

    serveRouter();
    QTest::keyClick(row.addressField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return session.state() == State::connected(); }));
    // The device learns of the old channel's end separately from the session's change to
    // connected, so this needs its own wait.
    ASSERT_TRUE(waitUntil([&] { return device.openConnectionCount() == 1; }));
    // Gives a surplus connection time to turn up before the counts are read; without the pause its
    // absence would prove little.
    spinFor(100ms);
    EXPECT_EQ(device.connectionCount(), 2);
    EXPECT_EQ(device.openConnectionCount(), 1);
    EXPECT_EQ(session.state(), State::connected());
    // Put together from the greeting: its model name, then the input and output counts with their
    // German words.
    EXPECT_EQ(row.identityLabel()->text(), QStringLiteral("Smart Videohub 12x12 · 12 Eingänge · 12 Ausgänge"));
    EXPECT_FALSE(row.identityLabel()->isEmpty());

    QTest::keyClick(row.addressField(), Qt::Key_Return);
    spinFor(100ms);
    EXPECT_EQ(device.connectionCount(), 2) << "Return while connected does nothing";

    // Disconnecting a router clears nothing the device said.
    session.setErrorMessage(Message(QString()));
    EXPECT_FALSE(row.errorLabel()->isHidden()) << "an empty error text keeps its line";
    EXPECT_GT(row.errorLabel()->sizeHint().height(), 0);
    row.disconnectButton()->click();
    ASSERT_TRUE(waitUntil([&] { return session.state() == State::disconnected(); }));
    // The session's state and the closing of the socket are two events; the device must see the
    // second as well.
    ASSERT_TRUE(device.waitForClientClosed());
    EXPECT_FALSE(row.identityLabel()->isEmpty());
    EXPECT_FALSE(row.errorLabel()->isHidden());
    EXPECT_EQ(row.stateLabel()->text(), QStringLiteral("Nicht verbunden"));
}

// Return in the address field does not ask whether the button is enabled. It starts a connect even
// for a blank address, and the user gets an error text where the grey button would say nothing.
TEST_F(RealDeviceRowTest, ReturnWithABlankAddressStillConnects)
{
    VideohubSession& session = model.addVideohub(QStringLiteral("  "), device.port());
    RealDeviceRow& row = rowFor(session);
    EXPECT_FALSE(row.connectButton()->isEnabled());
    EXPECT_TRUE(row.errorLabel()->isEmpty());

    QTest::keyClick(row.addressField(), Qt::Key_Return);
    // Asserted, because the lines below read the message and must not do so while there is none.
    ASSERT_TRUE(waitUntil([&] { return session.errorMessage().has_value(); }));
    EXPECT_FALSE(row.errorLabel()->isHidden());
    EXPECT_EQ(row.errorLabel()->text(), session.errorMessage()->german());
    EXPECT_EQ(session.host(), QStringLiteral("  ")) << "the address is kept as typed";
}

// A found service first comes without an address and can't be chosen. Once resolved it can, and
// choosing it fills in the host and the found name but leaves the connecting to the user.
TEST_F(RealDeviceRowTest, PickerWaitsForTheAddressAndWritesItWithTwoSaves)
{
    VideohubSession& session = model.addVideohub();
    int saves = 0;
    session.setOnChange([&] { ++saves; });
    RealDeviceRow& row = rowFor(session);
    discovery->start();
    // Holds what a menu or a rich text label could misread: Qt takes a single & as the mark of a
    // shortcut key, and the tags could be rendered as bold.
    const QString name = QStringLiteral("R&D <b>x</b>");
    found(videohubType, {name});

    // The menu is rebuilt by hand, since nobody opens it here. The list of actions is fetched
    // again after each rebuild, as the old pointers may no longer hold.
    row.picker()->rebuildMenu();
    QList<QAction*> actions = row.picker()->itemMenu()->actions();
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("R&&D <b>x</b> — Adresse wird ermittelt …"));
    EXPECT_FALSE(actions[0]->isEnabled());

    resolve(name, QStringLiteral("10.0.0.9"));
    row.picker()->rebuildMenu();
    actions = row.picker()->itemMenu()->actions();
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("R&&D <b>x</b> — 10.0.0.9")) << "& doubled, markup left as text";
    ASSERT_TRUE(actions[0]->isEnabled());

    actions[0]->trigger();
    EXPECT_EQ(session.host(), QStringLiteral("10.0.0.9"));
    // The doubled & is for the menu alone. The session and the picker's label get the name as it
    // was announced.
    EXPECT_EQ(session.discoveredName(), name);
    EXPECT_EQ(saves, 2) << "the address and the found name, each saved";
    EXPECT_EQ(session.state(), State::disconnected()) << "picking does not connect";
    EXPECT_EQ(row.picker()->labelText(), name);
    EXPECT_EQ(row.addressField()->text(), QStringLiteral("10.0.0.9"));
}

TEST_F(RealDeviceRowTest, TypingWritesEveryKeystrokeAndSurvivesOtherRowsChanging)
{
    // The group comes before its entries, so its rows must follow from the model's changes. They
    // are read right after the entries are added, with no turn of the event loop between.
    ConnectionGroup group(Kind::videohub, QStringLiteral("Videohub"), QStringLiteral("Videohub hinzufügen"), model,
                      *discovery, german_, {}, &window);
    VideohubSession& first = model.addVideohub();
    VideohubSession& second = model.addVideohub();
    auto* firstRow = qobject_cast<RealDeviceRow*>(group.row(first.id()));
    ASSERT_NE(firstRow, nullptr);

    // No Return and no loss of focus follows: typing alone must bring the name to the session.
    QTest::keyClicks(firstRow->nameField(), QStringLiteral("Kreuz"));
    EXPECT_EQ(first.customName(), QStringLiteral("Kreuz"));
    // The cursor shows whether the field is rewritten. Setting a line edit's text anew moves the
    // cursor to the end, here from 2 to 5.
    firstRow->nameField()->setCursorPosition(2);

    // Three changes that don't concern the first row: another entry's name, its state, and a new
    // entry in the list.
    second.setCustomName(QStringLiteral("Anderer"));
    second.setState(State::connecting());
    model.addVideohub();
    EXPECT_EQ(group.row(first.id()), firstRow) << "the row stays while its entry is listed";
    EXPECT_EQ(firstRow->nameField()->text(), QStringLiteral("Kreuz"));
    EXPECT_EQ(firstRow->nameField()->cursorPosition(), 2);

    // A change from elsewhere shows, without counting as an edit.
    int saves = 0;
    first.setOnChange([&] { ++saves; });
    first.setCustomName(QStringLiteral("Neu"));
    EXPECT_EQ(firstRow->nameField()->text(), QStringLiteral("Neu"));
    // The one save is that of setCustomName() itself. A field that reported the text it was just
    // given as an edit could add another.
    EXPECT_EQ(saves, 1);
}

// A lone switcher can't be removed, a lone panel can. The rule counts the entries of a kind, real
// and simulated together, and the button must appear on the existing row when the count changes.
TEST_F(RealDeviceRowTest, LoneSwitcherOrRouterKeepsItsRowUntilASecondEntryComes)
{
    ConnectionGroup atems(Kind::atem, QStringLiteral("ATEM Switcher"), QStringLiteral("ATEM hinzufügen"), model,
                      *discovery, german_, {}, &window);
    ConnectionGroup panels(Kind::panel, QStringLiteral("Smart Control"), QStringLiteral("Smart Control hinzufügen"), model,
                       *discovery, german_, {}, &window);
    const QUuid real = model.addATEM(QStringLiteral("10.0.0.1")).id();
    model.add(Kind::panel, QString(), QString());
    auto* atemRow = qobject_cast<RealDeviceRow*>(atems.row(real));
    ASSERT_NE(atemRow, nullptr);
    EXPECT_TRUE(atemRow->removeButton()->isHidden());
    // Taken by its position, as it is the only panel and its id was not kept when it was added.
    auto* panelRow = qobject_cast<RealDeviceRow*>(panels.rows().front());
    ASSERT_NE(panelRow, nullptr);
    EXPECT_FALSE(panelRow->removeButton()->isHidden()) << "a lone panel can go";

    model.addATEMSimulator(AtemModelle::ausstattung(AtemModelle::voreinstellung()));
    EXPECT_FALSE(atemRow->removeButton()->isHidden()) << "a simulator counts as a second switcher";

    // The test model records what was removed and of which kind. The row itself may go a little
    // later, hence the wait below, and atemRow is not used again after this click.
    atemRow->removeButton()->click();
    ASSERT_EQ(model.removed.size(), 1u);
    EXPECT_EQ(model.removed[0], std::make_pair(Kind::atem, real));
    EXPECT_TRUE(waitUntil([&] { return atems.rows().size() == 1u; }));
    // The one row left is the simulator's, so the real entry's id must find nothing.
    EXPECT_EQ(atems.row(real), nullptr);
}

} // namespace
