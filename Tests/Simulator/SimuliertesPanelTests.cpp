/*
 * Checks the simulated panel without any window: the size limits of its models, the empty snapshot
 * of a new panel, the commands that change buttons and settings, and a change of model on a panel
 * with content. The cases that send commands run connect first and then read the result back
 * through stand(). Refusals are compared as error values, and an update stream that stays empty
 * shows that a refused command published nothing.
 */
#include "Simulator/PanelModelle.h"
#include "Simulator/SimuliertesPanel.h"
#include "Simulator/SimulatorTestSupport.h"

namespace velvorn {
namespace {

using test::drainEvents;
using test::errorOf;
using test::runTask;

TEST(PanelModelleTest, CatalogueAndFreeGrids)
{
    EXPECT_EQ(PanelModelle::voreinstellung(), (PanelModell{"Videohub Smart Control Pro", 8, 6}));
    EXPECT_EQ(PanelModelle::alle(), std::vector{PanelModelle::smartControlPro()});
    EXPECT_EQ(PanelModelle::voreinstellung().tastenZahl(), 48);

    struct Case {
        std::int64_t quer, hoch;
        PanelModell expected;
    };
    // Both sides are limited to 1 to 16 independently: 0 and 40 become 1×16, 17 and -1 become
    // 16×1. The name is built from the limited numbers, not from the input.
    const Case cases[] = {
        {4, 2, {"Smart Control 4×2", 4, 2}},
        {0, 40, {"Smart Control 1×16", 1, 16}},
        {17, -1, {"Smart Control 16×1", 16, 1}},
        {16, 16, {"Smart Control 16×16", 16, 16}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PanelModelle::freieEingabe(c.quer, c.hoch), c.expected) << c.quer << " " << c.hoch;
}

TEST(SimuliertesPanelTest, ANewPanelHasOneEmptySourceButtonPerPlace)
{
    const PanelSnapshot stand = SimuliertesPanel::leererStand(PanelModelle::smartControlPro());
    ASSERT_TRUE(stand.device);
    EXPECT_EQ(stand.device->inputCount, 48);
    EXPECT_EQ(stand.device->inputsAcross, 8);
    EXPECT_EQ(stand.device->inputsDown, 6);
    EXPECT_EQ(stand.device->outputCount, 0);
    EXPECT_EQ(stand.device->model, "Videohub Smart Control Pro");
    EXPECT_EQ(stand.settings, (PanelSettings{0, 100, 100, "Videohub"}));
    EXPECT_EQ(stand.router, (PanelRouterLink{"", 9990, ""}));
    ASSERT_EQ(stand.buttons.size(), 48u);
    // Indexes run from 0 without gaps, and all five ports start at -1, the value of a level with
    // nothing assigned.
    for (std::size_t i = 0; i < stand.buttons.size(); ++i)
        EXPECT_EQ(stand.buttons[i], (PanelButton{std::int64_t(i), PanelButtonKind::source, "", -1, -1, -1, -1, -1}));
}

TEST(SimuliertesPanelTest, CommandsCheckTheButtonAndNormaliseTheSettings)
{
    SimuliertesPanel panel(PanelModelle::smartControlPro());
    runTask(panel.connect(QString(), 0));
    // Whatever connecting put on the stream is taken off here, because the emptiness check after
    // the refusals would count it as well.
    drainEvents(panel.updates());

    EXPECT_EQ(errorOf<PanelClientError>(panel.setButtonKind(3, PanelButtonKind::other)),
              PanelClientError::commandRejected());
    // 48 is the first index past 0 to 47. The kind is the one refused just above, yet the error
    // names the button, so the index is judged before the kind.
    EXPECT_EQ(errorOf<PanelClientError>(panel.setButtonKind(48, PanelButtonKind::other)),
              PanelClientError::unknownButton(48));
    EXPECT_EQ(errorOf<PanelClientError>(panel.setButtonPort(-1, PanelLevel::a, 2)),
              PanelClientError::unknownButton(-1));
    EXPECT_TRUE(drainEvents(panel.updates()).empty());

    runTask(panel.setButtonKind(3, PanelButtonKind::destination));
    // The port is stored as given, with no upper limit at the 48 buttons, and -1 clears it again.
    runTask(panel.setButtonPort(3, PanelLevel::c, 500));
    EXPECT_EQ(panel.stand().buttons.at(3).kind, PanelButtonKind::destination);
    EXPECT_EQ(panel.stand().buttons.at(3).portC, 500);
    runTask(panel.setButtonPort(3, PanelLevel::c, -1));
    EXPECT_EQ(panel.stand().buttons.at(3).portC, -1);

    struct Case {
        QCoro::Task<void> (SimuliertesPanel::*setter)(std::int64_t);
        std::int64_t PanelSettings::*field;
        std::int64_t given, stored;
    };
    // Take mode is a yes or no: 5 and -2 both become 1, where a clamp to 0 to 1 would turn -2 into
    // 0. The two backlights are clamped to 0 to 100, so 150 becomes 100 and -5 becomes 0.
    const Case cases[] = {
        {&SimuliertesPanel::setTakeMode, &PanelSettings::takeMode, 5, 1},
        {&SimuliertesPanel::setTakeMode, &PanelSettings::takeMode, 0, 0},
        {&SimuliertesPanel::setTakeMode, &PanelSettings::takeMode, -2, 1},
        {&SimuliertesPanel::setBacklight, &PanelSettings::backlight, 150, 100},
        {&SimuliertesPanel::setBacklight, &PanelSettings::backlight, -5, 0},
        {&SimuliertesPanel::setDestinationBacklight, &PanelSettings::destinationBacklight, 42, 42},
        {&SimuliertesPanel::setDestinationBacklight, &PanelSettings::destinationBacklight, 101, 100},
    };
    for (const Case& c : cases) {
        runTask((panel.*c.setter)(c.given));
        EXPECT_EQ(panel.stand().settings.*c.field, c.stored) << c.given;
    }
}

TEST(SimuliertesPanelTest, AModelChangeKeepsButtonsThatFitAndTheSettings)
{
    SimuliertesPanel panel(PanelModelle::smartControlPro());
    runTask(panel.connect(QString(), 0));
    runTask(panel.setButtonKind(15, PanelButtonKind::destination));
    runTask(panel.setButtonPort(15, PanelLevel::a, 7));
    runTask(panel.setButtonPort(40, PanelLevel::b, 9));
    runTask(panel.setBacklight(30));
    PanelSnapshot mitRouter = panel.stand();
    mitRouter.router = PanelRouterLink{"10.0.0.9", 9990, "connected"};
    panel.uebernehmen(mitRouter);

    // 4×4 leaves indexes 0 to 15. Button 15 is the last that fits, button 40 falls away.
    panel.modellWechseln(PanelModelle::freieEingabe(4, 4));
    const PanelSnapshot klein = panel.stand();
    ASSERT_EQ(klein.buttons.size(), 16u);
    EXPECT_EQ(klein.buttons.at(15), (PanelButton{15, PanelButtonKind::destination, "", 7, -1, -1, -1, -1}));
    EXPECT_EQ(klein.settings.backlight, 30);
    // The router link goes back to its empty state, while the backlight of 30 stays.
    EXPECT_EQ(klein.router, (PanelRouterLink{"", 9990, ""}));
    EXPECT_EQ(klein.device->model, "Smart Control 4×4");
    EXPECT_EQ(klein.device->inputCount, 16);

    panel.modellWechseln(PanelModelle::smartControlPro());
    const PanelSnapshot gross = panel.stand();
    ASSERT_EQ(gross.buttons.size(), 48u);
    EXPECT_EQ(gross.buttons.at(15).portA, 7);
    // Port 9 on level b was lost when the panel shrank; growing again adds an empty button instead
    // of restoring the old one.
    EXPECT_EQ(gross.buttons.at(40), (PanelButton{40, PanelButtonKind::source, "", -1, -1, -1, -1, -1}));
    EXPECT_EQ(runTask(panel.connectionState()), SwitcherConnectionState::connected());
}

} // namespace
} // namespace velvorn
