/*
 * Drives an ATEMSession over a fake switcher client that records the calls it gets, and checks
 * what the session sends for SuperSource work: suggesting sources, applying boxes, recording
 * macros, setting the art and loading a mask. The fixture connects, selects the second SuperSource
 * and empties the call log, so a test sees just its own calls. Most tests compare the order of
 * calls, their arguments and the error message left in the session. Failures are injected by
 * member name, and calls can be held to act between two of them. Two tests check SuperSourceRules
 * directly, without a session.
 */
#include "ATEM/ATEMSession.h"
#include "FakeSwitcherClient.h"
#include "Preferences/MemoryPreferencesStore.h"
#include "Sprache/Localization.h"
#include "SuperSource/Maskenwerk.h"
#include "SuperSource/PresetRecordingNote.h"
#include "SuperSource/SuperSourceRules.h"
#include "Support/AsyncTest.h"
#include "Support/MessageText.h"

#include <gtest/gtest.h>

namespace velvorn {
namespace {

using test::FakeSwitcherClient;
using Argument = FakeSwitcherClient::Argument;
using Arguments = std::vector<Argument>;
using BoxChange = SuperSourceRecordingStep::BoxChange;

// The port type defaults to external, so only the media player fills and keys have to name theirs.
SwitcherInput input(std::int64_t id, QString longName, QString shortName,
                    SwitcherPortType type = SwitcherPortType::external)
{
    SwitcherInput i;
    i.id = id;
    i.longName = std::move(longName);
    i.shortName = std::move(shortName);
    i.portType = type;
    return i;
}

// x grows with the index (box 0 at 0, box 1 at 2), so boxes that are swapped or mixed up do not
// compare equal.
SuperSourceBox namedBox(std::int64_t index, std::optional<QString> name, bool enabled = true)
{
    SuperSourceBox box;
    box.index = index;
    box.isEnabled = enabled;
    box.sourceName = std::move(name);
    box.size = 0.5;
    box.x = index * 2.0;
    return box;
}

SuperSourceState superSource(std::int64_t index)
{
    SuperSourceState state;
    state.index = index;
    state.inputId = 6000 + index;
    return state;
}

PresetSourceAssignment assignment(std::optional<std::int64_t> background, std::map<std::int64_t, std::int64_t> boxes)
{
    PresetSourceAssignment a;
    a.background = background;
    a.boxes = std::move(boxes);
    return a;
}

// Two steps: the first moves box 0 and switches box 1 off, the second changes no box. firstBoxX
// tells movements apart, as movingPreset passes 0, 1, 2 and so on.
SuperSourceMacro movement(QString name, std::int64_t firstBoxX)
{
    SuperSourceBoxChange move;
    move.index = 0;
    move.x = double(firstBoxX);
    SuperSourceBoxChange other;
    other.index = 1;
    other.isEnabled = false;
    return {std::move(name), {SuperSourceStep{{move, other}, 2}, SuperSourceStep{{}, 5}}};
}

// Has no list of movements at all, and its second box is disabled and unnamed, which shows whether
// such a box is still sent and recorded.
PresetLayout stillPreset()
{
    return {QStringLiteral("zwei"), {namedBox(0, QStringLiteral("Camera1")), namedBox(1, std::nullopt, false)}, std::nullopt};
}

// The list of movements is present even when movements is 0, which is a different value from the
// absent list in stillPreset.
PresetLayout movingPreset(int movements)
{
    PresetLayout preset{QStringLiteral("bewegt"), {namedBox(0, QStringLiteral("Camera1")), namedBox(1, std::nullopt)},
                        std::vector<SuperSourceMacro>{}};
    for (int i = 0; i < movements; ++i)
        preset.macros->push_back(movement(QStringLiteral("Zug%1").arg(i + 1), i));
    return preset;
}

// A connected switcher session over the fake, with two SuperSources (the second
// selected), two cameras and two media players.
class SessionSuperSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The script is filled before connecting, because the session reads it from there. Names
        // overlap on purpose: "Camera" is the short name of input 3, and "Gast" is the short name
        // of 4 and the long name of 5. Media player 2 comes before 1, so list order cannot pass
        // for id order.
        fake->script.inputs = {
            input(1, "Kamera 1", "K1"),
            input(2, "Camera 2", "CAM2"),
            input(3, "Bühne", "Camera"),
            input(4, "Gast A", "Gast"),
            input(5, "Gast", "G5"),
            input(3020, "Media Player 2", "MP2", SwitcherPortType::mediaPlayerFill),
            input(3021, "Media Player 2 Key", "MP2K", SwitcherPortType::mediaPlayerCut),
            input(3010, "Media Player 1", "MP1", SwitcherPortType::mediaPlayerFill),
            input(3011, "Media Player 1 Key", "MP1K", SwitcherPortType::mediaPlayerCut),
        };
        fake->script.superSources = {superSource(0), superSource(1)};
        // Frame size for drawing masks; the mask test draws its own 64 × 36 picture to compare
        // with the upload.
        fake->script.mediaPool.frameWidth = 64;
        fake->script.mediaPool.frameHeight = 36;
        session = std::make_unique<ATEMSession>(QUuid::createUuid(), QStringLiteral("10.0.0.9"), QString(), QString(),
                                                fake, texts);
        test::runTask(session->connect());
        ASSERT_TRUE(test::waitUntil([&] { return session->state().isConnected(); }));
        // Index 1 rather than 0, so code that falls back to the first SuperSource by mistake is
        // noticed.
        session->setSelectedSuperSourceIndex(1);
        // Drops the calls made while connecting; without this the exact call lists below would not
        // match.
        fake->clearCalls();
    }

    void TearDown() override
    {
        // The session goes first, then the fixture's hold on the fake. The event loop then runs
        // for a moment, while texts still exists, so that work already queued can finish.
        session.reset();
        fake.reset();
        test::spinFor(std::chrono::milliseconds(30));
    }

    // Names of the recorded calls in the order they came in, without arguments, so a test can
    // compare a whole sequence at once.
    std::vector<QString> members() const
    {
        std::vector<QString> names;
        for (const auto& call : fake->calls())
            names.push_back(call.member);
        return names;
    }

    // Its text comes back through errorMessage, which shows that the session passes on the
    // switcher's own reason.
    static SwitcherClientError refusal() { return SwitcherClientError::operationFailed(QStringLiteral("Abgelehnt.")); }

    std::shared_ptr<FakeSwitcherClient> fake = std::make_shared<FakeSwitcherClient>();
    Localization texts{std::make_shared<MemoryPreferencesStore>(), QStringList{QStringLiteral("de")}};
    std::unique_ptr<ATEMSession> session;
};

TEST_F(SessionSuperSourceTest, SuggestsSourcesByCameraNumberOrName)
{
    PresetLayout preset{QStringLiteral("p"), {}, std::nullopt};
    // A number straight after "camera" is taken as the input id itself, in any case and without
    // looking it up: "camera-1" gives -1 though no such input exists. Otherwise the name is
    // compared with the long and short names of the inputs.
    const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
        {"CAMERA3", 3},
        {"camera3", 3},
        {"camera-1", -1},
        {"Camera 2", 2},                     // not a number: the long name
        {"camera", 3},                       // nothing after it: the short name
        {"k1", 1},                           // short name, any case
        {"gast", 4},                         // one's short name, another's long name: the first input
        {"Camera99999999999999999999", {}}, // no number that fits, no such name
        {"Niemand", {}},
    };
    // The position in the table becomes the box index. Every second box is disabled, so the
    // suggestions must cover disabled boxes too.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        preset.boxes.push_back(namedBox(std::int64_t(i), QString::fromUtf8(cases[i].first), i % 2 == 0));
    // A box without a source name gets no suggestion, so 50 must not appear in the result.
    preset.boxes.push_back(namedBox(50, std::nullopt));

    std::map<std::int64_t, std::int64_t> expected;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // A name that matches nothing is missing from the map; it does not appear with a zero or a
        // default input.
        if (cases[i].second)
            expected[std::int64_t(i)] = *cases[i].second;
    }
    EXPECT_EQ(session->sourceIds(preset), expected);
}

TEST_F(SessionSuperSourceTest, ActiveSuperSourceFollowsTheSelection)
{
    EXPECT_EQ(session->activeSuperSource()->index, 1);
    // No SuperSource has index 7, so the first one is used. Once the list itself is empty there is
    // no active one.
    session->setSelectedSuperSourceIndex(7);
    EXPECT_EQ(session->activeSuperSource()->index, 0);
    fake->script.superSources.clear();
    test::runTask(session->refreshSuperSources());
    EXPECT_FALSE(session->activeSuperSource().has_value());
}

TEST_F(SessionSuperSourceTest, ApplyingAPresetSendsItsBoxesAndAssignmentThenReadsBack)
{
    // An old message is planted so that the check below proves a successful apply clears it.
    session->setErrorMessage(Message(QStringLiteral("alt")));
    const PresetLayout preset = stillPreset();
    EXPECT_TRUE(test::runTask(session->applyPreset(preset, assignment(3010, {{0, 2}}))));
    EXPECT_FALSE(session->errorMessage().has_value());
    EXPECT_EQ(members(), (std::vector<QString>{"applySuperSourceLayout", "fetchSuperSources"}));
    // The arguments are the selected SuperSource, the boxes, a flag that is false for presets, the
    // source per box and the background source.
    EXPECT_EQ(fake->calls()[0].arguments,
              (Arguments{std::int64_t(1), preset.boxes, false, std::map<std::int64_t, std::int64_t>{{0, 2}},
                         std::optional<std::int64_t>(3010)}));

    fake->clearCalls();
    fake->failWith(QStringLiteral("applySuperSourceLayout"), refusal());
    EXPECT_FALSE(test::runTask(session->applyPreset(preset, {})));
    EXPECT_EQ(test::germanOf(session->errorMessage()), QStringLiteral("Abgelehnt."));
    // After a refusal the SuperSources are not read back.
    EXPECT_EQ(members(), std::vector<QString>{"applySuperSourceLayout"});
}

TEST_F(SessionSuperSourceTest, ApplyingBoxesNeverReadsBack)
{
    const std::vector<SuperSourceBox> boxes{namedBox(0, QStringLiteral("Camera2"))};
    EXPECT_TRUE(test::runTask(session->applyBoxes(boxes, true)));
    EXPECT_EQ(members(), std::vector<QString>{"applySuperSourceLayout"});
    // The box is named "Camera2", yet the source map stays empty: applyBoxes sends no suggestions
    // of its own and no background. Its flag is passed through unchanged.
    EXPECT_EQ(fake->calls()[0].arguments, (Arguments{std::int64_t(1), boxes, true,
                                                      std::map<std::int64_t, std::int64_t>{},
                                                      std::optional<std::int64_t>()}));

    fake->failWith(QStringLiteral("applySuperSourceLayout"), refusal());
    EXPECT_FALSE(test::runTask(session->applyBoxes(boxes, false)));
    EXPECT_EQ(test::germanOf(session->errorMessage()), QStringLiteral("Abgelehnt."));
    // The log was not cleared in between, so it holds the successful call and the refused one,
    // with no fetch after either.
    EXPECT_EQ(members(), (std::vector<QString>{"applySuperSourceLayout", "applySuperSourceLayout"}));
}

TEST_F(SessionSuperSourceTest, StillPresetIsOneMacroOfOneFullStep)
{
    PresetLayout preset = stillPreset();
    // An absent list of movements and an empty one must be recorded in the same way.
    for (const bool emptyMovementList : {false, true}) {
        if (emptyMovementList)
            preset.macros = std::vector<SuperSourceMacro>{};
        fake->clearCalls();
        EXPECT_EQ(test::runTask(session->recordPreset(preset, 4, assignment(3010, {{1, 5}}))), 1);

        SuperSourceRecordingStep step;
        // Both boxes are written in full, the disabled one included. Box 0 has no assigned source
        // and so carries no input, while box 1 gets input 5.
        step.changes = {BoxChange::full(preset.boxes[0]), BoxChange::full(preset.boxes[1], 5)};
        step.fillInputId = 3010;
        EXPECT_EQ(members(), (std::vector<QString>{"recordSuperSourceMacro", "fetchMacros"}));
        // The arguments are slot, macro name, description, SuperSource index and steps. The name
        // of a still preset is its id alone.
        EXPECT_EQ(fake->calls()[0].arguments,
                  (Arguments{std::int64_t(4), QStringLiteral("zwei"), QStringLiteral("Brunvik Layouts — zwei"),
                             std::int64_t(1), std::vector<SuperSourceRecordingStep>{step}}));
    }
    // The note counts places from 1, so slot 4 is reported as place 5.
    EXPECT_EQ(test::germanOf(presetRecordingNote(5, 1)), QStringLiteral("Macro auf Platz 5 angelegt."));
}

TEST_F(SessionSuperSourceTest, MovingPresetIsOneMacroPerMovementWithSourcesInTheFirstOnly)
{
    const PresetLayout preset = movingPreset(3);
    // The user's "Platz 11" is slot 10.
    const std::int64_t recorded = test::runTask(session->recordPreset(preset, 10, assignment(3020, {{0, 2}, {3, 4}})));
    EXPECT_EQ(recorded, 3);
    // Slots 10, 11 and 12 were used, which the user knows as places 11 to 13.
    EXPECT_EQ(test::germanOf(presetRecordingNote(11, recorded)), QStringLiteral("Macros auf Platz 11 bis 13 angelegt."));
    // The macro list is fetched once at the end, not after each macro.
    EXPECT_EQ(members(), (std::vector<QString>{"recordSuperSourceMacro", "recordSuperSourceMacro",
                                               "recordSuperSourceMacro", "fetchMacros"}));

    for (int i = 0; i < 3; ++i) {
        const auto& arguments = fake->calls()[std::size_t(i)].arguments;
        EXPECT_EQ(arguments[0], Argument(std::int64_t(10 + i)));
        EXPECT_EQ(arguments[1], Argument(QStringLiteral("bewegt Zug%1").arg(i + 1)));
        EXPECT_EQ(arguments[2], Argument(QStringLiteral("Brunvik Layouts — bewegt")));
        // The expectation starts from the plain steps of the movement, and sources are added by
        // hand for the first macro below. The later macros must equal the plain steps, so they
        // leave the sources alone.
        auto expected = SuperSourceRules::recordingSteps(preset.macros->at(std::size_t(i)));
        if (i == 0) {
            // Box 0 already has a change in the first step, so its source joins that change. Box 3
            // has none, so a change that carries just the source is appended.
            expected[0].changes[0].inputId = 2;
            BoxChange onlySource;
            onlySource.index = 3;
            onlySource.inputId = 4;
            expected[0].changes.push_back(onlySource);
            expected[0].fillInputId = 3020;
        }
        EXPECT_EQ(arguments[4], Argument(expected)) << "movement " << i;
    }
}

TEST_F(SessionSuperSourceTest, FailedSecondMovementStopsWithNothingCounted)
{
    // Holding the calls stops the recording between two macros, so the selection can be changed at
    // a known point.
    fake->hold(QStringLiteral("recordSuperSourceMacro"));
    auto recording = test::startTask(session->recordPreset(movingPreset(3), 10, {}));
    ASSERT_TRUE(test::waitUntil([&] { return fake->waitingCalls(QStringLiteral("recordSuperSourceMacro")) == 1; }));
    // A new selection applies to the macros still to come.
    session->setSelectedSuperSourceIndex(0);
    ASSERT_TRUE(fake->releaseOldest(QStringLiteral("recordSuperSourceMacro")));
    // The count is 1 again because the released call has left the queue and the second macro is
    // now waiting.
    ASSERT_TRUE(test::waitUntil([&] { return fake->waitingCalls(QStringLiteral("recordSuperSourceMacro")) == 1; }));
    ASSERT_TRUE(fake->failOldest(QStringLiteral("recordSuperSourceMacro"), refusal()));
    ASSERT_TRUE(test::finishes(recording));

    // The result is 0 although the first macro was accepted: a recording that breaks off reports
    // no partial count.
    EXPECT_EQ(recording->value, 0);
    EXPECT_EQ(test::germanOf(session->errorMessage()), QStringLiteral("Abgelehnt."));
    // Neither the third macro nor the closing fetchMacros is sent after the failure.
    EXPECT_EQ(members(), (std::vector<QString>{"recordSuperSourceMacro", "recordSuperSourceMacro"}));
    // The index is read anew for each macro: the first went out with 1, the second with the 0
    // chosen in between.
    EXPECT_EQ(fake->calls()[0].arguments[3], Argument(std::int64_t(1)));
    EXPECT_EQ(fake->calls()[1].arguments[3], Argument(std::int64_t(0)));
    EXPECT_FALSE(presetRecordingNote(11, 0).has_value());
}

TEST_F(SessionSuperSourceTest, RecordingRefusesSlotsBeyondTheLastNumber)
{
    const auto last = std::numeric_limits<std::int64_t>::max();
    // Two movements from the highest slot would need a number past the end of the 64-bit range.
    // This is refused before a call goes out, so no macro is left behind.
    EXPECT_EQ(test::runTask(session->recordPreset(movingPreset(2), last, {})), 0);
    EXPECT_TRUE(fake->calls().empty());
    EXPECT_TRUE(session->errorMessage().has_value());
}

TEST_F(SessionSuperSourceTest, ArtTakesTheMediaPlayersKeyAndClearsAnOlderErrorOnceTheSwitcherTookIt)
{
    session->setErrorMessage(Message(QStringLiteral("alt")));
    EXPECT_TRUE(test::runTask(session->setSuperSourceArt(3010, false)));
    EXPECT_EQ(members(), (std::vector<QString>{"setSuperSourceArt", "fetchSuperSources"}));
    // Fill 3010 is a media player, so the session adds its key 3011 by itself.
    EXPECT_EQ(fake->calls()[0].arguments,
              (Arguments{std::int64_t(1), std::int64_t(3010), std::int64_t(3011), false, true}));
    EXPECT_EQ(session->errorMessage(), std::nullopt);

    fake->clearCalls();
    fake->failWith(QStringLiteral("setSuperSourceArt"), refusal());
    EXPECT_FALSE(test::runTask(session->setSuperSourceArt(2, true)));
    // Input 2 is a camera without a key of its own, so it serves as both fill and key.
    EXPECT_EQ(fake->calls()[0].arguments[2], Argument(std::int64_t(2)));
    EXPECT_EQ(members(), std::vector<QString>{"setSuperSourceArt"});
    EXPECT_EQ(test::germanOf(session->errorMessage()), QStringLiteral("Abgelehnt."));
}

TEST(SuperSourceRules, KeySourceOfAFill)
{
    const std::vector<SwitcherInput> inputs{
        input(3001, "MP1", "MP1", SwitcherPortType::mediaPlayerFill),
        input(3002, "MP1 Key", "MP1K", SwitcherPortType::mediaPlayerCut),
        input(3003, "MP2", "MP2", SwitcherPortType::mediaPlayerFill),
        input(3004, "Kamera", "K", SwitcherPortType::external),
        input(1, "Kamera 1", "K1"),
    };
    // The key of a media player fill is the input with the next id, provided that one is a media
    // player key: 3001 gives 3002. Input 3003 is followed by a camera, so it stands for itself, as
    // does an input that is no fill.
    EXPECT_EQ(SuperSourceRules::keySourceFor(3001, inputs), 3002);
    EXPECT_EQ(SuperSourceRules::keySourceFor(1, inputs), 1);
    EXPECT_EQ(SuperSourceRules::keySourceFor(3003, inputs), 3003);
    // The highest id has no next one, so the lookup must not add 1 to it.
    EXPECT_EQ(SuperSourceRules::keySourceFor(std::numeric_limits<std::int64_t>::max(), inputs),
              std::numeric_limits<std::int64_t>::max());
}

TEST(SuperSourceRules, EmptyAssignmentLeavesTheStepsAsTheyAre)
{
    const auto steps = SuperSourceRules::recordingSteps(movement(QStringLiteral("m"), 4));
    EXPECT_EQ(SuperSourceRules::withSources(steps, {}), steps);
    EXPECT_FALSE(steps[0].fillInputId.has_value());
    EXPECT_FALSE(steps[0].changes[0].inputId.has_value());
    // With no steps there is nothing to attach sources to, and no step is made up for them.
    EXPECT_TRUE(SuperSourceRules::withSources({}, assignment(1, {{0, 1}})).empty());
}

TEST_F(SessionSuperSourceTest, MaskGoesIntoThePoolThePlayerAndTheArt)
{
    Maskenentwurf mask;
    mask.form = Maskenform::herz;
    mask.flaeche = Qt::black;
    mask.groesse = 80;
    // Pool slot 7 and media player 1, where players count from 0.
    EXPECT_TRUE(test::runTask(session->maskeLaden(mask, 7, 1)));
    // The first fetchMediaPool supplies the frame size for drawing, so it has to come before the
    // upload. The last one brings the session's pool up to date with the new still.
    EXPECT_EQ(members(), (std::vector<QString>{"fetchMediaPool", "uploadStill", "setMediaPlayer", "setSuperSourceArt",
                                               "fetchSuperSources", "fetchMediaPool"}));
    const auto& upload = fake->calls()[1].arguments;
    EXPECT_EQ(upload[0], Argument(std::int64_t(7)));
    EXPECT_EQ(upload[1], Argument(QStringLiteral("Herz")));
    EXPECT_EQ(upload[2], Argument(*Maskenwerk::zeichne(mask, 64, 36)));
    EXPECT_EQ(fake->calls()[2].arguments, (Arguments{std::int64_t(1), std::int64_t(7)}));
    // Media player 1 is the second fill by id.
    EXPECT_EQ(fake->calls()[3].arguments, (Arguments{std::int64_t(1), std::int64_t(3020), std::int64_t(3021), true, true}));
    EXPECT_EQ(session->mediaPool(), fake->script.mediaPool);
}

TEST_F(SessionSuperSourceTest, MaskStopsAtTheFirstFailureAndSaysSo)
{
    // Leaves just the external inputs, which takes away the media player fills and their keys.
    const auto noFills = [](FakeSwitcherClient& f) {
        std::erase_if(f.script.inputs, [](const SwitcherInput& i) { return i.portType != SwitcherPortType::external; });
    };
    // Each case names what goes wrong, how to cause it, the player asked for and the exact calls
    // up to the stop. With two fills, players 0 and 1 exist, so 2 is refused before a call is
    // made. When the art is refused the pool is still read again, because the still is already in
    // it.
    const struct {
        const char* what;
        std::function<void(FakeSwitcherClient&)> prepare;
        std::int64_t mediaPlayer;
        std::vector<QString> calls;
        QString error;
    } cases[] = {
        {"no such media player", {}, 2, {}, "Diesen Media Player gibt es an diesem Mischer nicht."},
        {"no frame size", [](FakeSwitcherClient& f) { f.script.mediaPool.frameWidth = 0; }, 0, {"fetchMediaPool"},
         "Die Maske ließ sich nicht zeichnen."},
        {"pool unreadable", [](FakeSwitcherClient& f) { f.failWith(QStringLiteral("fetchMediaPool"), refusal()); }, 0,
         {"fetchMediaPool"}, "Abgelehnt."},
        {"upload refused", [](FakeSwitcherClient& f) { f.failWith(QStringLiteral("uploadStill"), refusal()); }, 0,
         {"fetchMediaPool", "uploadStill"}, "Abgelehnt."},
        {"player refused", [](FakeSwitcherClient& f) { f.failWith(QStringLiteral("setMediaPlayer"), refusal()); }, 0,
         {"fetchMediaPool", "uploadStill", "setMediaPlayer"}, "Abgelehnt."},
        // The mask is in the pool and the player, but not in front of the boxes: not done.
        {"art refused", [](FakeSwitcherClient& f) { f.failWith(QStringLiteral("setSuperSourceArt"), refusal()); }, 0,
         {"fetchMediaPool", "uploadStill", "setMediaPlayer", "setSuperSourceArt", "fetchMediaPool"}, "Abgelehnt."},
        // Inputs not read yet, or a switcher without media players: nothing is uploaded.
        {"no media player fills known", noFills, 0, {}, "Diesen Media Player gibt es an diesem Mischer nicht."},
    };
    for (const auto& c : cases) {
        // Undoes what the case before changed. The inputs are not restored, so the case that
        // removes them has to stay last.
        fake->clearFailures();
        fake->script.mediaPool.frameWidth = 64;
        if (c.prepare)
            c.prepare(*fake);
        // The session must learn the changed inputs first, and the log is cleared afterwards so
        // that this refresh does not count as part of the case.
        test::runTask(session->refreshInputs());
        fake->clearCalls();
        session->setErrorMessage(std::nullopt);

        Maskenentwurf mask;
        mask.groesse = 50;
        EXPECT_FALSE(test::runTask(session->maskeLaden(mask, 3, c.mediaPlayer))) << c.what;
        EXPECT_EQ(members(), c.calls) << c.what;
        EXPECT_EQ(test::germanOf(session->errorMessage()), c.error) << c.what;
    }
}

} // namespace
} // namespace velvorn
