/*
 * Checks the media pool, the media players, SuperSource layouts and recorded macros, and how
 * source names are turned into input numbers. The client tests connect to a fake switcher, run one
 * operation, and look at the model afterwards or at the ordered list of writes. The name lookup is
 * tested on its own first, since applying a layout depends on it for boxes that carry a name. The
 * operations here that succeed, from uploads to layouts, are expected to announce no events.
 */
#include "ATEM/ATEMSourceNames.h"
#include "ClientTestSupport.h"

namespace velvorn::test {
namespace {

TEST_F(ClientTest, TheMediaPoolListsEverySlotInTheSwitchersOrder)
{
    connectTo();
    // The empty slot 1 is listed too, marked invalid and without a name, so a position in the list
    // matches the slot number.
    EXPECT_EQ(runTask(client->fetchMediaPool()),
              (MediaPoolInfo{1920, 1080,
                             {{0, true, QStringLiteral("Logo")}, {1, false, QString()}, {2, true, QStringLiteral("Maske")}}}));

    FakeSwitcherModel withoutPool = studioModel();
    withoutPool.mediaPool.reset();
    // Connects the same client again, now to a switcher whose model has no media pool; the read
    // then has to fail rather than return an empty pool.
    connectTo(withoutPool);
    const auto error = errorOf<ATEMBridgeError>(client->fetchMediaPool());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message(), QStringLiteral("Dieser Mischer hat keinen Media Pool."));
}

TEST_F(ClientTest, AStillArrivesByteForByteAndAPlayerShowsIt)
{
    connectTo();
    // Two pixels in one row at four bytes each make 8 bytes. The bytes all differ, so swapped
    // channels or pixels would show in the comparison. The length is given because the data is raw
    // bytes and not text.
    const QByteArray pixels("\xff\x10\x20\x30\x80\x40\x50\x60", 8);
    runTask(client->uploadStill(1, QStringLiteral("Maske"), {2, 1, pixels}));
    const auto still = (*device->model().mediaPool)[1];
    EXPECT_TRUE(still.valid);
    EXPECT_EQ(still.name, "Maske");
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(still.argb.data()), qsizetype(still.argb.size())), pixels);

    // The upload left calls of its own in the record; without this the comparison below would see
    // them too.
    device->clearCalls();
    runTask(client->setMediaPlayer(1, 2));
    EXPECT_EQ(takeWrites(), std::vector<std::string>{"MediaPlayer[1].SetSource(smps,2)"});
    EXPECT_TRUE(takeEvents().empty());
}

TEST_F(ClientTest, SuperSourcesAreReadInTheSwitchersUnitsWithoutSourceNames)
{
    connectTo();
    const auto superSources = runTask(client->fetchSuperSources());
    ASSERT_EQ(superSources.size(), 1u);
    const SuperSourceState& state = superSources[0];
    // The index counts the SuperSources from 0, while 6000 is the number of the input that shows
    // this one.
    EXPECT_EQ(state.index, 0);
    EXPECT_EQ(state.inputId, 6000);
    EXPECT_EQ(state.fillInputId, 1);
    EXPECT_EQ(state.cutInputId, 2);
    EXPECT_TRUE(state.artIsForeground);
    EXPECT_TRUE(state.artPreMultiplied);
    ASSERT_EQ(state.boxes.size(), 4u);
    SuperSourceBox first;
    first.index = 0;
    first.isEnabled = true;
    first.size = 0.5;
    first.x = -8.5;
    first.y = 4.25;
    first.cropLeft = 1;
    first.cropRight = 2;
    first.cropTop = 3;
    first.cropBottom = 4;
    EXPECT_EQ(state.boxes[0], first);
    EXPECT_TRUE(state.boxes[3].isCropped);
    for (const auto& box : state.boxes)
        EXPECT_FALSE(box.sourceName) << "the switcher reports sources by number only";
}

TEST(SourceNames, CameraNumbersNamesAndTheLastEqualNameWin)
{
    // Inputs 2 and 3 share a long name, and input 3 has an empty short name, for the cases of
    // equal and empty names below.
    const ATEMSourceNames names({
        {1, QStringLiteral("Camera 1"), QStringLiteral("CAM1"), SwitcherPortType::external, true},
        {2, QStringLiteral("Bühne"), QStringLiteral("K2"), SwitcherPortType::external, true},
        {3, QStringLiteral("Bühne"), QString(), SwitcherPortType::external, true},
        {4, QStringLiteral("camera 7"), QStringLiteral("CAM7"), SwitcherPortType::external, true},
    });
    // "Camera" directly followed by a number gives that number, even if no such input is listed.
    // Anything else is compared with the long and short names regardless of case, so "Camera 7"
    // finds input 4 through its name. The long run of nines fits no 64-bit number and matches no
    // name, so it gives nothing.
    const std::vector<std::pair<QString, std::optional<std::int64_t>>> cases{
        {QStringLiteral("Camera1"), 1},
        {QStringLiteral("CAMERA42"), 42}, // whether or not the switcher has it
        {QStringLiteral("camera-3"), -3},
        {QStringLiteral("Camera 7"), 4},  // a space makes it a name
        {QStringLiteral("Camera"), std::nullopt},
        {QStringLiteral("k2"), 2},
        {QStringLiteral("BÜHNE"), 3},     // equal names: the input listed last
        {QStringLiteral("Bu\u0308hne"), 3}, // the same text, decomposed
        {QString(), 3},                    // input 3 has an empty short name
        {QStringLiteral("Studio"), std::nullopt},
        {QStringLiteral("Camera99999999999999999999"), std::nullopt},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(names.inputId(name), expected) << name.toStdString();
}

TEST_F(ClientTest, ApplyingALayoutResolvesSourcesAndLeavesUnresolvedOnesAlone)
{
    connectTo();
    // Builds one box for each name given, with its index taken from the position. A case with two
    // names therefore leaves boxes 2 and 3 out of the layout.
    auto boxes = [](std::vector<std::optional<QString>> sourceNames) {
        std::vector<SuperSourceBox> result;
        for (std::size_t i = 0; i < sourceNames.size(); ++i) {
            SuperSourceBox box;
            box.index = std::int64_t(i);
            box.isEnabled = true;
            box.sourceName = sourceNames[i];
            box.size = 0.25;
            box.x = -8.5;
            box.y = 4.25;
            result.push_back(box);
        }
        return result;
    };
    struct Case {
        const char* what;
        std::vector<std::optional<QString>> names;
        bool setSources;
        std::map<std::int64_t, std::int64_t> sourceIds;
        std::vector<std::int64_t> sources; // of the four boxes afterwards, each starting at 100 + index
    };
    // In the first case "Camera4" gives 4 and "kb" finds input 1 by its short name, while "Studio"
    // resolves to nothing and box 3 has no name, so both keep 102 and 103. In the second, the
    // given 7 beats "Camera1" for box 0. In the third, names are switched off, yet the given
    // source 5 still reaches box 2.
    const std::vector<Case> cases{
        {"camera number and short name", {QStringLiteral("Camera4"), QStringLiteral("kb"), QStringLiteral("Studio"), std::nullopt},
         true, {}, {4, 1, 102, 103}},
        {"a given source wins", {QStringLiteral("Camera1"), QStringLiteral("BARS")}, true, {{0, 7}}, {7, 1000, 102, 103}},
        {"names ignored unless asked for", {QStringLiteral("Camera1"), QStringLiteral("BARS"), QStringLiteral("KB")}, false,
         {{2, 5}}, {100, 101, 5, 103}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one connection, so the sources are set back before each. The values from
        // 100 to 103 are none of the expected new sources, so a box that was left alone can be
        // told apart.
        device->update([](FakeSwitcherModel& m) {
            auto& art = *m.inputs[4].superSource;
            for (std::size_t i = 0; i < art.boxes.size(); ++i)
                art.boxes[i].inputId = std::int64_t(100 + i);
        });
        runTask(client->applySuperSourceLayout(0, boxes(c.names), c.setSources, c.sourceIds, std::nullopt));
        std::vector<std::int64_t> sources;
        const FakeSwitcherModel after = device->model();
        for (const auto& box : after.inputs[4].superSource->boxes)
            sources.push_back(box.inputId);
        EXPECT_EQ(sources, c.sources);
    }
    // The geometry went through unchanged and reads back the same.
    const auto read = runTask(client->fetchSuperSources());
    // Box 1 is part of the layout in each of the cases, so its geometry must have been written
    // whatever happened to its source.
    EXPECT_EQ(read[0].boxes[1].x, -8.5);
    EXPECT_EQ(read[0].boxes[1].y, 4.25);
    EXPECT_EQ(read[0].boxes[1].size, 0.25);
    EXPECT_TRUE(takeEvents().empty());
}

TEST_F(ClientTest, AFillIsSetBeforeAnyBoxAndOnlyWhenGiven)
{
    connectTo();
    SuperSourceBox box;
    box.index = 1;
    runTask(client->applySuperSourceLayout(0, {box}, false, {}, 2));
    auto writes = takeWrites();
    ASSERT_FALSE(writes.empty());
    // The 4 is the position of the SuperSource among the model's inputs, while the 0 passed to the
    // client is its index among the SuperSources.
    EXPECT_EQ(writes.front(), "SuperSource[4].SetInputFill(2)");
    // The box was never switched on, so its default is written as 0: a layout also turns boxes
    // off.
    EXPECT_EQ(writes[1], "Box[1].SetEnabled(0)");

    runTask(client->applySuperSourceLayout(0, {box}, false, {}, std::nullopt));
    // rfind with position 0 matches at the start alone, so this tests for a prefix. A write to the
    // fill would begin with "SuperSource[4]" and fail.
    for (const auto& write : takeWrites())
        EXPECT_EQ(write.rfind("Box[1].", 0), 0u) << write;
}

TEST_F(ClientTest, ARecordedMacroHoldsExactlyTheGivenChangesAndPositivePauses)
{
    connectTo();
    SuperSourceRecordingStep first;
    SuperSourceRecordingStep::BoxChange move;
    // Fields of a change that are not set must cause no write: this one sets just x and appears
    // below as the single call SetPositionX(-4).
    move.index = 0;
    move.x = -4.0;
    first.changes.push_back(move);
    first.fillInputId = 2;
    // A pause that is not positive is left out of the recording, so the first step ends without a
    // RecordPause.
    first.pauseFrames = -3;
    SuperSourceRecordingStep second;
    SuperSourceRecordingStep::BoxChange hide;
    hide.index = 1;
    hide.isEnabled = false;
    hide.inputId = 2;
    second.changes.push_back(hide);
    second.pauseFrames = 25;

    runTask(client->recordSuperSourceMacro(5, QStringLiteral("Wechsel"), QStringLiteral("Zwei Schritte"), 0,
                                           {first, second}));
    // The order matters, since the macro replays what is sent between Record and StopRecording.
    // Within a step the fill comes first, then the box changes, then the pause: the first step
    // gives two writes, the second gives two and the pause of 25 frames.
    EXPECT_EQ(takeWrites(),
              (std::vector<std::string>{"MacroControl.Record(5,Wechsel,Zwei Schritte)", "SuperSource[4].SetInputFill(2)",
                                        "Box[0].SetPositionX(-4)", "Box[1].SetEnabled(0)", "Box[1].SetInputSource(2)",
                                        "MacroControl.RecordPause(25)", "MacroControl.StopRecording()"}));
    EXPECT_TRUE(takeEvents().empty());
}

} // namespace
} // namespace velvorn::test
