/*
 * Checks the simulated router: its catalogue, the snapshot of an unused device, the rules for
 * labels, routes and locks, and a change of model. The fixture hands each of its cases a connected
 * 20x20 router and an observer that collects the snapshots it is sent. An accepted command adds
 * one snapshot to that collection and a refused one adds none, so its size tells the two apart.
 * The model change starts from 40x40 and therefore builds its own router.
 */
#include "Simulator/SimuliertesVideohub.h"
#include "Simulator/SimulatorTestSupport.h"
#include "Simulator/VideohubModelle.h"

namespace velvorn {
namespace {

using simtest::Rueckmeldungen;
using test::drainEvents;
using test::errorOf;
using test::runTask;

class SimuliertesVideohubTest : public ::testing::Test {
protected:
    // TEST_F constructs the fixture without arguments, which the default model allows. Its 20
    // inputs and 20 outputs make 19 the last valid port and 20 the first unknown one in the cases
    // below.
    explicit SimuliertesVideohubTest(const VideohubModell& modell = VideohubModelle::voreinstellung())
        : router(modell)
    {
        runTask(router.connect(QString(), 0));
        drainEvents(router.updates());
        // Registered after connecting, so that the cases count from an empty list and see only
        // what their own commands cause.
        router.beobachten(rueckmeldungen.beobachter());
    }

    SimuliertesVideohub router;
    Rueckmeldungen<VideohubSnapshot> rueckmeldungen;
};

TEST(VideohubModelleTest, CatalogueFreeSizesAndTheMatchingModel)
{
    ASSERT_EQ(VideohubModelle::alle().size(), 6u);
    EXPECT_EQ(VideohubModelle::alle().front().name, "Blackmagic Videohub 12G 120x120");
    EXPECT_EQ(VideohubModelle::voreinstellung(), (VideohubModell{"Blackmagic Videohub 12G 20x20", 20, 20}));

    struct Case {
        std::int64_t inputs, outputs;
        VideohubModell expected;
    };
    // Inputs and outputs are limited to 1 to 288 separately: 0 and 500 become 1x288, 289 and -3
    // become 288x1, the same model as typing 288 and 1.
    const Case cases[] = {
        {16, 8, {"Videohub 16x8", 16, 8}},
        {0, 500, {"Videohub 1x288", 1, 288}},
        {289, -3, {"Videohub 288x1", 288, 1}},
        {288, 1, {"Videohub 288x1", 288, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VideohubModelle::freieEingabe(c.inputs, c.outputs), c.expected) << c.inputs << " " << c.outputs;

    // The match goes by size and ignores the reported name. 12x12 is in the catalogue and yields
    // that entry; 16x16 and 20x40 are not, so they get the name of a free size.
    EXPECT_EQ(VideohubModelle::passend({"Egal", 12, 12, std::nullopt}).name, "Smart Videohub CleanSwitch 12x12");
    EXPECT_EQ(VideohubModelle::passend({"Egal", 16, 16, std::nullopt}), (VideohubModell{"Videohub 16x16", 16, 16}));
    EXPECT_EQ(VideohubModelle::passend({"Egal", 20, 40, std::nullopt}).name, "Videohub 20x40");
}

TEST(SimuliertesVideohubEmptyStateTest, DefaultLabelsRoutesAndLocks)
{
    const VideohubSnapshot zwanzig = SimuliertesVideohub::leererStand(VideohubModelle::voreinstellung());
    EXPECT_EQ(zwanzig.device, (VideohubDevice{"Blackmagic Videohub 12G 20x20", 20, 20, std::nullopt}));
    ASSERT_EQ(zwanzig.inputLabels.size(), 20u);
    // Ports count from 0 but default labels from 1, so port 19 is called "Output 20".
    EXPECT_EQ(zwanzig.inputLabels.front(), (VideohubPortLabel{0, "Input 1"}));
    EXPECT_EQ(zwanzig.outputLabels.back(), (VideohubPortLabel{19, "Output 20"}));
    EXPECT_EQ(zwanzig.routes.at(7), (VideohubRoute{7, 7}));
    EXPECT_EQ(zwanzig.locks.size(), 20u);
    EXPECT_TRUE(std::all_of(zwanzig.locks.begin(), zwanzig.locks.end(),
                            [](const auto& lock) { return lock.state == VideohubLockState::unlocked; }));

    const VideohubSnapshot schmal = SimuliertesVideohub::leererStand(VideohubModelle::freieEingabe(4, 8));
    // An output takes the input of its own number as long as there is one. With 4 inputs, outputs
    // 4 to 7 have no partner and fall back to input 0.
    EXPECT_EQ(schmal.routes, (std::vector<VideohubRoute>{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {5, 0}, {6, 0}, {7, 0}}));
}

TEST_F(SimuliertesVideohubTest, LabelsAreValidatedTrimmedAndThenLookedUp)
{
    const QString zweiunddreissig(32, u'x');
    // The limit of 32 counts after trimming: two spaces, 32 letters and a line break are 35
    // characters, yet the label is accepted and stored without its edges.
    runTask(router.setInputLabel(3, "  " + zweiunddreissig + "\n"));
    EXPECT_EQ(router.stand().inputLabels.at(3).label, zweiunddreissig);
    runTask(router.setOutputLabel(19, QStringLiteral("Bühne links")));
    EXPECT_EQ(router.stand().outputLabels.at(19).label, "Bühne links");
    EXPECT_EQ(rueckmeldungen.staende.size(), 2u);

    const auto refused = [this](std::int64_t index, const QString& label) {
        return errorOf<VideohubClientError>(router.setInputLabel(index, label));
    };
    const auto invalid = [](const VideohubLabelValidationError& error) {
        return VideohubClientError::invalidLabel(error);
    };
    EXPECT_EQ(refused(0, zweiunddreissig + "y"), invalid(VideohubLabelValidationError::tooLong(32, 33)));
    // Trimming comes before the other checks, so the tab is gone before it could count as a
    // control character and the label is reported as empty.
    EXPECT_EQ(refused(0, " \t "), invalid(VideohubLabelValidationError::empty()));
    // The text is checked before the port: a bad text for a missing port reports the text.
    EXPECT_EQ(refused(99, QString()), invalid(VideohubLabelValidationError::empty()));
    EXPECT_EQ(refused(20, "Kamera"), VideohubClientError::unknownPort(20));
    EXPECT_EQ(errorOf<VideohubClientError>(router.setOutputLabel(-1, "Kamera")), VideohubClientError::unknownPort(-1));
    // Still the two snapshots of the accepted labels; none of the refusals reached the observer.
    EXPECT_EQ(rueckmeldungen.staende.size(), 2u);
}

TEST_F(SimuliertesVideohubTest, ALabelWithAControlCharacterInsideIsRefused)
{
    // Each sample has text on both sides of the character, since a line break or tab at the edge
    // would be trimmed away. The zero character is added as a QChar because a plain string literal
    // would end there. U+2028 and U+2029 are separators and not control characters in Unicode, so
    // a test for the control category alone would let them through.
    const QString inside[] = {"Kamera\n2", "Kamera\r\nVIDEO OUTPUT ROUTING:", QString("A") + QChar(0) + "B",
                              "Tab\tStop", "Ende" + QString(QChar(0x7F)) + "x", "A" + QString(QChar(0x85)) + "B",
                              "A" + QString(QChar(0x2028)) + "B", "A" + QString(QChar(0x2029)) + "B",
                              "A" + QString(QChar(0x1F)) + "B"};
    for (const QString& label : inside) {
        const auto error = errorOf<VideohubClientError>(router.setOutputLabel(0, label));
        EXPECT_EQ(error, VideohubClientError::invalidLabel(VideohubLabelValidationError::controlCharacter()))
            << label.toStdString();
        EXPECT_EQ(error.value().message(), "Der Name darf keine Zeilenumbrüche oder Steuerzeichen enthalten.");
    }
    EXPECT_EQ(router.stand().outputLabels.at(0).label, "Output 1");
    EXPECT_TRUE(drainEvents(router.updates()).empty());
    EXPECT_TRUE(rueckmeldungen.staende.empty());
}

TEST_F(SimuliertesVideohubTest, RoutesNeedAnExistingOutputAndAnInputOfTheDevice)
{
    runTask(router.setRoute(5, 19));
    EXPECT_EQ(router.stand().routes.at(5), (VideohubRoute{5, 19}));

    EXPECT_EQ(errorOf<VideohubClientError>(router.setRoute(5, 20)), VideohubClientError::unknownPort(20));
    EXPECT_EQ(errorOf<VideohubClientError>(router.setRoute(5, -1)), VideohubClientError::unknownPort(-1));
    // Output 20 and input 99 are both missing, and the error names 20: the output is checked
    // before the input.
    EXPECT_EQ(errorOf<VideohubClientError>(router.setRoute(20, 99)), VideohubClientError::unknownPort(20));
    EXPECT_EQ(errorOf<VideohubClientError>(router.setLock(20, VideohubLockState::ownedByUs)),
              VideohubClientError::unknownPort(20));

    runTask(router.setLock(4, VideohubLockState::other));
    EXPECT_EQ(lockOf(router.stand().locks, 4), VideohubLockState::other);
    // The route and the lock each sent one snapshot, the three refused routes and the refused lock
    // none.
    EXPECT_EQ(rueckmeldungen.staende.size(), 2u);
    EXPECT_EQ(rueckmeldungen.staende.back(), router.stand());
}

TEST(SimuliertesVideohubModelTest, AModelChangeKeepsWhatStillFitsAndUnlocksEverything)
{
    // Starts larger than the target so that input 30 and output 30 exist first and then fall
    // outside 0 to 19.
    SimuliertesVideohub router(VideohubModelle::alle().at(2)); // 40x40
    runTask(router.connect(QString(), 0));
    runTask(router.setInputLabel(3, "Kamera 4"));
    runTask(router.setOutputLabel(30, "Weg"));
    // Output 5 fits into the smaller router but its source does not, whereas for output 6 both
    // ends fit. The two routes therefore test the output and the input separately.
    runTask(router.setRoute(5, 30));
    runTask(router.setRoute(6, 2));
    runTask(router.setLock(6, VideohubLockState::ownedByUs));

    router.modellWechseln(VideohubModelle::voreinstellung()); // 20x20
    const VideohubSnapshot klein = router.stand();
    EXPECT_EQ(klein.device->modelName, "Blackmagic Videohub 12G 20x20");
    EXPECT_EQ(klein.inputLabels.size(), 20u);
    EXPECT_EQ(klein.inputLabels.at(3).label, "Kamera 4");
    EXPECT_EQ(klein.outputLabels.size(), 20u);
    EXPECT_EQ(klein.routes.at(5), (VideohubRoute{5, 5})); // input 30 is gone
    EXPECT_EQ(klein.routes.at(6), (VideohubRoute{6, 2}));
    // Output 6 still exists and keeps its route, but its lock is released all the same.
    EXPECT_EQ(lockOf(klein.locks, 6), VideohubLockState::unlocked);

    router.modellWechseln(VideohubModelle::alle().at(2));
    const VideohubSnapshot gross = router.stand();
    EXPECT_EQ(gross.inputLabels.at(3).label, "Kamera 4");
    EXPECT_EQ(gross.outputLabels.at(30).label, "Output 31"); // dropped on the way down
    EXPECT_EQ(gross.routes.at(6), (VideohubRoute{6, 2}));
    // Outputs that come back start as on an unused router, with the input of the same number.
    EXPECT_EQ(gross.routes.at(30), (VideohubRoute{30, 30}));
    EXPECT_EQ(runTask(router.connectionState()), SwitcherConnectionState::connected());
}

} // namespace
} // namespace velvorn
