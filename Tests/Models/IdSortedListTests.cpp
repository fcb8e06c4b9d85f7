#include "Models/ChunkedList.h"
#include "Models/IdSortedList.h"

#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cstdint>
#include <map>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using namespace velvorn;

namespace {

struct Entry {
    std::int64_t id = 0;
    std::string text;
    int writes = 0; // how many changes reached it

    friend bool operator==(const Entry&, const Entry&) = default;
};

constexpr auto entryId = [](const Entry& entry) { return entry.id; };

void mergeInto(ChunkedList<Entry>& list, IdSortedList::Changes<std::string> changes)
{
    IdSortedList::merge(
        list, std::move(changes), entryId, [](std::int64_t id) { return Entry{id, {}, 0}; },
        [](Entry& entry, const std::string& text) {
            entry.text = text;
            ++entry.writes;
        });
}

// What the merges must give: a table by id, the later change winning.
std::vector<Entry> naive(const std::map<std::int64_t, Entry>& table)
{
    std::vector<Entry> result;
    for (const auto& [id, entry] : table)
        result.push_back(entry);
    return result;
}

// Every way of reading the list agrees with `expected`: in order, by position, backwards.
template <typename T>
void expectReadsInEveryWay(const ChunkedList<T>& list, const std::vector<T>& expected)
{
    ASSERT_EQ(list.size(), expected.size());
    ASSERT_EQ(list.empty(), expected.empty());
    EXPECT_EQ(list.toVector(), expected);
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(list[i], expected[i]) << "position " << i;
    std::vector<T> backwards;
    for (auto it = list.end(); it != list.begin();)
        backwards.push_back(*--it);
    std::reverse(backwards.begin(), backwards.end());
    EXPECT_EQ(backwards, expected);
}

// Everything a reader sees agrees with `expected`: in order, by position, from both ends,
// and every id is found where it stands.
void expectReadsAs(ChunkedList<Entry>& list, const std::vector<Entry>& expected)
{
    expectReadsInEveryWay(std::as_const(list), expected);
    EXPECT_TRUE(IdSortedList::isAscending(list, entryId));
    if (!expected.empty()) {
        EXPECT_EQ(list.front(), expected.front());
        EXPECT_EQ(list.back(), expected.back());
    }
    const auto below = [](const Entry& entry, std::int64_t id) { return entry.id < id; };
    for (const Entry& entry : expected) {
        const auto found = list.lowerBound(list.begin(), entry.id, below);
        ASSERT_TRUE(found != list.end());
        EXPECT_EQ(*found, entry);
    }
    EXPECT_TRUE(list.lowerBound(list.begin(), expected.empty() ? 0 : expected.back().id + 1, below) == list.end());
}

} // namespace

// Merged in batches of every size, in any order of ids, the list stays ascending with
// each id once and equal to a plain table of the same changes, however many runs it
// takes and wherever the new ids land.
TEST(IdSortedList, MergesEqualThePlainTableInEveryOrder)
{
    constexpr int kIds = 3000; // many runs
    const auto ascending = [](int step) { return std::int64_t(step); };
    const auto descending = [](int step) { return std::int64_t(kIds - 1 - step); };
    const auto bothEnds = [](int step) { return std::int64_t(step % 2 == 0 ? kIds + step : kIds - step); };
    std::vector<std::int64_t> shuffled(kIds);
    for (int i = 0; i < kIds; ++i)
        shuffled[std::size_t(i)] = 3 * i - 1000; // negative ids and gaps as well
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    const auto random = [&](int step) { return shuffled[std::size_t(step)]; };

    const struct {
        const char* name;
        std::function<std::int64_t(int)> idAt;
        std::size_t batch; // changes per merge
    } table[] = {
        {"ascending, one at a time", ascending, 1},
        {"ascending, in batches", ascending, 43},
        {"descending, one at a time", descending, 1},
        {"descending, in batches", descending, 43},
        {"descending, one batch", descending, kIds},
        {"both ends in turn", bothEnds, 5},
        {"random, one at a time", random, 1},
        {"random, in batches", random, 17},
        {"random, one batch", random, kIds},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.name);
        // Each id once in the order given; now and then an id already named changes again.
        IdSortedList::Changes<std::string> received;
        std::mt19937 pick(11);
        for (int step = 0; step < kIds; ++step) {
            received.emplace_back(c.idAt(step), "v" + std::to_string(step));
            if (step % 7 == 3)
                received.emplace_back(c.idAt(std::uniform_int_distribution<int>(0, step)(pick)), "w" + std::to_string(step));
        }
        std::map<std::int64_t, Entry> expected;
        for (const auto& [id, text] : received) {
            Entry& entry = expected.try_emplace(id, Entry{id, {}, 0}).first->second;
            entry.text = text;
            ++entry.writes;
        }

        ChunkedList<Entry> list;
        for (std::size_t at = 0; at < received.size(); at += c.batch) {
            const auto end = received.begin() + std::ptrdiff_t(std::min(received.size(), at + c.batch));
            mergeInto(list, IdSortedList::Changes<std::string>(received.begin() + std::ptrdiff_t(at), end));
        }
        expectReadsAs(list, naive(expected));
    }
}

// The list also serves as a plain sequence in its given order (a stored or hand-built
// list is put in order by the reader that needs it).
TEST(ChunkedList, ReadsAndEditsLikeAVectorAcrossRuns)
{
    const std::size_t count = 3 * ChunkedList<int>::kRun + 5;
    std::vector<int> plain;
    ChunkedList<int> pushed;
    for (std::size_t i = 0; i < count; ++i) {
        plain.push_back(int(count - i)); // descending: the given order is kept
        pushed.push_back(int(count - i));
    }
    const ChunkedList<int> built(plain);
    EXPECT_EQ(pushed, built);
    EXPECT_EQ(built.toVector(), plain);
    EXPECT_EQ(built.at(count - 1), 1);
    EXPECT_THROW((void)built.at(count), std::out_of_range);
    EXPECT_FALSE(built == ChunkedList<int>({1, 2, 3}));

    const auto odd = [](int value) { return value % 2 != 0; };
    EXPECT_EQ(erase_if(pushed, odd), std::size_t(std::count_if(plain.begin(), plain.end(), odd)));
    std::erase_if(plain, odd);
    EXPECT_EQ(pushed.toVector(), plain);
    for (std::size_t i = 0; i < plain.size(); ++i)
        ASSERT_EQ(pushed[i], plain[i]);

    EXPECT_EQ(erase_if(pushed, [](int) { return true; }), plain.size());
    EXPECT_TRUE(pushed.empty());
    EXPECT_TRUE(pushed.begin() == pushed.end());
    pushed.push_back(4);
    EXPECT_EQ(pushed.toVector(), std::vector<int>{4});

    ChunkedList<int> assigned = {3, 1, 2};
    EXPECT_EQ(assigned.toVector(), (std::vector<int>{3, 1, 2}));
    IdSortedList::sortStably(assigned, [](int value) { return std::int64_t(value); });
    EXPECT_EQ(assigned.toVector(), (std::vector<int>{1, 2, 3}));
    assigned.clear();
    EXPECT_EQ(assigned.size(), 0u);

    // Appending fills the last run before it adds runs.
    ChunkedList<int> appended = {1, 2};
    std::vector<int> more(2 * ChunkedList<int>::kRun + 3);
    std::iota(more.begin(), more.end(), 3);
    appended.append(more);
    more.insert(more.begin(), {1, 2});
    EXPECT_EQ(appended.toVector(), more);
    for (std::size_t i = 0; i < more.size(); ++i)
        ASSERT_EQ(appended[i], more[i]);
    EXPECT_EQ(appended.back(), more.back());
}

namespace {

struct Item {
    int key = 0;
    int tag = 0; // tells apart items with one key

    friend bool operator==(const Item&, const Item&) = default;
};

constexpr auto itemBelow = [](const Item& item, int key) { return item.key < key; };


} // namespace

// New elements put in front of places found in the list land exactly there, wherever the
// places fall: at either end, at the first or last place of a run, many at one place
// (more than several runs hold), and the list keeps reading like the plain vector.
TEST(ChunkedList, InsertsAtFoundPlacesAcrossRunBoundaries)
{
    const int run = int(ChunkedList<Item>::kRun);
    const int count = 3 * run + 5; // three full runs and a short one
    std::vector<Item> initial;
    for (int i = 0; i < count; ++i)
        initial.push_back({2 * i, 0});

    std::vector<int> everyGap;
    for (int i = -1; i < count; ++i)
        everyGap.push_back(2 * i + 1);
    std::vector<int> oneInEveryRun{-1};
    for (int r = 0; r <= 3; ++r)
        oneInEveryRun.push_back(2 * r * run + 1);
    oneInEveryRun.push_back(2 * count + 1);

    const struct {
        const char* name;
        std::vector<int> keys; // ascending; a key twice puts two items at one place
    } table[] = {
        {"in front of the first", {-5}},
        {"behind the last", {2 * count + 1, 2 * count + 3}},
        {"at the first place of a later run", {2 * run - 1}},
        {"at the last place of a run", {2 * run - 3}},
        {"many at one place", std::vector<int>(std::size_t(3 * run), 11)},
        {"many behind the last", std::vector<int>(std::size_t(2 * run + 1), 2 * count + 1)},
        {"one in every run and at both ends", oneInEveryRun},
        {"in every gap", everyGap},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.name);
        ChunkedList<Item> list(initial);
        std::vector<Item> expected = initial;
        std::vector<ChunkedList<Item>::const_iterator> places;
        std::vector<Item> fresh;
        int tag = 1;
        for (const int key : c.keys) {
            places.push_back(list.lowerBound(list.begin(), key, itemBelow));
            fresh.push_back({key, tag});
            // The plain model: behind everything below the key and the items put there before.
            const auto at = std::find_if(expected.begin(), expected.end(),
                                         [&](const Item& item) { return item.key >= key && item.tag == 0; });
            expected.insert(at, Item{key, tag});
            ++tag;
        }
        list.insertBefore(places, std::move(fresh));
        expectReadsInEveryWay(list, expected);

        // Searching the grown list side by side finds what one search at a time finds.
        std::vector<int> keys{-100, 0, 1, 2 * run, 2 * run + 1, 11, 11, 2 * count + 1, 5 * count};
        std::sort(keys.begin(), keys.end());
        const auto found = list.lowerBounds(keys, itemBelow);
        ASSERT_EQ(found.size(), keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i)
            EXPECT_TRUE(found[i] == list.lowerBound(list.begin(), keys[i], itemBelow)) << "key " << keys[i];
    }
}

// Places that are not ascending, or not one for each element, are refused before anything
// moves, since they would put elements out of order.
namespace velvorn_test_relocatable {

// An element that owns shared text and is moved bit by bit in its runs, as the router's
// labels are: every text must come out once, none twice, none lost.
struct Named {
    std::int64_t id = 0;
    QString name;

    friend bool operator==(const Named&, const Named&) = default;
};

} // namespace velvorn_test_relocatable

Q_DECLARE_TYPEINFO(velvorn_test_relocatable::Named, Q_RELOCATABLE_TYPE);

TEST(ChunkedList, MovesElementsThatOwnTextBitByBitWithoutLosingOne)
{
    using velvorn_test_relocatable::Named;
    static_assert(QTypeInfo<Named>::isRelocatable);
    const auto namedId = [](const Named& named) { return named.id; };
    const auto name = [](std::int64_t id, int round) {
        return QStringLiteral("Name %1 in round %2, long enough to live on the heap").arg(id).arg(round);
    };

    std::mt19937 random(3);
    ChunkedList<Named> list;
    std::map<std::int64_t, QString> table;
    for (int round = 0; round < 40; ++round) {
        IdSortedList::Changes<QString> changes;
        for (int n = std::uniform_int_distribution<int>(1, 300)(random); n > 0; --n) {
            const std::int64_t id = std::uniform_int_distribution<std::int64_t>(-50, 2000)(random);
            changes.emplace_back(id, name(id, round));
            table[id] = changes.back().second;
        }
        // Texts kept elsewhere as well, as a snapshot announced before keeps them.
        const ChunkedList<Named> before = list;
        IdSortedList::merge(
            list, std::move(changes), namedId, [](std::int64_t id) { return Named{id, {}}; },
            [](Named& named, const QString& text) { named.name = text; });
        std::vector<Named> expected;
        for (const auto& [id, text] : table)
            expected.push_back({id, text});
        ASSERT_EQ(list.toVector(), expected) << "round " << round;
        ASSERT_TRUE(before.size() <= list.size());
    }
}

TEST(ChunkedList, RefusesPlacesOutOfOrder)
{
    std::vector<Item> initial;
    for (int i = 0; i < 3 * int(ChunkedList<Item>::kRun); ++i)
        initial.push_back({2 * i, 0});
    ChunkedList<Item> list(initial);
    const auto late = list.lowerBound(list.begin(), 2 * int(ChunkedList<Item>::kRun) + 1, itemBelow);
    const auto early = list.lowerBound(list.begin(), 3, itemBelow);
    EXPECT_THROW(list.insertBefore({late, early}, {Item{1, 1}, Item{2, 2}}), std::invalid_argument);
    EXPECT_THROW(list.insertBefore({list.end(), early}, {Item{1, 1}, Item{2, 2}}), std::invalid_argument);
    EXPECT_THROW(list.insertBefore({early}, {Item{1, 1}, Item{2, 2}}), std::invalid_argument);
    expectReadsInEveryWay(list, initial);
    list.insertBefore({}, {});
    expectReadsInEveryWay(list, initial);

    ChunkedList<Item> empty;
    empty.insertBefore({empty.end(), empty.end()}, {Item{4, 1}, Item{4, 2}});
    expectReadsInEveryWay(empty, {Item{4, 1}, Item{4, 2}});
    EXPECT_TRUE(empty.lowerBounds(std::vector<int>{3, 4, 5}, itemBelow)
                == (std::vector<ChunkedList<Item>::iterator>{empty.begin(), empty.begin(), empty.end()}));
}
