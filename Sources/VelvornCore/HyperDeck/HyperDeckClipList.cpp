#include "HyperDeck/HyperDeckClipList.h"

#include "Text/CanonicalText.h"

#include <functional>

namespace velvorn {

HyperDeckClipList::HyperDeckClipList(std::initializer_list<HyperDeckClip> clips)
    : HyperDeckClipList(std::vector<HyperDeckClip>(clips))
{
}

HyperDeckClipList::HyperDeckClipList(const std::vector<HyperDeckClip>& clips)
{
    qsizetype length = 0;
    for (const HyperDeckClip& clip : clips)
        length += clip.name.size() + clip.startTimecode.size() + clip.durationTimecode.size();
    reserve(clips.size(), length);
    for (const HyperDeckClip& clip : clips)
        push_back(clip);
}

HyperDeckClip HyperDeckClipList::operator[](std::size_t at) const
{
    return {id(at), name(at).toString(), startTimecode(at).toString(), durationTimecode(at).toString()};
}

QStringView HyperDeckClipList::name(std::size_t at) const
{
    return slice(startOf(at), m_data->entries[at].nameEnd);
}

QStringView HyperDeckClipList::startTimecode(std::size_t at) const
{
    const Entry& entry = m_data->entries[at];
    return slice(entry.nameEnd, entry.startTimecodeEnd);
}

QStringView HyperDeckClipList::durationTimecode(std::size_t at) const
{
    const Entry& entry = m_data->entries[at];
    return slice(entry.startTimecodeEnd, entry.end);
}

void HyperDeckClipList::reserve(std::size_t clips, qsizetype textLength)
{
    if (clips == 0)
        return;
    Data& data = writable();
    data.entries.reserve(data.entries.size() + clips);
    data.text.reserve(data.text.size() + textLength);
}

void HyperDeckClipList::append(std::int64_t id, QStringView name, QStringView startTimecode,
                               QStringView durationTimecode)
{
    if (pointsIntoText(name) || pointsIntoText(startTimecode) || pointsIntoText(durationTimecode)) {
        // Views into this list's own text (push_back(v[i]) of a vector): adding the name may
        // move the text, so the clip's texts are copied before any of them is added.
        QString own;
        own.reserve(name.size() + startTimecode.size() + durationTimecode.size());
        own += name;
        own += startTimecode;
        own += durationTimecode;
        const QStringView texts(own);
        append(id, texts.first(name.size()), texts.sliced(name.size(), startTimecode.size()),
               texts.last(durationTimecode.size()));
        return;
    }
    Data& data = writable();
    Entry entry{id, 0, 0, 0};
    data.text += name;
    entry.nameEnd = data.text.size();
    data.text += startTimecode;
    entry.startTimecodeEnd = data.text.size();
    data.text += durationTimecode;
    entry.end = data.text.size();
    data.entries.push_back(entry);
}

void HyperDeckClipList::push_back(const HyperDeckClip& clip)
{
    append(clip.id, clip.name, clip.startTimecode, clip.durationTimecode);
}

std::vector<HyperDeckClip> HyperDeckClipList::toVector() const
{
    return {begin(), end()};
}

bool HyperDeckClipList::pointsIntoText(QStringView view) const
{
    if (!m_data || view.isEmpty())
        return false;
    // Pointers into different arrays are ordered by std::less alone.
    const std::less<const QChar*> before;
    const QChar* const begin = m_data->text.constData();
    return !before(view.data(), begin) && before(view.data(), begin + m_data->text.size());
}

HyperDeckClipList::Data& HyperDeckClipList::writable()
{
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
    if (a.empty())
        return true;
    const auto sameEntry = [](const HyperDeckClipList::Entry& x, const HyperDeckClipList::Entry& y) {
        return x.id == y.id && x.nameEnd == y.nameEnd && x.startTimecodeEnd == y.startTimecodeEnd && x.end == y.end;
    };
    // The same list received again: every text where it was before.
    if (a.m_data->text == b.m_data->text
        && std::equal(a.m_data->entries.begin(), a.m_data->entries.end(), b.m_data->entries.begin(), sameEntry))
        return true;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a.id(i) != b.id(i) || !canonicallyEqual(a.name(i), b.name(i))
            || !canonicallyEqual(a.startTimecode(i), b.startTimecode(i))
            || !canonicallyEqual(a.durationTimecode(i), b.durationTimecode(i)))
            return false;
    }
    return true;
}

} // namespace velvorn
