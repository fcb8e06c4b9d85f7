// The transfer sheets: targets, choice, sections, hints, the four states, and a transfer
// that outlives its sheet.
#include "SheetFixture.h"

#include "FakeTcpDevice.h"
#include "Simulator/AtemSimulatorUebertragen.h"
#include "Simulator/BerichtTafel.h"
#include "Simulator/LaufendeUebertragungen.h"
#include "Simulator/SimulatorSheets.h"
#include "Simulator/VideohubModelle.h"
#include "Simulator/VideohubSimulatorUebertragen.h"
#include "UI/KitButton.h"
#include "UI/Symbol.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>

using namespace velvorn;
using namespace velvorn::test;
using Zustand = UebertragungsRegeln::Zustand;

namespace {

class TransferTest : public SheetTest {
protected:
    std::unique_ptr<AtemSimulatorUebertragen> atemSheet(ATEMSession& quelle)
    {
        auto sheet = std::make_unique<AtemSimulatorUebertragen>(quelle, *state, laufende, german);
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

    static QStringList texteIn(const QWidget* widget)
    {
        QStringList texte;
        for (const QLabel* label : widget->findChildren<QLabel*>())
            texte << label->text();
        return texte;
    }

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
        return waitUntil([&] {
            client.releaseOldest(QStringLiteral("setInputLongName"));
            return sheet.bericht().has_value();
        });
    }

    LaufendeUebertragungen laufende;
};

} // namespace

TEST_F(TransferTest, TargetsAreTheConnectedRealSwitchersInListOrderAndTheFirstIsChosen)
{
    start();
    ATEMSession* sim = simulatedSwitcher(QStringLiteral("Sim"));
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
    ASSERT_EQ(schalter.size(), 5u);
    const std::vector<bool> an{true, true, false, false, false};
    for (std::size_t i = 0; i < schalter.size(); ++i)
        EXPECT_EQ(schalter[i]->isChecked(), an[i]) << i;
    EXPECT_FALSE(schalter[4]->isEnabled());
    EXPECT_TRUE(sheet->uebertragenKnopf()->isEnabled());
    EXPECT_EQ(sheet->schliessenKnopf()->title(), "Abbrechen");

    schalter[0]->setChecked(false);
    schalter[1]->setChecked(false);
    EXPECT_FALSE(sheet->uebertragenKnopf()->isEnabled()) << "no section ticked";
    schalter[3]->setChecked(true);
    EXPECT_TRUE(sheet->uebertragenKnopf()->isEnabled());

    // A simulator built from the model list: the counts row and the note on its numbering.
    const auto simulierte = sim->simulierteAusstattung()->externeEingaenge().size();
    EXPECT_TRUE(texteIn(sheet->hinweis()).contains(QStringLiteral("%1 → 2 Eingänge").arg(simulierte)));
    EXPECT_EQ(zeichenIn(sheet->hinweis()), (QStringList{"exclamationmark.triangle", "info.circle"}));
}

TEST_F(TransferTest, AChosenTargetThatDisconnectsLeavesNoTargetInsteadOfAnother)
{
    start();
    ATEMSession* sim = simulatedSwitcher(QStringLiteral("Sim"));
    ATEMSession* regie = connectedSwitcher(QStringLiteral("Regie"), QStringLiteral("127.0.0.1"));
    ATEMSession* studio = connectedSwitcher(QStringLiteral("Studio"), QStringLiteral("127.0.0.2"));
    auto sheet = atemSheet(*sim);

    sheet->zielMenue()->setCurrentIndex(1);
    emit sheet->zielMenue()->activated(1);
    EXPECT_EQ(sheet->zielID(), studio->id());

    clients[1]->setConnectionState(SwitcherConnectionState::connectionLost(QStringLiteral("Kabel")));
    ASSERT_TRUE(waitUntil([&] { return !studio->state().isConnected(); }));
    EXPECT_EQ(eintraege(sheet->zielMenue()), (QStringList{"Regie — 127.0.0.1"}));
    EXPECT_FALSE(sheet->ziel().has_value()) << "Regie is still there, but it was not chosen";
    EXPECT_EQ(sheet->zielMenue()->currentIndex(), -1);
    EXPECT_FALSE(sheet->uebertragenKnopf()->isEnabled());
    sheet->uebertragen();
    EXPECT_TRUE(clients[0]->callsTo(QStringLiteral("setInputLongName")).empty());
    EXPECT_FALSE(sheet->laeuft());

    // Choosing the remaining one by hand makes it the target.
    emit sheet->zielMenue()->activated(0);
    EXPECT_EQ(sheet->ziel()->id, regie->id());
    EXPECT_TRUE(sheet->uebertragenKnopf()->isEnabled());
}

TEST_F(TransferTest, WithoutAConnectedRealSwitcherTheSheetSaysSoAndTheFirstToConnectStandsIn)
{
    start();
    ATEMSession* sim = simulatedSwitcher(QStringLiteral("Sim"));
    state->addATEM(QStringLiteral("127.0.0.5"), QStringLiteral("Getrennt"), QString());
    auto sheet = atemSheet(*sim);

    EXPECT_EQ(sheet->zustand(), Zustand::keinZiel);
    EXPECT_FALSE(sheet->keinZielTafel()->isHidden());
    EXPECT_TRUE(texteIn(sheet->keinZielTafel()).contains("Kein verbundener Mischer da."));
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
    regie.hold(QStringLiteral("setInputLongName"));

    auto sheet = atemSheet(*sim);
    sheet->uebertragenKnopf()->click();
    ASSERT_TRUE(waitUntil([&] { return regie.waitingCalls(QStringLiteral("setInputLongName")) == 1; }));
    EXPECT_EQ(sheet->zustand(), Zustand::laeuft);
    EXPECT_FALSE(sheet->uebertragenKnopf()->isEnabled());
    EXPECT_EQ(sheet->schliessenKnopf()->title(), "Abbrechen");
    EXPECT_TRUE(sheet->schliessenKnopf()->isEnabled());

    auto zweites = atemSheet(*sim);
    EXPECT_EQ(zweites->zustand(), Zustand::bereit);
    EXPECT_FALSE(zweites->uebertragenKnopf()->isEnabled()) << "the target is still receiving";
    zweites->uebertragen();
    EXPECT_FALSE(zweites->laeuft());

    ASSERT_TRUE(freigebenBisBericht(regie, *sheet));
    EXPECT_EQ(sheet->zustand(), Zustand::berichtet);
    EXPECT_FALSE(sheet->laeuft());
    EXPECT_TRUE(sheet->uebertragenKnopf()->isHidden());
    EXPECT_EQ(sheet->schliessenKnopf()->title(), "Schließen");
    ASSERT_NE(sheet->berichtTafel(), nullptr);
    EXPECT_FALSE(sheet->bericht()->changed.empty());
    EXPECT_TRUE(texteIn(sheet->berichtTafel()).contains(sheet->bericht()->changed.front()));
    const auto gesendet = regie.callsTo(QStringLiteral("setInputLongName"));
    ASSERT_FALSE(gesendet.empty());
    EXPECT_EQ(gesendet.front().arguments.front(), FakeSwitcherClient::Argument(std::int64_t(1)));

    EXPECT_TRUE(zweites->uebertragenKnopf()->isEnabled()) << "the first transfer has ended";

    // A reported sheet sends nothing more.
    regie.clearCalls();
    sheet->uebertragen();
    spinFor(std::chrono::milliseconds(20));
    EXPECT_TRUE(regie.calls().empty());
}

TEST_F(TransferTest, ClosingTheSheetDuringATransferLetsItFinishAgainstTheDevice)
{
    start();
    ATEMSession* sim = simulatedSwitcher(QStringLiteral("Sim"));
    ATEMSession* ziel = connectedSwitcher(QStringLiteral("Regie"), QStringLiteral("127.0.0.1"));
    FakeSwitcherClient& regie = *clients[0];
    regie.hold(QStringLiteral("setInputLongName"));

    QPointer<QDialog> sheet = makeAtemTransferSheet(*state, german, sim->id(), nullptr);
    ASSERT_NE(sheet, nullptr);
    sheet->open();
    sheet->findChildren<KitButton*>().at(1)->click();
    ASSERT_TRUE(waitUntil([&] { return regie.waitingCalls(QStringLiteral("setInputLongName")) == 1; }));
    EXPECT_TRUE(LaufendeUebertragungen::shared().empfaengt(ziel->id()));

    sheet->findChildren<KitButton*>().at(0)->click();
    EXPECT_EQ(sheet->result(), QDialog::Rejected);
    delete sheet.data();

    ASSERT_TRUE(waitUntil([&] {
        regie.releaseOldest(QStringLiteral("setInputLongName"));
        return !LaufendeUebertragungen::shared().empfaengt(ziel->id());
    }));
    EXPECT_FALSE(regie.callsTo(QStringLiteral("setInputLongName")).empty());
    EXPECT_FALSE(regie.callsTo(QStringLiteral("setInputShortName")).empty()) << "the transfer went on to its end";
}

TEST_F(TransferTest, TheReportPanelShowsEveryLineWithTheSymbolOfItsList)
{
    struct Fall {
        ProjectApplyReport bericht;
        QStringList zeichen;
    };
    const std::vector<Fall> faelle{
        {{}, {}},
        {{{}, {"Eingang 9 gibt es an diesem Gerät nicht", "Eingang 9 gibt es an diesem Gerät nicht"}, {}},
         {"minus", "minus"}},
        {{{"A"}, {"A"}, {"B"}}, {"checkmark", "minus", "exclamationmark.triangle"}},
    };
    for (const Fall& fall : faelle) {
        BerichtTafel tafel(fall.bericht, german);
        const QStringList texte = texteIn(&tafel);
        EXPECT_EQ(texte.front(), "Bericht");
        EXPECT_EQ(zeichenIn(&tafel), fall.zeichen);
        const bool leer = fall.zeichen.isEmpty();
        EXPECT_EQ(texte.contains("Alles stimmte schon — es wurde nichts gesendet."), leer);
        EXPECT_EQ(tafel.zeilenBereich() == nullptr, leer);
    }

    ProjectApplyReport viele;
    for (int i = 0; i < 60; ++i)
        viele.changed.push_back(QStringLiteral("Eingang %1: „Kamera“").arg(i + 1));
    BerichtTafel tafel(viele, german);
    tafel.resize(tafel.sizeHint());
    tafel.show();
    EXPECT_EQ(zeichenIn(&tafel).size(), 60);
    EXPECT_LE(tafel.zeilenBereich()->height(), BerichtTafel::hoechsteHoehe);
    EXPECT_GT(tafel.zeilenBereich()->widget()->sizeHint().height(), BerichtTafel::hoechsteHoehe);

    // What a restore into a switcher that is not connected reports.
    ATEMSession* getrennt = start().addATEM(QStringLiteral("127.0.0.7"), QString(), QString());
    const ProjectApplyReport nichts = runTask(getrennt->apply(ATEMProject{}, {ATEMProjectSection::labels}));
    BerichtTafel nichtVerbunden(nichts, german);
    EXPECT_TRUE(texteIn(&nichtVerbunden).contains("Nicht verbunden — es wurde nichts übertragen."));
    EXPECT_EQ(zeichenIn(&nichtVerbunden), QStringList{"exclamationmark.triangle"});
}

namespace {

const QByteArray routerBeschreibung = "PROTOCOL PREAMBLE:\nVersion: 2.8\n\nVIDEOHUB DEVICE:\nDevice present: true\n"
                                      "Model name: Smart Videohub 20x20\nVideo inputs: 20\nVideo outputs: 20\n\n"
                                      "INPUT LABELS:\n0 Input 1\n\nOUTPUT LABELS:\n0 Output 1\n\n"
                                      "VIDEO OUTPUT ROUTING:\n0 0\n\nVIDEO OUTPUT LOCKS:\n0 U\n\n";

class RouterTransferTest : public TransferTest {
protected:
    RouterTransferTest()
    {
        router.setGreeting(routerBeschreibung);
        router.setResponder("\n\n", [this](const QByteArray& request) -> QByteArray {
            requests.push_back(request);
            return "ACK\n\n" + request + "\n\n";
        });
        wiring.geraetePort = [this](DeviceGroup) { return router.port(); };
    }

    VideohubSession* connectedRouter()
    {
        VideohubSession* real = state->addVideohub(QStringLiteral("127.0.0.1"), QStringLiteral("Haus"), QString());
        runTask(real->connect());
        EXPECT_TRUE(waitUntil([&] { return real->state().isConnected() && real->snapshot().locks.size() == 1; }));
        return real;
    }

    FakeTcpDevice router;
    std::vector<QByteArray> requests;
};

} // namespace

TEST_F(RouterTransferTest, ASimulatedRouterSendsLabelsAndRoutingButNeverLocksIntoTheChosenRouter)
{
    start();
    VideohubSession* sim = state->addVideohubSimulator(VideohubModelle::freieEingabe(20, 20), QStringLiteral("Plan"));
    ASSERT_TRUE(waitUntil([&] { return sim->state().isConnected() && sim->snapshot().device.has_value(); }));
    runTask(sim->setInputLabel(0, QStringLiteral("Kamera Plan")));
    ASSERT_TRUE(waitUntil([&] { return !sim->snapshot().inputLabels.empty() && sim->snapshot().inputLabels[0].label == "Kamera Plan"; }));
    VideohubSession* haus = connectedRouter();

    VideohubSimulatorUebertragen sheet(*sim, *state, laufende, german);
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
    EXPECT_EQ(requests.front(), "INPUT LABELS:\n0 Kamera Plan");
    for (const QByteArray& request : requests) {
        EXPECT_FALSE(request.startsWith("VIDEO OUTPUT ROUTING")) << "routing was not ticked";
        EXPECT_FALSE(request.startsWith("VIDEO OUTPUT LOCKS"));
    }
    EXPECT_EQ(sheet.schliessenKnopf()->title(), "Schließen");
    EXPECT_EQ(haus->errorMessage(), std::nullopt);

    // A change of language draws the sheet anew and keeps what it holds.
    german.setLanguage(AppLanguage::en);
    EXPECT_EQ(sheet.schliessenKnopf()->title(), "Close");
    ASSERT_NE(sheet.berichtTafel(), nullptr);
    EXPECT_TRUE(sheet.uebertragenKnopf()->isHidden());
    EXPECT_FALSE(sheet.schalter()[1]->isChecked());
    EXPECT_EQ(sheet.zielMenue()->currentIndex(), 0);
}

TEST_F(RouterTransferTest, TheSizeHintComparesTheDescribedSizesOnly)
{
    start();
    VideohubSession* sim = state->addVideohubSimulator(VideohubModelle::freieEingabe(40, 40), QString());
    ASSERT_TRUE(waitUntil([&] { return sim->snapshot().device.has_value(); }));
    connectedRouter();
    VideohubSimulatorUebertragen sheet(*sim, *state, laufende, german);
    EXPECT_TRUE(texteIn(sheet.hinweis()).contains("40×40 → 20×20"));
    EXPECT_TRUE(texteIn(sheet.hinweis()).contains(
        "Verschiedene Größen — was am Ziel fehlt, steht hinterher unter „übersprungen“."));
    EXPECT_EQ(zeichenIn(sheet.hinweis()), QStringList{"exclamationmark.triangle"});
}
