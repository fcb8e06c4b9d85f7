/*
 * Checks that HyperDeckClipList behaves like a plain vector of clips, with that vector as the
 * reference. The tests read clips back whole, field by field and through iterators, then append,
 * copy, clear and compare. Two things get special care: a copy must not see later changes to the
 * original, and an append must cope with arguments that point into the list's own text.
 */
#include "HyperDeck/HyperDeckClipList.h"

#include <gtest/gtest.h>

namespace velvorn {
namespace {

// Chosen to be awkward: the ids are unsorted and one is negative, one clip has no text at all, and
// the emoji takes two UTF-16 units, so offsets counted in characters would go wrong.
const std::vector<HyperDeckClip> someClips{{3, "Interview", "00:00:00:00", "00:00:10:00"},
                                           {-1, "", "", ""},
                                           {7, QStringLiteral("S\u00fcd \U0001F3AC"), "", "00;00;01;00"},
                                           {2, "ohne Zeit", "", ""}};

TEST(HyperDeckClipList, ReadsBackEveryClipInOrder)
{
    const HyperDeckClipList list(someClips);
    ASSERT_EQ(list.size(), someClips.size());
    EXPECT_EQ(list.toVector(), someClips);
    for (std::size_t at = 0; at < someClips.size(); ++at) {
        EXPECT_EQ(list[at], someClips[at]) << at;
        EXPECT_EQ(list.id(at), someClips[at].id);
        EXPECT_EQ(list.name(at), someClips[at].name);
        EXPECT_EQ(list.startTimecode(at), someClips[at].startTimecode);
        EXPECT_EQ(list.durationTimecode(at), someClips[at].durationTimecode);
    }
    EXPECT_EQ(list.front(), someClips.front());
    EXPECT_EQ(list.back(), someClips.back());
    EXPECT_EQ(list.begin()->name, "Interview");
    // Uses the iterators with a standard algorithm and takes their difference; the clip with id 7
    // lies at index 2.
    EXPECT_EQ(std::find_if(list.begin(), list.end(), [](const HyperDeckClip& c) { return c.id == 7; }) - list.begin(), 2);

    HyperDeckClipList built;
    for (const HyperDeckClip& clip : someClips)
        built.push_back(clip);
    EXPECT_EQ(built.toVector(), someClips);
    built.clear();
    EXPECT_TRUE(built.empty());
    EXPECT_EQ(built.begin(), built.end());
}

// A snapshot a listener holds shares its list with the next one: changing one list never
// shows in a copy taken before.
TEST(HyperDeckClipList, ACopyKeepsItsClipsWhenTheOriginalChanges)
{
    HyperDeckClipList original(someClips);
    const HyperDeckClipList copy = original;
    original.push_back({9, "neu", "", ""});
    EXPECT_EQ(copy.toVector(), someClips);
    EXPECT_EQ(original.size(), someClips.size() + 1);
    EXPECT_EQ(original.back().name, "neu");

    HyperDeckClipList cleared = copy;
    cleared.clear();
    EXPECT_EQ(copy.toVector(), someClips);
    EXPECT_TRUE(cleared.empty());
}

// As with vector::push_back(v[i]), a clip may be added from views into the list itself,
// also when adding it makes the list's text grow and move.
TEST(HyperDeckClipList, AppendsAClipFromItsOwnViews)
{
    HyperDeckClipList list(someClips);
    const std::size_t count = list.size();
    for (int round = 0; round < 6; ++round) {
        // Read before the inner loop because the list grows inside it. Each round doubles the
        // list, so four clips become 4 << 6 = 256 after six rounds.
        const std::size_t size = list.size();
        for (std::size_t at = 0; at < size; ++at)
            list.append(std::int64_t(size + at), list.name(at), list.startTimecode(at), list.durationTimecode(at));
    }
    ASSERT_EQ(list.size(), count << 6);
    for (std::size_t at = 0; at < list.size(); ++at) {
        // Each round repeats the list in order, so index 6 was copied from index 2, which is 6 %
        // 4. The ids are new in every copy and are not compared.
        const HyperDeckClip& original = someClips[at % count];
        EXPECT_EQ(list.name(at), original.name) << at;
        EXPECT_EQ(list.startTimecode(at), original.startTimecode) << at;
        EXPECT_EQ(list.durationTimecode(at), original.durationTimecode) << at;
    }

    // The same when the list shares its text with a copy.
    const HyperDeckClipList copy = list;
    list.append(1, list.name(0), list.startTimecode(0), list.durationTimecode(0));
    EXPECT_EQ(list.back(), (HyperDeckClip{1, "Interview", "00:00:00:00", "00:00:10:00"}));
    EXPECT_EQ(copy.size(), list.size() - 1);
}

// A long list is kept in pieces: clips of every length, one longer than any piece, across
// many of them, read back as added, also from views into the list itself and in a copy.
TEST(HyperDeckClipList, KeepsEveryClipOfALongListWhereverItLies)
{
    std::vector<HyperDeckClip> clips;
    for (int i = 0; i < 9'000; ++i) {
        // The filler is 0 to 96 characters long, so clips start and end at ever different offsets.
        QString name = QStringLiteral("Take %1 ").arg(i) + QString(i % 97, QChar(u'a' + i % 26));
        if (i == 4'321)
            name = QString(70'000, u'L');
        const QString duration = QStringLiteral("00:00:%1:00").arg(i % 60, 2, 10, QChar(u'0'));
        // Every third clip gets a null start timecode, which must compare equal to whatever empty
        // text the list hands back.
        clips.push_back({i, name, i % 3 ? QStringLiteral("00:00:00:00") : QString(), duration});
    }
    HyperDeckClipList list(clips);
    const HyperDeckClipList before = list;
    // Appends every seventh clip again with its id negated. The bound is the size of the vector,
    // since the list itself grows in the loop.
    for (std::size_t at = 0; at < clips.size(); at += 7)
        list.append(-std::int64_t(at), list.name(at), list.startTimecode(at), list.durationTimecode(at));

    ASSERT_EQ(before.size(), clips.size());
    EXPECT_EQ(before.toVector(), clips);
    // The division rounds up: indexes 0, 7, 14 and so on below 9,000 make (9,000 + 6) / 7 = 1,286
    // added clips.
    ASSERT_EQ(list.size(), clips.size() + (clips.size() + 6) / 7);
    for (std::size_t at = 0; at < list.size(); ++at) {
        const bool added = at >= clips.size();
        // Index 9,002 is the third added clip, so it repeats clip (9,002 - 9,000) * 7 = 14 and has
        // the id -14.
        const HyperDeckClip& expected = clips[added ? (at - clips.size()) * 7 : at];
        ASSERT_EQ(list.id(at), added ? -expected.id : expected.id) << at;
        ASSERT_EQ(list.name(at), expected.name) << at;
        ASSERT_EQ(list.startTimecode(at), expected.startTimecode) << at;
        ASSERT_EQ(list.durationTimecode(at), expected.durationTimecode) << at;
    }
    // One list grew by appending and the other is built in one go from a vector; the way a list
    // came about must not affect equality.
    EXPECT_EQ(HyperDeckClipList(list.toVector()), list) << "built again, cut the same way";
}

TEST(HyperDeckClipList, ComparesClipByClip)
{
    const HyperDeckClipList list(someClips);
    EXPECT_EQ(list, HyperDeckClipList(someClips)) << "built apart, same clips";
    EXPECT_EQ(HyperDeckClipList(), HyperDeckClipList(std::vector<HyperDeckClip>{}));

    struct Case {
        const char* name;
        std::vector<HyperDeckClip> a;
        std::vector<HyperDeckClip> b;
        bool equal;
    };
    // The first row needs text compared by canonical equivalence, since the two spellings of "é"
    // differ in their code units. The third would pass as equal if only the joined text were
    // compared: "A0" with nothing and "A" with "0" run together to the same characters.
    const std::vector<Case> cases{
        {"accent composed or combined", {{1, QStringLiteral("Caf\u00e9"), "", ""}}, {{1, QStringLiteral("Cafe\u0301"), "", ""}}, true},
        {"other id", {{1, "A", "", ""}}, {{2, "A", "", ""}}, false},
        {"same text, cut elsewhere", {{1, "A0", "", ""}}, {{1, "A", "0", ""}}, false},
        {"timecodes swapped", {{1, "A", "00:00:00:00", ""}}, {{1, "A", "", "00:00:00:00"}}, false},
        {"one clip more", {{1, "A", "", ""}}, {{1, "A", "", ""}, {2, "B", "", ""}}, false},
        {"other order", {{1, "A", "", ""}, {2, "B", "", ""}}, {{2, "B", "", ""}, {1, "A", "", ""}}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HyperDeckClipList(c.a) == HyperDeckClipList(c.b), c.equal) << c.name;
        // The plain vectors must give the same verdict, so a list and its toVector() never
        // disagree about equality.
        EXPECT_EQ(c.a == c.b, c.equal) << c.name << ": as the clips themselves compare";
    }
}

} // namespace
} // namespace velvorn
