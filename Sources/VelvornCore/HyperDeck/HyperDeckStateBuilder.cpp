/*
 * Folds a recorder's replies into a HyperDeckSnapshot. Device, slot, transport and remote replies
 * start from the previous values and overwrite the fields they name, while a clip list, and the
 * disk listing of a slot, are replaced whole. A batch goes through changeOf(), which separates
 * slot fields, the last clip list and the other replies, and apply() then merges these in place
 * and tells whether something changed. The applying() forms work on a copy, one reply at a time,
 * and put an unsorted slot list in order first; the in-place forms need it sorted with each id
 * once.
 */
#include "HyperDeck/HyperDeckStateBuilder.h"

#include "Models/IdSortedList.h"
#include "Text/Graphemes.h"
#include "Text/StrictInteger.h"

#include <algorithm>
#include <array>

namespace velvorn {

namespace HyperDeckStateBuilder {

namespace {

// None both for a missing id and for one that is not a strict integer; slot and disk replies are
// then ignored.
std::optional<std::int64_t> slotIdOf(const Fields& fields)
{
    const auto it = fields.find(QStringLiteral("slot id"));
    if (it == fields.end())
        return std::nullopt;
    return parseStrictInteger(it->second);
}

// A function object, so that searching and merging inline it.
constexpr auto slotId = [](const HyperDeckSlot& slot) { return slot.id; };

bool isSpace(QChar c)
{
    return c == u' ';
}

// The last `count` words of a list line (words are cut at the space character only,
// empty pieces dropped) and what comes before them, when at least one word does: the
// line's own order, without copies.
struct TrailingWords {
    QStringView head; // the words before the last `count` ones, with their spaces
    std::array<QStringView, 3> tail;
};

// Cuts words off from the end. With count 2, "My clip 00:00:00:00 00:00:10:00" gives the two
// timecodes in `tail` and "My clip " as `head`. `count` may be at most 3, the size of `tail`.
std::optional<TrailingWords> splitTrailingWords(QStringView value, std::size_t count)
{
    TrailingWords result;
    qsizetype end = value.size();
    for (std::size_t taken = 0; taken < count; ++taken) {
        while (end > 0 && isSpace(value[end - 1]))
            --end;
        qsizetype begin = end;
        while (begin > 0 && !isSpace(value[begin - 1]))
            --begin;
        if (begin == end)
            return std::nullopt;
        result.tail[count - 1 - taken] = value.sliced(begin, end - begin);
        end = begin;
    }
    result.head = value.first(end);
    // Without a word left for the name there is no split, so a clip line of nothing but two
    // timecodes keeps them as its name.
    const bool headHasWord = std::any_of(result.head.begin(), result.head.end(), [](QChar c) { return !isSpace(c); });
    if (!headHasWord)
        return std::nullopt;
    return result;
}

QStringView trimmingSpaces(QStringView text)
{
    while (!text.isEmpty() && isSpace(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isSpace(text.back()))
        text.chop(1);
    return text;
}

bool hasDoubleSpace(QStringView text)
{
    return text.contains(u"  ");
}

// The words of `text` joined with one space each.
QString joinedWords(QStringView text)
{
    text = trimmingSpaces(text);
    // After trimming, text without a double space has single spaces already and is copied as it
    // is; "a  b" goes on to become "a b".
    if (!hasDoubleSpace(text))
        return text.toString();
    QString joined;
    joined.reserve(text.size());
    for (const QStringView word : text.tokenize(u' ', Qt::SkipEmptyParts)) {
        if (!joined.isEmpty())
            joined += u' ';
        joined += word;
    }
    return joined;
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Two user-perceived characters whose first code points are numeric. Plain text needs
// no grapheme rules: in ASCII only CR LF joins two characters into one, and it is not
// numeric, so two ASCII characters must be two digits.
bool isTimecodePair(QStringView piece)
{
    if (piece.size() == 2 && isAsciiDigit(piece[0]) && isAsciiDigit(piece[1]))
        return true;
    if (std::all_of(piece.begin(), piece.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return false;
    const QString text = piece.toString();
    if (graphemeCount(text) != 2)
        return false;
    const QString first = truncatedToGraphemes(text, 1);
    // Read as UCS-4 because a numeric character may take two UTF-16 units; an empty cluster gives
    // 0, which is not a number.
    const auto startsNumeric = [](QStringView cluster) { return QChar::isNumber(cluster.toUcs4().value(0)); };
    return startsNumeric(first) && startsNumeric(QStringView(text).sliced(first.size()));
}

bool isTimecodeSeparator(QChar c)
{
    return c == u':' || c == u';';
}

} // namespace

// An empty value that was received replaces the old one; only a missing key falls back.
QString text(const Fields& fields, const QString& key, const QString& fallback)
{
    const auto it = fields.find(key);
    return it == fields.end() ? fallback : it->second;
}

// A value that does not parse counts as missing, so a garbled number leaves the old one in place.
std::int64_t number(const Fields& fields, const QString& key, std::int64_t fallback)
{
    const auto it = fields.find(key);
    if (it == fields.end())
        return fallback;
    return parseStrictInteger(it->second).value_or(fallback);
}

// With a fallback of 2, "none" in whatever case gives no value, "3" gives 3, and a missing key or
// "abc" keeps 2.
std::optional<std::int64_t> optionalNumber(const Fields& fields, const QString& key,
                                           std::optional<std::int64_t> fallback)
{
    const auto it = fields.find(key);
    if (it == fields.end())
        return fallback;
    if (it->second.toLower() == QLatin1StringView("none"))
        return std::nullopt;
    if (const auto value = parseStrictInteger(it->second))
        return value;
    return fallback;
}

bool flag(const Fields& fields, const QString& key, bool fallback)
{
    const auto it = fields.find(key);
    if (it == fields.end())
        return fallback;
    // A key that is present decides: whatever is not "true" is false, without a look at the
    // fallback.
    return it->second.toLower() == QLatin1StringView("true");
}

HyperDeckDevice device(const HyperDeckResponse& response, const std::optional<HyperDeckDevice>& previous)
{
    const Fields fields = response.fields();
    // With no device known yet the fields start empty, so even a reply that names none of them
    // yields a device.
    HyperDeckDevice result = previous.value_or(HyperDeckDevice{});
    result.protocolVersion = text(fields, QStringLiteral("protocol version"), result.protocolVersion);
    result.model = text(fields, QStringLiteral("model"), result.model);
    result.uniqueId = text(fields, QStringLiteral("unique id"), result.uniqueId);
    result.softwareVersion = text(fields, QStringLiteral("software version"), result.softwareVersion);
    result.name = text(fields, QStringLiteral("name"), result.name);
    result.slotCount = number(fields, QStringLiteral("slot count"), result.slotCount);
    return result;
}

ChunkedList<HyperDeckSlot> mergingSlots(const ChunkedList<HyperDeckSlot>& current, const HyperDeckResponse& response)
{
    IdSortedList::Changes<Fields> changes;
    collectSlotChanges(response, changes);
    // A reply without a usable slot id leaves the list exactly as it was.
    if (changes.empty())
        return current;
    // Takes a list in whatever order, unlike mergeSlots(): the search below and the merge both
    // need ascending ids.
    std::vector<HyperDeckSlot> sorted = current.toVector();
    IdSortedList::sortStably(sorted, slotId);
    // Every slot with this id, duplicates included, gives way to the first of them merged.
    const std::int64_t id = changes.front().first;
    // With slots 1, 2, 2, 3 and a reply for 2, `first` is the second slot and `last` the fourth;
    // the third is erased. Duplicates of other ids stay.
    const auto first = std::find_if(sorted.begin(), sorted.end(), [&](const HyperDeckSlot& s) { return s.id >= id; });
    const auto last = std::find_if(first, sorted.end(), [&](const HyperDeckSlot& s) { return s.id != id; });
    // Without a match both are equal and may be the end, where first + 1 would be out of range;
    // the merge then adds the slot.
    if (first != last)
        sorted.erase(first + 1, last);
    ChunkedList<HyperDeckSlot> result(std::move(sorted));
    mergeSlots(result, changes);
    return result;
}

// Adds at most one entry per reply, behind those already there. After more than one reply the
// caller has to sort with IdSortedList::sortById before merging.
void collectSlotChanges(const HyperDeckResponse& response, IdSortedList::Changes<Fields>& changes)
{
    Fields fields = response.fields();
    if (const auto id = slotIdOf(fields))
        changes.emplace_back(*id, std::move(fields));
}

// Both callbacks report through `changed`: one makes the slot for an id the list lacks, the other
// overwrites what the reply names. Both lists have to be sorted by id.
bool mergeSlots(ChunkedList<HyperDeckSlot>& list, const IdSortedList::Changes<Fields>& changes)
{
    bool changed = false;
    IdSortedList::mergeSorted(
        list, changes, slotId,
        [&](std::int64_t id) {
            changed = true;
            return HyperDeckSlot::withId(id);
        },
        [&](HyperDeckSlot& slot, const Fields& fields) {
            const HyperDeckSlot before = slot;
            slot.status = text(fields, QStringLiteral("status"), slot.status);
            slot.volumeName = text(fields, QStringLiteral("volume name"), slot.volumeName);
            slot.deviceName = text(fields, QStringLiteral("device name"), slot.deviceName);
            slot.videoFormat = text(fields, QStringLiteral("video format"), slot.videoFormat);
            slot.recordingTime = number(fields, QStringLiteral("recording time"), slot.recordingTime);
            slot.remainingSize = number(fields, QStringLiteral("remaining size"), slot.remainingSize);
            slot.totalSize = number(fields, QStringLiteral("total size"), slot.totalSize);
            slot.blocked = flag(fields, QStringLiteral("blocked"), slot.blocked);
            changed = changed || !(slot == before);
        });
    return changed;
}

HyperDeckTransport transport(const HyperDeckResponse& response, const HyperDeckTransport& previous)
{
    const Fields fields = response.fields();
    HyperDeckTransport result = previous;
    result.status = text(fields, QStringLiteral("status"), result.status);
    result.speed = number(fields, QStringLiteral("speed"), result.speed);
    result.slotId = optionalNumber(fields, QStringLiteral("slot id"), result.slotId);
    result.clipId = optionalNumber(fields, QStringLiteral("clip id"), result.clipId);
    result.displayTimecode = text(fields, QStringLiteral("display timecode"), result.displayTimecode);
    result.timecode = text(fields, QStringLiteral("timecode"), result.timecode);
    result.videoFormat = text(fields, QStringLiteral("video format"), result.videoFormat);
    result.loop = flag(fields, QStringLiteral("loop"), result.loop);
    result.singleClip = flag(fields, QStringLiteral("single clip"), result.singleClip);
    return result;
}

bool remoteEnabled(const HyperDeckResponse& response, bool previous)
{
    return flag(response.fields(), QStringLiteral("enabled"), previous);
}

HyperDeckClipList clips(const HyperDeckResponse& response)
{
    // A reply read as it arrived holds its clips already, and no numbered line beside them.
    if (response.clips)
        return *response.clips;
    HyperDeckClipList result;
    for (const QStringView line : response.lines)
        appendClip(result, line);
    return result;
}

// Tells only whether the line is numbered; a caller may keep other lines elsewhere. "3: My  clip
// 00:00:00:00 00:00:10:00" is appended as number 3, name "My clip" and the two timecodes.
bool appendClip(HyperDeckClipList& list, QStringView line)
{
    const auto numbered = HyperDeckProtocolParser::splitNumberedLine(line);
    if (!numbered)
        return false;
    const auto words = splitTrailingWords(numbered->value, 2);
    if (words && isTimecode(words->tail[0]) && isTimecode(words->tail[1])) {
        const QStringView name = trimmingSpaces(words->head);
        if (hasDoubleSpace(name))
            list.append(numbered->number, joinedWords(name), words->tail[0], words->tail[1]);
        else
            list.append(numbered->number, name, words->tail[0], words->tail[1]);
    } else {
        // A line without two closing timecodes is not dropped: its whole value becomes the name.
        list.append(numbered->number, numbered->value, {}, {});
    }
    return true;
}

HyperDeckDiskContents mergingDisk(const HyperDeckDiskContents& contents, const HyperDeckResponse& response)
{
    HyperDeckDiskContents result = contents;
    mergeDisk(result, response);
    return result;
}

// Replaces the listing of the one slot the reply names, also by an empty one when it has no
// numbered lines; other slots keep theirs.
bool mergeDisk(HyperDeckDiskContents& contents, const HyperDeckResponse& response)
{
    const auto id = slotIdOf(response.fields());
    if (!id)
        return false;

    std::vector<HyperDeckDiskEntry> entries;
    for (const QStringView line : response.lines) {
        const auto numbered = HyperDeckProtocolParser::splitNumberedLine(line);
        if (!numbered)
            continue;
        const auto words = splitTrailingWords(numbered->value, 3);
        // Only the last of the three words is checked. "1: a b mov 1080p25 00:00:10:00" gives the
        // name "a b", file format "mov", video format "1080p25" and the duration.
        if (words && isTimecode(words->tail[2]))
            entries.push_back({numbered->number, joinedWords(words->head), words->tail[0].toString(),
                               words->tail[1].toString(), words->tail[2].toString()});
        else
            entries.push_back({numbered->number, numbered->value.toString(), {}, {}, {}});
    }
    const auto [position, inserted] = contents.try_emplace(*id);
    // Compared before the move below empties `entries`. A slot seen for the first time counts as
    // changed even with no entries.
    const bool changed = inserted || !(position->second == entries);
    position->second = std::move(entries);
    return changed;
}

// True for exactly four pairs, so "01:02:03;04" is a timecode and "02:03:04" is not. Separators in
// a row count as one.
bool isTimecode(QStringView text)
{
    int pieces = 0;
    qsizetype position = 0;
    while (position < text.size()) {
        if (isTimecodeSeparator(text[position])) {
            ++position;
            continue;
        }
        qsizetype end = position;
        while (end < text.size() && !isTimecodeSeparator(text[end]))
            ++end;
        if (++pieces > 4 || !isTimecodePair(text.sliced(position, end - position)))
            return false;
        position = end;
    }
    return pieces == 4;
}

} // namespace HyperDeckStateBuilder

namespace {

bool isSlotReply(const HyperDeckResponse& response)
{
    // 202 answers a request and 502 comes unasked; both carry slot fields and merge alike.
    return response.code == 202 || response.code == 502;
}

// Replaces `field` by `value`; tells whether that changed it.
template <typename T>
bool replace(T& field, T value)
{
    if (field == value)
        return false;
    field = std::move(value);
    return true;
}

} // namespace

HyperDeckSnapshot HyperDeckSnapshot::applying(const HyperDeckResponse& response) const
{
    HyperDeckSnapshot result = *this;
    // The slots go through mergingSlots() because this snapshot's list may be unsorted or hold an
    // id twice, which apply() does not allow for.
    if (isSlotReply(response))
        result.slotList = HyperDeckStateBuilder::mergingSlots(slotList, response);
    else
        result.apply(response);
    return result;
}

HyperDeckSnapshot HyperDeckSnapshot::applying(const std::vector<HyperDeckResponse>& responses) const
{
    HyperDeckSnapshot result = *this;
    for (const HyperDeckResponse& response : responses) {
        if (isSlotReply(response))
            result.slotList = HyperDeckStateBuilder::mergingSlots(result.slotList, response);
        else
            result.apply(response);
    }
    return result;
}

bool HyperDeckSnapshot::apply(const HyperDeckResponse& response)
{
    if (!isSlotReply(response))
        return applyOtherThanSlots(response);
    IdSortedList::Changes<HyperDeckStateBuilder::Fields> changes;
    HyperDeckStateBuilder::collectSlotChanges(response, changes);
    return HyperDeckStateBuilder::mergeSlots(slotList, changes);
}

bool HyperDeckSnapshot::apply(const std::vector<HyperDeckResponse>& responses)
{
    return apply(changeOf(responses));
}

HyperDeckSnapshot::Change HyperDeckSnapshot::changeOf(const std::vector<HyperDeckResponse>& responses)
{
    // Slot replies touch nothing else and nothing else touches the slots: they are
    // merged together at the end, so that new slots are put in place once. A clip list
    // replaces the whole list, so only the last one is read, and only once however many
    // snapshots the change is merged into.
    Change change;
    const HyperDeckResponse* lastClipList = nullptr;
    for (const HyperDeckResponse& response : responses) {
        // Slot replies and clip lists are picked out first: mergesCode() accepts their codes too,
        // so in another order they would end up in otherResponses.
        if (isSlotReply(response))
            HyperDeckStateBuilder::collectSlotChanges(response, change.slotFields);
        else if (response.isClipList())
            lastClipList = &response;
        else if (mergesCode(response.code))
            change.otherResponses.push_back(response);
    }
    IdSortedList::sortById(change.slotFields);
    if (lastClipList)
        change.clips = HyperDeckStateBuilder::clips(*lastClipList);
    return change;
}

bool HyperDeckSnapshot::apply(const Change& change)
{
    bool changed = false;
    // The call stands before `|| changed` here and below: the other way round, the first change
    // would short-circuit the rest and leave them unmerged.
    for (const HyperDeckResponse& response : change.otherResponses)
        changed = applyOtherThanSlots(response) || changed;
    if (change.clips)
        changed = replace(clips, *change.clips) || changed;
    return HyperDeckStateBuilder::mergeSlots(slotList, change.slotFields) || changed;
}

bool HyperDeckSnapshot::mergesCode(std::int64_t code)
{
    // These have to be the codes applyOtherThanSlots() handles plus the slot codes 202 and 502. A
    // code missing here is dropped by changeOf(), though a single reply with it would still merge.
    switch (code) {
    case 202:
    case 204:
    case 205:
    case 206:
    case 208:
    case 210:
    case 500:
    case 502:
    case 508:
    case 510:
        return true;
    default:
        return false;
    }
}

bool HyperDeckSnapshot::applyOtherThanSlots(const HyperDeckResponse& response)
{
    // 202 and 502 would reach the default and give false here; the callers take slot replies out
    // first.
    switch (response.code) {
    case 204:
    case 500:
        return replace(device, std::optional(HyperDeckStateBuilder::device(response, device)));
    case 205:
        // A new list replaces the old one whole; it is never merged clip by clip.
        return replace(clips, HyperDeckStateBuilder::clips(response));
    case 206:
        // Compares and replaces in place, so the listings of the other slots are not copied.
        return HyperDeckStateBuilder::mergeDisk(diskContents, response);
    case 208:
    case 508:
        return replace(transport, HyperDeckStateBuilder::transport(response, transport));
    case 210:
    case 510:
        return replace(remoteEnabled, HyperDeckStateBuilder::remoteEnabled(response, remoteEnabled));
    default:
        return false;
    }
}

} // namespace velvorn
