/*
 * Checks how replies from a HyperDeck, each a numeric code with text lines, are folded into a
 * snapshot of device, slots, transport, clips, disk contents and remote state. Some tests call the
 * builder functions directly with a previous value; others go through applying, which returns a
 * new snapshot, or apply, which changes one in place and returns whether anything changed.
 * SharedSnapshot gets the same replies while a listener holds on to a state it was given. The
 * recurring rule is that a missing field keeps its previous value, whereas clip lists and the disk
 * list of one slot are replaced whole.
 */
#include "HyperDeck/HyperDeckStateBuilder.h"
#include "SharedSnapshot.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace velvorn {
namespace {

namespace B = HyperDeckStateBuilder;
using Lines = std::vector<QString>;

// Fixes the reply text to "info", because these tests vary just the code and the lines; the lines
// are moved in to save a copy.
HyperDeckResponse reply(std::int64_t code, Lines lines)
{
    return {code, "info", std::move(lines)};
}

// One row per reading rule and input: what the field holds after a merge.
struct RuleCase {
    // Becomes the last part of the generated test name, so it must be unique among the rows and
    // hold nothing but letters, digits and underscores.
    const char* name;
    std::optional<QString> value; // none: the key is absent
    std::int64_t numberExpected;  // previous number 7
    std::optional<std::int64_t> optionalExpected; // previous optional 9
    bool flagExpected;            // previous flag true
    QString textExpected;         // previous text "alt"
};

class ReadingRuleTest : public ::testing::TestWithParam<RuleCase> {};

// Runs four readers over the same input, since one text can mean different things to each. "NoNe"
// leaves the plain number at 7, clears the optional one, turns the flag off and is taken literally
// as text.
TEST_P(ReadingRuleTest, ReadsOrKeepsTheValue)
{
    const RuleCase& c = GetParam();
    B::Fields fields;
    // An absent key and an empty value are separate cases: without the key all four readers return
    // the previous value, while an empty value keeps both numbers but gives false and an empty
    // text.
    if (c.value)
        fields["k"] = *c.value;
    EXPECT_EQ(B::number(fields, "k", 7), c.numberExpected);
    EXPECT_EQ(B::optionalNumber(fields, "k", 9), c.optionalExpected);
    EXPECT_EQ(B::flag(fields, "k", true), c.flagExpected);
    EXPECT_EQ(B::text(fields, "k", "alt"), c.textExpected);
}

// A number counts only if the whole text parses: "2a" and "1.5" keep 7 and 9 instead of yielding 2
// or 1. 9223372036854775808 is one above the largest signed 64-bit value and is dropped rather
// than wrapped. "1" reads as a number but not as a true flag.
INSTANTIATE_TEST_SUITE_P(
    Builder, ReadingRuleTest,
    ::testing::Values(RuleCase{"absent", std::nullopt, 7, 9, true, "alt"},
                      RuleCase{"empty", "", 7, 9, false, ""},
                      RuleCase{"decimal", "42", 42, 42, false, "42"},
                      RuleCase{"plus_sign", "+3", 3, 3, false, "+3"},
                      RuleCase{"negative", "-12", -12, -12, false, "-12"},
                      RuleCase{"none_any_case", "NoNe", 7, std::nullopt, false, "NoNe"},
                      RuleCase{"trailing_letter", "2a", 7, 9, false, "2a"},
                      RuleCase{"fraction", "1.5", 7, 9, false, "1.5"},
                      RuleCase{"beyond_64_bits", "9223372036854775808", 7, 9, false, "9223372036854775808"},
                      RuleCase{"true_in_capitals", "TRUE", 7, 9, true, "TRUE"},
                      RuleCase{"false", "false", 7, 9, false, "false"},
                      RuleCase{"digit_one", "1", 1, 1, false, "1"}),
    [](const auto& info) { return std::string(info.param.name); });

// Unreadable text hands back the previous value even when that is empty, so "x" must not turn into
// 0.
TEST(HyperDeckStateBuilder, OptionalNumberKeepsAnAbsentPrevious)
{
    EXPECT_EQ(B::optionalNumber({{"k", "x"}}, "k", std::nullopt), std::nullopt);
}

TEST(HyperDeckStateBuilder, DeviceMergesOnlyWhatTheReplyCarries)
{
    // The first reply creates the device with just the slot count set; the five texts stay empty
    // until a reply names them.
    HyperDeckSnapshot snapshot = HyperDeckSnapshot().applying(reply(204, {"slot count: 2"}));
    ASSERT_TRUE(snapshot.device);
    EXPECT_EQ(*snapshot.device, (HyperDeckDevice{"", "", "", "", "", 2}));

    // The slot count follows the plain number rule, so "none" does not clear it and the 2 from the
    // first reply stays, while the name in the same reply is taken.
    snapshot = snapshot.applying(reply(204, {"name: Studio A", "slot count: none"}));
    EXPECT_EQ(snapshot.device->name, "Studio A");
    EXPECT_EQ(snapshot.device->slotCount, 2);

    // The greeting gives a device even when it carries no field at all.
    EXPECT_TRUE(HyperDeckSnapshot().applying(HyperDeckResponse{500, "connection info", {}}).device);
}

TEST(HyperDeckStateBuilder, SlotsMergeKeepOrderAndCollapseDuplicates)
{
    HyperDeckSnapshot snapshot;
    // Slot 2 is sent before slot 1, so finding slot 1 at index 0 afterwards shows that order comes
    // from the id and not from arrival.
    snapshot = snapshot.applying(reply(202, {"slot id: 2", "status: mounted", "volume name: Zwei", "recording time: 60",
                                             "remaining size: 10", "total size: 20", "blocked: TRUE"}));
    snapshot = snapshot.applying(reply(502, {"slot id: 1", "status: empty"}));
    ASSERT_EQ(snapshot.slotList.size(), 2u);
    EXPECT_EQ(snapshot.slotList[0].id, 1);
    EXPECT_EQ(snapshot.slotList[1].id, 2);

    // Carries nothing but a new status; the other fields of slot 2 must survive from the first
    // reply.
    snapshot = snapshot.applying(reply(202, {"slot id: 2", "status: error"}));
    // Refers into the list inside snapshot, so snapshot must not be reassigned while this name is
    // in use.
    const HyperDeckSlot& two = snapshot.slotList[1];
    EXPECT_EQ(two.status, "error");
    EXPECT_EQ(two.volumeName, "Zwei");
    EXPECT_EQ(two.recordingTime, 60);
    EXPECT_EQ(two.remainingSize, 10);
    EXPECT_EQ(two.totalSize, 20);
    EXPECT_TRUE(two.blocked);

    // Covers an id that is missing, empty or not a number. Such a reply is ignored as a whole,
    // because its status could not be assigned to a slot.
    for (const Lines& unusable : {Lines{"status: mounted"}, Lines{"slot id: ", "status: x"}, Lines{"slot id: eins"}})
        EXPECT_EQ(snapshot.applying(reply(202, unusable)), snapshot);

    // The list 1, 3, 1 goes in with a duplicate id. Merging a reply for slot 1 leaves 1, 3, with
    // the new status on the single remaining slot 1.
    std::vector<HyperDeckSlot> doubled{HyperDeckSlot::withId(1), HyperDeckSlot::withId(3), HyperDeckSlot::withId(1)};
    const auto merged = B::mergingSlots(doubled, reply(202, {"slot id: 1", "status: mounted"}));
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[0].status, "mounted");
    EXPECT_EQ(merged[1].id, 3);
}

// Merging in place tells whether anything changed, and keeps the slots ascending
// whatever order their replies come in.
TEST(HyperDeckStateBuilder, MergesInPlaceAndTellsWhetherItChanged)
{
    // A fixed seed repeats the same sequence on each run with the same standard library, so a
    // failing step number can be reproduced.
    std::mt19937 random(3);
    HyperDeckSnapshot merged;
    // The expected result, kept independently of the merge: the last status for each id, in
    // ascending id order because std::map sorts its keys.
    std::map<std::int64_t, QString> statuses;
    for (int step = 0; step < 400; ++step) {
        // With 61 possible ids in 400 steps, ids must repeat, so updates of known slots are
        // exercised as well as insertions.
        const int id = std::uniform_int_distribution<int>(0, 60)(random);
        const QString status = (step % 3 == 0) ? "empty" : "mounted";
        const HyperDeckResponse response = reply(step % 2 ? 502 : 202, {"slot id: " + QString::number(id), "status: " + status});
        // Has to be copied before apply, which overwrites merged. The returned flag is then
        // checked against a real comparison, so a slot that gets the status it already has must
        // report no change.
        const HyperDeckSnapshot before = merged;
        const bool changed = merged.apply(response);
        EXPECT_EQ(changed, !(before == merged)) << step;
        EXPECT_EQ(before.applying(response), merged) << step;
        statuses[id] = status;
    }
    // Replies of one received text are merged together, with the same result.
    HyperDeckSnapshot batched;
    // A listener that keeps the latest announced state, as a session does: the state it
    // let go catches up by merging each batch a second time.
    SharedSnapshot<HyperDeckSnapshot, std::vector<HyperDeckResponse>> announced;
    std::shared_ptr<const HyperDeckSnapshot> kept;
    std::vector<HyperDeckResponse> batch;
    for (int step = 0; step < 200; ++step) {
        const int id = std::uniform_int_distribution<int>(0, 30)(random);
        batch.push_back(reply(202, {"slot id: " + QString::number(id), "volume name: V" + QString::number(step % 4)}));
        // Mixes transport replies into the batch, so that merging a batch has to deal with more
        // than one kind of reply.
        if (step % 3 == 0)
            batch.push_back(reply(508, {"speed: " + QString::number(step % 2)}));
        // Replies pile up until the step is a multiple of 7. Step 0 merges two replies, and steps
        // 1 to 7 merge nine: seven for slots plus transport replies from steps 3 and 6.
        if (step % 7 != 0)
            continue;
        // Taken before the in-place merge, so that apply can be compared with applying on the same
        // starting state.
        const HyperDeckSnapshot before = batched;
        EXPECT_EQ(batched.apply(batch), !(before == before.applying(batch))) << step;
        EXPECT_EQ(batched, before.applying(batch)) << step;
        EXPECT_EQ(announced.apply(batch), !(before == batched)) << step;
        // During the apply above, kept still holds the state of the previous round; this
        // assignment is what releases it.
        kept = announced.share();
        EXPECT_EQ(*kept, batched) << step;
        batch.clear();
    }

    // Must stop the test on a mismatch, because the loop below advances the slot iterator without
    // checking for the end.
    ASSERT_EQ(merged.slotList.size(), statuses.size());
    auto slot = merged.slotList.begin();
    for (const auto& [id, status] : statuses) {
        EXPECT_EQ(slot->id, id);
        EXPECT_EQ(slot->status, status);
        ++slot;
    }

    // Up to here merged has received slot replies alone, so the first transport reply is a change
    // and the identical second one is not.
    const HyperDeckResponse transport = reply(508, {"status: play", "speed: 100"});
    EXPECT_TRUE(merged.apply(transport));
    EXPECT_FALSE(merged.apply(transport)) << "the same notification again changes nothing";
    const HyperDeckResponse list = reply(205, {"1: A 00:00:00:00 00:00:01:00"});
    EXPECT_TRUE(merged.apply(list));
    EXPECT_FALSE(merged.apply(list));
    // A disk list without entries still counts as a change the first time, since slot 1 then has
    // an empty list where it had none before.
    EXPECT_TRUE(merged.apply(reply(206, {"slot id: 1"})));
    EXPECT_FALSE(merged.apply(reply(206, {"slot id: 1"})));
    // Remote control is already off in a snapshot that was never told otherwise, so this reply
    // changes nothing. Code 203 below is not merged at all.
    EXPECT_FALSE(merged.apply(reply(210, {"enabled: false"})));
    EXPECT_FALSE(merged.apply(reply(203, {"status: record"})));
}

TEST(HyperDeckStateBuilder, TransportReadsEachFieldByItsRule)
{
    // Sets up the three outcomes for a previous value: slot id and loop are missing from the reply
    // and stay, while the clip id is sent as "NONE" and is cleared.
    HyperDeckTransport previous;
    previous.slotId = 1;
    previous.clipId = 4;
    previous.loop = true;
    const HyperDeckTransport merged =
        B::transport(reply(508, {"status: play", "speed: 200", "clip id: NONE", "display timecode: 00:00:01:00",
                                 "timecode: 00:00:02:00", "video format: 1080i50", "single clip: true"}),
                     previous);
    EXPECT_EQ(merged.status, "play");
    EXPECT_EQ(merged.speed, 200);
    EXPECT_EQ(merged.slotId, 1);
    EXPECT_EQ(merged.clipId, std::nullopt);
    EXPECT_EQ(merged.displayTimecode, "00:00:01:00");
    EXPECT_EQ(merged.timecode, "00:00:02:00");
    EXPECT_EQ(merged.videoFormat, "1080i50");
    EXPECT_TRUE(merged.loop);
    EXPECT_TRUE(merged.singleClip);

    // Any text other than "true" switches the flag off, "yes" included; a reply without the key
    // keeps the previous true.
    EXPECT_FALSE(B::remoteEnabled(reply(210, {"enabled: yes"}), true));
    EXPECT_TRUE(B::remoteEnabled(reply(510, {"other: x"}), true));
}

TEST(HyperDeckStateBuilder, ClipLines)
{
    const auto clips = B::clips(reply(205, {"1: Zweites  Wort 00:00:00:00 00:00:10:00", "2: 00:00:00:00 00:00:10:00",
                                            "3: Nur ein Name", "4: Name 00:00:00:00 kein:timecode"}));
    const std::vector<HyperDeckClip> expected{{1, "Zweites Wort", "00:00:00:00", "00:00:10:00"},
                                              {2, "00:00:00:00 00:00:10:00", "", ""},
                                              {3, "Nur ein Name", "", ""},
                                              {4, "Name 00:00:00:00 kein:timecode", "", ""}};
    EXPECT_EQ(clips, expected);

    HyperDeckSnapshot snapshot;
    snapshot.clips = expected;
    // An empty clip list is an answer too: it clears the clips instead of keeping the old ones.
    EXPECT_TRUE(snapshot.applying(reply(205, {})).clips.empty());
}

// A clip list replaces the whole list; of several in one received text the last one holds,
// and a snapshot a listener keeps goes on showing the list it was announced with.
TEST(HyperDeckStateBuilder, ClipListsReplaceTheListAndLeaveKeptSnapshotsAlone)
{
    const HyperDeckResponse first = reply(205, {"1: A 00:00:00:00 00:00:01:00", "2: B"});
    const HyperDeckResponse second = reply(205, {"5: C"});
    const HyperDeckResponse third = reply(205, {"7: D 00:00:00:00 00:00:02:00"});
    const HyperDeckResponse transport = reply(508, {"status: play"});
    const std::vector<HyperDeckClip> firstClips{{1, "A", "00:00:00:00", "00:00:01:00"}, {2, "B", "", ""}};
    const std::vector<HyperDeckClip> thirdClips{{7, "D", "00:00:00:00", "00:00:02:00"}};

    // Puts a transport reply between two clip lists: the first list may be dropped in favour of
    // the last, but the transport change must still arrive.
    const std::vector<HyperDeckResponse> batch{second, transport, third};
    HyperDeckSnapshot merged;
    EXPECT_TRUE(merged.apply(batch));
    EXPECT_EQ(merged.clips, thirdClips);
    EXPECT_EQ(merged, HyperDeckSnapshot().applying(batch));

    SharedSnapshot<HyperDeckSnapshot, std::vector<HyperDeckResponse>> announced;
    EXPECT_TRUE(announced.apply(std::vector{first}));
    // Holds the state with the first list through all later merges, so a merge that wrote into a
    // shared state would show up in kept.
    const std::shared_ptr<const HyperDeckSnapshot> kept = announced.share();
    EXPECT_TRUE(announced.apply(batch));
    EXPECT_EQ(kept->clips, firstClips);
    EXPECT_EQ(announced.get().clips, thirdClips);
    EXPECT_EQ(announced.get().transport.status, "play");
    EXPECT_FALSE(announced.apply(std::vector{third})) << "the same list again changes nothing";
    EXPECT_TRUE(announced.apply(std::vector{first}));
    EXPECT_EQ(announced.get().clips, firstClips);
    EXPECT_EQ(kept->clips, firstClips);

    // A listener that keeps only the latest: the snapshot it let go catches up with the
    // list it missed.
    SharedSnapshot<HyperDeckSnapshot, std::vector<HyperDeckResponse>> latestOnly;
    std::shared_ptr<const HyperDeckSnapshot> latest;
    // Assigning latest releases the state of the previous round. Comparing with a fresh parse of
    // the current list reveals clips left over from an earlier round.
    for (const HyperDeckResponse& list : {first, second, third, first, second}) {
        latestOnly.apply(std::vector{list, transport});
        latest = latestOnly.share();
        EXPECT_EQ(latest->clips, HyperDeckStateBuilder::clips(list));
    }
}

TEST(HyperDeckStateBuilder, DiskLines)
{
    HyperDeckDiskContents contents;
    // Gives slot 1 an entry beforehand, to show that a list for slot 2 leaves other slots alone.
    contents[1] = {{9, "alt", "", "", ""}};
    contents = B::mergingDisk(contents, reply(206, {"slot id: 2", "1: Mein Clip QuickTimeProRes 1080p25 00:01:00:00",
                                                    "2: drei Worte 00:00:01:00", "3: Name A B 1080p25"}));
    const std::vector<HyperDeckDiskEntry> expected{{1, "Mein Clip", "QuickTimeProRes", "1080p25", "00:01:00:00"},
                                                   {2, "drei Worte 00:00:01:00", "", "", ""},
                                                   {3, "Name A B 1080p25", "", "", ""}};
    EXPECT_EQ(contents.at(2), expected);
    EXPECT_EQ(contents.at(1).size(), 1u);

    // A list without entries empties its slot but keeps the slot's key; without a slot id, the
    // reply below is ignored although its entry line is well formed.
    contents = B::mergingDisk(contents, reply(206, {"slot id: 2"}));
    EXPECT_TRUE(contents.at(2).empty());
    EXPECT_EQ(B::mergingDisk(contents, reply(206, {"1: x y z 00:00:00:00"})), contents);
}

// Four pairs are required, separated by colons or semicolons. Empty pieces are skipped, so
// "00::00:00:00" passes, while ":;:" has no pair at all and fails.
TEST(HyperDeckStateBuilder, Timecodes)
{
    struct Case {
        QString text;
        bool expected;
    };
    // A pair is two user-perceived characters, each starting with a numeric code point.
    for (const Case& c : {Case{"00:00:00:00", true}, Case{"01:02:03;04", true}, Case{"00::00:00:00", true},
                          Case{":00:00:00:00:", true}, Case{"\u0661\u0662:00:00:00", true}, Case{"0:00:00:00", false},
                          Case{"00:00:00", false}, Case{"00:00:00:000", false}, Case{"0a:00:00:00", false},
                          Case{"00:00:00:00:00", false}, Case{"", false}, Case{":;:", false},
                          Case{"\uFF11\uFF12:00:00:00", true},         // full-width digits
                          Case{"\u00B2\u216B:00:00:00", true},         // superscript two, roman numeral twelve
                          Case{"1\u03012:00:00:00", true},              // a digit with an accent is one character
                          Case{"1\u0301:00:00:00", false},              // ... so this pair is one character
                          Case{"\u00E91:00:00:00", false},              // a letter with an accent is no digit
                          Case{"1\r\n:00:00:00", false}, Case{"0 0:00:00:00", false}, Case{"00:00:00:0\u00A0", false}})
        EXPECT_EQ(B::isTimecode(c.text), c.expected) << c.text.toStdString();
}

TEST(HyperDeckStateBuilder, ApplyingByCode)
{
    HyperDeckSnapshot base;
    // Differs from the "play" sent below, so a transport merge cannot go unnoticed.
    base.transport.status = "stopped";
    for (std::int64_t code : {203, 207, 209, 501, 199, 104})
        EXPECT_EQ(base.applying(HyperDeckResponse{code, "x", {"status: play", "slot id: 1", "enabled: true"}}), base)
            << code;

    // The connection skips merging for codes the merge does not read; no other code may
    // change anything.
    for (std::int64_t code = 0; code < 1000; ++code) {
        // Starts from base for each code. Carrying the result over would make 508 report no change
        // after 208 had already merged the same lines.
        HyperDeckSnapshot merged = base;
        const bool changed =
            merged.apply(HyperDeckResponse{code, "x", {"status: play", "slot id: 1", "enabled: true", "name: N", "1: c"}});
        // Checks both directions: a code that mergesCode accepts must change something, and one it
        // rejects must not. The reply therefore carries a line for each kind of merge.
        EXPECT_EQ(changed, HyperDeckSnapshot::mergesCode(code)) << code;
    }

    const HyperDeckResponse transport = reply(208, {"status: play"});
    const HyperDeckResponse slot = reply(202, {"slot id: 1", "status: mounted"});
    EXPECT_EQ(base.applying(std::vector<HyperDeckResponse>{}), base);
    // A batch must equal the same replies merged one after another in that order.
    EXPECT_EQ(base.applying(std::vector<HyperDeckResponse>{transport, slot}), base.applying(transport).applying(slot));
    EXPECT_TRUE(base.applying(reply(210, {"enabled: true"})).remoteEnabled);
}

} // namespace
} // namespace velvorn
