#pragma once

#include <QTypeInfo>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace velvorn {

// A sequence held in runs of at most `kRun` elements, read like a vector: in order, by
// position, front and back. Putting elements anywhere moves only the runs they land in
// and the run ends behind them, never every element behind them: a list kept in order
// takes new elements at the front, the back or in between at the same cost.
template <typename T>
class ChunkedList {
    template <bool Const>
    class Iterator;

public:
    static constexpr std::size_t kRun = 128;

    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T&;
    using const_reference = const T&;
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    ChunkedList() = default;
    ChunkedList(std::initializer_list<T> elements) : ChunkedList(std::vector<T>(elements)) {}
    // A list read from a file or built by hand, in its given order.
    ChunkedList(std::vector<T> elements) { append(std::move(elements)); } // NOLINT: implicit on purpose

    ChunkedList& operator=(std::initializer_list<T> elements) { return *this = ChunkedList(elements); }

    std::vector<T> toVector() const
    {
        std::vector<T> result;
        result.reserve(size());
        result.insert(result.end(), begin(), end());
        return result;
    }

    size_type size() const { return m_ends.empty() ? 0 : m_ends.back(); }
    bool empty() const { return m_runs.empty(); }

    T& operator[](size_type position)
    {
        const auto [run, offset] = locate(position);
        return m_runs[run][offset];
    }
    const T& operator[](size_type position) const
    {
        const auto [run, offset] = locate(position);
        return m_runs[run][offset];
    }
    T& at(size_type position)
    {
        checkPosition(position);
        return (*this)[position];
    }
    const T& at(size_type position) const
    {
        checkPosition(position);
        return (*this)[position];
    }
    T& front() { return m_runs.front().front(); }
    const T& front() const { return m_runs.front().front(); }
    T& back() { return m_runs.back().back(); }
    const T& back() const { return m_runs.back().back(); }

    iterator begin() { return iterator(&m_runs, 0, 0); }
    iterator end() { return iterator(&m_runs, m_runs.size(), 0); }
    const_iterator begin() const { return const_iterator(&m_runs, 0, 0); }
    const_iterator end() const { return const_iterator(&m_runs, m_runs.size(), 0); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    void push_back(T value)
    {
        if (m_runs.empty() || m_runs.back().size() >= kRun) {
            m_runs.emplace_back();
            m_ends.push_back(size());
        }
        m_runs.back().push_back(std::move(value));
        ++m_ends.back();
    }

    // Puts `elements` behind the last, in their order: fills the last run, then adds full runs.
    void append(std::vector<T> elements)
    {
        if (elements.empty())
            return;
        const size_type firstChanged = m_runs.empty() ? 0 : m_runs.size() - 1;
        if (m_runs.empty() && elements.size() <= kRun) {
            m_runs.push_back(std::move(elements));
        } else {
            auto next = elements.begin();
            while (next != elements.end()) {
                if (m_runs.empty() || m_runs.back().size() >= kRun)
                    m_runs.emplace_back();
                std::vector<T>& run = m_runs.back();
                run.reserve(kRun); // filled up by this or later appends without moving again
                const auto take = std::min(difference_type(kRun - run.size()), elements.end() - next);
                run.insert(run.end(), std::make_move_iterator(next), std::make_move_iterator(next + take));
                next += take;
            }
        }
        recount(firstChanged);
    }

    void clear()
    {
        m_runs.clear();
        m_ends.clear();
    }

    // Removes every element that `remove` holds true for; the others keep their order.
    template <typename Predicate>
    friend size_type erase_if(ChunkedList& list, Predicate remove)
    {
        const size_type before = list.size();
        for (std::vector<T>& run : list.m_runs)
            std::erase_if(run, remove);
        std::erase_if(list.m_runs, [](const std::vector<T>& run) { return run.empty(); });
        list.recount(0);
        return before - list.size();
    }

    // For a list ascending by `below(element, key)` (element before key): the first
    // element from `from` on that is not below `key`.
    template <typename Key, typename Below>
    iterator lowerBound(iterator from, const Key& key, Below below)
    {
        size_type run = from.m_run;
        if (run >= m_runs.size())
            return end();
        if (below(m_runs[run].back(), key)) {
            // Not in this run: the first later run whose last element is not below `key`.
            const auto found = std::partition_point(m_runs.begin() + difference_type(run) + 1, m_runs.end(),
                                                    [&](const std::vector<T>& r) { return below(r.back(), key); });
            if (found == m_runs.end())
                return end();
            run = size_type(found - m_runs.begin());
            from = iterator(&m_runs, run, 0);
        }
        std::vector<T>& elements = m_runs[run];
        const auto at = std::lower_bound(elements.begin() + difference_type(from.m_offset), elements.end(), key, below);
        return iterator(&m_runs, run, size_type(at - elements.begin()));
    }

    // For keys ascending by `below` (element before key): the first element not below each,
    // as `lowerBound` from the start finds it. The searches go side by side, one step of
    // each in turn, so that the reads for one key need not wait for those of the key before.
    template <typename Key, typename Below>
    std::vector<iterator> lowerBounds(const std::vector<Key>& keys, Below below)
    {
        std::vector<iterator> found(keys.size(), end());
        if (m_runs.empty())
            return found;
        // Keys past the last element, or not past the first, need no search.
        std::size_t to = keys.size();
        while (to > 0 && below(back(), keys[to - 1]))
            --to;
        std::size_t from = 0;
        for (; from < to && !below(front(), keys[from]); ++from)
            found[from] = begin();
        if (from == to)
            return found;
        const auto key = [&](std::size_t i) -> const Key& { return keys[from + i]; };
        const std::size_t count = to - from;
        // Where each key lands: the first run whose last element is not below it, then the
        // place in that run.
        struct Search {
            size_type run = 0;
            size_type offset = 0;
            size_type length = 0; // of the part of the run still searched
        };
        std::vector<Search> searches(count);
        for (size_type length = m_runs.size(); length > 1;) {
            const size_type half = length / 2;
            for (std::size_t i = 0; i < count; ++i) {
                size_type& run = searches[i].run;
                run += half * size_type(below(m_runs[run + half].back(), key(i))); // no branch to mispredict
            }
            length -= half;
        }
        for (std::size_t i = 0; i < count; ++i) {
            Search& search = searches[i];
            if (below(m_runs[search.run].back(), key(i)))
                ++search.run;
            search.length = m_runs[search.run].size();
        }
        for (bool searching = true; searching;) {
            searching = false;
            for (std::size_t i = 0; i < count; ++i) {
                Search& search = searches[i];
                if (search.length <= 1)
                    continue;
                const size_type half = search.length / 2;
                search.offset += half * size_type(below(m_runs[search.run][search.offset + half], key(i)));
                search.length -= half;
                searching = searching || search.length > 1;
            }
        }
        for (std::size_t i = 0; i < count; ++i) {
            const Search& search = searches[i];
            const std::vector<T>& elements = m_runs[search.run];
            const size_type offset = search.offset + (below(elements[search.offset], key(i)) ? 1 : 0);
            found[from + i] = offset == elements.size() ? iterator(&m_runs, search.run + 1, 0)
                                                        : iterator(&m_runs, search.run, offset);
        }
        return found;
    }

    // Puts each of `fresh` in front of the place given with it: places in this list as it
    // is now (from `lowerBound`, or `end()`), ascending; several at one place go in their
    // given order. Each run moves the part behind its first new element once, and only the
    // run ends from the first run that takes one on are recounted.
    void insertBefore(const std::vector<const_iterator>& places, std::vector<T> fresh)
        requires std::is_default_constructible_v<T>
    {
        const auto runOf = [&](std::size_t i) { return std::min(places[i].m_run, m_runs.size()); };
        const auto before = [&](const const_iterator& a, const const_iterator& b) {
            const size_type runA = std::min(a.m_run, m_runs.size());
            const size_type runB = std::min(b.m_run, m_runs.size());
            return runA < runB || (runA == runB && a.m_offset < b.m_offset);
        };
        if (places.size() != fresh.size() || !std::is_sorted(places.begin(), places.end(), before))
            throw std::invalid_argument("ChunkedList: an ascending place for every new element");
        if (fresh.empty())
            return;
        std::size_t groupEnd = fresh.size();
        if (runOf(groupEnd - 1) == m_runs.size()) {
            // Those that go behind the last element come first, so the places before them hold.
            std::size_t groupBegin = groupEnd;
            while (groupBegin > 0 && runOf(groupBegin - 1) == m_runs.size())
                --groupBegin;
            if (groupBegin == 0) {
                append(std::move(fresh));
                return;
            }
            append(std::vector<T>(std::make_move_iterator(fresh.begin() + difference_type(groupBegin)),
                                  std::make_move_iterator(fresh.end())));
            groupEnd = groupBegin;
        }
        const size_type firstRun = runOf(0);
        // From the last run to the first, so that splitting a run leaves the places before it.
        while (groupEnd > 0) {
            const size_type run = runOf(groupEnd - 1);
            std::size_t groupBegin = groupEnd - 1;
            while (groupBegin > 0 && runOf(groupBegin - 1) == run)
                --groupBegin;
            std::vector<T>& elements = m_runs[run];
            size_type read = elements.size();
            size_type write = read + (groupEnd - groupBegin);
            elements.resize(write);
            if constexpr (QTypeInfo<T>::isRelocatable && std::is_nothrow_move_constructible_v<T>) {
                // Elements that may change their address bit by bit move as one block per
                // new element; the slots between are built anew, never assigned.
                T* const data = elements.data();
                std::destroy(data + read, data + write);
                for (std::size_t i = groupEnd; i > groupBegin;) {
                    --i;
                    const size_type at = places[i].m_offset;
                    const size_type moved = read - at;
                    write -= moved;
                    read = at;
                    std::memmove(static_cast<void*>(data + write), static_cast<const void*>(data + read),
                                 moved * sizeof(T));
                    std::construct_at(data + --write, std::move(fresh[i]));
                }
            } else {
                for (std::size_t i = groupEnd; i > groupBegin;) {
                    --i;
                    while (read > places[i].m_offset)
                        shift(elements[--write], elements[--read]);
                    elements[--write] = std::move(fresh[i]);
                }
            }
            split(run);
            groupEnd = groupBegin;
        }
        recount(firstRun);
    }

    friend bool operator==(const ChunkedList& a, const ChunkedList& b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    template <bool Const>
    class Iterator {
        using Runs = std::conditional_t<Const, const std::vector<std::vector<T>>, std::vector<std::vector<T>>>;

    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<Const, const T*, T*>;
        using reference = std::conditional_t<Const, const T&, T&>;

        Iterator() = default;
        Iterator(Runs* runs, size_type run, size_type offset) : m_runs(runs), m_run(run), m_offset(offset) {}
        template <bool OtherConst>
            requires(Const && !OtherConst)
        Iterator(const Iterator<OtherConst>& other) : m_runs(other.m_runs), m_run(other.m_run), m_offset(other.m_offset)
        {
        }

        reference operator*() const { return (*m_runs)[m_run][m_offset]; }
        pointer operator->() const { return &**this; }
        Iterator& operator++()
        {
            if (++m_offset == (*m_runs)[m_run].size()) {
                ++m_run;
                m_offset = 0;
            }
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++*this;
            return before;
        }
        Iterator& operator--()
        {
            if (m_offset == 0)
                m_offset = (*m_runs)[--m_run].size();
            --m_offset;
            return *this;
        }
        Iterator operator--(int)
        {
            Iterator before = *this;
            --*this;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b)
        {
            return a.m_run == b.m_run && a.m_offset == b.m_offset;
        }

    private:
        friend class ChunkedList;
        template <bool>
        friend class Iterator;

        Runs* m_runs = nullptr;
        size_type m_run = 0;
        size_type m_offset = 0;
    };

    std::pair<size_type, size_type> locate(size_type position) const
    {
        const auto run = size_type(std::upper_bound(m_ends.begin(), m_ends.end(), position) - m_ends.begin());
        return {run, position - (run == 0 ? 0 : m_ends[run - 1])};
    }

    void checkPosition(size_type position) const
    {
        if (position >= size())
            throw std::out_of_range("ChunkedList: position out of range");
    }

    // Moves an element on, into a slot another was just moved out of. A move assignment that
    // swaps (as strings and vectors do) would read that slot back and make every step wait
    // for the one before it; constructing anew only writes it.
    template <typename U>
    static void shift(U& to, U& from)
    {
        if constexpr (std::is_nothrow_move_constructible_v<U>) {
            std::destroy_at(&to);
            std::construct_at(&to, std::move(from));
        } else {
            to = std::move(from);
        }
    }

    // Makes room for `count` elements in front of position `at`.
    template <typename U>
    static void openGap(std::vector<U>& elements, size_type at, size_type count)
    {
        size_type read = elements.size();
        size_type write = read + count;
        elements.resize(write);
        while (read > at)
            shift(elements[--write], elements[--read]);
    }

    // Cuts an overlong run into runs of about equal length (each at least half of
    // `kRun`, so that the runs stay few); returns how many runs it now is.
    size_type split(size_type run)
    {
        const size_type count = m_runs[run].size();
        const size_type pieces = (count + kRun - 1) / kRun;
        if (pieces <= 1)
            return 1;
        openGap(m_runs, run + 1, pieces - 1);
        std::vector<T>& elements = m_runs[run];
        for (size_type piece = 1; piece < pieces; ++piece) {
            const auto from = elements.begin() + difference_type(count * piece / pieces);
            const auto to = elements.begin() + difference_type(count * (piece + 1) / pieces);
            std::vector<T>& into = m_runs[run + piece];
            into.reserve(kRun); // room to grow before it must move
            into.assign(std::make_move_iterator(from), std::make_move_iterator(to));
        }
        elements.erase(elements.begin() + difference_type(count / pieces), elements.end());
        if (elements.capacity() > 2 * kRun)
            elements.shrink_to_fit(); // a large batch landed here: keep only what the run holds
        return pieces;
    }

    // The run ends from `run` on, after runs there changed.
    void recount(size_type run)
    {
        m_ends.resize(m_runs.size());
        size_type end = run == 0 ? 0 : m_ends[run - 1];
        for (; run < m_runs.size(); ++run) {
            end += m_runs[run].size();
            m_ends[run] = end;
        }
    }

    std::vector<std::vector<T>> m_runs; // none empty
    std::vector<size_type> m_ends;      // m_ends[i]: the elements in runs 0 to i
};

} // namespace velvorn
