/*
 * Checks how SuperSource boxes, art and macro recordings travel through the bridge, mostly by
 * comparing the device's call log with an exact expected sequence. Helper functions build a
 * completely filled box and the ten writes it must cause, and join such lists into one. Two error
 * policies are kept apart: box writes carry on after a failure and report the first one, while art
 * writes stop at the first refusal. Macro recording follows the first policy between its start and
 * its stop. Tests clear the log after connecting, so that only the operation under test is
 * compared.
 */
#include "BridgeTestSupport.h"

using namespace velvorn;
using namespace velvorn::test;

namespace {

// Expected after the operation name when a call fails with E_FAIL. Failures injected with
// E_INVALIDARG end in 0x80000003 instead, which lets a test tell which of two failures was
// reported.
const QString kFailed = QStringLiteral(" fehlgeschlagen (HRESULT 0x80000008).");

// Awaits the list and requires that no error came with it. A switcher without a SuperSource must
// therefore yield an empty list here, not a failure.
std::vector<ATEMBridgeSuperSourceInfo> fetchSuperSources(ATEMBridgeConnection& connection)
{
    const auto outcome = awaitRead<std::vector<ATEMBridgeSuperSourceInfo>>(
        [&](auto d) { connection.fetchSuperSourcesWithCompletion(d); });
    EXPECT_FALSE(outcome.error);
    return outcome.value.value_or(std::vector<ATEMBridgeSuperSourceInfo>{});
}

// Sets all the optional fields, so applying the result produces the full ten writes. The
// fractional values differ from one another, apart from nothing being shared between position,
// size and crop, so a value sent to the wrong setter is noticed.
ATEMBridgeSuperSourceBoxSpec fullSpec(std::uint64_t index)
{
    ATEMBridgeSuperSourceBoxSpec spec;
    spec.index = index;
    spec.enabled = true;
    spec.inputId = 1000;
    spec.positionX = -8.5;
    spec.positionY = 4.25;
    spec.size = 0.5;
    // Cropping is off, yet the four crop values are still expected on the device: a given field is
    // written regardless of this switch.
    spec.cropped = false;
    spec.cropLeft = 1.5;
    spec.cropRight = 2.5;
    spec.cropTop = 3.5;
    spec.cropBottom = 4.5;
    return spec;
}

// What a full spec writes to box `index`, in the order the bridge must use.
std::vector<std::string> fullSpecWrites(int index)
{
    // The log prints switches as 0 or 1 and puts the box index in brackets, so fullSpec(2) begins
    // with Box[2].SetEnabled(1).
    const std::string box = "Box[" + std::to_string(index) + "].";
    return {box + "SetEnabled(1)",    box + "SetInputSource(1000)", box + "SetSize(0.5)",
            box + "SetPositionX(-8.5)", box + "SetPositionY(4.25)",  box + "SetCropped(0)",
            box + "SetCropLeft(1.5)", box + "SetCropRight(2.5)",    box + "SetCropTop(3.5)",
            box + "SetCropBottom(4.5)"};
}

// Concatenates the parts in the order given, which lets an expected log mix single calls with the
// ten writes of a full box.
std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace

TEST_F(BridgeTest, SuperSourcesAreReadWithTheirBoxesArtAndInputId)
{
    auto device = connectTo();
    auto infos = fetchSuperSources(*connection);
    ASSERT_EQ(infos.size(), 1u);
    const ATEMBridgeSuperSourceInfo& info = infos[0];
    EXPECT_EQ(info.index, 0u);
    EXPECT_EQ(info.inputId, 6000);
    EXPECT_EQ(info.fillInputId, 1);
    EXPECT_EQ(info.cutInputId, 2);
    EXPECT_TRUE(info.artIsForeground);
    EXPECT_TRUE(info.artPreMultiplied);
    ASSERT_EQ(info.boxes.size(), 4u);
    // The last box is checked because its index 3 and input 4 differ, so a mix-up of the two would
    // show.
    const ATEMBridgeSuperSourceBox& box = info.boxes[3];
    EXPECT_EQ(box.index, 3u);
    EXPECT_FALSE(box.enabled);
    EXPECT_EQ(box.inputId, 4);
    EXPECT_EQ(box.positionX, -5.5);
    EXPECT_EQ(box.positionY, 4.25);
    EXPECT_EQ(box.size, 0.5);
    EXPECT_TRUE(box.cropped);
    EXPECT_EQ((std::array{box.cropLeft, box.cropRight, box.cropTop, box.cropBottom}), (std::array{1.0, 2.0, 3.0, 4.0}));

    // Unreadable art counts as background; boxes that cannot be listed make an empty list.
    device->failCall("SuperSource.GetArtOption", E_FAIL);
    device->failCall("SuperSource.CreateIterator", E_FAIL);
    // Despite both failures the read succeeds, and the input id below is still correct.
    infos = fetchSuperSources(*connection);
    EXPECT_FALSE(infos[0].artIsForeground);
    EXPECT_TRUE(infos[0].boxes.empty());
    EXPECT_EQ(infos[0].inputId, 6000);

    auto model = studioModel();
    // The last input is the one that carries the SuperSource. Without it the new connection has
    // none to list.
    model.inputs.pop_back();
    connectTo(model);
    EXPECT_TRUE(fetchSuperSources(*connection).empty());
}

TEST_F(BridgeTest, ApplyingBoxesSetsTheFillFirstThenEachGivenFieldInOrder)
{
    auto device = connectTo();
    device->clearCalls();
    // Fields left unset cause no write, so this spec must produce a single SetPositionX and leave
    // the other settings of box 1 alone.
    ATEMBridgeSuperSourceBoxSpec onlyX;
    onlyX.index = 1;
    onlyX.positionX = 7.25;
    ATEMBridgeSuperSourceBoxSpec pastTheEnd = fullSpec(4);  // the SuperSource has four boxes

    EXPECT_FALSE(awaitCommand([&](auto d) { connection->applySuperSourceBoxes({fullSpec(2), onlyX, pastTheEnd}, 1000, 0, d); }));
    // Boxes are written in the order passed, 2 before 1, not sorted by index. Box 4 is skipped
    // without an error, since valid indexes run from 0 to 3. The 4 in SuperSource[4] matches the
    // input's place in the model, not the SuperSource index 0 that was passed.
    EXPECT_EQ(device->calls(), joined({{"SuperSource[4].SetInputFill(1000)"}, fullSpecWrites(2), {"Box[1].SetPositionX(7.25)"}}));
    const auto boxes = device->model().inputs[4].superSource->boxes;
    EXPECT_EQ(boxes[1].positionX, 7.25);
    EXPECT_EQ(boxes[1].positionY, 4.25);  // untouched
    EXPECT_EQ(boxes[2].inputId, 1000);

    // Without a fill nothing but the boxes is written; without a completion it runs all the same.
    device->clearCalls();
    connection->applySuperSourceBoxes({onlyX}, std::nullopt, 0);
    // An empty apply writes nothing itself. Awaiting it gives the preceding call, which has no
    // completion to wait for, its turn before the log is read.
    EXPECT_FALSE(awaitCommand([&](auto d) { connection->applySuperSourceBoxes({}, std::nullopt, 0, d); }));
    EXPECT_EQ(device->calls(), (std::vector<std::string>{"Box[1].SetPositionX(7.25)"}));

    // Index 1 is one past the single SuperSource, so the operation ends with code 4.
    EXPECT_EQ(codeAndText(awaitCommand([&](auto d) { connection->applySuperSourceBoxes({}, 1, 1, d); })),
              std::pair(4, QStringLiteral("Dieser Switcher unterstützt „SuperSource“ nicht.")));
}

TEST_F(BridgeTest, ApplyingBoxesMakesEveryWriteAndReportsTheFirstThatFailed)
{
    auto device = connectTo();
    device->failCall("Box.SetSize", E_INVALIDARG, 2);
    device->failCall("Box.SetCropTop", E_FAIL);
    device->clearCalls();
    const auto error = awaitCommand([&](auto d) { connection->applySuperSourceBoxes({fullSpec(2), fullSpec(0)}, std::nullopt, 0, d); });
    // SetSize is the third write of box 2 and SetCropTop the ninth, so the 0x80000003 of SetSize
    // is reported and the later E_FAIL is not.
    EXPECT_EQ(codeAndText(error), std::pair(7, QStringLiteral("SuperSource-Box setzen fehlgeschlagen (HRESULT 0x80000003).")));
    // All twenty writes appear, the failed ones included, so box 0 is still set up after box 2 had
    // trouble.
    EXPECT_EQ(device->calls(), joined({fullSpecWrites(2), fullSpecWrites(0)}));
    EXPECT_EQ(device->model().inputs[4].superSource->boxes[0].inputId, 1000);

    device->failCall("SuperSource.SetInputFill", E_FAIL);
    EXPECT_EQ(codeAndText(awaitCommand([&](auto d) { connection->applySuperSourceBoxes({}, 2, 0, d); })),
              std::pair(7, QStringLiteral("Fuellquelle setzen") + kFailed));
}

TEST_F(BridgeTest, SuperSourceArtIsWrittenInOrderUpToTheFirstRefusal)
{
    auto device = connectTo();
    device->clearCalls();
    // The fill and cut inputs go first and the art option last; with both switches false the log
    // ends in 0 and "bkgd".
    EXPECT_FALSE(awaitCommand([&](auto d) { connection->setSuperSourceArtFill(1000, 2, false, false, 0, d); }));
    const std::vector<std::string> writes = {"SuperSource[4].SetInputFill(1000)", "SuperSource[4].SetInputCut(2)",
                                             "SuperSource[4].SetPreMultiplied(0)", "SuperSource[4].SetArtOption(bkgd)"};
    EXPECT_EQ(device->calls(), writes);

    // The number is how many calls the log holds when that setter refuses, counting the refused
    // one. A refused SetInputCut gives 2: the fill, then the cut itself.
    const std::tuple<const char*, const char*, std::size_t> refusals[] = {
        {"SuperSource.SetInputFill", "Fuellquelle setzen", 1},
        {"SuperSource.SetInputCut", "Stanzquelle setzen", 2},
        {"SuperSource.SetPreMultiplied", "Alphaverrechnung setzen", 3},
        {"SuperSource.SetArtOption", "Lage der Grafikebene setzen", 4},
    };
    for (const auto& [call, operation, written] : refusals) {
        SCOPED_TRACE(call);
        // Without this the refused SetInputFill of the first row would stop the later rows at one
        // call too.
        device->clearFailures();
        device->clearCalls();
        device->failCall(call, E_FAIL);
        EXPECT_EQ(codeAndText(awaitCommand([&](auto d) { connection->setSuperSourceArtFill(1000, 2, true, false, 0, d); })),
                  std::pair(7, QString::fromUtf8(operation) + kFailed));
        EXPECT_EQ(device->calls().size(), written);
    }
    EXPECT_EQ(codeAndText(awaitCommand([&](auto d) { connection->setSuperSourceArtFill(1, 2, true, true, 1, d); })),
              std::pair(4, QStringLiteral("Diesen SuperSource gibt es an diesem Mischer nicht.")));
}

// Recording sends the steps as live writes between Record and StopRecording, so the log shows the
// macro's content in order.
TEST_F(BridgeTest, RecordingAMacroWrapsTheStepsAndPausesInStartAndStop)
{
    auto device = connectTo();
    ATEMBridgeSuperSourceStep first;
    first.fillInputId = 1000;
    first.boxes = {fullSpec(0)};
    first.pauseFrames = 25;
    // This step has neither a fill nor a pause, so neither call may appear for it. Its second box,
    // index 9, does not exist and is passed over silently.
    ATEMBridgeSuperSourceStep second;
    ATEMBridgeSuperSourceBoxSpec move;
    move.index = 1;
    move.positionY = -2;
    second.boxes = {move, fullSpec(9)};

    device->clearCalls();
    EXPECT_FALSE(awaitCommand([&](auto d) {
        connection->recordSuperSourceMacroAtIndex(5, QStringLiteral("Split"), QStringLiteral("Zwei Kameras"), 0, {first, second}, d);
    }));
    EXPECT_EQ(device->calls(), joined({{"MacroControl.Record(5,Split,Zwei Kameras)", "SuperSource[4].SetInputFill(1000)"},
                                       fullSpecWrites(0),
                                       {"MacroControl.RecordPause(25)", "Box[1].SetPositionY(-2)", "MacroControl.StopRecording()"}}));

    device->clearCalls();
    // Without steps the recording is still opened and closed, with nothing in between.
    EXPECT_FALSE(awaitCommand([&](auto d) { connection->recordSuperSourceMacroAtIndex(6, "Leer", "", 0, {}, d); }));
    EXPECT_EQ(device->calls(), (std::vector<std::string>{"MacroControl.Record(6,Leer,)", "MacroControl.StopRecording()"}));
}

TEST_F(BridgeTest, RecordingReportsTheFirstFailedWriteAndStillStops)
{
    auto device = connectTo();
    ATEMBridgeSuperSourceStep step;
    step.boxes = {fullSpec(1)};
    step.pauseFrames = 10;
    device->failCall("Box.SetPositionX", E_FAIL);
    device->failCall("MacroControl.RecordPause", E_INVALIDARG);
    device->clearCalls();
    const auto error = awaitCommand([&](auto d) { connection->recordSuperSourceMacroAtIndex(1, "M", "", 0, {step}, d); });
    // The box write fails before the pause does, so its message wins over the pause's
    // E_INVALIDARG.
    EXPECT_EQ(codeAndText(error), std::pair(7, QStringLiteral("SuperSource-Box setzen") + kFailed));
    EXPECT_EQ(device->calls().back(), "MacroControl.StopRecording()");
    // One Record, ten box writes, one pause and one StopRecording make 13 calls; neither failure
    // cuts the sequence short.
    EXPECT_EQ(device->calls().size(), 1u + 10u + 1u + 1u);

    device->clearFailures();
    device->failCall("MacroControl.StopRecording", E_FAIL);
    // With no earlier failure, the failed stop itself becomes the reported error.
    EXPECT_EQ(codeAndText(awaitCommand([&](auto d) { connection->recordSuperSourceMacroAtIndex(1, "M", "", 0, {}, d); })),
              std::pair(7, QStringLiteral("Macro-Aufzeichnung beenden") + kFailed));

    device->failCall("MacroControl.Record", E_FAIL);
    device->clearCalls();
    EXPECT_EQ(codeAndText(awaitCommand([&](auto d) { connection->recordSuperSourceMacroAtIndex(1, "M", "", 0, {step}, d); })),
              std::pair(7, QStringLiteral("Macro-Aufzeichnung starten") + kFailed));
    // If the start is refused, no step is written and no stop is sent. Writing the steps anyway
    // would change the live picture without recording it.
    EXPECT_EQ(device->calls(), (std::vector<std::string>{"MacroControl.Record(1,M,)"}));

    EXPECT_EQ(codeAndText(awaitCommand([&](auto d) { connection->recordSuperSourceMacroAtIndex(1, "M", "", 1, {}, d); })),
              std::pair(4, QStringLiteral("Dieser Switcher unterstützt „SuperSource“ nicht.")));
    auto model = studioModel();
    model.macroControl.reset();
    connectTo(model);
    // SuperSource 9 does not exist either, yet the message is about macros, so the macro check
    // comes first.
    EXPECT_EQ(codeAndText(awaitCommand([&](auto d) { connection->recordSuperSourceMacroAtIndex(1, "M", "", 9, {}, d); })),
              std::pair(4, QStringLiteral("Dieser Switcher unterstützt „Macros“ nicht.")));
}
