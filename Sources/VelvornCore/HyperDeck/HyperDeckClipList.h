#pragma once

#include "HyperDeck/HyperDeckClip.h"

#include <QExplicitlySharedDataPointer>
#include <QSharedData>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace velvorn {

// The recorder's clip list, in the recorder's order. The clips' texts lie in blocks of a few
// ten thousand characters and each clip is its id and where its texts lie, so that a list of
// many thousands of clips costs a few allocations instead of three per clip. Adding a clip
// never moves what the list holds: the list grows by whole blocks, so the hundred-thousandth
// clip costs what the first did, and views into the list stay valid. Copies share that
// content until one of them is changed: a snapshot that holds the list is never changed by
// another one. Read like a vector of HyperDeckClip values, each made when it is read.
class HyperDeckClipList {
public:
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = HyperDeckClip;
        using difference_type = std::ptrdiff_t;
        using reference = HyperDeckClip;

        // Lets `it->name` read the clip made for it.
        struct pointer {
            HyperDeckClip clip;
            const HyperDeckClip* operator->() const { return &clip; }
        };

        const_iterator() = default;
        const_iterator(const HyperDeckClipList* list, std::size_t at) : m_list(list), m_at(at) {}

        HyperDeckClip operator*() const { return (*m_list)[m_at]; }
        pointer operator->() const { return {**this}; }
        HyperDeckClip operator[](difference_type n) const { return *(*this + n); }
        const_iterator& operator++() { ++m_at; return *this; }
        const_iterator operator++(int) { const_iterator was = *this; ++m_at; return was; }
        const_iterator& operator--() { --m_at; return *this; }
        const_iterator operator--(int) { const_iterator was = *this; --m_at; return was; }
        const_iterator& operator+=(difference_type n) { m_at = std::size_t(difference_type(m_at) + n); return *this; }
        const_iterator& operator-=(difference_type n) { return *this += -n; }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b)
        {
            return difference_type(a.m_at) - difference_type(b.m_at);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.m_at == b.m_at; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.m_at <=> b.m_at; }

    private:
        const HyperDeckClipList* m_list = nullptr;
        std::size_t m_at = 0;
    };
    using iterator = const_iterator;
    using value_type = HyperDeckClip;
    using size_type = std::size_t;

    HyperDeckClipList() = default;
    HyperDeckClipList(std::initializer_list<HyperDeckClip> clips);
    HyperDeckClipList(const std::vector<HyperDeckClip>& clips); // NOLINT: implicit on purpose

    std::size_t size() const { return m_data ? m_data->count : 0; }
    bool empty() const { return size() == 0; }

    HyperDeckClip operator[](std::size_t at) const;
    HyperDeckClip front() const { return (*this)[0]; }
    HyperDeckClip back() const { return (*this)[size() - 1]; }
    // One field of a clip, without making the clip.
    std::int64_t id(std::size_t at) const { return entry(at).id; }
    QStringView name(std::size_t at) const;
    QStringView startTimecode(std::size_t at) const;
    QStringView durationTimecode(std::size_t at) const;

    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // The views may point into this list (as `append(id, name(i), …)` does).
    void append(std::int64_t id, QStringView name, QStringView startTimecode, QStringView durationTimecode);
    void push_back(const HyperDeckClip& clip);
    void clear() { m_data.reset(); }

    std::vector<HyperDeckClip> toVector() const;

    // Clip by clip, as HyperDeckClip compares.
    friend bool operator==(const HyperDeckClipList& a, const HyperDeckClipList& b);

private:
    // A clip's texts lie one after another in one block: its name, then its start timecode,
    // then its duration. Offsets are within the block.
    struct Entry {
        std::int64_t id = 0;
        std::uint32_t block = 0;
        std::uint32_t start = 0;
        std::uint32_t nameEnd = 0;
        std::uint32_t startTimecodeEnd = 0;
        std::uint32_t end = 0;

        friend bool operator==(const Entry&, const Entry&) = default;
    };
    // Entries are kept in chunks of a fixed size for the same reason as the texts in blocks.
    static constexpr std::size_t kChunkShift = 12;
    static constexpr std::size_t kChunkSize = std::size_t(1) << kChunkShift;
    struct Data : QSharedData {
        std::vector<QString> blocks;
        std::vector<std::vector<Entry>> chunks;
        std::size_t count = 0;
    };

    const Entry& entry(std::size_t at) const { return m_data->chunks[at >> kChunkShift][at & (kChunkSize - 1)]; }
    QStringView slice(const Entry& entry, std::uint32_t from, std::uint32_t to) const
    {
        return QStringView(m_data->blocks[entry.block]).sliced(from, to - from);
    }
    Data& writable();
    // The block the next `length` UTF-16 units go into, made when the last one is full.
    static std::uint32_t blockFor(Data& data, qsizetype length);

    QExplicitlySharedDataPointer<Data> m_data; // none while empty
};

} // namespace velvorn
