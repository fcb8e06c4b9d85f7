/*
 * Checks reading and changing inputs, aux routing and macros through a connected client. Each test
 * shapes the studio model, connects, runs an operation, and compares its result with the writes
 * the device recorded and the events the client yielded. Names, routing and macro commands are
 * announced once they succeed; reads, refused operations and the reset of names announce nothing.
 */
#include "ClientTestSupport.h"

namespace velvorn::test {
namespace {

using Event = SwitcherClientEvent;

TEST_F(ClientTest, InputsAndTallyComeFromOneReadInTheSwitchersOrder)
{
    FakeSwitcherModel model = studioModel();
    // The port types are changed before connectTo, which installs the model. An input of an
    // unknown kind must stay in the list as `unknown` and not be dropped.
    model.inputs[1].portType = bmdFourCC("mlvw");
    model.inputs[2].portType = bmdFourCC("zzzz"); // a kind the program does not know
    connectTo(model);

    // The order is that of the model and not of the numbers: 8001 comes before 6000.
    const std::vector<SwitcherInput> expected{
        {1, QStringLiteral("Kamera Bühne"), QStringLiteral("KB"), SwitcherPortType::external, true},
        {2, QStringLiteral("Camera 2"), QStringLiteral("CAM2"), SwitcherPortType::multiview, true},
        {1000, QStringLiteral("Color Bars"), QStringLiteral("BARS"), SwitcherPortType::unknown, true},
        {8001, QStringLiteral("Aux 1"), QStringLiteral("AUX1"), SwitcherPortType::auxOutput, true},
        {6000, QStringLiteral("SuperSource"), QStringLiteral("SSRC"), SwitcherPortType::superSource, true},
    };
    EXPECT_EQ(runTask(client->fetchInputs()), expected);
    // Each input has an entry, also those with both flags off, in the same order as the inputs
    // above.
    EXPECT_EQ(runTask(client->fetchTallyStates()),
              (std::vector<TallyState>{{1, true, false}, {2, false, true}, {1000, false, false},
                                       {8001, false, false}, {6000, false, false}}));
    // Of the five inputs just 8001 has the aux port type, so the list has one entry; its last
    // value, 2, is the source currently routed to it.
    EXPECT_EQ(runTask(client->fetchAuxOutputs()),
              (std::vector<SwitcherAuxOutput>{{8001, QStringLiteral("Aux 1"), QStringLiteral("AUX1"), 2}}));
    EXPECT_TRUE(takeEvents().empty()) << "reads announce nothing";
}

TEST_F(ClientTest, NamesReachTheSwitcherTrimmedAndAreAnnounced)
{
    connectTo();
    runTask(client->setInputLongName(2, QStringLiteral("  Kamera Bühne  ")));
    // The no-break space in front has to go as well, not just plain blanks. Input number 2 is at
    // position 1 in the model, which is why the device records these writes as Input[1].
    runTask(client->setInputShortName(2, QStringLiteral("\u00a0KB ")));
    EXPECT_EQ(takeWrites(), (std::vector<std::string>{"Input[1].SetLongName(Kamera Bühne)", "Input[1].SetShortName(KB)"}));
    EXPECT_EQ(takeEvents(), (std::vector{Event::inputsChanged(), Event::inputsChanged()}));

    // The switcher's own refusal comes back as the bridge made it, and nothing is announced.
    const auto error = errorOf<ATEMBridgeError>(client->setInputLongName(99, QStringLiteral("Neu")));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain(), QStringLiteral("ATEMBridgeErrorDomain"));
    EXPECT_EQ(error->code(), ATEMBridgeErrorCodeUnknownPort);
    EXPECT_EQ(error->message(), QStringLiteral("Unbekannter Eingang."));
    EXPECT_TRUE(takeEvents().empty());
}

TEST_F(ClientTest, AuxRoutingSendsSourceAndOutputAndIsAnnounced)
{
    connectTo();
    runTask(client->setAuxSource(8001, 1));
    EXPECT_EQ(device->model().inputs[3].auxSource, 1);
    EXPECT_EQ(takeEvents(), std::vector{Event::inputsChanged()});

    // Input 1 is a camera, so the switcher side refuses it as an output, and the refusal must not
    // be announced as a change.
    const auto error = errorOf<ATEMBridgeError>(client->setAuxSource(1, 2));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message(), QStringLiteral("Dieser Anschluss ist kein Aux-Ausgang."));
    EXPECT_TRUE(takeEvents().empty());
}

TEST_F(ClientTest, ResettingNamesReturnsTheCountAndAnnouncesNothing)
{
    FakeSwitcherModel model = studioModel();
    // All names start at their defaults, so the reset finds just the two changed below: a long
    // name on one input and a short name on another, which gives the count of 2.
    for (auto& input : model.inputs) {
        input.longName = input.defaultLongName;
        input.shortName = input.defaultShortName;
    }
    model.inputs[0].longName = "Bühne links";
    model.inputs[1].shortName = "BR";
    connectTo(model);
    EXPECT_EQ(runTask(client->resetInputNames()), 2);
    EXPECT_EQ(device->model().inputs[0].longName, "Camera 1");
    EXPECT_TRUE(takeEvents().empty());
}

TEST_F(ClientTest, MacrosKeepTheirSlotNumbers)
{
    connectTo();
    // The list goes from slot 0 straight to slot 2, so a macro's number has to be taken from its
    // descriptor and not from its position in the list.
    EXPECT_EQ(runTask(client->fetchMacros()),
              (std::vector<MacroDescriptor>{{0, QStringLiteral("Intro"), QStringLiteral("Opening"), true, false},
                                            {2, QStringLiteral("Wipe"), QStringLiteral("Old"), true, true}}));
}

TEST_F(ClientTest, PlaybackStateIgnoresARunningIndexWhileNothingRuns)
{
    connectTo();
    struct Case {
        std::uint32_t runStatus;
        bool loop;
        MacroPlaybackState expected;
    };
    // The switcher reports index 3 in each case. Run status 0 drops it, status 1 keeps it, and
    // status 2 keeps it and sets the first flag as well; the loop setting comes through as the
    // last flag.
    const std::vector<Case> cases{
        {0, false, {std::nullopt, false, false}},
        {1, true, {3, false, true}},
        {2, false, {3, true, false}},
    };
    for (const Case& c : cases) {
        device->update([&](FakeSwitcherModel& m) { m.macroControl = fake::FakeMacroControl{c.runStatus, c.loop, 3}; });
        EXPECT_EQ(runTask(client->macroPlaybackState()), c.expected) << "run status " << c.runStatus;
    }
}

TEST_F(ClientTest, RunningAndStoppingAMacroAnnounceThePlaybackReadAfterTheCommand)
{
    connectTo();
    runTask(client->runMacro(2));
    EXPECT_EQ(takeWrites(), std::vector<std::string>{"MacroControl.Run(2)"});
    // The event carries the playback state itself, here macro 2 running without a loop, so a
    // listener needs no further read.
    EXPECT_EQ(takeEvents(), std::vector{Event::macroPlaybackChanged({2, false, false})});

    runTask(client->stopMacro());
    EXPECT_EQ(takeWrites(), std::vector<std::string>{"MacroControl.StopRunning()"});
    EXPECT_EQ(takeEvents(), std::vector{Event::macroPlaybackChanged(MacroPlaybackState::idle())});

    // Set after the successful run above, so from here on the fake fails this one call; the error
    // names the action and the HRESULT.
    device->failCall("MacroControl.Run", E_FAIL);
    const auto error = errorOf<ATEMBridgeError>(client->runMacro(0));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message(), QStringLiteral("Makro starten fehlgeschlagen (HRESULT 0x80000008)."));
    EXPECT_TRUE(takeEvents().empty()) << "a failed command announces nothing";
}

} // namespace
} // namespace velvorn::test
