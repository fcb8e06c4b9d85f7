/*
 * Drives the slot tab of a recorder page through its widgets and checks what it shows and which
 * bytes reach the test device. A test gets a session, wraps it in a page content opened on the
 * slot tab, and then clicks in the row of one slot. Formatting takes two steps: the row's button
 * sends a prepare command and opens a dialog, whose answer either sends the confirm command or
 * drops what the session holds in formatierung(). Traffic is judged from a mark, the length of the
 * received bytes before the step under test. Replies arrive through the event loop, so state is
 * polled with waitUntil, and silence is checked only after a short spin.
 */
#include "RecorderPageFixture.h"

#include "HyperDeck/HyperDeckContent.h"
#include "HyperDeck/HyperDeckEinschuebe.h"
#include "HyperDeck/HyperDeckSlotZeile.h"
#include "HyperDeck/HyperDeckUsageBar.h"
#include "Support/DialogAnswers.h"
#include "UI/KitButton.h"
#include "UI/MessageLine.h"
#include "UI/Theme.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

using namespace velvorn;
using namespace velvorn::test;

namespace {

// Builds one slot whose disk name follows from its number, so id 2 gives "Disk 2". With the sizes
// left at 0 there is no capacity to show, and the row is expected without a usage bar.
HyperDeckSlot slot(std::int64_t id, QString status, std::int64_t total = 0, std::int64_t remaining = 0)
{
    HyperDeckSlot result = HyperDeckSlot::withId(id);
    result.status = std::move(status);
    result.volumeName = QStringLiteral("Disk %1").arg(id);
    result.totalSize = total;
    result.remainingSize = remaining;
    return result;
}

class SlotTabTest : public RecorderPageTest {
protected:
    // The slot tab inside the page content, so that the session's error line shows too.
    std::unique_ptr<HyperDeckContent> slotTab(HyperDeckSession& session)
    {
        auto content = std::make_unique<HyperDeckContent>(
            session, recorders, german, [](QWidget* parent) { return new QWidget(parent); }, HyperDeckTab::einschuebe);
        settle(*content);
        return content;
    }

    // Searches the tab body again at each call, so a test keeps only the content and does not hold
    // on to a tab that the page may have replaced.
    static HyperDeckEinschuebe& einschuebe(HyperDeckContent& content)
    {
        auto* found = content.tabBody()->findChild<HyperDeckEinschuebe*>();
        EXPECT_NE(found, nullptr);
        return *found;
    }

    static HyperDeckSlotZeile& zeile(HyperDeckContent& content, std::int64_t slotId)
    {
        for (HyperDeckSlotZeile* row : einschuebe(content).zeilen()) {
            if (row->slotId() == slotId)
                return *row;
        }
        // The function returns a reference and so has no value for "not found". The exception ends
        // the test as a failure, where a fatal gtest assertion would not compile in a function
        // that returns a value.
        throw std::logic_error("no row for the slot");
    }

    // Matches the text on the button, so the title must be in the language the dialog shows at
    // that moment. The result is null when no button carries it.
    static QAbstractButton* dialogButton(QMessageBox& dialog, const QString& title)
    {
        for (QAbstractButton* button : dialog.buttons()) {
            if (button->text() == title)
                return button;
        }
        return nullptr;
    }
};

TEST_F(SlotTabTest, RowsShowStateUsageAndTheChoiceOfSlot)
{
    HyperDeckSnapshot snapshot = transportSnapshot(QStringLiteral("stopped"));
    // Slots 1 and 2 lie on either side of the warning limit: 5 of 100 left gives the danger
    // colour, 10 of 100 still the accent colour. "Mounted" and "mounted" must read the same, and
    // slot 4 is mounted but has a total of 0, so it can be formatted yet shows no bar.
    snapshot.slotList = {slot(1, "Mounted", 100, 5), slot(2, "mounted", 100, 10), slot(3, "mounting"),
                         slot(4, "mounted", 0, 0), slot(5, "")};
    // Index 1 is the slot with id 2, since the list counts from 0. 5400 seconds are 1.5 hours,
    // shown further down as "1 h 30 min".
    snapshot.slotList[1].recordingTime = 5400;
    snapshot.slotList[1].videoFormat = QStringLiteral("1080p25");
    snapshot.slotList[1].blocked = true;
    // Makes slot 1 the one in use: its select button is hidden although it is mounted, and its
    // title takes the accent colour.
    snapshot.transport.slotId = 1;
    HyperDeckSession& session = showing(snapshot);
    auto content = slotTab(session);

    const struct {
        std::int64_t id;
        QString word;
        bool select;
        // No value means the bar must be hidden; its colour is then not compared.
        std::optional<QColor> bar;
        bool format;
    } rows[] = {
        {1, "Bereit", false, Theme::danger(), true},
        {2, "Bereit", true, Theme::accent(), true},
        {3, "Wird eingelesen …", false, std::nullopt, false},
        {4, "Bereit", true, std::nullopt, true},
        {5, "Unbekannt", false, std::nullopt, false},
    };
    // Checked before the loop, which looks rows up by id and would not notice a surplus one.
    ASSERT_EQ(einschuebe(*content).zeilen().size(), 5u);
    for (const auto& r : rows) {
        HyperDeckSlotZeile& row = zeile(*content, r.id);
        EXPECT_EQ(row.titelLabel()->text(), QStringLiteral("Einschub %1").arg(r.id));
        EXPECT_EQ(row.zustandLabel()->text(), r.word) << r.id;
        EXPECT_EQ(row.auswaehlenButton()->isVisible(), r.select) << r.id;
        EXPECT_EQ(row.usageBar()->isVisible(), r.bar.has_value()) << r.id;
        if (r.bar) {
            EXPECT_EQ(row.usageBar()->fillColor(), *r.bar) << r.id;
        }
        EXPECT_EQ(row.formatRow()->isVisible(), r.format) << r.id;
    }
    EXPECT_EQ(zeile(*content, 1).titelLabel()->palette().color(QPalette::WindowText), Theme::accent())
        << "the slot in use";
    // findChildren also returns hidden labels, so the exact list proves that no unused label is
    // left in the row. Captions and values alternate, and the write protection stands last without
    // a value.
    const QList<QLabel*> info = zeile(*content, 2).infoRow()->findChildren<QLabel*>();
    QStringList texts;
    for (const QLabel* label : info)
        texts << label->text();
    EXPECT_EQ(texts, (QStringList {"Datenträger", "Disk 2", "Noch aufnehmbar", "1 h 30 min", "Format", "1080p25",
                                   "Schreibgeschützt"}));

    // Without a transport slot every mounted slot can be chosen.
    snapshot.transport.slotId.reset();
    // The same content must follow the new snapshot. Only the transport's slot has changed, so
    // that alone decides whether slot 1 offers its button.
    session.setSnapshot(snapshot);
    EXPECT_TRUE(zeile(*content, 1).auswaehlenButton()->isVisible());
}

TEST_F(SlotTabTest, SelectingASlotSendsItsNumber)
{
    HyperDeckSession& session = connected();
    auto content = slotTab(session);
    // Taken before the click, so that traffic from connecting does not count as an effect of it.
    const qsizetype mark = device.received().size();
    click(zeile(*content, 2).auswaehlenButton());
    ASSERT_TRUE(device.waitForReceived("slot select: slot id: 2\n"));
    // Compares only the beginning, which leaves room for further traffic after the command but
    // none before it.
    EXPECT_TRUE(sentSince(mark).startsWith("slot select: slot id: 2\n")) << sentSince(mark).toStdString();
}

// The first step asks for the token; the dialog names what will be formatted; only
// "Formatieren" sends the token, anything else drops the prepared formatting.
TEST_F(SlotTabTest, FormatNeedsTheDialogsConfirmation)
{
    HyperDeckSession& session = connected();
    auto content = slotTab(session);
    // Both rounds use the same session and content, so the second also shows that formatting can
    // be prepared again after a confirmed one.
    for (const bool confirm : {true, false}) {
        HyperDeckSlotZeile& row = zeile(*content, 2);
        EXPECT_EQ(row.nameField()->text(), QStringLiteral("Disk B")) << "the field starts with the disk's name";
        row.dateisystemMenu()->setCurrentIndex(1);
        EXPECT_EQ(row.dateisystemMenu()->currentText(), QStringLiteral("HFS+ (nur Mac)"));
        // Emptied on purpose: the command below must then fall back to the disk's name.
        row.nameField()->clear();

        qsizetype mark = device.received().size();
        click(row.formatierenButton());
        ASSERT_TRUE(waitUntil([&] { return einschuebe(*content).dialog() != nullptr; }));
        EXPECT_EQ(sentSince(mark), "format: slot id: 2 prepare: HFS+ name: Disk B\n")
            << "an empty field formats under the disk's current name";
        QMessageBox& dialog = *einschuebe(*content).dialog();
        EXPECT_EQ(dialog.text(), QStringLiteral("Einschub wirklich formatieren?"));
        EXPECT_EQ(dialog.informativeText(),
                  QStringLiteral("Einschub 2 wird mit HFS+ als „Disk B“ neu angelegt. Alle Aufnahmen darauf sind danach weg."));

        // An old error text: clearing it announces a change while the confirmation runs.
        session.setErrorMessage(Message(QStringLiteral("alt")));
        // Moved past the prepare command, so that from here only the effect of the dialog's answer
        // is counted.
        mark = device.received().size();
        click(dialogButton(dialog, confirm ? QStringLiteral("Formatieren") : QStringLiteral("Abbrechen")));
        EXPECT_EQ(einschuebe(*content).dialog(), nullptr);
        if (confirm) {
            // Remembers across all polls whether a dialog was seen. A single check after the wait
            // would miss one that opened briefly and closed again.
            bool reopened = false;
            ASSERT_TRUE(waitUntil([&] {
                reopened = reopened || einschuebe(*content).dialog() != nullptr;
                return !session.formatierung();
            }));
            EXPECT_FALSE(reopened) << "the dialog stays closed while the confirmation runs";
            // After the confirmation two complete refreshes are expected, one directly behind the
            // other.
            ASSERT_TRUE(device.waitForReceived(RecorderKit::refreshWire() + RecorderKit::refreshWire()));
            EXPECT_TRUE(sentSince(mark).startsWith("format: confirm: ab12cd34\n"));
        } else {
            EXPECT_EQ(session.formatierung(), std::nullopt);
            // Gives a command sent late the time to arrive; without it the empty result could
            // merely mean that the check came too early.
            spinFor(50ms);
            EXPECT_EQ(sentSince(mark), QByteArray()) << "cancelling sends nothing";
        }
        // Puts back the name cleared above, because the next round begins by expecting "Disk B" in
        // the field.
        row.nameField()->setText(QStringLiteral("Disk B"));
    }
}

// Return and Escape on the format question give its safe answer: nothing is formatted.
TEST_F(SlotTabTest, ReturnOrEscapeOnTheFormatQuestionFormatsNothing)
{
    HyperDeckSession& session = connected();
    auto content = slotTab(session);
    // Qt reports the main Return key and the keypad's Enter as different keys, so both are tried.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        click(zeile(*content, 2).formatierenButton());
        ASSERT_TRUE(waitUntil([&] { return einschuebe(*content).dialog() != nullptr; })) << key;
        QMessageBox& dialog = *einschuebe(*content).dialog();
        // The dialog can exist before it is on screen, and the key press is meant for a visible
        // window.
        ASSERT_TRUE(waitUntil([&] { return dialog.isVisible(); })) << key;
        // Return triggers the default button and Escape the escape button. These are separate
        // settings of QMessageBox, so both are checked to be "Abbrechen". The cast gives both
        // sides the same pointer type.
        EXPECT_EQ(static_cast<QAbstractButton*>(dialog.defaultButton()), dialogButton(dialog, QStringLiteral("Abbrechen")))
            << key;
        EXPECT_EQ(dialog.escapeButton(), dialogButton(dialog, QStringLiteral("Abbrechen"))) << key;
        const qsizetype mark = device.received().size();
        pressKeyIn(dialog, key);
        EXPECT_TRUE(waitUntil([&] { return einschuebe(*content).dialog() == nullptr; })) << key;
        EXPECT_EQ(session.formatierung(), std::nullopt) << key;
        spinFor(50ms);
        EXPECT_EQ(sentSince(mark), QByteArray()) << key << ": nothing is formatted";
    }
}

TEST_F(SlotTabTest, RefusedTokenShowsItsTextAndClosesTheDialog)
{
    // Only the second step is refused: the prepare command still succeeds, so the dialog opens as
    // usual and the error comes after "Formatieren".
    confirmReply = "161 invalid token\r\n";
    HyperDeckSession& session = connected();
    auto content = slotTab(session);
    click(zeile(*content, 1).formatierenButton());
    ASSERT_TRUE(waitUntil([&] { return einschuebe(*content).dialog() != nullptr; }));
    click(dialogButton(*einschuebe(*content).dialog(), QStringLiteral("Formatieren")));
    ASSERT_TRUE(waitUntil([&] { return session.errorMessage().has_value(); }));
    EXPECT_EQ(content->errorLabel()->text(),
              QStringLiteral("Die Bestätigung zum Formatieren gilt nicht mehr (161). Den Vorgang neu beginnen."));
    EXPECT_FALSE(content->errorLabel()->isEmpty());
    EXPECT_EQ(einschuebe(*content).dialog(), nullptr);
    EXPECT_EQ(session.formatierung(), std::nullopt);
}

// A name that could end the command line or add a parameter to it is refused before
// anything is sent; the page shows why and opens no dialog.
TEST_F(SlotTabTest, HostileVolumeNameIsRefusedWithoutSending)
{
    HyperDeckSession& session = connected();
    auto content = slotTab(session);
    // Four ways to break the command line: a line feed that starts a second command, a "name:"
    // that reads as another parameter, a carriage return, and another control character.
    for (const QString& hostile : {QStringLiteral("Neu\nformat: confirm: x"), QStringLiteral("Neu name: B"),
                                   QStringLiteral("Neu\rstop"), QStringLiteral("Neu\x07")}) {
        HyperDeckSlotZeile& row = zeile(*content, 2);
        row.nameField()->setText(hostile);
        const qsizetype mark = device.received().size();
        click(row.formatierenButton());
        ASSERT_TRUE(waitUntil([&] { return session.errorMessage().has_value(); }));
        // The error alone does not prove that nothing else follows, so a late command or dialog
        // gets time to appear before the checks.
        spinFor(30ms);
        EXPECT_EQ(sentSince(mark), QByteArray()) << hostile.toStdString();
        EXPECT_EQ(content->errorLabel()->text(), HyperDeckClientError::unsafeText().message());
        EXPECT_EQ(einschuebe(*content).dialog(), nullptr);
        // Without this the next round's wait would end at once on the old message and prove
        // nothing about the next name.
        session.setErrorMessage(std::nullopt);
    }
}

TEST_F(SlotTabTest, HostileVolumeNameIsRefusedByASimulatedRecorderToo)
{
    // This session is wired to the simulator and not to the test device, so no sent bytes can be
    // compared; the refusal shows in the error, the missing preparation and the missing dialog.
    // The list of recorders takes ownership and hands back a reference.
    HyperDeckSession& simulated = recorders.add(std::make_unique<HyperDeckSession>(
        QUuid::createUuid(), QString(), QString(), QString(), QString(),
        HyperDeckModell {QStringLiteral("HyperDeck Studio 4K Pro"), 2, 2, true, QStringLiteral("2160p60")}, std::nullopt,
        german, HyperDeckSimulatorWiring {{}, [](const QUuid&, const HyperDeckSnapshot&) {}}, 0));
    ASSERT_TRUE(waitUntil([&] { return simulated.state() == SwitcherConnectionState::connected(); }));
    auto content = slotTab(simulated);
    HyperDeckSlotZeile& row = zeile(*content, 1);
    row.nameField()->setText(QStringLiteral("SSD\nformat: confirm: x"));
    click(row.formatierenButton());
    ASSERT_TRUE(waitUntil([&] { return simulated.errorMessage().has_value(); }));
    EXPECT_EQ(content->errorLabel()->text(), HyperDeckClientError::unsafeText().message());
    EXPECT_EQ(simulated.formatierung(), std::nullopt);
    EXPECT_EQ(einschuebe(*content).dialog(), nullptr);

    // Blanks around a name are no reason to refuse it. The dialog opens, and the earlier error is
    // gone although the test did not clear it.
    row.nameField()->setText(QStringLiteral("  SSD neu "));
    click(row.formatierenButton());
    ASSERT_TRUE(waitUntil([&] { return einschuebe(*content).dialog() != nullptr; }));
    EXPECT_EQ(simulated.errorMessage(), std::nullopt);
}

// A change of language while the format question is open changes its words and the
// rows' words in place: the same question and row stay, the typed name stays, and the
// question still formats only on its answer.
TEST_F(SlotTabTest, AChangeOfLanguageKeepsTheOpenQuestionAndTheTypedName)
{
    HyperDeckSession& session = connected();
    auto content = slotTab(session);
    HyperDeckSlotZeile& row = zeile(*content, 2);
    row.nameField()->setText(QStringLiteral("Neu"));
    click(row.formatierenButton());
    ASSERT_TRUE(waitUntil([&] { return einschuebe(*content).dialog() != nullptr; }));
    // A QPointer turns null when its object is destroyed, so a dialog or row that was rebuilt for
    // the new language is noticed and not read through a dangling pointer.
    const QPointer<QMessageBox> dialog(einschuebe(*content).dialog());
    const QPointer<HyperDeckSlotZeile> keptRow(&row);
    const qsizetype mark = device.received().size();

    // The object keeps its name but speaks English from here on, so the buttons below are looked
    // up by their English titles.
    german.setLanguage(AppLanguage::en);
    QCoreApplication::processEvents();
    ASSERT_TRUE(keptRow);
    EXPECT_EQ(einschuebe(*content).dialog(), dialog.data());
    EXPECT_EQ(dialog->text(), QStringLiteral("Really format the slot?"));
    EXPECT_NE(dialogButton(*dialog, QStringLiteral("Format")), nullptr);
    EXPECT_EQ(keptRow->nameField()->text(), QStringLiteral("Neu"));
    EXPECT_EQ(keptRow->formatierenButton()->accessibleName(), QStringLiteral("Format …"));
    EXPECT_EQ(sentSince(mark), QByteArray()) << "a switch sends nothing";

    click(dialogButton(*dialog, QStringLiteral("Cancel")));
    EXPECT_TRUE(waitUntil([&] { return !session.formatierung(); }));
    EXPECT_FALSE(sentSince(mark).contains("format: confirm"));
}

// Dropping the prepared formatting elsewhere closes the dialog without a decision.
TEST_F(SlotTabTest, DisconnectClosesTheDialog)
{
    HyperDeckSession& session = connected();
    auto content = slotTab(session);
    click(zeile(*content, 2).formatierenButton());
    ASSERT_TRUE(waitUntil([&] { return einschuebe(*content).dialog() != nullptr; }));
    // Disconnecting may remove the whole tab. The pointer then reads null, and the checks below
    // accept a missing tab as well as a tab without a dialog.
    const QPointer<HyperDeckEinschuebe> tab = &einschuebe(*content);

    const qsizetype mark = device.received().size();
    runTask(session.disconnect());
    EXPECT_TRUE(waitUntil([&] { return !session.formatierung() && (tab.isNull() || tab->dialog() == nullptr); }));
    // The conditions are tested again after this pause, so a dialog that comes back or a
    // confirmation sent late would still fail the test.
    spinFor(30ms);
    EXPECT_EQ(session.formatierung(), std::nullopt);
    EXPECT_TRUE(tab.isNull() || tab->dialog() == nullptr);
    EXPECT_FALSE(sentSince(mark).contains("format: confirm"));
}

TEST_F(SlotTabTest, NoSlotsReported)
{
    // The snapshot is used without adding slots. The tab must then show its hint in place of rows.
    HyperDeckSession& session = showing(transportSnapshot(QStringLiteral("stopped")));
    auto content = slotTab(session);
    EXPECT_TRUE(einschuebe(*content).zeilen().empty());
    EXPECT_TRUE(einschuebe(*content).leerLabel()->isVisible());
    EXPECT_EQ(einschuebe(*content).leerLabel()->text(), QStringLiteral("Das Gerät hat noch keine Einschübe gemeldet."));
}

} // namespace
