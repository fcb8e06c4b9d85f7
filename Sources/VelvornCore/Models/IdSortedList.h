#pragma once

#include "Models/ChunkedList.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

namespace velvorn {

// Device snapshots keep their lists ascending by an integer id (a port index, an output,
// a button or slot number) in a `ChunkedList`, so that a received line finds its element
// by binary search and a merge costs what the lines change, not what the list holds,
// whichever order the ids arrive in.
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

template <typename List, typename IdOf>
bool isAscending(const List& list, IdOf idOf)
{
    using T = typename List::value_type;
    return std::is_sorted(list.begin(), list.end(), [&](const T& a, const T& b) { return idOf(a) < idOf(b); });
}

// Brings a list from elsewhere (a stored file, a hand-built value) into ascending order,
// keeping elements with the same id in their order.
template <typename List, typename IdOf>
void sortStably(List& list, IdOf idOf)
{
    using T = typename List::value_type;
    if (isAscending(list, idOf))
        return;
    std::vector<T> sorted(std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
    std::stable_sort(sorted.begin(), sorted.end(), [&](const T& a, const T& b) { return idOf(a) < idOf(b); });
    list = std::move(sorted);
}

// Puts changes in ascending order of id; the changes of one id keep the order received.
template <typename Value>
void sortById(Changes<Value>& changes)
{
    const auto byId = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!std::is_sorted(changes.begin(), changes.end(), byId))
        std::stable_sort(changes.begin(), changes.end(), byId);
}

// Applies changes put in order by sortById to an ascending list: the first element with
// a change's id is changed in place by `apply(element, value)`; for an id the list lacks,
// `make(id)` builds the element, which is changed alike and inserted in order. Changes of
// one id are applied in the order received, so the last of them wins where they overlap.
// The changes stay as they are, so that they can be merged into another list as well.
// Tells whether the list changed: an element was added, or `apply` changed one, which an
// `apply` returning bool tells (one returning nothing counts as a change).
template <typename T, typename Value, typename IdOf, typename Make, typename Apply>
bool mergeSorted(ChunkedList<T>& list, const Changes<Value>& changes, IdOf idOf, Make make, Apply apply)
{
    if (changes.empty())
        return false;
    const auto below = [&](const T& element, std::int64_t id) { return idOf(element) < id; };
    std::vector<std::int64_t> ids; // each once
    ids.reserve(changes.size());
    for (const auto& change : changes) {
        if (ids.empty() || ids.back() != change.first)
            ids.push_back(change.first);
    }
    // Every id new (a full state, or entries added at the end): nothing to search.
    const bool allNew = list.empty() || idOf(list.back()) < ids.front();
    const auto found = allNew ? std::vector<typename ChunkedList<T>::iterator>() : list.lowerBounds(ids, below);
    // New elements with the place each was found missing at: no second search to insert them.
    std::vector<T> fresh;
    fresh.reserve(ids.size());
    std::vector<typename ChunkedList<T>::const_iterator> places;
    if (!allNew)
        places.reserve(ids.size());
    bool changed = false;
    auto change = changes.begin();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        T* target = nullptr;
        if (!allNew && found[i] != list.end() && idOf(*found[i]) == ids[i]) {
            target = &*found[i];
        } else {
            if (!allNew)
                places.push_back(found[i]);
            fresh.push_back(make(ids[i]));
            target = &fresh.back();
        }
        for (; change != changes.end() && change->first == ids[i]; ++change) {
            if constexpr (std::is_same_v<decltype(apply(*target, std::as_const(change->second))), bool>) {
                changed = apply(*target, std::as_const(change->second)) || changed;
            } else {
                apply(*target, std::as_const(change->second));
                changed = true;
            }
        }
    }
    changed = changed || !fresh.empty();
    if (allNew)
        list.append(std::move(fresh));
    else
        list.insertBefore(places, std::move(fresh));
    return changed;
}

// The element with `id` in an ascending list with each id once, or nothing.
template <typename T, typename IdOf>
const T* find(const ChunkedList<T>& list, std::int64_t id, IdOf idOf)
{
    std::size_t low = 0;
    std::size_t high = list.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (idOf(list[middle]) < id)
            low = middle + 1;
        else
            high = middle;
    }
    return low < list.size() && idOf(list[low]) == id ? &list[low] : nullptr;
}

// The same for changes in the order received.
template <typename T, typename Value, typename IdOf, typename Make, typename Apply>
bool merge(ChunkedList<T>& list, Changes<Value> changes, IdOf idOf, Make make, Apply apply)
{
    sortById(changes);
    return mergeSorted(list, changes, idOf, make, apply);
}

} // namespace IdSortedList

} // namespace velvorn
