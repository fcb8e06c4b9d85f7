/*
 * Keeps a clip list as large blocks of text plus small entries of offsets, grouped in chunks.
 * append() gets data it may change from writable(), finds room with blockFor(), adds the texts
 * back to back and records where each ends. Reads cut views out of the blocks, while operator[]
 * copies them into a clip that owns its text. Lists can share their data until one is written to.
 */
#include "HyperDeck/HyperDeckClipList.h"

#include "Text/CanonicalText.h"

#include <algorithm>

namespace velvorn {

HyperDeckClipList::HyperDeckClipList(std::initializer_list<HyperDeckClip> clips)
    : HyperDeckClipList(std::vector<HyperDeckClip>(clips))
{
}

HyperDeckClipList::HyperDeckClipList(const std::vector<HyperDeckClip>& clips)
{
    for (const HyperDeckClip& clip : clips)
        push_back(clip);
}

HyperDeckClip HyperDeckClipList::operator[](std::size_t at) const
{
    return {id(at), name(at).toString(), startTimecode(at).toString(), durationTimecode(at).toString()};
}

QStringView HyperDeckClipList::name(std::size_t at) const
{
    const Entry& clip = entry(at);
    return slice(clip, clip.start, clip.nameEnd);
}

QStringView HyperDeckClipList::startTimecode(std::size_t at) const
{
    const Entry& clip = entry(at);
    return slice(clip, clip.nameEnd, clip.startTimecodeEnd);
}

QStringView HyperDeckClipList::durationTimecode(std::size_t at) const
{
    const Entry& clip = entry(at);
    return slice(clip, clip.startTimecodeEnd, clip.end);
}

std::uint32_t HyperDeckClipList::blockFor(Data& data, qsizetype length)
{
    // Big enough that a long list takes few blocks, small enough that making one costs
    // next to nothing.
    static constexpr qsizetype kBlockLength = 32 * 1024;
    // With room for 32768 and 32750 used, 40 more would need 32790, so a new block starts and 18
    // places stay unused. A clip longer than kBlockLength gets a block reserved for its own
    // length.
    if (data.blocks.empty() || data.blocks.back().size() + length > data.blocks.back().capacity()) {
        QString block;
        block.reserve(std::max(kBlockLength, length));
        data.blocks.push_back(std::move(block));
    }
    return std::uint32_t(data.blocks.size() - 1);
}

void HyperDeckClipList::append(std::int64_t id, QStringView name, QStringView startTimecode,
                               QStringView durationTimecode)
{
    Data& data = writable();
    // A new block is made before anything is added, and a block is only ever added to
    // within the room it was made with: no text the views may point into moves.
    Entry clip{id, blockFor(data, name.size() + startTimecode.size() + durationTimecode.size()), 0, 0, 0, 0};
    QString& block = data.blocks[clip.block];
    // In an empty block, a 5-letter name and two 11-character timecodes give the offsets 0, 5, 16
    // and 27, and the next clip starts at 27. An empty timecode gives two equal offsets, hence an
    // empty view.
    clip.start = std::uint32_t(block.size());
    block += name;
    clip.nameEnd = std::uint32_t(block.size());
    block += startTimecode;
    clip.startTimecodeEnd = std::uint32_t(block.size());
    block += durationTimecode;
    clip.end = std::uint32_t(block.size());
    if (data.chunks.empty() || data.chunks.back().size() == kChunkSize) {
        data.chunks.emplace_back();
        data.chunks.back().reserve(kChunkSize);
    }
    data.chunks.back().push_back(clip);
    ++data.count;
}

void HyperDeckClipList::push_back(const HyperDeckClip& clip)
{
    append(clip.id, clip.name, clip.startTimecode, clip.durationTimecode);
}

std::vector<HyperDeckClip> HyperDeckClipList::toVector() const
{
    return {begin(), end()};
}

HyperDeckClipList::Data& HyperDeckClipList::writable()
{
    // A list without data gets its own here; otherwise detach() copies what another list shares,
    // so that list does not see the change.
    if (!m_data)
        m_data = new Data;
    else
        m_data.detach();
    return *m_data;
}

bool operator==(const HyperDeckClipList& a, const HyperDeckClipList& b)
{
    if (a.m_data == b.m_data)
        return true;
    if (a.size() != b.size())
        return false;
    // Must precede the reads through m_data, which an empty list may not have.
    if (a.empty())
        return true;
    // The same list received again: every text where it was before.
    if (a.m_data->blocks == b.m_data->blocks && a.m_data->chunks == b.m_data->chunks)
        return true;
    // Different storage proves nothing, as the same texts may be spread over the blocks
    // differently, so the clips are compared one by one.
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a.id(i) != b.id(i) || !canonicallyEqual(a.name(i), b.name(i))
            || !canonicallyEqual(a.startTimecode(i), b.startTimecode(i))
            || !canonicallyEqual(a.durationTimecode(i), b.durationTimecode(i)))
            return false;
    }
    return true;
}

} // namespace velvorn
