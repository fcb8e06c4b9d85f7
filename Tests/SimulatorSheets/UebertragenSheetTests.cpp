// The transfer sheets: targets, choice, sections, hints, the four states, and a transfer
// that outlives its sheet.
#include "SheetFixture.h"

#include "FakeTcpDevice.h"
#include "Simulator/AtemSimulatorUebertragen.h"
#include "Simulator/BerichtTafel.h"
#include "Project/ProjectReportTexts.h"
#include "Session/GeraeteSchreiber.h"
#include "Simulator/SimulatorSheets.h"
#include "Simulator/VideohubModelle.h"
#include "Simulator/VideohubSimulatorUebertragen.h"
#include "UI/KitButton.h"
#include "Support/DialogAnswers.h"
#include "Support/MessageText.h"
#include "Support/WindowShots.h"
#include "UI/Symbol.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QTest>

using namespace velvorn;
using namespace velvorn::test;
using Zustand = UebertragungsRegeln::Zustand;

namespace {

// Opens transfer sheets on the fixture's application state and reads back what they display.
// Sheets are driven through their buttons and menu or by calling uebertragen() directly. A test
// can hold a command in the fake switcher to look at a transfer half way, then release it to reach
// the report.
class TransferTest : public SheetTest {
protected:
    // The caller owns the sheet, which refers to the state, the writer registry and the
    // localization of the fixture and so must go before them. show() returns at once, so the test
    // keeps control and can have two sheets open together.
    std::unique_ptr<AtemSimulatorUebertragen> atemSheet(ATEMSession& quelle)
    {
        auto sheet = std::make_unique<AtemSimulatorUebertragen>(quelle, *state, schreiber, german);
        sheet->show();
        return sheet;
    }

    static QStringList eintraege(const QComboBox* menue)
    {
        QStringList texte;
        for (int i = 0; i < menue->count(); ++i)
            texte << menue->itemText(i);
        return texte;
    }

    // Collects the texts of labels at every depth below the widget, hidden ones included, so a
    // match proves that a text is there but not that it can be seen. The widget must not be null;
    // tests of a panel that may be absent check that first.
    static QStringList texteIn(const QWidget* widget)
    {
        QStringList texte;
        for (const QLabel* label : widget->findChildren<QLabel*>())
            texte << label->text();
        return texte;
    }

    // Duplicates are kept, so the list has one name for each symbol and can be compared with the
    // number and order of the rows.
    static QStringList zeichenIn(const QWidget* widget)
    {
        QStringList namen;
        for (const SymbolView* symbol : widget->findChildren<SymbolView*>())
            namen << symbol->name();
        return namen;
    }

    // Lets every held label command go on until the sheet has its report.
    static bool freigebenBisBericht(FakeSwitcherClient& client, const UebertragenBlatt& sheet)
    {
        // The release sits inside the polled condition because one release is not enough: further
        // label commands arrive as the transfer goes on, and they are held too. The result is
        // false if no report comes before waitUntil gives up.
        return waitUntil([&] {
            client.releaseOldest(QStringLiteral("setInputLongName"));
            return sheet.bericht().has_value();
        });
    }

    // Records which devices are being written to. The sheets of one test share it, which is how a
    // second sheet learns that its target is busy. Tests that go through makeAtemTransferSheet
    // have to look at GeraeteSchreiber::shared() instead.
    GeraeteSchreiber schreiber;
};

} // namespace

// Four switchers are in the list: a simulator, one that was never connected and two connected
// ones. Only the last two may be offered, each as name and host.
TEST_F(TransferTest, TargetsAreTheConnectedRealSwitchersInListOrderAndTheFirstIsChosen)
{
    start();
    ATEMSession* sim = simulatedSwitcher(QStringLiteral("Sim"));
    // Added but not connected, and placed ahead of the others, so a menu that ignored the
    // connection would list it first.
    state->addATEM(QStringLiteral("127.0.0.5"), QStringLiteral("Getrennt"), QString());
    ATEMSession* regie = connectedSwitcher(QStringLiteral("Regie"), QStringLiteral("127.0.0.1"));
    connectedSwitcher(QStringLiteral("R&D Studio"), QStringLiteral("127.0.0.2"));

    auto sheet = atemSheet(*sim);
    EXPECT_EQ(sheet->zustand(), Zustand::bereit);
    // A drop-down shows its items as they stand ("&" marks no shortcut there).
    EXPECT_EQ(eintraege(sheet->zielMenue()), (QStringList{"Regie — 127.0.0.1", "R&D Studio — 127.0.0.2"}));
    EXPECT_EQ(sheet->zielID(), regie->id());
    EXPECT_EQ(sheet->zielMenue()->currentIndex(), 0);
    EXPECT_TRUE(sheet->keinZielTafel()->isHidden());

    // labels and multiview on, streaming and recording off, Macros fixed off.
    const auto& schalter = sheet->schalter();
    // Fatal on purpose: the loop below indexes the list of expected values by the number of
    // switches and would read past its end if there were more.
    ASSERT_EQ(schalter.size(), 5u);
    const std::vector<bool> an{true, true, false, false, false};
    for (std::size_t i = 0; i < schalter.size(); ++i)
        EXPECT_EQ(schalter[i]->isChecked(), an[i]) << i;
    EXPECT_FALSE(schalter[4]->isEnabled());
    EXPECT_TRUE(sheet->uebertragenKnopf()->isEnabled());
    EXPECT_EQ(sheet->schliessenKnopf()->title(), "Abbrechen");

    // These two are the only sections ticked at the start, so nothing is left to send. Ticking a
    // single one that starts off is enough to enable the button again.
    schalter[0]->setChecked(false);
    schalter[1]->setChecked(false);
    EXPECT_FALSE(sheet->uebertragenKnopf()->isEnabled()) << "no section ticked";
    schalter[3]->setChecked(true);
    EXPECT_TRUE(sheet->uebertragenKnopf()->isEnabled());

    // A simulator built from the model list: the counts row and the note on its numbering.
    const auto simulierte = sim->simulierteAusstattung()->externeEingaenge().size();
    // The fake switcher has three inputs, but its colour bars are not an external input. The
    // external and the direct external one remain, which makes the 2 on the right of the arrow.
    EXPECT_TRUE(texteIn(sheet->hinweis()).contains(QStringLiteral("%1 → 2 Eingänge").arg(simulierte)));
    EXPECT_EQ(zeichenIn(sheet->hinweis()), (QStringList{"exclamationmark.triangle", "info.circle"}));
}

// "Von" and "Nach" stand on one line above the source's card and the target's menu.
TEST_F(TransferTest, SourceAndTargetHaveTheirLabelsOnOneLine)
{
    start();
    ATEMSession* sim = simulatedSwitcher(QStringLiteral("Sim"));
    connectedSwitcher(QStringLiteral("Regie"), QStringLiteral("127.0.0.1"));
    auto sheet = atemSheet(*sim);
    // Positions are only meaningful once the window is on screen and its layout has been carried
    // out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
    // The two labels may have different parents, so their positions are mapped to the sheet before
    // they are compared. Hidden labels with the same text are passed over. A missing label records
    // a failure itself, so two results of -1 can't let the test pass.
    const auto top = [&](const QString& text) {
        for (const QLabel* label : sheet->findChildren<QLabel*>()) {
            if (label->text() == text && label->isVisible())
                return label->mapTo(sheet.get(), QPoint()).y();
        }
        ADD_FAILURE() << "no label " << qPrintable(text);
        return -1;
    };
    EXPECT_EQ(top(QStringLiteral("Von")), top(QStringLiteral("Nach")));
}

// A choice made by hand is remembered by the switcher's id. When that switcher goes away the sheet
// must not fall back to the first in the menu, or the next click would write into a device nobody
// picked.
TEST_F(TransferTest, AChosenTargetThatDisconnectsLeavesNoTargetInsteadOfAnother)
{
    start();
    ATEMSession* sim = simulatedSwitcher(QStringLiteral("Sim"));
    ATEMSession* regie = connectedSwitcher(QStringLiteral("Regie"), QStringLiteral("127.0.0.1"));
    ATEMSession* studio = connectedSwitcher(QStringLiteral("Studio"), QStringLiteral("127.0.0.2"));
    auto sheet = atemSheet(*sim);

    // Setting the index from code does not emit activated, which Qt sends only for a choice by the
    // user. The test emits it itself so that the sheet takes this as a choice.
    sheet->zielMenue()->setCurrentIndex(1);
    emit sheet->zielMenue()->activated(1);
    EXPECT_EQ(sheet->zielID(), studio->id());

    // Clients are kept in the order they were made, so index 1 is the one behind Studio.
    clients[1]->setConnectionState(SwitcherConnectionState::connectionLost(QStringLiteral("Kabel")));
    ASSERT_TRUE(waitUntil([&] { return !studio->state().isConnected(); }));
    EXPECT_EQ(eintraege(sheet->zielMenue()), (QStringList{"Regie — 127.0.0.1"}));
    EXPECT_FALSE(sheet->ziel().has_value()) << "Regie is still there, but it was not chosen";
    EXPECT_EQ(sheet->zielMenue()->currentIndex(), -1);
    EXPECT_FALSE(sheet->uebertragenKnopf()->isEnabled());
    // Called past the disabled button: uebertragen() has to refuse by itself when there is no
    // target.
    sheet->uebertragen();
    EXPECT_TRUE(clients[0]->callsTo(QStringLiteral("setInputLongName")).empty());
    EXPECT_FALSE(sheet->laeuft());

    // Choosing the remaining one by hand makes it the target.
    emit sheet->zielMenue()->activated(0);
    EXPECT_EQ(sheet->ziel()->id, regie->id());
    EXPECT_TRUE(sheet->uebertragenKnopf()->isEnabled());
}

// The counterpart to the test before: here nobody has chosen, so the sheet may pick a target
// itself. It must also follow connections while it is open, since the test does nothing to the
// sheet between the two states.
TEST_F(TransferTest, WithoutAConnectedRealSwitcherTheSheetSaysSoAndTheFirstToConnectStandsIn)
{
    start();
    ATEMSession* sim = simulatedSwitcher(QStringLiteral("Sim"));
    state->addATEM(QStringLiteral("127.0.0.5"), QStringLiteral("Getrennt"), QString());
    auto sheet = atemSheet(*sim);

    EXPECT_EQ(sheet->zustand(), Zustand::keinZiel);
    EXPECT_FALSE(sheet->keinZielTafel()->isHidden());
    EXPECT_TRUE(texteIn(sheet->keinZielTafel()).contains("Kein verbundener Mischer da."));
    // The sheet is on screen, so a menu that is not visible was really taken away in favour of the
    // panel that says there is no target.
    EXPECT_FALSE(sheet->zielMenue()->isVisible());
    EXPECT_EQ(sheet->hinweis(), nullptr);
    EXPECT_FALSE(sheet->uebertragenKnopf()->isEnabled());

    // Nothing was ever chosen, so the first that connects is the target.
    ATEMSession* regie = connectedSwitcher(QStringLiteral("Regie"), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(sheet->zustand(), Zustand::bereit);
    EXPECT_EQ(sheet->ziel()->id, regie->id());
    EXPECT_TRUE(sheet->keinZielTafel()->isHidden());
    EXPECT_TRUE(sheet->uebertragenKnopf()->isEnabled());
}

TEST_F(TransferTest, ATransferRunsThenReportsAndASecondOneIntoTheSameDeviceWaitsForIt)
{
    start();
    ATEMSession* sim = simulatedSwitcher(QStringLiteral("Sim"));
    connectedSwitcher(QStringLiteral("Regie"), QStringLiteral("127.0.0.1"));
    FakeSwitcherClient& regie = *clients[0];
    // Keeps the first label command unanswered, so that the transfer stays under way while both
    // sheets are examined.
    regie.hold(QStringLiteral("setInputLongName"));

    auto sheet = atemSheet(*sim);
    sheet->uebertragenKnopf()->click();
    ASSERT_TRUE(waitUntil([&] { return regie.waitingCalls(QStringLiteral("setInputLongName")) == 1; }));
    EXPECT_EQ(sheet->zustand(), Zustand::laeuft);
    EXPECT_FALSE(sheet->uebertragenKnopf()->isEnabled());
    // Closing stays possible during a transfer; it does not stop the transfer, as the test on
    // closing the sheet shows.
    EXPECT_EQ(sheet->schliessenKnopf()->title(), "Abbrechen");
    EXPECT_TRUE(sheet->schliessenKnopf()->isEnabled());

    // The switcher sheet has no status panel for its own running transfer, unlike the router
    // sheet, which shows its progress there. For a sheet that is held up by another, the panel
    // gives the reason.
    EXPECT_EQ(sheet->lage(), nullptr);

    auto zweites = atemSheet(*sim);
    // Being held up is not a state of its own: the sheet stays bereit, and only the button and the
    // status panel tell the difference.
    EXPECT_EQ(zweites->zustand(), Zustand::bereit);
    EXPECT_FALSE(zweites->uebertragenKnopf()->isEnabled()) << "the target is still receiving";
    ASSERT_NE(zweites->lage(), nullptr);
    EXPECT_TRUE(texteIn(zweites->lage())
                    .contains("In dieses Gerät wird gerade schon übertragen. Übertragen geht wieder, sobald das "
                              "fertig ist."));
    // The direct call must be refused as well, otherwise two transfers would mix their commands in
    // one device.
    zweites->uebertragen();
    EXPECT_FALSE(zweites->laeuft());

    ASSERT_TRUE(freigebenBisBericht(regie, *sheet));
    EXPECT_EQ(sheet->zustand(), Zustand::berichtet);
    EXPECT_FALSE(sheet->laeuft());
    EXPECT_TRUE(sheet->uebertragenKnopf()->isHidden());
    EXPECT_EQ(sheet->schliessenKnopf()->title(), "Schließen");
    ASSERT_NE(sheet->berichtTafel(), nullptr);
    EXPECT_FALSE(sheet->bericht()->changed.empty());
    EXPECT_TRUE(texteIn(sheet->berichtTafel()).contains(sheet->bericht()->changed.front().german()));
    const auto gesendet = regie.callsTo(QStringLiteral("setInputLongName"));
    ASSERT_FALSE(gesendet.empty());
    // The first argument of the command is the input's number, and the transfer starts with input
    // 1.
    EXPECT_EQ(gesendet.front().arguments.front(), FakeSwitcherClient::Argument(std::int64_t(1)));

    // The second sheet was not touched in the meantime. It is told of the end of the first
    // transfer and frees its button by itself.
    EXPECT_TRUE(zweites->uebertragenKnopf()->isEnabled()) << "the first transfer has ended";
    EXPECT_EQ(zweites->lage(), nullptr);

    // A reported sheet sends nothing more.
    regie.clearCalls();
    sheet->uebertragen();
    // That nothing is sent can't be waited for, so the event loop runs a little to let a wrongly
    // queued command show up.
    spinFor(std::chrono::milliseconds(20));
    EXPECT_TRUE(regie.calls().empty());
}

// Return presses "Übertragen", from the target menu or a section's check box as well;
// Escape closes the sheet and sends nothing.
TEST_F(TransferTest, ReturnTransfersAndEscapeCancels)
{
    start();
    ATEMSession* sim = simulatedSwitcher(QStringLiteral("Sim"));
    connectedSwitcher(QStringLiteral("Regie"), QStringLiteral("127.0.0.1"));
    FakeSwitcherClient& regie = *clients[0];
    {
        auto sheet = atemSheet(*sim);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
        sheet->zielMenue()->setFocus();
        pressKeyIn(*sheet, Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([&] { return !sheet->isVisible(); }));
        EXPECT_EQ(sheet->result(), QDialog::Rejected);
        spinFor(std::chrono::milliseconds(50));
        EXPECT_TRUE(regie.callsTo(QStringLiteral("setInputLongName")).empty()) << "nothing sent";
    }
    // Key_Return is the main key and Key_Enter the one on the number pad. Each is tried from two
    // starting points, which makes four transfers. Every round needs a new sheet, because one that
    // has its report sends nothing more, and cleared calls, so that earlier commands don't count.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        for (const bool vomMenue : {true, false}) {
            regie.clearCalls();
            auto sheet = atemSheet(*sim);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.get())) << key;
            ASSERT_TRUE(sheet->uebertragenKnopf()->isEnabled()) << key;
            if (vomMenue)
                sheet->zielMenue()->setFocus();
            else
                sheet->schalter().front()->setFocus();
            pressKeyIn(*sheet, key);
            ASSERT_TRUE(waitUntil([&] { return sheet->bericht().has_value(); })) << key;
            EXPECT_FALSE(regie.callsTo(QStringLiteral("setInputLongName")).empty()) << key;
            EXPECT_TRUE(sheet->isVisible()) << "the report shows in the sheet";
        }
    }
}

// The transfer must not depend on the sheet object. Its progress is followed through the device
// registry and the fake switcher, since the sheet is deleted while a command is still held.
TEST_F(TransferTest, ClosingTheSheetDuringATransferLetsItFinishAgainstTheDevice)
{
    start();
    ATEMSession* sim = simulatedSwitcher(QStringLiteral("Sim"));
    ATEMSession* ziel = connectedSwitcher(QStringLiteral("Regie"), QStringLiteral("127.0.0.1"));
    FakeSwitcherClient& regie = *clients[0];
    regie.hold(QStringLiteral("setInputLongName"));

    // The sheet has no parent, so the test has to delete it. The QPointer turns null if something
    // else deletes it first, and deleting null does nothing.
    QPointer<QDialog> sheet = makeAtemTransferSheet(*state, german, sim->id(), nullptr);
    ASSERT_NE(sheet, nullptr);
    sheet->open();
    // The factory returns a plain QDialog without access to the buttons, so they are found by
    // position: 0 closes, 1 transfers. A button added before them would shift both.
    sheet->findChildren<KitButton*>().at(1)->click();
    ASSERT_TRUE(waitUntil([&] { return regie.waitingCalls(QStringLiteral("setInputLongName")) == 1; }));
    EXPECT_TRUE(GeraeteSchreiber::shared().empfaengt(ziel->id()));

    sheet->findChildren<KitButton*>().at(0)->click();
    EXPECT_EQ(sheet->result(), QDialog::Rejected);
    delete sheet.data();

    // With the sheet gone, the registry is what tells the end: the target stops counting as
    // receiving once the transfer is over. Until then each poll releases one more held label.
    ASSERT_TRUE(waitUntil([&] {
        regie.releaseOldest(QStringLiteral("setInputLongName"));
        return !GeraeteSchreiber::shared().empfaengt(ziel->id());
    }));
    EXPECT_FALSE(regie.callsTo(QStringLiteral("setInputLongName")).empty());
    EXPECT_FALSE(regie.callsTo(QStringLiteral("setInputShortName")).empty()) << "the transfer went on to its end";
}

// The report has three lists, changed, skipped and problems, in this order. Their rows carry the
// check mark, the minus and the triangle.
TEST_F(TransferTest, TheReportPanelShowsEveryLineWithTheSymbolOfItsList)
{
    struct Fall {
        ProjectApplyReport bericht;
        QStringList zeichen;
    };
    // Takes the router's number, which counts from 0, and words it counting from 1: 8 becomes
    // "Eingang 9" further down.
    const Message fehlt = ProjectReportTexts::routerInputMissing(8);
    const Message a = Message::verbatim(QStringLiteral("A"));
    const Message b = Message::verbatim(QStringLiteral("B"));
    // The second case holds the same message twice and expects two rows, so equal lines are not
    // merged. The third has one line in each list and fixes the order of the lists.
    const std::vector<Fall> faelle{
        {{}, {}},
        {{{}, {fehlt, fehlt}, {}}, {"minus", "minus"}},
        {{{a}, {a}, {b}}, {"checkmark", "minus", "exclamationmark.triangle"}},
    };
    for (const Fall& fall : faelle) {
        BerichtTafel tafel(fall.bericht, german);
        const QStringList texte = texteIn(&tafel);
        EXPECT_EQ(texte.front(), "Bericht");
        EXPECT_EQ(zeichenIn(&tafel), fall.zeichen);
        // Only an empty report says that everything was right already, and it has no scrolling
        // area at all: zeilenBereich() is null then and must be checked before use.
        const bool leer = fall.zeichen.isEmpty();
        EXPECT_EQ(texte.contains("Alles stimmte schon — es wurde nichts gesendet."), leer);
        EXPECT_EQ(tafel.zeilenBereich() == nullptr, leer);
    }

    ProjectApplyReport viele;
    for (int i = 0; i < 60; ++i)
        viele.changed.push_back(Message::verbatim(QStringLiteral("Eingang %1: „Kamera“").arg(i + 1)));
    BerichtTafel tafel(viele, german);
    tafel.resize(tafel.sizeHint());
    tafel.show();
    EXPECT_EQ(zeichenIn(&tafel).size(), 60);
    // The visible area stops at the limit while its content is taller, so the rest has to scroll.
    // The second check makes sure that 60 rows really go beyond the limit; without it the first
    // could pass for a short list.
    EXPECT_LE(tafel.zeilenBereich()->height(), BerichtTafel::hoechsteHoehe);
    EXPECT_GT(tafel.zeilenBereich()->widget()->sizeHint().height(), BerichtTafel::hoechsteHoehe);

    // A line is worded anew when the language changes, in its row.
    BerichtTafel uebersetzt(ProjectApplyReport{{}, {fehlt}, {}}, german);
    EXPECT_TRUE(texteIn(&uebersetzt).contains("Eingang 9 gibt es an diesem Gerät nicht"));
    german.setLanguage(AppLanguage::en);
    EXPECT_TRUE(texteIn(&uebersetzt).contains("Input 9 does not exist on this device"));
    german.setLanguage(AppLanguage::de);

    // What a restore into a switcher that is not connected reports.
    ATEMSession* getrennt = start().addATEM(QStringLiteral("127.0.0.7"), QString(), QString());
    // The switcher was added but never connected. The restore still ends with a report, whose
    // problem line is the one shown here.
    const ProjectApplyReport nichts = runTask(getrennt->apply(ATEMProject{}, {ATEMProjectSection::labels}));
    BerichtTafel nichtVerbunden(nichts, german);
    EXPECT_TRUE(texteIn(&nichtVerbunden).contains("Nicht verbunden — es wurde nichts übertragen."));
    EXPECT_EQ(zeichenIn(&nichtVerbunden), QStringList{"exclamationmark.triangle"});
}

namespace {

// Describes a 20x20 router but lists only the first entry of each block: one label per side, the
// route of output 1 from input 1 and one lock. Tests rely on this gap, as the target counts as
// holding just that one route.
const QByteArray routerBeschreibung = "PROTOCOL PREAMBLE:\nVersion: 2.8\n\nVIDEOHUB DEVICE:\nDevice present: true\n"
                                      "Model name: Smart Videohub 20x20\nVideo inputs: 20\nVideo outputs: 20\n\n"
                                      "INPUT LABELS:\n0 Input 1\n\nOUTPUT LABELS:\n0 Output 1\n\n"
                                      "VIDEO OUTPUT ROUTING:\n0 0\n\nVIDEO OUTPUT LOCKS:\n0 U\n\n";

// Puts a router in place of the base fixture's that records every request and, unless told to be
// silent, confirms it. The tests read what was sent from the recorded requests and what became of
// it from the sheet.
class RouterTransferTest : public TransferTest {
protected:
    RouterTransferTest()
    {
        router.setGreeting(routerBeschreibung);
        // A blank line ends a request, and the request arrives here without it. It is recorded
        // before the check for silence, so that unanswered requests count too. The answer is ACK
        // followed by the block sent back, which is how the session learns the new state.
        router.setResponder("\n\n", [this](const QByteArray& request) -> QByteArray {
            requests.push_back(request);
            if (stumm)
                return {};
            return "ACK\n\n" + request + "\n\n";
        });
        // Replaces the port set by the base constructor, which has already run. It is looked up at
        // the time of connecting.
        wiring.geraetePort = [this](DeviceGroup) { return router.port(); };
    }

    // Being connected is not enough: the locks are the last block of the greeting, so one lock in
    // the snapshot means that labels and routes have arrived as well. A sheet opened earlier would
    // compare with a half-read router.
    VideohubSession* connectedRouter()
    {
        VideohubSession* real = state->addVideohub(QStringLiteral("127.0.0.1"), QStringLiteral("Haus"), QString());
        runTask(real->connect());
        EXPECT_TRUE(waitUntil([&] { return real->state().isConnected() && real->snapshot().locks.size() == 1; }));
        return real;
    }

    FakeTcpDevice router;
    std::vector<QByteArray> requests;
    // Must be reset before a transfer can finish by itself; while it is set, the test sends the
    // answers through router.send().
    bool stumm = false; // takes commands without answering
};

} // namespace

// The simulator gets a label that differs from the target's, so that there is something to send.
// Only the labels section is ticked, and the requests are then checked for blocks of the other
// two.
TEST_F(RouterTransferTest, ASimulatedRouterSendsLabelsAndRoutingButNeverLocksIntoTheChosenRouter)
{
    start();
    VideohubSession* sim = state->addVideohubSimulator(VideohubModelle::freieEingabe(20, 20), QStringLiteral("Plan"));
    ASSERT_TRUE(waitUntil([&] { return sim->state().isConnected() && sim->snapshot().device.has_value(); }));
    runTask(sim->setInputLabel(0, QStringLiteral("Kamera Plan")));
    ASSERT_TRUE(waitUntil([&] { return !sim->snapshot().inputLabels.empty() && sim->snapshot().inputLabels[0].label == "Kamera Plan"; }));
    VideohubSession* haus = connectedRouter();

    VideohubSimulatorUebertragen sheet(*sim, *state, schreiber, german);
    sheet.show();
    EXPECT_EQ(eintraege(sheet.zielMenue()), QStringList{"Haus — 127.0.0.1"});
    ASSERT_EQ(sheet.schalter().size(), 3u);
    EXPECT_TRUE(sheet.schalter()[0]->isChecked() && sheet.schalter()[1]->isChecked());
    EXPECT_FALSE(sheet.schalter()[2]->isChecked());
    EXPECT_FALSE(sheet.schalter()[2]->isEnabled()) << "locks can never be switched on";
    EXPECT_TRUE(texteIn(sheet.hinweis()).contains("20×20 → 20×20"));
    EXPECT_TRUE(texteIn(sheet.hinweis()).contains("Gleiche Größe."));
    EXPECT_EQ(zeichenIn(sheet.hinweis()), QStringList{"checkmark.circle"});

    sheet.schalter()[0]->setChecked(false);
    sheet.schalter()[1]->setChecked(false);
    EXPECT_FALSE(sheet.uebertragenKnopf()->isEnabled());
    sheet.schalter()[0]->setChecked(true);
    sheet.uebertragenKnopf()->click();
    ASSERT_TRUE(waitUntil([&] { return sheet.bericht().has_value(); }));
    EXPECT_TRUE(sheet.bericht()->problems.empty());
    EXPECT_FALSE(sheet.bericht()->changed.empty());
    ASSERT_FALSE(requests.empty());
    // The protocol counts from 0, so the first input goes out as 0. The request holds just this
    // one label.
    EXPECT_EQ(requests.front(), "INPUT LABELS:\n0 Kamera Plan");
    for (const QByteArray& request : requests) {
        EXPECT_FALSE(request.startsWith("VIDEO OUTPUT ROUTING")) << "routing was not ticked";
        EXPECT_FALSE(request.startsWith("VIDEO OUTPUT LOCKS"));
    }
    EXPECT_EQ(sheet.schliessenKnopf()->title(), "Schließen");
    EXPECT_EQ(haus->errorMessage(), std::nullopt);

    // A change of language draws the sheet anew and keeps what it holds.
    german.setLanguage(AppLanguage::en);
    // The widgets are fetched through the accessors again, since drawing anew may replace them and
    // an older pointer might no longer be valid.
    EXPECT_EQ(sheet.schliessenKnopf()->title(), "Close");
    ASSERT_NE(sheet.berichtTafel(), nullptr);
    EXPECT_TRUE(sheet.uebertragenKnopf()->isHidden());
    // Routing is ticked by default, so finding it off shows that the user's choice was carried
    // over and not set up afresh.
    EXPECT_FALSE(sheet.schalter()[1]->isChecked());
    EXPECT_EQ(sheet.zielMenue()->currentIndex(), 0);
}

// The target lists only one label and one route, yet the hint must say 20×20: the sizes come from
// the device description and not from the number of entries received.
TEST_F(RouterTransferTest, TheSizeHintComparesTheDescribedSizesOnly)
{
    start();
    VideohubSession* sim = state->addVideohubSimulator(VideohubModelle::freieEingabe(40, 40), QString());
    ASSERT_TRUE(waitUntil([&] { return sim->snapshot().device.has_value(); }));
    connectedRouter();
    VideohubSimulatorUebertragen sheet(*sim, *state, schreiber, german);
    EXPECT_TRUE(texteIn(sheet.hinweis()).contains("40×40 → 20×20"));
    EXPECT_TRUE(texteIn(sheet.hinweis()).contains(
        "Verschiedene Größen — was am Ziel fehlt, steht hinterher unter „übersprungen“."));
    EXPECT_EQ(zeichenIn(sheet.hinweis()), QStringList{"exclamationmark.triangle"});
}

TEST_F(RouterTransferTest, WhatLiesBeyondASmallerTargetIsSkippedAndNotSent)
{
    // Replaces the 20x20 greeting and has to come before connectedRouter(), which reads it. The
    // target now ends at output and input 12.
    router.setGreeting("PROTOCOL PREAMBLE:\nVersion: 2.8\n\nVIDEOHUB DEVICE:\nDevice present: true\n"
                       "Model name: Smart Videohub 12x12\nVideo inputs: 12\nVideo outputs: 12\n\n"
                       "INPUT LABELS:\n0 Input 1\n\nOUTPUT LABELS:\n0 Output 1\n\n"
                       "VIDEO OUTPUT ROUTING:\n0 0\n\nVIDEO OUTPUT LOCKS:\n0 U\n\n");
    start();
    VideohubSession* sim = state->addVideohubSimulator(VideohubModelle::freieEingabe(20, 20), QStringLiteral("Plan"));
    // Waits for all 20 routes, as the skipped list expected below needs the complete table and the
    // next step changes one entry in it.
    ASSERT_TRUE(waitUntil([&] { return sim->state().isConnected() && sim->snapshot().routes.size() == 20; }));
    // An output the target has, fed from an input it lacks.
    runTask(sim->setRoute(2, 16));
    ASSERT_TRUE(waitUntil([&] { return sim->snapshot().routes[2].input == 16; }));
    connectedRouter();

    VideohubSimulatorUebertragen sheet(*sim, *state, schreiber, german);
    // Without labels every request must be a routing block, which the loop over the requests takes
    // for granted.
    sheet.schalter()[0]->setChecked(false);
    sheet.uebertragenKnopf()->click();
    ASSERT_TRUE(waitUntil([&] { return sheet.bericht().has_value(); }));

    // Output 3 exists on the target but its input 17 does not. Outputs 13 to 20 lie beyond it
    // altogether, which adds eight lines. They follow in the order of the outputs.
    std::vector<QString> uebersprungen{"Ausgang 3 ← Eingang 17 passt nicht in dieses Gerät"};
    for (int ausgang = 13; ausgang <= 20; ++ausgang)
        uebersprungen.push_back(QStringLiteral("Ausgang %1 ← Eingang %1 passt nicht in dieses Gerät").arg(ausgang));
    EXPECT_EQ(germanOf(sheet.bericht()->skipped), uebersprungen);
    EXPECT_TRUE(sheet.bericht()->problems.empty());
    // Of the 12 outputs, output 1 already has its route and output 3 was skipped, which leaves 10.
    // With the 9 skipped ones and output 1 that makes all 20 routes.
    EXPECT_EQ(sheet.bericht()->changed.size(), 10u) << "outputs 2 to 12 but 3, from their own inputs";
    for (const QByteArray& request : requests) {
        ASSERT_TRUE(request.startsWith("VIDEO OUTPUT ROUTING:\n")) << request.toStdString();
        // The header with its line break is 22 characters long, so what remains is "output input",
        // such as "1 1". Exactly two numbers also means one route per request. They count from 0,
        // so 11 is the highest allowed.
        const QList<QByteArray> zahlen = request.mid(22).split(' ');
        ASSERT_EQ(zahlen.size(), 2);
        EXPECT_LT(zahlen[0].toInt(), 12) << request.toStdString();
        EXPECT_LT(zahlen[1].toInt(), 12) << request.toStdString();
    }

    // The lines follow the language; a negative number lies beyond as well.
    german.setLanguage(AppLanguage::en);
    VideohubProject projekt;
    // Only the first route fits. The others fail by an output of 12, an output of -1 and an input
    // of -2; the messages add 1 to each number, giving 13, 0 and -1. The function removes the
    // misfits from the project it is given and returns their messages.
    projekt.routes = std::vector<VideohubRoute>{{0, 0}, {12, 3}, {-1, 0}, {4, -2}};
    EXPECT_EQ(renderedBy(german, UebertragungsRegeln::routenAusserhalbWeglassen(projekt, VideohubDevice{"12x12", 12, 12, {}})),
              (std::vector<QString>{"Output 13 ← Input 4 does not fit this device",
                                    "Output 0 ← Input 1 does not fit this device",
                                    "Output 5 ← Input -1 does not fit this device"}));
    EXPECT_EQ(projekt.routes, (std::vector<VideohubRoute>{{0, 0}}));
}

// A device has one writer at a time, be it a project restore or a transfer. beginnt() claims it
// and returns false if it is taken, endet() gives it back. The test goes through both directions:
// the restore holds up the transfer, then the transfer holds up the restore.
TEST_F(RouterTransferTest, ARestoreIntoTheTargetHoldsTheTransferAndTheSheetSaysSo)
{
    using Schreiber = GeraeteSchreiber::Schreiber;
    // The test plays the project page on the same registry that the sheet is given; with two
    // registries neither would see the other's claim.
    GeraeteSchreiber& geraete = GeraeteSchreiber::shared();
    start();
    VideohubSession* sim = state->addVideohubSimulator(VideohubModelle::freieEingabe(20, 20), QStringLiteral("Plan"));
    ASSERT_TRUE(waitUntil([&] { return sim->state().isConnected() && sim->snapshot().device.has_value(); }));
    VideohubSession* haus = connectedRouter();
    VideohubSimulatorUebertragen sheet(*sim, *state, geraete, german);
    EXPECT_EQ(sheet.lage(), nullptr);
    EXPECT_TRUE(sheet.uebertragenKnopf()->isEnabled());

    // What the project page does while it restores into this router.
    ASSERT_TRUE(geraete.beginnt(haus->id(), Schreiber::projekt));
    // No event loop runs between the claim and this check, so the sheet must be told of it
    // directly. The same goes for the release further down.
    EXPECT_FALSE(sheet.uebertragenKnopf()->isEnabled());
    ASSERT_NE(sheet.lage(), nullptr);
    EXPECT_TRUE(texteIn(sheet.lage())
                    .contains("In dieses Gerät wird gerade ein Projekt zurückgespielt. Übertragen geht wieder, "
                              "sobald das fertig ist."));
    // The refused call must leave the other writer's claim alone and send nothing.
    sheet.uebertragen();
    EXPECT_FALSE(sheet.laeuft());
    spinFor(std::chrono::milliseconds(20));
    EXPECT_TRUE(requests.empty());
    sheet.show();
    for (const AppLanguage sprache : allAppLanguages) {
        german.setLanguage(sprache);
        sheet.adjustSize();
        QCoreApplication::processEvents();
        keep(sheet.grab().toImage(), QStringLiteral("transfer-held-") + rawValue(sprache));
    }
    // The texts and checks that follow are for German again.
    german.setLanguage(AppLanguage::de);

    geraete.endet(haus->id());
    EXPECT_EQ(sheet.lage(), nullptr);
    EXPECT_TRUE(sheet.uebertragenKnopf()->isEnabled());

    // Its own transfer holds the router for the project page until it ends.
    sheet.uebertragenKnopf()->click();
    // The click claims the router before it returns, so there is no gap in which a restore could
    // slip in.
    EXPECT_EQ(geraete.schreiber(haus->id()), Schreiber::uebertragung);
    EXPECT_FALSE(geraete.beginnt(haus->id(), Schreiber::projekt));
    ASSERT_NE(sheet.lage(), nullptr) << "how far it is";
    // The panel now shows the sheet's own progress. Its own claim must not be worded as if another
    // writer held the device.
    for (const QString& text : texteIn(sheet.lage()))
        EXPECT_FALSE(text.startsWith("In dieses Gerät")) << text.toStdString();
    ASSERT_TRUE(waitUntil([&] { return sheet.bericht().has_value(); }));
    // The claim is given back by the time the report is there. This registry is shared beyond the
    // test, so a claim left behind would keep the device blocked for others.
    EXPECT_FALSE(geraete.empfaengt(haus->id()));
}

// The test answers by hand, one ACK at a time, to see the counter between two commands. A route is
// sent only after the one before it was acknowledged.
TEST_F(RouterTransferTest, WhileTheTargetIsSilentTheSheetShowsHowFarItIsAndThatItWaits)
{
    start();
    VideohubSession* sim = state->addVideohubSimulator(VideohubModelle::freieEingabe(20, 20), QStringLiteral("Plan"));
    ASSERT_TRUE(waitUntil([&] { return sim->state().isConnected() && sim->snapshot().routes.size() == 20; }));
    connectedRouter();
    // Set after connecting, so the greeting and the first state have come in and only the transfer
    // meets silence.
    stumm = true;

    VideohubSimulatorUebertragen sheet(*sim, *state, schreiber, german);
    sheet.show();
    sheet.schalter()[0]->setChecked(false);
    sheet.uebertragenKnopf()->click();
    // The router holds output 1 from input 1 already: 19 routes to send.
    ASSERT_TRUE(waitUntil([&] { return requests.size() == 1; }));
    ASSERT_NE(sheet.lage(), nullptr);
    EXPECT_TRUE(texteIn(sheet.lage()).contains("0 von 19 gesendet"));
    EXPECT_TRUE(texteIn(sheet.lage()).contains("Wartet auf das Gerät …"));
    EXPECT_EQ(zeichenIn(sheet.lage()), QStringList{"arrow.clockwise"});
    EXPECT_EQ(sheet.zustand(), Zustand::laeuft);
    EXPECT_FALSE(sheet.uebertragenKnopf()->isEnabled());
    EXPECT_EQ(sheet.schliessenKnopf()->title(), "Abbrechen");
    EXPECT_TRUE(sheet.schliessenKnopf()->isEnabled());

    // A bare ACK, without the route sent back, is enough for the command to count as sent.
    router.send("ACK\n\n");
    ASSERT_TRUE(waitUntil([&] { return requests.size() == 2; }));
    // Waited for separately, because the counter on the sheet may change a moment after the next
    // request has gone out.
    ASSERT_TRUE(waitUntil([&] { return texteIn(sheet.lage()).contains("1 von 19 gesendet"); }));
    EXPECT_TRUE(texteIn(sheet.lage()).contains("Wartet auf das Gerät …"));

    // The same in every language; kept as pictures when asked for.
    for (const AppLanguage sprache : allAppLanguages) {
        german.setLanguage(sprache);
        sheet.adjustSize();
        QCoreApplication::processEvents();
        keep(sheet.grab().toImage(), QStringLiteral("transfer-waiting-") + rawValue(sprache));
    }
    german.setLanguage(AppLanguage::en);
    EXPECT_TRUE(texteIn(sheet.lage()).contains("1 of 19 sent"));
    EXPECT_TRUE(texteIn(sheet.lage()).contains("Waiting for the device …"));
    german.setLanguage(AppLanguage::de);

    // The order matters. The second request is already waiting and needs this ACK by hand; the
    // requests it sets off must find the router answering again, or the transfer would stop at the
    // third.
    stumm = false;
    router.send("ACK\n\n");
    ASSERT_TRUE(waitUntil([&] { return sheet.bericht().has_value(); }));
    // All 19 count as changed, including the first, whose answer came without the route.
    EXPECT_EQ(sheet.bericht()->changed.size(), 19u);
    EXPECT_EQ(sheet.lage(), nullptr);
    EXPECT_FALSE(schreiber.empfaengt(sheet.ziel()->id));
}

// At the smallest window size every sheet lies inside the window with its buttons in view,
// in each language; what does not fit scrolls. The transfer sheet is at its tallest once
// it shows its report.
TEST_F(TransferTest, EverySheetFitsTheSmallestWindowWithItsButtonsInView)
{
    AppState& app = start();
    ATEMSession* sim = simulatedSwitcher(QStringLiteral("Sim"));
    connectedSwitcher(QStringLiteral("Regie"), QStringLiteral("127.0.0.1"));
    QWidget window;
    window.resize(980, 640);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // In screen coordinates, because the sheets are windows of their own. Taken only after the
    // window is exposed, when its position is settled.
    const QRect inside(window.mapToGlobal(QPoint(0, 0)), window.size());
    const auto rectText = [](const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
    };
    // A fatal check in here leaves only this lambda, not the test, so one sheet that doesn't fit
    // does not keep the others from being checked.
    const auto expectFits = [&](QDialog& sheet, const std::string& what) {
        // Laid out for what it shows now: a sheet that grows is not checked half way.
        ASSERT_TRUE(waitUntil([&] {
            // Delivers pending layout requests at once, so that the size can be compared with what
            // the layout asks for now. A sheet still growing would otherwise be measured too small
            // and pass.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            return sheet.isVisible() && sheet.size() == sheet.layout()->totalSizeHint();
        })) << what;
        EXPECT_TRUE(waitUntil([&] { return inside.contains(sheet.frameGeometry()); }))
            << what << ": " << rectText(sheet.frameGeometry()) << " in " << rectText(inside);
        const auto* sheetParts = dynamic_cast<const Sheet*>(&sheet);
        ASSERT_NE(sheetParts, nullptr) << what;
        // The body may scroll up and down but not sideways, so its column must not be wider than
        // the viewport. It is polled because a vertical scroll bar that appears takes some of that
        // width.
        const QScrollArea& body = *sheetParts->body();
        // (The scroll bar comes and goes a turn of the event loop after the size changed.)
        EXPECT_TRUE(waitUntil([&] { return body.widget()->width() <= body.viewport()->width(); }))
            << what << ": the column is cut at the side, " << body.widget()->width() << " in "
            << body.viewport()->width();
        const auto buttons = sheet.findChildren<KitButton*>();
        ASSERT_FALSE(buttons.empty()) << what;
        for (const KitButton* button : buttons) {
            // The transfer button is hidden once the report shows and has no place to check then.
            if (!button->isVisible())
                continue;
            const QRect at(button->mapToGlobal(QPoint(0, 0)), button->size());
            EXPECT_TRUE(inside.contains(at)) << what << ": " << button->title().toStdString() << " at "
                                             << rectText(at);
            // Lying inside the window is not enough, as a parent such as the scroll area can still
            // clip the button. visibleRegion leaves out what is clipped, so it must equal the
            // whole button.
            EXPECT_EQ(button->visibleRegion().boundingRect(), button->rect())
                << what << ": " << button->title().toStdString() << " is not scrolled away";
        }
    };

    for (const AppLanguage language : {AppLanguage::de, AppLanguage::en, AppLanguage::fr}) {
        // Set before the sheets are made, so each is laid out from the start with texts of that
        // language, whose lengths differ.
        german.setLanguage(language);
        const std::string in = " in " + rawValue(language).toStdString();
        for (const auto kind : {DeviceDiscovery::Kind::atem, DeviceDiscovery::Kind::videohub,
                                DeviceDiscovery::Kind::panel, DeviceDiscovery::Kind::hyperdeck}) {
            // The sheet has the window as parent but is deleted at the end of each round; Qt then
            // takes it off the parent's list, so it is not deleted twice.
            std::unique_ptr<QDialog> sheet(makeSimulatorSheet(kind, app, german, &window));
            sheet->open();
            expectFits(*sheet, "creation sheet " + std::to_string(int(kind)) + in);
        }

        // A new sheet for each language, since one with a report can't transfer again. It is
        // measured twice, before the transfer and with the report.
        AtemSimulatorUebertragen transfer(*sim, app, schreiber, german, &window);
        transfer.open();
        expectFits(transfer, "transfer sheet" + in);
        transfer.uebertragenKnopf()->click();
        ASSERT_TRUE(waitUntil([&] { return transfer.berichtTafel() && transfer.berichtTafel()->isVisible(); })) << in;
        expectFits(transfer, "reported transfer sheet" + in);
    }
}
