#pragma once

#include <QString>
#include <QStringView>

#include <algorithm>
#include <cstring>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace velvorn {

// What a reader holds of a message that has begun: it only grows at its back until the
// message is complete, and a peer decides how long that takes. Held in parts of at most
// `kPart` elements that are never moved once full, so that adding to it costs the same
// however much it already holds.
template <typename T>
class AppendOnlyList {
public:
    static constexpr std::size_t kPart = 4096;

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    void push_back(T value)
    {
        roomForMore().push_back(std::move(value));
        ++m_size;
    }

    // Copies `count` elements from `values`.
    void append(const T* values, std::size_t count)
    {
        while (count > 0) {
            std::vector<T>& part = roomForMore();
            const std::size_t taken = std::min(count, kPart - part.size());
            part.insert(part.end(), values, values + taken);
            values += taken;
            count -= taken;
            m_size += taken;
        }
    }

    // Calls `visit(const T* first, std::size_t count)` for each part, in order.
    template <typename Visit>
    void forEachPart(Visit&& visit) const
    {
        for (const std::vector<T>& part : m_parts)
            visit(part.data(), part.size());
    }

    // Everything held, in order; leaves the list empty.
    std::vector<T> take()
    {
        std::vector<T> all;
        if (m_parts.size() == 1) {
            all = std::move(m_parts.front());
        } else {
            all.reserve(m_size);
            for (std::vector<T>& part : m_parts)
                all.insert(all.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
        }
        clear();
        return all;
    }

    // Empties the list and gives back its room.
    void clear()
    {
        m_parts = {};
        m_size = 0;
    }

private:
    // The part that takes the next element.
    std::vector<T>& roomForMore()
    {
        if (m_parts.empty() || m_parts.back().size() == kPart) {
            // The first part grows as a short message needs; every further one is full size
            // from the start, so that growing moves never more than one part.
            m_parts.emplace_back();
            if (m_parts.size() > 1)
                m_parts.back().reserve(kPart);
        }
        return m_parts.back();
    }

    std::vector<std::vector<T>> m_parts;
    std::size_t m_size = 0;
};

// Held text as one string, followed by `tail`.
inline QString joinedText(const AppendOnlyList<char16_t>& held, QStringView tail = {})
{
    QString joined(qsizetype(held.size()) + tail.size(), Qt::Uninitialized);
    char16_t* to = reinterpret_cast<char16_t*>(joined.data());
    held.forEachPart([&to](const char16_t* units, std::size_t count) {
        std::memcpy(to, units, count * sizeof(char16_t));
        to += count;
    });
    if (!tail.isEmpty())
        std::memcpy(to, tail.utf16(), std::size_t(tail.size()) * sizeof(char16_t));
    return joined;
}

} // namespace velvorn
