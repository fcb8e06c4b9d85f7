#include "DeviceClientEvent.h"
#include "SharedSnapshot.h"

#include <gtest/gtest.h>

#include <vector>

using namespace velvorn;

namespace {

// Received values are read into a change of their own type, which is merged.
struct Counts {
    struct Change {
        std::vector<int> more;
    };
    // How often received values were read.
    inline static int reads = 0;

    std::vector<int> values;
    static Change changeOf(const std::vector<int>& received)
    {
        ++reads;
        return {received};
    }
    bool apply(const Change& change)
    {
        values.insert(values.end(), change.more.begin(), change.more.end());
        return !change.more.empty();
    }
    friend bool operator==(const Counts&, const Counts&) = default;
};

using Event = DeviceClientEvent<Counts>;

TEST(DeviceClientEvent, SharesItsSnapshotAndComparesContents)
{
    const auto shared = std::make_shared<const Counts>(Counts{{1, 2}});
    const Event event = Event::snapshotChanged(shared);
    EXPECT_EQ(event.sharedSnapshot(), shared) << "no copy per event";
    EXPECT_EQ(&event.snapshot(), shared.get());

    EXPECT_EQ(event, Event::snapshotChanged(Counts{{1, 2}})) << "equal contents, different objects";
    EXPECT_FALSE(event == Event::snapshotChanged(Counts{{1}}));
    EXPECT_EQ(Event::snapshotChanged({}), Event::snapshotChanged(nullptr)) << "no snapshot reads as the empty one";

    const Event state = Event::connectionStateChanged(SwitcherConnectionState::connected());
    EXPECT_FALSE(state == Event::connectionStateChanged(SwitcherConnectionState::disconnected()));
    EXPECT_FALSE(state == Event::snapshotChanged({}));
    EXPECT_EQ(state.sharedSnapshot(), nullptr);
    EXPECT_EQ(state.snapshot(), Counts{});
}

TEST(SharedSnapshot, CopiesOnlyWhileAnAnnouncementHoldsIt)
{
    SharedSnapshot<Counts, std::vector<int>> snapshot;
    snapshot.apply(std::vector{1});
    const Counts* alone = &snapshot.get();
    snapshot.apply(std::vector{2});
    EXPECT_EQ(&snapshot.get(), alone) << "nobody else holds it: changed in place";

    const std::shared_ptr<const Counts> announced = snapshot.share();
    snapshot.apply(std::vector{3});
    EXPECT_EQ(announced->values, (std::vector<int>{1, 2})) << "the announced state stays as it was";
    EXPECT_EQ(snapshot.get().values, (std::vector<int>{1, 2, 3}));

    snapshot.reset();
    EXPECT_TRUE(snapshot.get().values.empty());
    EXPECT_EQ(announced->values, (std::vector<int>{1, 2}));
}

// An announcement tells how it stands to the one before, as far as the merges told.
TEST(SharedSnapshot, AnAnnouncementTellsHowItStandsToTheOneBefore)
{
    using Since = SnapshotSinceLast;
    SharedSnapshot<Counts, std::vector<int>> snapshot;
    EXPECT_EQ(snapshot.announce().sinceLast, Since::unknown) << "nothing announced before";
    EXPECT_EQ(snapshot.announce().sinceLast, Since::unchanged);
    EXPECT_FALSE(snapshot.apply(std::vector<int>{}));
    EXPECT_EQ(snapshot.announce().sinceLast, Since::unchanged) << "a merge that changed nothing";

    snapshot.apply(std::vector{1});
    const auto announced = snapshot.announce();
    EXPECT_EQ(announced.sinceLast, Since::changed);
    EXPECT_EQ(announced.snapshot.get(), &snapshot.get());
    snapshot.apply(std::vector{2});
    EXPECT_FALSE(snapshot.apply(std::vector<int>{}));
    EXPECT_EQ(snapshot.announce().sinceLast, Since::changed) << "one change among merges that changed nothing";

    snapshot.apply(std::vector{3});
    snapshot.apply(std::vector{4});
    EXPECT_EQ(snapshot.announce().sinceLast, Since::unknown) << "a second change might undo the first";

    snapshot.reset();
    EXPECT_EQ(snapshot.announce().sinceLast, Since::unknown) << "what was announced before a reset is out of reach";
}

// A listener keeps the latest announcement. Whoever empties the snapshot learns whether
// state was announced since the last reset: that state is still on show and only the
// empty snapshot takes it back. What was announced before the reset is out of its reach.
TEST(SharedSnapshot, TellsWhetherStateWasAnnouncedSinceTheLastReset)
{
    SharedSnapshot<Counts, std::vector<int>> snapshot;
    EXPECT_FALSE(snapshot.announcedSinceReset()) << "nothing announced yet";
    snapshot.announce();
    EXPECT_FALSE(snapshot.announcedSinceReset()) << "the empty snapshot was announced";

    snapshot.apply(std::vector{1});
    EXPECT_FALSE(snapshot.announcedSinceReset()) << "merged, not yet announced";
    snapshot.announce();
    EXPECT_TRUE(snapshot.announcedSinceReset());
    snapshot.apply(std::vector{2});
    EXPECT_TRUE(snapshot.announcedSinceReset()) << "a merge announces nothing by itself";
    EXPECT_EQ(snapshot.announce().snapshot->values, (std::vector<int>{1, 2}));

    snapshot.reset();
    EXPECT_FALSE(snapshot.announcedSinceReset()) << "the state announced before the reset";
    snapshot.apply(std::vector{3});
    snapshot.announce();
    EXPECT_TRUE(snapshot.announcedSinceReset()) << "state announced after the reset";
    snapshot.reset();
    EXPECT_EQ(snapshot.announce().snapshot->values, std::vector<int>{});
    EXPECT_FALSE(snapshot.announcedSinceReset()) << "the empty snapshot took it back";

    snapshot.apply(std::vector<int>{});
    snapshot.announce();
    EXPECT_FALSE(snapshot.announcedSinceReset()) << "a merge that changed nothing leaves it empty";
    snapshot.apply(std::vector{4});
    snapshot.reset();
    EXPECT_FALSE(snapshot.announcedSinceReset()) << "what was never announced needs no taking back";
}

// A listener that keeps the latest announced state, as a session does: the state it let
// go catches up and is reused, so no change copies the whole state.
TEST(SharedSnapshot, ReusesTheStateTheListenerLetGo)
{
    SharedSnapshot<Counts, std::vector<int>> snapshot;
    const int readsBefore = Counts::reads;
    std::shared_ptr<const Counts> kept = snapshot.share();
    const Counts* first = kept.get();
    EXPECT_TRUE(snapshot.apply(std::vector{1})) << "the merge's result is handed back";
    kept = snapshot.share();
    const Counts* second = kept.get();
    EXPECT_NE(second, first);

    for (int value = 2; value <= 5; ++value) {
        EXPECT_EQ(snapshot.apply(std::vector{value, value}), true);
        kept = snapshot.share();
        EXPECT_EQ(kept.get(), value % 2 == 0 ? first : second) << "the two states take turns";
    }
    EXPECT_EQ(kept->values, (std::vector<int>{1, 2, 2, 3, 3, 4, 4, 5, 5}));
    EXPECT_EQ(Counts::reads - readsBefore, 5) << "the catch-up merges the change read before, without reading again";

    // A listener that keeps more than the latest: the held states stay as they were.
    const std::shared_ptr<const Counts> older = kept;
    snapshot.apply(std::vector{6});
    kept = snapshot.share();
    snapshot.apply(std::vector{7});
    EXPECT_EQ(older->values, (std::vector<int>{1, 2, 2, 3, 3, 4, 4, 5, 5}));
    EXPECT_EQ(kept->values, (std::vector<int>{1, 2, 2, 3, 3, 4, 4, 5, 5, 6}));
    EXPECT_EQ(snapshot.get().values, (std::vector<int>{1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 7}));

    // Once they are let go, the next change catches up from the one announced before.
    kept = snapshot.share();
    snapshot.apply(std::vector{8});
    EXPECT_EQ(snapshot.get().values, (std::vector<int>{1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 7, 8}));
    EXPECT_EQ(kept->values, (std::vector<int>{1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 7}));
}

} // namespace
