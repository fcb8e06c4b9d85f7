#include "DeviceClientEvent.h"
#include "SharedSnapshot.h"

#include <gtest/gtest.h>

#include <vector>

using namespace velvorn;

namespace {

struct Counts {
    std::vector<int> values;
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
    SharedSnapshot<Counts> snapshot;
    snapshot.edit().values.push_back(1);
    const Counts* alone = &snapshot.get();
    snapshot.edit().values.push_back(2);
    EXPECT_EQ(&snapshot.get(), alone) << "nobody else holds it: changed in place";

    const std::shared_ptr<const Counts> announced = snapshot.share();
    snapshot.edit().values.push_back(3);
    EXPECT_EQ(announced->values, (std::vector<int>{1, 2})) << "the announced state stays as it was";
    EXPECT_EQ(snapshot.get().values, (std::vector<int>{1, 2, 3}));

    snapshot.reset();
    EXPECT_TRUE(snapshot.get().values.empty());
    EXPECT_EQ(announced->values, (std::vector<int>{1, 2}));
}

} // namespace
