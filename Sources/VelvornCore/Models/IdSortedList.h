#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

namespace velvorn {

// Device snapshots keep their lists ascending by an integer id (a port index, an output,
// a button or slot number), so that a received line finds its element by binary search
// and a merge costs what the lines change, not what the list holds.
namespace IdSortedList {

// One change for the element with `id`, in the order it was received.
template <typename Value>
using Changes = std::vector<std::pair<std::int64_t, Value>>;

// Room for `more` changes, growing geometrically however many blocks add to one batch.
template <typename Value>
void reserveMore(Changes<Value>& changes, std::size_t more)
{
    const std::size_t needed = changes.size() + more;
    if (needed > changes.capacity())
        changes.reserve(std::max(needed, 2 * changes.capacity()));
}

template <typename T, typename IdOf>
bool isAscending(const std::vector<T>& list, IdOf idOf)
{
    return std::is_sorted(list.begin(), list.end(),
                          [&](const T& a, const T& b) { return idOf(a) < idOf(b); });
}

// Brings a list from elsewhere (a stored file, a hand-built value) into ascending order,
// keeping elements with the same id in their order.
template <typename T, typename IdOf>
void sortStably(std::vector<T>& list, IdOf idOf)
{
    if (!isAscending(list, idOf))
        std::stable_sort(list.begin(), list.end(), [&](const T& a, const T& b) { return idOf(a) < idOf(b); });
}

// The first element whose id is not below `id`, searched from `from` on.
template <typename T, typename IdOf>
typename std::vector<T>::iterator lowerBound(std::vector<T>& list, typename std::vector<T>::iterator from,
                                             std::int64_t id, IdOf idOf)
{
    return std::lower_bound(from, list.end(), id, [&](const T& element, std::int64_t value) {
        return idOf(element) < value;
    });
}

// Puts `fresh` (ascending, ids not in `list`) into `list` in order. Appending costs only
// the new elements; otherwise the part of `list` behind the first new id is moved once.
template <typename T, typename IdOf>
void insertAll(std::vector<T>& list, std::vector<T> fresh, IdOf idOf)
{
    if (fresh.empty())
        return;
    if (list.empty()) {
        list = std::move(fresh);
        return;
    }
    const bool appended = idOf(list.back()) < idOf(fresh.front());
    const auto oldSize = std::ptrdiff_t(list.size());
    list.insert(list.end(), std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    if (appended)
        return;
    const auto middle = list.begin() + oldSize;
    const auto first = std::upper_bound(list.begin(), middle, idOf(*middle),
                                        [&](std::int64_t value, const T& element) { return value < idOf(element); });
    std::inplace_merge(first, middle, list.end(), [&](const T& a, const T& b) { return idOf(a) < idOf(b); });
}

// Applies `changes` to an ascending list: the first element with a change's id is
// changed in place by `apply(element, value)`; for an id the list lacks, `make(id)`
// builds the element, which is changed alike and inserted in order. Changes of one id
// are applied in the order received, so the last of them wins where they overlap.
template <typename T, typename Value, typename IdOf, typename Make, typename Apply>
void merge(std::vector<T>& list, Changes<Value> changes, IdOf idOf, Make make, Apply apply)
{
    if (changes.empty())
        return;
    const auto byId = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!std::is_sorted(changes.begin(), changes.end(), byId))
        std::stable_sort(changes.begin(), changes.end(), byId);

    std::vector<T> fresh;
    if (list.empty() || idOf(list.back()) < changes.front().first)
        fresh.reserve(changes.size()); // every id is new: a full state, or entries added at the end
    auto searchFrom = list.begin();
    for (auto change = changes.begin(); change != changes.end();) {
        const std::int64_t id = change->first;
        searchFrom = lowerBound(list, searchFrom, id, idOf);
        T* target = nullptr;
        if (searchFrom != list.end() && idOf(*searchFrom) == id) {
            target = &*searchFrom;
        } else {
            fresh.push_back(make(id));
            target = &fresh.back();
        }
        for (; change != changes.end() && change->first == id; ++change)
            apply(*target, std::move(change->second));
    }
    insertAll(list, std::move(fresh), idOf);
}

} // namespace IdSortedList

} // namespace velvorn
