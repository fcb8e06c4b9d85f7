/*
 * Checks the row of a simulated device, above all its model picker: a choice must reach the
 * simulator, and the row must then show what the session reports and not what was clicked. A combo
 * box sends activated() only when a user chooses, so the tests send it themselves. Changes may
 * take effect later, so tests wait for the session to report the new model before they look at the
 * row. One test uses a hand-written session that refuses every change; the others take theirs from
 * the test model.
 */
#include "PageTestBase.h"

#include "Simulator/HyperDeckModelle.h"
#include "Simulator/PanelModelle.h"
#include "Simulator/VideohubModelle.h"
#include "Verbindungen/BoundField.h"
#include "Verbindungen/ConnectionGroup.h"
#include "Verbindungen/SimulatorRow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>

using namespace velvorn;
using namespace velvorn::test;
using namespace std::chrono_literals;

namespace {

using Kind = DeviceDiscovery::Kind;

// A simulated router whose model changes are refused: they are recorded and change nothing.
class RefusingRouter final : public RowSession {
public:
    Kind kind() const override { return Kind::videohub; }
    bool alive() const override { return true; }
    // Borrows the name change of a plain QObject as its signal, so that this class needs none of
    // its own. The connection is tied to the context and ends with it. The second handler is
    // dropped, as this session has nothing to report through it.
    void observe(QObject* context, std::function<void()> handler, std::function<void()>) const override
    {
        QObject::connect(&notifier, &QObject::objectNameChanged, context, std::move(handler));
    }
    QUuid id() const override { return m_id; }
    bool isSimulator() const override { return true; }
    QString host() const override { return {}; }
    void setHost(const QString&) override {}
    QString customName() const override { return {}; }
    void setCustomName(const QString&) override {}
    void setDiscoveredName(const QString&) override {}
    SwitcherConnectionState state() const override { return SwitcherConnectionState::connected(); }
    std::optional<Message> errorMessage() const override { return std::nullopt; }
    QString displayName() const override { return {}; }
    std::optional<QString> identity(const LookUp&) const override { return std::nullopt; }
    // Coroutines without a wait in them: they are finished as soon as they are called.
    QCoro::Task<void> connect() override { co_return; }
    QCoro::Task<void> disconnect() override { co_return; }
    int modelPickerWidth() const override { return 300; }
    // Worked out from modell on every call, so after a refused choice the answer still names the
    // old row.
    ConnectionRules::ModelChoice models(const LookUp& lookUp) const override
    {
        return ConnectionRules::routerModels(modell, lookUp);
    }
    // Finishes without an error and without a call to announce(), so the row gets no hint that
    // nothing has changed.
    QCoro::Task<void> chooseModel(std::size_t row) override
    {
        chosen.push_back(row);
        co_return;
    }
    std::optional<QString> summary(const LookUp& lookUp) const override
    {
        return ConnectionRules::routerSummary(lookUp);
    }

    // Qt reports a name change only if the name differs, so each call makes it one letter longer:
    // empty, "x", "xx".
    void announce() { notifier.setObjectName(notifier.objectName() + QLatin1Char('x')); }

    // Starts at the second catalogue entry rather than the first, so that going back to it can't
    // be mistaken for a picker reset to 0.
    VideohubModell modell = VideohubModelle::alle().at(1);
    std::vector<std::size_t> chosen;
    mutable QObject notifier;

private:
    QUuid m_id = QUuid::createUuid();
};

class SimulatorRowTest : public PageTestBase {
protected:
    // A template, because each kind of device has a session type of its own and rowSession() wraps
    // them for the row. The window owns the row, and the removal does nothing.
    template <typename Session>
    SimulatorRow& rowFor(Session& session)
    {
        return *new SimulatorRow(rowSession(session), german_, [] {}, &window);
    }
};

TEST_F(SimulatorRowTest, PickerGoesBackToTheSessionsModelWhenTheChangeIsRefused)
{
    auto session = std::make_shared<RefusingRouter>();
    // Stands on the stack although it has a parent: it is destroyed before the window and leaves
    // the window's list of children, so it is not deleted twice.
    SimulatorRow row(session, german_, [] {}, &window);
    ASSERT_EQ(row.modelPicker()->currentIndex(), 1);

    // Does what a user's choice does, in two steps: this moves the shown entry without a word to
    // the row, and the signal after it reports the choice.
    row.modelPicker()->setCurrentIndex(3);
    emit row.modelPicker()->activated(3);
    EXPECT_EQ(session->chosen, (std::vector<std::size_t> {3}));
    // The session announced nothing, so the row must have put the picker back by itself after the
    // choice.
    EXPECT_EQ(row.modelPicker()->currentIndex(), 1) << "the session kept its model";

    // Once the session takes a model, the picker shows it.
    session->modell = VideohubModelle::alle().at(3);
    session->announce();
    EXPECT_EQ(row.modelPicker()->currentIndex(), 3);
}

TEST_F(SimulatorRowTest, ChoosingARouterModelSwitchesTheSimulator)
{
    // 7 by 9 is not meant to match a catalogue model, which gives the picker one extra entry.
    VideohubSession& session = model.addVideohubSimulator(VideohubModelle::freieEingabe(7, 9));
    SimulatorRow& row = rowFor(session);
    // Free counts match no row: they stand last and show as chosen, with their size.
    EXPECT_EQ(row.modelPicker()->count(), int(VideohubModelle::alle().size()) + 1);
    // The extra entry follows the catalogue, so its index equals the catalogue's size.
    EXPECT_EQ(row.modelPicker()->currentIndex(), int(VideohubModelle::alle().size()));
    EXPECT_EQ(row.modelPicker()->currentText(), QStringLiteral("Videohub 7x9 · 7×9"));
    emit row.modelPicker()->activated(row.modelPicker()->currentIndex());
    // Time for an unwanted change to arrive; checked at once, the old model would prove nothing.
    spinFor(20ms);
    EXPECT_EQ(session.simuliertesModell(), VideohubModelle::freieEingabe(7, 9)) << "choosing it changes nothing";
    EXPECT_EQ(row.summaryLabel()->text(),
              QStringLiteral("Kein Gerät im Netz — der Stand bleibt in der App und lässt sich später übertragen."));

    row.modelPicker()->setCurrentIndex(2);
    emit row.modelPicker()->activated(2);
    // The extra entry stands last and shifts nothing, so row 2 is catalogue model 2.
    ASSERT_TRUE(waitUntil([&] { return session.simuliertesModell() == VideohubModelle::alle().at(2); }));
    EXPECT_EQ(row.modelPicker()->currentIndex(), 2);
    EXPECT_EQ(row.summaryLabel()->text().contains(QStringLiteral("×")), false) << "the hint names no counts";
}

TEST_F(SimulatorRowTest, SwitcherTakenFromADeviceOffersItsOwnEntryUntilACatalogueModelIsChosen)
{
    // A copy of a catalogue model's equipment, marked as taken from a device and given a name of
    // its own. The mark brings the extra entry and the other ending of the summary.
    AtemAusstattung ausstattung = AtemModelle::ausstattung(AtemModelle::alle().at(1));
    ausstattung.vonGeraetAbgenommen = true;
    ausstattung.modellName = QStringLiteral("ATEM Studio Gerät");
    ATEMSession& session = model.addATEMSimulator(ausstattung);
    SimulatorRow& row = rowFor(session);
    // Here the extra entry stands first, unlike the free sizes of routers and panels, which stand
    // last.
    EXPECT_EQ(row.modelPicker()->itemText(0), QStringLiteral("ATEM Studio Gerät (vom Gerät)"));
    EXPECT_EQ(row.modelPicker()->currentIndex(), 0);
    EXPECT_TRUE(row.summaryLabel()->text().endsWith(QStringLiteral("vom Gerät abgenommen")));

    emit row.modelPicker()->activated(0);
    spinFor(20ms);
    EXPECT_EQ(session.simulierteAusstattung()->modellName, QStringLiteral("ATEM Studio Gerät")) << "changes nothing";

    // The device's entry at 0 moves the catalogue down by one, so catalogue model 3 is chosen as
    // row 4. Once that entry is gone the same model stands at row 3, which is why the text is
    // compared below and not the index.
    const AtemModell& wanted = AtemModelle::alle().at(3);
    emit row.modelPicker()->activated(4);
    ASSERT_TRUE(waitUntil([&] { return session.simulierteAusstattung()->modellName == wanted.name; }));
    EXPECT_EQ(session.productName(), wanted.name);
    EXPECT_EQ(row.modelPicker()->count(), int(AtemModelle::alle().size())) << "the device's entry is gone";
    EXPECT_EQ(row.modelPicker()->currentText(), wanted.name);
    EXPECT_TRUE(row.summaryLabel()->text().endsWith(QStringLiteral("nachgebaut")));
}

TEST_F(SimulatorRowTest, PanelWithAFreeGridShowsItLastAndChosen)
{
    const PanelModell grid = PanelModelle::freieEingabe(4, 2);
    PanelSession& session = model.addPanelSimulator(grid);
    SimulatorRow& row = rowFor(session);
    // Both the number of catalogue rows and the index of the extra entry behind them.
    const int rows = int(PanelModelle::alle().size());
    ASSERT_EQ(row.modelPicker()->count(), rows + 1);
    EXPECT_EQ(row.modelPicker()->currentIndex(), rows);
    EXPECT_EQ(row.modelPicker()->itemText(rows), grid.name);

    emit row.modelPicker()->activated(0);
    // Waiting for the session matters here: the extra entry may only go once the free grid is no
    // longer its model.
    ASSERT_TRUE(waitUntil([&] { return session.simuliertesModell() == PanelModelle::alle().at(0); }));
    EXPECT_EQ(row.modelPicker()->count(), rows);
    EXPECT_EQ(row.modelPicker()->currentIndex(), 0);
}

// The toggle stands for an extra slot in the recorder. It counts as checked when the slot list is
// longer than the model's own number of slots, not because it was clicked.
TEST_F(SimulatorRowTest, UsbCToggleFollowsTheRecordersSlotsNotTheClick)
{
    const std::vector<HyperDeckModell>& models = HyperDeckModelle::alle();
    // Picked by whether they have the port, so that the test does not depend on the order of the
    // catalogue.
    const auto withPort = std::find_if(models.begin(), models.end(), [](const auto& m) { return m.hatUsbC; });
    const auto without = std::find_if(models.begin(), models.end(), [](const auto& m) { return !m.hatUsbC; });
    ASSERT_NE(withPort, models.end());
    ASSERT_NE(without, models.end());
    HyperDeckSession& session = model.addHyperDeckSimulator(*withPort);
    SimulatorRow& row = rowFor(session);
    // The slot list fills after the session is made. Until then its length says nothing about the
    // extra disk.
    ASSERT_TRUE(waitUntil([&] { return session.snapshot().slotList.size() == std::size_t(withPort->einschuebe()); }));
    ASSERT_NE(row.usbCToggle(), nullptr);
    EXPECT_FALSE(row.usbCToggle()->isHidden());
    EXPECT_FALSE(row.usbCToggle()->isChecked());
    EXPECT_NE(row.shortLabelField(), nullptr);

    row.usbCToggle()->click();
    // A check box flips by itself on a click. The row must set it back until the slots agree, so
    // both sides are read at the same moment: checked is right only if the extra slot is already
    // there.
    EXPECT_EQ(row.usbCToggle()->isChecked(), session.snapshot().slotList.size() > std::size_t(withPort->einschuebe()))
        << "the toggle reads the slots";
    ASSERT_TRUE(waitUntil([&] { return row.usbCToggle()->isChecked(); }));
    // With two slots of its own, for example, the recorder now lists three.
    EXPECT_EQ(session.snapshot().slotList.size(), std::size_t(withPort->einschuebe()) + 1);

    // A model without the port drops the disk and the toggle.
    emit row.modelPicker()->activated(int(without - models.begin()));
    ASSERT_TRUE(waitUntil([&] { return session.simuliertesModell() == *without; }));
    EXPECT_TRUE(row.usbCToggle()->isHidden());
    EXPECT_FALSE(row.usbCToggle()->isChecked());
}

TEST_F(SimulatorRowTest, LoneSimulatorCanBeRemovedAndShowsSimulatedWhateverItsState)
{
    // This fixture has no discovery, but the group needs one. Declared first, it also outlives the
    // group.
    auto discovery = makeDiscovery();
    ConnectionGroup group(Kind::videohub, QStringLiteral("Videohub"), QStringLiteral("Videohub hinzufügen"), model,
                      *discovery, german_, {}, &window);
    VideohubSession& session = model.addVideohubSimulator(VideohubModelle::voreinstellung());
    const QUuid id = session.id();
    auto* row = qobject_cast<SimulatorRow*>(group.row(id));
    ASSERT_NE(row, nullptr);
    // A lone simulator can go, whereas a lone real router keeps its row.
    EXPECT_FALSE(row->removeButton()->isHidden());
    EXPECT_EQ(row->removeButton()->toolTip(), QStringLiteral("Diesen Simulator samt Arbeitsstand entfernen"));
    QStringList texts;
    // Any label will do: the test asks only that both words stand somewhere in the row.
    for (QLabel* label : row->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Simuliert")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Simulator")));

    row->removeButton()->click();
    // Compares the whole list, so a second removal from the same click would fail too.
    EXPECT_EQ(model.removed, (std::vector {std::make_pair(Kind::videohub, id)}));
    // With its last entry gone, the group shows its placeholder again.
    EXPECT_FALSE(group.placeholder()->isHidden());
}

} // namespace
