// The four creation sheets: what they show, what "Anlegen" hands over, and the keys that press it or cancel.
#include "SheetFixture.h"
#include "Support/ControlPlaces.h"

#include "Simulator/AtemSimulatorAnlegen.h"
#include "Simulator/GroessenAnlegen.h"
#include "Simulator/HyperDeckModelle.h"
#include "Simulator/HyperDeckSimulatorAnlegen.h"
#include "Simulator/PanelModelle.h"
#include "Simulator/SimulatorSheets.h"
#include "Simulator/VideohubModelle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace velvorn;
using namespace velvorn::test;

namespace {

// Copies of what a creation callback received, to be checked after the click. Only the recorder
// sheet passes a short code; the router and panel cases leave kuerzel empty.
struct Angelegt {
    QString modell;
    QString name;
    QString kuerzel;
};

} // namespace

TEST_F(SheetTest, RouterSheetHandsOverTheListModelOrTheTypedSizeAndTheTrimmedName)
{
    start();
    std::vector<Angelegt> angelegt;
    // The factory gets no parent, so the unique_ptr owns the sheet. The callback writes into a
    // vector declared before it, which therefore outlives the sheet.
    std::unique_ptr<VideohubSimulatorAnlegen> sheet(makeVideohubSimulatorAnlegen(
        [&](const VideohubModell& m, const QString& name) { angelegt.push_back({m.name, name, {}}); }, german, nullptr));

    EXPECT_EQ(sheet->gewaehlt(), VideohubModelle::voreinstellung());
    EXPECT_EQ(sheet->zusammenfassung()->text(),
              QStringLiteral("Angelegt wird: %1 mit 20 Eingängen und 20 Ausgängen.").arg(VideohubModelle::voreinstellung().name));
    EXPECT_TRUE(sheet->anlegenKnopf()->isEnabled());

    // The free entry with the initial texts, then back and forth: texts and model survive.
    sheet->modellMenue()->setCurrentIndex(0);
    // Remembered because switching the free entry off must lead back to this menu choice, not to
    // the default model the sheet opened with.
    const VideohubModell erstes = VideohubModelle::alle().front();
    sheet->freieEingabe()->setChecked(true);
    // The size fields do not follow the menu: the chosen list model is 120x120, yet the free entry
    // opens with its initial 20 and 20.
    EXPECT_EQ(sheet->zusammenfassung()->text(), "Angelegt wird: Videohub 20x20 mit 20 Eingängen und 20 Ausgängen.");
    // Spaces and tabs around the number are ignored and the value is limited to 288. Only the
    // model derived from it changes; the field keeps the text exactly as typed, which the check
    // after switching back and forth relies on.
    sheet->ersteZahl()->setText(QStringLiteral(" 300\t"));
    EXPECT_EQ(sheet->zusammenfassung()->text(), "Angelegt wird: Videohub 288x20 mit 288 Eingängen und 20 Ausgängen.");
    sheet->freieEingabe()->setChecked(false);
    EXPECT_EQ(sheet->gewaehlt(), erstes);
    sheet->freieEingabe()->setChecked(true);
    EXPECT_EQ(sheet->ersteZahl()->text(), " 300\t");

    sheet->nameFeld()->setText(QStringLiteral("  FOH \n"));
    // The free entry is on at this point, so the click hands over the size from the fields and not
    // the menu's model.
    sheet->anlegenKnopf()->click();
    ASSERT_EQ(angelegt.size(), 1u);
    EXPECT_EQ(angelegt[0].modell, "Videohub 288x20");
    EXPECT_EQ(angelegt[0].name, "FOH");
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
}

// Turning the free entry on and off swaps the model menu and the size fields in one place:
// the check box under the pointer and everything below it stay where they are.
TEST_F(SheetTest, TheFreeEntrySwitchMovesNoControl)
{
    start();
    // The callbacks can stay empty, as this case never presses the create button.
    std::unique_ptr<VideohubSimulatorAnlegen> router(makeVideohubSimulatorAnlegen({}, german, nullptr));
    std::unique_ptr<PanelSimulatorAnlegen> panel(makePanelSimulatorAnlegen({}, german, nullptr));
    // Taking the sheet as auto lets one check serve both types. A failing ASSERT returns only from
    // this lambda, so the panel sheet is still examined when the router sheet fails.
    const auto check = [](auto& sheet) {
        sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        // Positions are compared only once the layout has come to rest, here and after each
        // switch, so that a half-finished layout is not mistaken for a moved control.
        settleLayout();
        const auto before = controlPlaces(sheet);
        // Only the menu and the size fields come and go.
        const auto withoutSwapped = [&sheet](std::map<const QWidget*, QRect> places) {
            // The map arrives by value, so erasing works on a copy and the first measurement stays
            // complete for the second round.
            for (const QWidget* swapped : std::initializer_list<const QWidget*> {
                     sheet.modellMenue(), sheet.ersteZahl(), sheet.zweiteZahl()})
                places.erase(swapped);
            return places;
        };
        // Both rounds are compared with the places before the first switch: turning it off has to
        // restore the original layout, not merely leave things where turning it on had put them.
        for (const bool free : {true, false}) {
            sheet.freieEingabe()->setChecked(free);
            settleLayout();
            const QStringList moved = movedControls(withoutSwapped(before), withoutSwapped(controlPlaces(sheet)));
            EXPECT_TRUE(moved.isEmpty()) << (free ? "on: " : "off: ") << moved.join(QStringLiteral("; ")).toStdString();
        }
    };
    check(*router);
    check(*panel);
}

TEST_F(SheetTest, PanelSheetStartsFromItsListModelAndTypesAGridOfUpToSixteen)
{
    start();
    std::vector<Angelegt> angelegt;
    std::unique_ptr<PanelSimulatorAnlegen> sheet(makePanelSimulatorAnlegen(
        [&](const PanelModell& m, const QString& name) { angelegt.push_back({m.name, name, {}}); }, german, nullptr));
    const PanelModell& pro = PanelModelle::voreinstellung();
    EXPECT_EQ(sheet->zusammenfassung()->text(), QStringLiteral("Angelegt wird: %1 mit %2 Tasten (%3×%4).")
                                                    .arg(pro.name)
                                                    .arg(pro.tastenZahl())
                                                    .arg(pro.tastenQuer)
                                                    .arg(pro.tastenHoch));

    sheet->freieEingabe()->setChecked(true);
    // The free grid opens with 8 and 6, the same 48 buttons as the list model, but under the name
    // of a free size.
    EXPECT_EQ(sheet->zusammenfassung()->text(), "Angelegt wird: Smart Control 8×6 mit 48 Tasten (8×6).");
    EXPECT_EQ(sheet->gewaehlt().tastenZahl(), 48);
    // 17 is limited to 16 while the untouched first number stays at 8, so the second field alone
    // decides the height.
    sheet->zweiteZahl()->setText(QStringLiteral("17"));
    EXPECT_EQ(sheet->gewaehlt().name, "Smart Control 8×16");

    sheet->abbrechenKnopf()->click();
    EXPECT_TRUE(angelegt.empty()) << "Abbrechen creates nothing";
    EXPECT_EQ(sheet->result(), QDialog::Rejected);
}

TEST_F(SheetTest, RecorderSheetTrimsNameAndShortCodeAndSummarisesTheSlots)
{
    start();
    std::vector<Angelegt> angelegt;
    // Unlike the router and panel sheets, the callback of this one also receives a short code.
    HyperDeckSimulatorAnlegen sheet(
        [&](const HyperDeckModell& m, const QString& name, const QString& kuerzel) {
            angelegt.push_back({m.name, name, kuerzel});
        },
        german);
    EXPECT_EQ(sheet.modell(), HyperDeckModelle::voreinstellung());
    // Three section titles that cannot be chosen, then every model.
    EXPECT_EQ(sheet.modellMenue()->count(), static_cast<int>(HyperDeckModelle::alle().size()) + 3);

    const HyperDeckModell& letztes = HyperDeckModelle::shuttle().back();
    // The section titles take up rows of their own, so a position in the catalogue is not a
    // position in the menu. The row is found through the model name stored as its data.
    sheet.modellMenue()->setCurrentIndex(sheet.modellMenue()->findData(letztes.name));
    EXPECT_EQ(sheet.modell(), letztes);
    // Only the beginning is compared: the number of slots must lead the summary, whatever details
    // follow the separator.
    EXPECT_TRUE(sheet.zusammenfassung()->text().startsWith(QString::number(letztes.einschuebe()) + " Einschübe · "));

    sheet.nameFeld()->setText(QStringLiteral(" \tDeck A  "));
    sheet.kuerzelFeld()->setText(QStringLiteral("  K1\n"));
    sheet.anlegenKnopf()->click();
    ASSERT_EQ(angelegt.size(), 1u);
    EXPECT_EQ(angelegt[0].modell, letztes.name);
    EXPECT_EQ(angelegt[0].name, "Deck A");
    EXPECT_EQ(angelegt[0].kuerzel, "K1");
}

TEST_F(SheetTest, SwitcherSheetOffersConnectedRealSwitchersAsTemplatesOnly)
{
    AppState& app = start();
    // Neither of these two switchers may serve as a template: the first is simulated, the second
    // is a real one that was added but is not connected.
    simulatedSwitcher(QStringLiteral("Sim"));
    app.addATEM(QStringLiteral("127.0.0.9"), QStringLiteral("Aus"), QString());

    std::vector<AtemAusstattung> angelegt;
    std::vector<QString> namen;
    AtemSimulatorAnlegen sheet(
        app,
        [&](const AtemAusstattung& a, const QString& name) {
            angelegt.push_back(a);
            namen.push_back(name);
        },
        german);
    sheet.show();
    // isHidden asks whether the block itself was hidden, independent of whether its window is on
    // screen, which isVisible would mix in.
    EXPECT_TRUE(sheet.vorlagenBlock()->isHidden()) << "no connected real switcher";
    EXPECT_TRUE(sheet.modellMenue()->isEnabled());
    EXPECT_FALSE(sheet.nachgebautNotiz()->isHidden());
    EXPECT_EQ(sheet.gewaehlt(), AtemModelle::ausstattung(AtemModelle::voreinstellung()));
    EXPECT_TRUE(sheet.anlegenKnopf()->isEnabled());

    ATEMSession* regie = connectedSwitcher(QStringLiteral("Regie"), QStringLiteral("127.0.0.1"));
    // The sheet is already open when the real switcher connects. It has to notice by itself, and
    // the wait gives the event loop time to deliver the change.
    ASSERT_TRUE(waitUntil([&] { return !sheet.vorlagenBlock()->isHidden(); }));
    // Row 0 stands for choosing from the model list, so templates begin at row 1. Neither the
    // simulated nor the unconnected switcher is in the menu.
    ASSERT_EQ(sheet.vorlagenMenue()->count(), 2) << "the model list entry and the one real switcher";
    EXPECT_EQ(sheet.vorlagenMenue()->itemText(1), "Regie");

    // A template fixes the model picker and hands over the switcher's own equipment.
    sheet.modellMenue()->setCurrentIndex(2);
    // Kept for the end of the case, where this model has to replace the template. The lookup
    // relies on the menu and the catalogue having the same order here.
    const AtemModell gewaehltesModell = AtemModelle::alle()[2];
    sheet.vorlagenMenue()->setCurrentIndex(1);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
    // sends the signal itself after setting the row.
    emit sheet.vorlagenMenue()->activated(1);
    EXPECT_FALSE(sheet.modellMenue()->isEnabled());
    EXPECT_TRUE(sheet.nachgebautNotiz()->isHidden());
    ASSERT_TRUE(sheet.gewaehlt().has_value());
    // Marks equipment taken from a connected device. The 2 inputs, 0 Aux and 0 Multiview in the
    // summary below come from that switcher and not from the model list.
    EXPECT_TRUE(sheet.gewaehlt()->vonGeraetAbgenommen);
    EXPECT_EQ(sheet.zusammenfassung()->text(),
              QStringLiteral("Angelegt wird: %1 mit 2 Eingängen, 0 Aux und 0 Multiview.").arg(sheet.gewaehlt()->modellName));

    // The template goes away: the list model stands in, the picker stays fixed.
    clients.back()->setConnectionState(SwitcherConnectionState::connectionLost(QStringLiteral("weg")));
    // The wait covers both the session's loss of connection and the sheet's reaction to it.
    // Checking after the first alone could catch the sheet before it has updated.
    ASSERT_TRUE(waitUntil([&] { return !regie->state().isConnected() && sheet.vorlagenBlock()->isHidden(); }));
    EXPECT_FALSE(sheet.modellMenue()->isEnabled());
    EXPECT_EQ(sheet.gewaehlt(), AtemModelle::ausstattung(gewaehltesModell));

    sheet.nameFeld()->setText(QStringLiteral("  FOH \n"));
    sheet.anlegenKnopf()->click();
    ASSERT_EQ(angelegt.size(), 1u);
    // What is created is the list model chosen before the template, not a leftover copy of the
    // equipment of the switcher that went away.
    EXPECT_EQ(angelegt[0], AtemModelle::ausstattung(gewaehltesModell));
    EXPECT_EQ(namen[0], "FOH");
}

TEST_F(SheetTest, TheSheetsOfTheConnectionsPageAddTheirSimulatorToTheApplicationState)
{
    AppState& app = start();
    struct Fall {
        DeviceDiscovery::Kind kind;
        std::function<std::size_t()> anzahl;
    };
    // The four device lists have different types, so each kind brings a function that returns its
    // count. The count is read from the application state anew at each call and includes what a
    // click has just added.
    const std::vector<Fall> faelle{
        {DeviceDiscovery::Kind::atem, [&] { return app.atems().size(); }},
        {DeviceDiscovery::Kind::videohub, [&] { return app.videohubs().size(); }},
        {DeviceDiscovery::Kind::panel, [&] { return app.panels().size(); }},
        {DeviceDiscovery::Kind::hyperdeck, [&] { return app.hyperDecks().size(); }},
    };
    for (const Fall& fall : faelle) {
        std::unique_ptr<QDialog> abgebrochen(makeSimulatorSheet(fall.kind, app, german, nullptr));
        // The buttons are found in the order they were created, cancel first and create second.
        // The title check on the second one below guards this order, which both clicks depend on.
        abgebrochen->findChildren<KitButton*>().at(0)->click();
        // Each kind appears once in the table, so its list is still empty when its turn comes and
        // a cancelled sheet must leave it so.
        EXPECT_EQ(fall.anzahl(), 0u);

        std::unique_ptr<QDialog> sheet(makeSimulatorSheet(fall.kind, app, german, nullptr));
        EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
        const auto knoepfe = sheet->findChildren<KitButton*>();
        ASSERT_EQ(knoepfe.size(), 2);
        EXPECT_EQ(knoepfe.at(1)->title(), "Anlegen");
        // No callback is passed in this case: the sheet adds the simulator to the application
        // state itself, and the count goes from 0 to 1.
        knoepfe.at(1)->click();
        EXPECT_EQ(fall.anzahl(), 1u);
    }
    EXPECT_TRUE(app.atems().front()->istSimulator());
    // The first router added also becomes the selected one, without a separate step.
    EXPECT_EQ(app.selectedVideohubID(), app.videohubs().front()->id());
}

// Return presses "Anlegen" from a field (after typing into it) and from the closed model
// menu; on a focused "Abbrechen" it cancels, as Escape does from anywhere.
TEST_F(SheetTest, ReturnCreatesAndEscapeCancelsInEveryCreationSheet)
{
    AppState& app = start();
    const std::pair<DeviceDiscovery::Kind, std::function<std::size_t()>> arten[] = {
        {DeviceDiscovery::Kind::atem, [&] { return app.atems().size(); }},
        {DeviceDiscovery::Kind::videohub, [&] { return app.videohubs().size(); }},
        {DeviceDiscovery::Kind::panel, [&] { return app.panels().size(); }},
        {DeviceDiscovery::Kind::hyperdeck, [&] { return app.hyperDecks().size(); }},
    };
    // Where the keyboard focus sits when the key arrives: in a text field, on a closed menu or on
    // the cancel button.
    enum class Wo { feld, menue, abbrechen };
    struct Fall {
        Wo wo;
        Qt::Key taste;
        bool legtAn;
    };
    // Return depends on the focus: it creates from the field and the menu but cancels on the
    // cancel button. Escape cancels from both places it is tried. Three of the six rows create, so
    // each kind ends with three simulators.
    const Fall faelle[] = {
        {Wo::feld, Qt::Key_Return, true},   {Wo::feld, Qt::Key_Enter, true},
        {Wo::menue, Qt::Key_Return, true},  {Wo::abbrechen, Qt::Key_Return, false},
        {Wo::feld, Qt::Key_Escape, false},  {Wo::menue, Qt::Key_Escape, false},
    };
    for (const auto& [art, anzahl] : arten) {
        for (const Fall& fall : faelle) {
            const std::string wo = std::to_string(int(art)) + "/" + std::to_string(int(fall.wo)) + "/"
                + std::to_string(int(fall.taste));
            std::unique_ptr<QDialog> sheet(makeSimulatorSheet(art, app, german, nullptr));
            // open() shows the sheet and returns at once, whereas exec() would block here and the
            // key could not be sent.
            sheet->open();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.get())) << wo;
            QWidget* ziel = nullptr;
            if (fall.wo == Wo::feld) {
                auto* feld = sheet->findChildren<QLineEdit*>().at(0);
                feld->setFocus();
                // Typing first makes sure that Return still reaches the create button after the
                // field has handled keys. The text also ends up as the name that the last check of
                // this case looks for.
                QTest::keyClicks(feld, QStringLiteral("K1"));
                ziel = feld;
            } else if (fall.wo == Wo::menue) {
                for (QComboBox* menue : sheet->findChildren<QComboBox*>()) {
                    // A hidden or disabled menu cannot take the focus, such as the template menu
                    // without a connected real switcher, so it is passed over.
                    if (menue->isVisible() && menue->isEnabled())
                        ziel = menue;
                }
            } else {
                ziel = sheet->findChildren<KitButton*>().at(0);
                ASSERT_EQ(static_cast<KitButton*>(ziel)->title(), "Abbrechen") << wo;
            }
            ASSERT_NE(ziel, nullptr) << wo;
            ziel->setFocus();
            // The application state is shared by all rounds and keeps growing, so the count is
            // compared with the one just before the key and not with a fixed number.
            const std::size_t vorher = anzahl();
            QTest::keyClick(ziel, fall.taste);
            EXPECT_EQ(anzahl(), vorher + (fall.legtAn ? 1 : 0)) << wo;
            EXPECT_TRUE(waitUntil([&] { return !sheet->isVisible(); })) << wo << ": the sheet closes";
            EXPECT_EQ(sheet->result(), fall.legtAn ? QDialog::Accepted : QDialog::Rejected) << wo;
        }
    }
    // The first recorder comes from the first row, a field with Return. Its name proves that the
    // first line edit of the sheet is the name field.
    EXPECT_EQ(app.hyperDecks().front()->displayName(), "K1") << "typed into the name field";
}

// An open sheet through changes of language in every direction: the same fields, menu and
// buttons stay, with their words in the new language; the half-typed name, the typed size,
// the chosen model and the focus stay; nothing is created until Return.
TEST_F(SheetTest, AnOpenSheetKeepsWhatIsTypedThroughAChangeOfLanguage)
{
    start();
    std::vector<Angelegt> angelegt;
    std::unique_ptr<VideohubSimulatorAnlegen> sheet(makeVideohubSimulatorAnlegen(
        [&](const VideohubModell& m, const QString& name) { angelegt.push_back({m.name, name, {}}); }, german, nullptr));
    sheet->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
    sheet->freieEingabe()->setChecked(true);
    sheet->ersteZahl()->setText(QStringLiteral("30"));
    sheet->nameFeld()->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(sheet->nameFeld(), QStringLiteral("Hal"));

    // A QPointer turns null when its widget is deleted. If a change of language rebuilt the sheet,
    // the check in the loop would fail instead of touching a dead widget.
    const QPointer<QLineEdit> name = sheet->nameFeld();
    const QPointer<QComboBox> menu = sheet->modellMenue();
    const QPointer<KitButton> create = sheet->anlegenKnopf();
    const QPointer<QCheckBox> free = sheet->freieEingabe();
    const struct {
        AppLanguage to;
    } cases[] = {{AppLanguage::en}, {AppLanguage::fr}, {AppLanguage::de}};
    // Starting in German, the rounds go to English, French and back to German. Each round changes
    // the language, which the comparisons with the previous texts need.
    for (const auto& c : cases) {
        SCOPED_TRACE(rawValue(c.to).toStdString());
        const QString summaryBefore = sheet->zusammenfassung()->text();
        const QString switchBefore = free->text();
        // The fixture's object is changed in place and is the one the sheet was built with. After
        // this call german returns texts in the language just set, so the expected words below
        // come from it.
        german.setLanguage(c.to);
        ASSERT_TRUE(name && menu && create && free) << "the same parts";
        EXPECT_EQ(sheet->nameFeld(), name.data());
        EXPECT_EQ(create->title(), german.text(QStringLiteral("Anlegen")));
        EXPECT_EQ(name->placeholderText(), german.text(QStringLiteral("z. B. FOH Regie")));
        EXPECT_NE(free->text(), switchBefore) << "in the new language";
        EXPECT_NE(sheet->zusammenfassung()->text(), summaryBefore) << "in the new language";
        EXPECT_EQ(name->text(), QStringLiteral("Hal"));
        EXPECT_TRUE(name->hasFocus());
        EXPECT_TRUE(free->isChecked());
        EXPECT_EQ(sheet->ersteZahl()->text(), QStringLiteral("30"));
        EXPECT_TRUE(angelegt.empty()) << "nothing is created by a switch";
    }
    // Typing simply goes on where it stopped: "Hal" and "le" give "Halle" only if the cursor also
    // stayed at the end through all three changes.
    QTest::keyClicks(name, QStringLiteral("le"));
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_EQ(angelegt.size(), 1u);
    EXPECT_EQ(angelegt[0].name, QStringLiteral("Halle"));
    // The typed 30 is joined by the second size field's initial 20, which this case never touches.
    EXPECT_EQ(angelegt[0].modell, QStringLiteral("Videohub 30x20"));
}
