/*
 * Checks the control page of a single recorder: the transport panel, the recording panel, the clip
 * list, and the content widget that puts them together or shows a hint while there is no
 * connection. Tests of what is displayed feed a snapshot or state into a session and read the
 * widgets. Tests of commands click or type, then compare the bytes that reached the test device
 * since a mark taken just before. A last group works on drawn pixels and positions, because clip
 * rows are painted and have no widgets of their own to ask.
 */
#include "RecorderPageFixture.h"

#include "HyperDeck/HyperDeckAufnahmePanel.h"
#include "HyperDeck/HyperDeckClipListe.h"
#include "HyperDeck/HyperDeckClipModel.h"
#include "HyperDeck/HyperDeckClipZeile.h"
#include "HyperDeck/HyperDeckContent.h"
#include "HyperDeck/HyperDeckTransportPanel.h"
#include "Net/DeviceLinkBase.h"
#include "Support/ControlPlaces.h"
#include "Support/MessageText.h"
#include "UI/DarkLook.h"
#include "UI/FocusRing.h"
#include "UI/KitButton.h"
#include "UI/MessageLine.h"
#include "UI/Theme.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>

#include <cstdlib>
#include <QScrollBar>

using namespace velvorn;
using namespace velvorn::test;

namespace {

using State = SwitcherConnectionState;

QColor colorOf(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText);
}

// The caller owns the result and holds it in a unique_ptr. The factory passed in makes bare
// widgets, so it adds no KitButton to those that NotConnectedShowsOnlyTheHint looks for.
HyperDeckContent* contentFor(HyperDeckSession& session, FakeRecorders& recorders, const Localization& localization,
                             HyperDeckTab tab = HyperDeckTab::steuerung)
{
    return new HyperDeckContent(session, recorders, localization, [](QWidget* parent) { return new QWidget(parent); },
                                tab);
}

class ControlTabTest : public RecorderPageTest {};

TEST_F(ControlTabTest, StatusWordTimecodeAndTheRecordOrStopButton)
{
    // The status counts as recording only if the whole word is "record", in upper or lower case.
    // "recording" and "rec" do not match and are shown as they came, while an empty status gets a
    // word of its own.
    const struct {
        QString status;
        QString word;
        bool recording;
    } cases[] = {
        {"Record", "Nimmt auf", true},
        {"RECORD", "Nimmt auf", true},
        {"recording", "recording", false},
        {"rec", "rec", false},
        {"", "Unbekannt", false},
        {"stopped", "Angehalten", false},
    };
    HyperDeckSession& session = showing(transportSnapshot({}));
    HyperDeckTransportPanel transport(session, german);
    HyperDeckAufnahmePanel aufnahme(session, recorders, german);
    for (const auto& c : cases) {
        // Both panels watch the same session, so this one call must update the two of them.
        // Without recording the timecode is left empty, and the panel then shows dashes.
        session.setSnapshot(transportSnapshot(c.status, c.recording ? QStringLiteral("00:00:12:05") : QString()));
        EXPECT_EQ(transport.zustandLabel()->text(), c.word) << c.status.toStdString();
        EXPECT_EQ(colorOf(transport.zustandLabel()), c.recording ? Theme::program() : Theme::textSecondary())
            << c.status.toStdString();
        EXPECT_EQ(transport.timecodeLabel()->text(),
                  c.recording ? QStringLiteral("00:00:12:05") : QString::fromUtf8("––:––:––:––"));
        // Exactly one of the two buttons may be offered at a time. The panels are not shown, hence
        // isVisibleTo() and not isVisible().
        EXPECT_EQ(aufnahme.stopButton()->isVisibleTo(&aufnahme), c.recording) << c.status.toStdString();
        EXPECT_EQ(aufnahme.recordButton()->isVisibleTo(&aufnahme), !c.recording) << c.status.toStdString();
    }
}

TEST_F(ControlTabTest, SlotLineOnlyForAKnownActiveSlot)
{
    HyperDeckSnapshot snapshot = transportSnapshot(QStringLiteral("stopped"));
    HyperDeckSlot slot = HyperDeckSlot::withId(2);
    slot.status = QStringLiteral("mounted");
    snapshot.slotList.push_back(slot);
    HyperDeckSession& session = showing(snapshot);
    HyperDeckTransportPanel transport(session, german);
    // Slot 2 is in the list, but the transport names no active slot yet, so there is nothing to
    // show.
    EXPECT_TRUE(transport.slotLabel()->isEmpty());

    snapshot.transport.slotId = 2;
    session.setSnapshot(snapshot);
    EXPECT_FALSE(transport.slotLabel()->isEmpty());
    // The active id 2 now finds its entry in the list, and the slot's status stands in the line as
    // the device worded it.
    EXPECT_EQ(transport.slotLabel()->text(), QStringLiteral("Einschub 2 · mounted"));
}

// The preview follows both fields at once and is the name the recorder is sent.
TEST_F(ControlTabTest, FileNamePreviewIsWhatRecordingSends)
{
    HyperDeckSession& session = connected();
    HyperDeckAufnahmePanel aufnahme(session, recorders, german);
    EXPECT_EQ(aufnahme.dateinameLabel()->text(), QStringLiteral("Dateiname: vom Gerät vergeben"));

    // Covers the cleaning of a name in one go: outer blanks go, the colon becomes a hyphen, and
    // the line break with its two blanks shrinks to one space. With the label K/1 this gives
    // "Gottes-dienst Abend_K-1".
    recorders.setOccasion(QStringLiteral("  Gottes:dienst\n  Abend "));
    QTest::keyClicks(aufnahme.shortLabelField(), QStringLiteral("K/1"));
    EXPECT_EQ(session.shortLabel(), QStringLiteral("K/1"));
    EXPECT_EQ(aufnahme.dateinameLabel()->text(), QStringLiteral("Dateiname: Gottes-dienst Abend_K-1"));

    qsizetype mark = device.received().size();
    click(aufnahme.recordButton());
    ASSERT_TRUE(device.waitForReceived("record: name: Gottes-dienst Abend_K-1\n"));
    EXPECT_EQ(sentSince(mark), "record: name: Gottes-dienst Abend_K-1\n");

    // Typed into the occasion field, the occasion reaches every recorder's state.
    aufnahme.occasionField()->clear();
    QTest::keyClicks(aufnahme.occasionField(), QStringLiteral("Probe"));
    EXPECT_EQ(recorders.occasion(), QStringLiteral("Probe"));
    EXPECT_EQ(aufnahme.dateinameLabel()->text(), QStringLiteral("Dateiname: Probe_K-1"));

    // Both empty: the recorder names the clip itself.
    recorders.setOccasion({});
    aufnahme.shortLabelField()->clear();
    // clear() changes the text from code, for which QLineEdit emits textChanged but not
    // textEdited. A space typed and deleted again leaves the field just as empty, but as an edit
    // by the user.
    QTest::keyClick(aufnahme.shortLabelField(), Qt::Key_Space);
    QTest::keyClick(aufnahme.shortLabelField(), Qt::Key_Backspace);
    EXPECT_EQ(session.shortLabel(), QString());
    mark = device.received().size();
    click(aufnahme.recordButton());
    // With no name to give, the command is the bare word, without an empty name parameter.
    ASSERT_TRUE(device.waitForReceived("record\n"));
    EXPECT_EQ(sentSince(mark), "record\n");
}

TEST_F(ControlTabTest, TransportButtonsSendTheirCommands)
{
    HyperDeckSession& session = connected();
    HyperDeckTransportPanel transport(session, german);
    const struct {
        KitButton* button;
        QByteArray wire;
    } cases[] = {
        {transport.playButton(), "play\n"},
        {transport.stopButton(), "stop\n"},
        {transport.identifyButton(), "identify: enable: true\n"},
        {transport.refreshButton(), RecorderKit::refreshWire()},
    };
    for (const auto& c : cases) {
        const qsizetype mark = device.received().size();
        click(c.button);
        // Polls until everything sent since the mark equals the expected bytes, as they may arrive
        // in pieces. A command too many would fail the comparison as well.
        ASSERT_TRUE(waitUntil([&] { return sentSince(mark) == c.wire; })) << sentSince(mark).toStdString();
    }
}

TEST_F(ControlTabTest, NotConnectedShowsOnlyTheHint)
{
    for (const State& state : {State::connecting(), State::disconnected(), State::failed(QStringLiteral("weg")),
                               State::connectionLost(QStringLiteral("weg"))}) {
        // The snapshot records in every round, so the hint has to win over a recording that was
        // last reported.
        HyperDeckSession& session = showing(transportSnapshot(QStringLiteral("record")), state);
        std::unique_ptr<HyperDeckContent> content(contentFor(session, recorders, german));
        ASSERT_NE(content->notConnectedLabel(), nullptr);
        EXPECT_EQ(content->notConnectedLabel()->text(),
                  QStringLiteral("Nicht verbunden — auf der Seite „Verbindungen“ zunächst mit dem HyperDeck verbinden."));
        EXPECT_EQ(content->scrollArea(), nullptr);
        EXPECT_EQ(content->banner(), nullptr);
        EXPECT_TRUE(content->findChildren<KitButton*>().isEmpty()) << "no control while not connected";

        session.setState(State::connected());
        // deleteLater() takes effect only through the event loop, which does not run here. Sending
        // the deferred deletions by hand removes widgets given up in the change of state before
        // the checks look.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(content->notConnectedLabel(), nullptr);
        ASSERT_NE(content->scrollArea(), nullptr);
        EXPECT_NE(content->tabBody()->findChild<HyperDeckTransportPanel*>(), nullptr);
    }
}

// While remote control is locked the banner offers to unlock; an error of the session
// stands above the panels until the next command clears it.
TEST_F(ControlTabTest, RemoteLockBannerAndErrorLine)
{
    // Set before connected(), so that the lock is already known when the content is built and the
    // banner is expected. The comparisons take the whole request: "remote: enable: true" is not
    // "remote" and gets the accepting reply.
    device.setResponder("\n", [](const QByteArray& request) {
        if (request == "remote")
            return QByteArray("210 remote info:\r\nenabled: false\r\n\r\n");
        if (request == "play")
            return QByteArray("111 remote control disabled\r\n");
        return RecorderKit::reply(request, Answer::accept);
    });
    HyperDeckSession& session = connected();
    std::unique_ptr<HyperDeckContent> content(contentFor(session, recorders, german));
    content->resize(980, 640);
    content->show();
    ASSERT_NE(content->banner(), nullptr);
    EXPECT_TRUE(content->banner()->isVisible());
    EXPECT_TRUE(content->errorLabel()->isEmpty());

    click(content->tabBody()->findChild<HyperDeckTransportPanel*>()->playButton());
    // The refusal comes back over the connection, so the error appears some time after the click
    // and has to be waited for.
    ASSERT_TRUE(waitUntil([&] { return session.errorMessage().has_value(); }));
    EXPECT_FALSE(content->errorLabel()->isEmpty());
    EXPECT_EQ(content->errorLabel()->text(), HyperDeckClientError::remoteDisabled().message());

    const qsizetype mark = device.received().size();
    click(content->freigebenButton());
    ASSERT_TRUE(device.waitForReceived("remote: enable: true\n"));
    // Only the start is compared, which leaves room for further commands after the unlocking one.
    EXPECT_TRUE(sentSince(mark).startsWith("remote: enable: true\n"));
    ASSERT_TRUE(waitUntil([&] { return !session.errorMessage(); }));
    EXPECT_TRUE(content->errorLabel()->isEmpty());

    // The responder goes on answering "remote" with enabled: false, so the unlocked state is put
    // into the session by hand to see the banner go.
    HyperDeckSnapshot unlocked = session.snapshot();
    unlocked.remoteEnabled = true;
    session.setSnapshot(unlocked);
    EXPECT_FALSE(content->banner()->isVisible());
}

// A recorder's refusal as long as a line may be, its text repeating the frame of a failed
// switcher operation, stands in the window's language with the recorder's text as sent.
TEST_F(ControlTabTest, ALongRefusalStandsInTheWindowsLanguageWithTheRecordersTextAsSent)
{
    const QString frame = QStringLiteral("Aufnahme starten fehlgeschlagen (HRESULT 0x1). ");
    QString refusal;
    // The frame is added only while the sum stays below the limit less 8. That leaves room for
    // "120 " and the line end, six bytes together, and as the text is plain ASCII its characters
    // count as bytes.
    while (refusal.size() + frame.size() < DeviceLinkBase::kUnfinishedLineLimit - 8)
        refusal += frame;
    refusal.chop(1); // a reply's text ends where its last word does
    device.setResponder("\n", [refusal](const QByteArray& request) {
        if (request == "play")
            return QByteArray("120 ") + refusal.toUtf8() + "\r\n";
        return RecorderKit::reply(request, Answer::accept);
    });
    HyperDeckSession& session = connected();
    const Localization english = localizationIn("en");
    std::unique_ptr<HyperDeckContent> content(contentFor(session, recorders, english));
    content->resize(980, 640);
    content->show();

    click(content->tabBody()->findChild<HyperDeckTransportPanel*>()->playButton());
    ASSERT_TRUE(waitUntil([&] { return session.errorMessage().has_value(); }));
    const QString shown = QStringLiteral("The HyperDeck rejected the command (120 ") + refusal + QStringLiteral(").");
    // Compared inside EXPECT_TRUE, as EXPECT_EQ would print both long texts on a failure. The
    // repeated German phrase must come through untouched, with only the sentence around it in
    // English.
    EXPECT_TRUE(english.render(*session.errorMessage()) == shown);
    // The line holds so long a message whole; it scrolls inside the line's room.
    EXPECT_TRUE(content->errorLabel()->text() == shown);
    EXPECT_FALSE(content->errorLabel()->showsWhole());
    // The same error also gives its German wording, whatever language the window uses.
    EXPECT_TRUE(session.errorMessage()->german()
                == QStringLiteral("Der HyperDeck hat den Befehl abgelehnt (120 ") + refusal + QStringLiteral(")."));
}

// Clip ids run from 1 to count, so the clip with id n stands in row n - 1 of the list. Without a
// value for current, no clip is the current one.
HyperDeckSnapshot withClips(int count, std::optional<std::int64_t> current)
{
    HyperDeckSnapshot snapshot = transportSnapshot(QStringLiteral("stopped"));
    snapshot.transport.clipId = current;
    for (int id = 1; id <= count; ++id)
        snapshot.clips.push_back({id, QStringLiteral("Clip %1").arg(id), QStringLiteral("00:00:00:00"),
                                  QStringLiteral("00:01:00:00")});
    return snapshot;
}

// A refusal that comes and goes leaves "Arrêter" and "Actualiser" where the pointer found
// them, in French at the smallest window, also when the device's text is many kilobytes.
TEST_F(ControlTabTest, AnErrorLineMovesNoControl)
{
    const Localization french = localizationIn("fr");
    HyperDeckSnapshot snapshot = transportSnapshot(QStringLiteral("stopped"));
    HyperDeckSlot slot = HyperDeckSlot::withId(1);
    slot.status = QStringLiteral("mounted");
    snapshot.slotList.push_back(slot);
    HyperDeckSession& session = showing(snapshot);
    std::unique_ptr<HyperDeckContent> content(contentFor(session, recorders, french));
    settle(*content, {739, 615});
    ASSERT_NE(content->tabBody(), nullptr);
    EXPECT_TRUE(content->errorLabel()->isEmpty());
    // The helper calls back with messages and with none. Each call sets the session's error and
    // checks that the line really took it, since unchanged positions would prove nothing if no
    // text had appeared.
    expectMessagesMoveNoControl(*content, [&](const std::optional<QString>& message) {
        session.setErrorMessage(test::verbatimOf(message));
        EXPECT_EQ(content->errorLabel()->isEmpty(), !message.has_value());
        EXPECT_EQ(content->errorLabel()->text(), message.value_or(QString()));
    });

    // The slot line that comes with the recorder's answer moves nothing either.
    const auto before = controlPlaces(*content);
    snapshot.transport.slotId = 1;
    session.setSnapshot(snapshot);
    // Layout changes are carried out through posted events, so they must be settled before the
    // positions are read again.
    settleLayout();
    // Makes sure the slot line did fill; otherwise the comparison below would pass without having
    // tested anything.
    ASSERT_FALSE(content->tabBody()->findChild<HyperDeckTransportPanel*>()->slotLabel()->isEmpty());
    const QStringList moved = movedControls(before, controlPlaces(*content));
    EXPECT_TRUE(moved.isEmpty()) << moved.join(QStringLiteral("; ")).toStdString();
}

TEST_F(ControlTabTest, EmptyClipListShowsCountZeroAndItsText)
{
    HyperDeckSession& session = showing(withClips(0, std::nullopt));
    HyperDeckClipListe liste(session, german);
    EXPECT_EQ(liste.anzahlLabel()->text(), QStringLiteral("0 Clips"));
    EXPECT_TRUE(liste.leerLabel()->isVisibleTo(&liste));
    // The empty text takes the place of the list view, so the two are not offered together.
    EXPECT_FALSE(liste.listView()->isVisibleTo(&liste));
}

// Ten thousand clips build no widget per clip; the list scrolls to the last one, whose
// row cues its own clip.
TEST_F(ControlTabTest, TenThousandClipsScrollWithoutAWidgetPerClip)
{
    HyperDeckSession& session = connected();
    const HyperDeckSnapshot many = withClips(10000, 9999);
    session.setSnapshot(many);
    HyperDeckClipListe liste(session, german);
    liste.resize(900, 600);
    liste.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&liste));

    EXPECT_EQ(liste.anzahlLabel()->text(), QStringLiteral("10000 Clips"));
    EXPECT_EQ(liste.model()->rowCount(), 10000);
    // The bound is far below the number of clips, so even one widget for each clip would break it.
    EXPECT_LT(liste.findChildren<QWidget*>().size(), 40) << "rows are drawn, not built";
    // The height comes from a fixed number of visible rows and does not grow with the clips.
    EXPECT_EQ(liste.listView()->height(), HyperDeckClipListe::sichtbareZeilen * liste.zeile()->rowHeight());

    QListView& view = *liste.listView();
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    // Once scrolled to the end, a point 5 pixels above the bottom edge must lie in the last row,
    // 9999, which holds the clip with id 10000.
    const QModelIndex last = view.indexAt(QPoint(10, view.viewport()->height() - 5));
    ASSERT_TRUE(last.isValid());
    EXPECT_EQ(last.row(), 9999);
    EXPECT_FALSE(liste.grab().isNull());

    // Rows count from 0 and ids from 1, so the current clip 9999 is row 9998 and its neighbour
    // 9999 must stay unmarked.
    EXPECT_TRUE(liste.model()->isCurrent(9998)) << "clip 9999 is the current one";
    EXPECT_FALSE(liste.model()->isCurrent(9999));
    session.setSnapshot(withClips(10000, std::nullopt));
    EXPECT_FALSE(liste.model()->isCurrent(9998));

    const QRect row = view.visualRect(last);
    const qsizetype mark = device.received().size();
    // There is no button widget to click. The row's painter works out where it draws each button
    // within the row, and the click goes to that point of the viewport.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, liste.zeile()->bereitstellenRect(row).center());
    ASSERT_TRUE(device.waitForReceived("goto: clip id: 10000\n"));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, liste.zeile()->abspielenRect(row).center());
    ASSERT_TRUE(device.waitForReceived("play: clip id: 10000\n"));
    EXPECT_EQ(sentSince(mark), "goto: clip id: 10000\nplay: clip id: 10000\n");
}

// Tab reaches the clip list as one stop: Down chooses the second clip, Space cues it,
// Right goes to its play button and Return plays it. The ring stands round that one
// button, not round the list.
TEST_F(ControlTabTest, TheKeyboardReachesAndPressesEachClipsButtons)
{
    applyDarkLook(*qApp);
    HyperDeckSession& session = connected();
    session.setSnapshot(withClips(3, std::nullopt));
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* before = new KitButton(QStringLiteral("Neu einlesen"), SecondaryButtonStyle {}, &window);
    column->addWidget(before);
    auto* liste = new HyperDeckClipListe(session, german, &window);
    column->addWidget(liste);
    settle(window, {900, 400});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // A widget has keyboard focus only in the active window, so activation is awaited before the
    // first focus change.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &window; }));
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    QListView& view = *liste->listView();
    ASSERT_TRUE(view.hasFocus());
    EXPECT_EQ(FocusRing::current(), nullptr) << "no ring round the whole list";

    const qsizetype mark = device.received().size();
    // One Down must lead to the second row, clip 2, so the first row has to be current as soon as
    // the list gets focus.
    QTest::keyClick(&view, Qt::Key_Down);
    QTest::keyClick(&view, Qt::Key_Space);
    ASSERT_TRUE(device.waitForReceived("goto: clip id: 2\n"));
    QTest::keyClick(&view, Qt::Key_Right);
    QTest::keyClick(&view, Qt::Key_Return);
    ASSERT_TRUE(device.waitForReceived("play: clip id: 2\n"));
    EXPECT_EQ(sentSince(mark), "goto: clip id: 2\nplay: clip id: 2\n");

    const QImage drawn = view.viewport()->grab().toImage();
    const qreal ratio = drawn.devicePixelRatio();
    // Counts the pixels in a button's rectangle that are close to the ring's colour. The tolerance
    // of 24 per channel lets slightly blended edge pixels count too.
    const auto ringPixels = [&](const QRect& button) {
        // The image is in device pixels, the rectangle in logical ones. At a ratio of 2, a button
        // at (10, 4) of size 80 x 24 becomes (20, 8) of size 160 x 48.
        const QRect pixels(QPointF(button.topLeft()).toPoint() * ratio, button.size() * ratio);
        const QColor ring = Theme::accent();
        int count = 0;
        // QRect::bottom() is the last row inside the rectangle, top + height - 1, so the loops
        // include their end: for the example above, y runs from 8 to 55.
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            for (int x = pixels.left(); x <= pixels.right(); ++x) {
                const QColor pixel = drawn.pixelColor(x, y);
                count += std::abs(pixel.red() - ring.red()) < 24 && std::abs(pixel.green() - ring.green()) < 24
                    && std::abs(pixel.blue() - ring.blue()) < 24;
            }
        }
        return count;
    };
    const QRect second = view.visualRect(liste->model()->index(1, 0));
    // The play button of the second row was pressed last and carries the ring. The other button of
    // that row and the play button of the first row must have no pixel of it.
    EXPECT_GT(ringPixels(liste->zeile()->abspielenRect(second)), 20);
    EXPECT_EQ(ringPixels(liste->zeile()->bereitstellenRect(second)), 0);
    EXPECT_EQ(ringPixels(liste->zeile()->abspielenRect(view.visualRect(liste->model()->index(0, 0)))), 0);
}

// A clip row's buttons have round corners on the row's own background, not squares of the
// window's colour.
TEST_F(ControlTabTest, ClipButtonsShowTheRowAroundTheirCorners)
{
    HyperDeckSession& session = showing(withClips(1, 1));
    HyperDeckClipListe liste(session, german);
    settle(liste, {900, 300});
    QListView& view = *liste.listView();
    const QImage drawn = view.viewport()->grab().toImage();
    const QRect row = view.visualRect(liste.model()->index(0, 0));
    for (const QRect& button : {liste.zeile()->bereitstellenRect(row), liste.zeile()->abspielenRect(row)}) {
        // The outermost pixel of a rounded button lies outside its curve, so the background shows
        // there. Scaling comes before rounding, to hit that pixel at fractional ratios too.
        const QPoint corner = (QPointF(button.topLeft()) * drawn.devicePixelRatio()).toPoint();
        // Comparing name() leaves out alpha and makes a failure print readable colour codes.
        EXPECT_EQ(drawn.pixelColor(corner).name().toStdString(), Theme::panelRaised().name().toStdString());
    }
}

} // namespace
