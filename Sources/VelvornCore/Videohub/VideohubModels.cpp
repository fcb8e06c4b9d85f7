/*
 * Merges received blocks into a router snapshot and converts snapshots to and from JSON. Blocks
 * are first gathered into a change with one list per kind, each sorted by port index; the change
 * is then merged into the snapshot's lists, which reports whether anything differs. Merging needs
 * both sides in ascending order. Lists read from JSON may lack that order, so applying() puts them
 * right first, whereas apply() relies on it.
 */
#include "Videohub/VideohubModels.h"

#include "Json/JsonObjectReader.h"
#include "Text/CanonicalText.h"
#include "Text/StrictInteger.h"

#include <QHash>

#include <algorithm>
#include <utility>

namespace velvorn {

// The letters are those of the protocol; "?" stands for `other` and lets that state survive a
// round trip through JSON.
QString rawValue(VideohubLockState state)
{
    switch (state) {
    case VideohubLockState::unlocked: return QStringLiteral("U");
    case VideohubLockState::ownedByUs: return QStringLiteral("O");
    case VideohubLockState::lockedByOther: return QStringLiteral("L");
    case VideohubLockState::other: break;
    }
    return QStringLiteral("?");
}

VideohubLockState videohubLockStateFromStatusLetter(const QString& letter)
{
    return videohubLockStateFromStatusLetter(QStringView(letter));
}

// An unknown letter is not an error here: "X" or an empty text becomes `other`.
VideohubLockState videohubLockStateFromStatusLetter(QStringView letter)
{
    if (letter == u"U")
        return VideohubLockState::unlocked;
    if (letter == u"O")
        return VideohubLockState::ownedByUs;
    if (letter == u"L")
        return VideohubLockState::lockedByOther;
    return VideohubLockState::other;
}

// Stricter than the status letter: only "?" means `other`. For "X" the letter function also
// answers `other`, which here becomes no value, so that a reader can refuse it.
std::optional<VideohubLockState> videohubLockStateFromRawValue(const QString& raw)
{
    if (raw == u"?")
        return VideohubLockState::other;
    const VideohubLockState state = videohubLockStateFromStatusLetter(raw);
    if (state == VideohubLockState::other)
        return std::nullopt;
    return state;
}

// Texts are compared by canonical equivalence, so a name whose accents are merely encoded
// differently does not count as a change.
bool operator==(const VideohubDevice& a, const VideohubDevice& b)
{
    return canonicallyEqual(a.modelName, b.modelName) && a.inputCount == b.inputCount
        && a.outputCount == b.outputCount && canonicallyEqual(a.uniqueId, b.uniqueId);
}

bool operator==(const VideohubPortLabel& a, const VideohubPortLabel& b)
{
    return a.index == b.index && canonicallyEqual(a.label, b.label);
}

// JSON

QJsonObject VideohubDevice::toJson() const
{
    QJsonObject object{{QStringLiteral("modelName"), modelName},
                       {QStringLiteral("inputCount"), qint64(inputCount)},
                       {QStringLiteral("outputCount"), qint64(outputCount)}};
    // The member is left out when there is no ID, and fromJson() reads it as optional to match.
    if (uniqueId)
        object.insert(QStringLiteral("uniqueId"), *uniqueId);
    return object;
}

VideohubDevice VideohubDevice::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader reader(value, where);
    return {reader.string(QStringLiteral("modelName")), reader.int64(QStringLiteral("inputCount")),
            reader.int64(QStringLiteral("outputCount")), reader.optionalString(QStringLiteral("uniqueId"))};
}

QJsonObject VideohubPortLabel::toJson() const
{
    return {{QStringLiteral("index"), qint64(index)}, {QStringLiteral("label"), label}};
}

VideohubPortLabel VideohubPortLabel::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader reader(value, where);
    return {reader.int64(QStringLiteral("index")), reader.string(QStringLiteral("label"))};
}

QJsonObject VideohubRoute::toJson() const
{
    return {{QStringLiteral("output"), qint64(output)}, {QStringLiteral("input"), qint64(input)}};
}

VideohubRoute VideohubRoute::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader reader(value, where);
    return {reader.int64(QStringLiteral("output")), reader.int64(QStringLiteral("input"))};
}

QJsonValue videohubLockStateToJson(VideohubLockState state)
{
    return rawValue(state);
}

VideohubLockState videohubLockStateFromJson(const QJsonValue& value, const QString& where)
{
    const auto state = videohubLockStateFromRawValue(jsonToString(value, where));
    if (!state)
        throw JsonReadError(Message(QStringLiteral("„%@“ ist kein Sperrzustand"), {where}));
    return *state;
}

// The table becomes an object with the output number as name, so output 3 owned by us is written
// as "3": "O".
QJsonObject videohubLocksToJson(const VideohubLockTable& locks)
{
    QJsonObject object;
    for (const VideohubLock& lock : locks)
        object.insert(QString::number(lock.output), videohubLockStateToJson(lock.state));
    return object;
}

VideohubLockTable videohubLocksFromJson(const QJsonValue& value, const QString& where)
{
    const QJsonObject object = jsonToObject(value, where);
    // Two names of one output ("7", "07"): the later one wins, as in a table.
    IdSortedList::Changes<VideohubLockState> read;
    read.reserve(std::size_t(object.size()));
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString member = QStringLiteral("%1.%2").arg(where, it.key());
        // Only a name that is a strict integer counts as an output. One bad name or state makes
        // the whole read fail, and the error names the member by its path.
        const auto output = parseStrictInteger(it.key());
        if (!output)
            throw JsonReadError(Message(QStringLiteral("„%@“ ist keine Ausgangsnummer"), {member}));
        read.emplace_back(*output, videohubLockStateFromJson(it.value(), member));
    }
    // JSON objects deliver their names in string order, where "10" stands before "2", but merging
    // needs ascending numbers.
    IdSortedList::sortById(read);
    VideohubLockTable locks;
    VideohubStateBuilder::mergeLocks(locks, read);
    return locks;
}

QJsonObject VideohubSnapshot::toJson() const
{
    QJsonObject object{{QStringLiteral("inputLabels"), jsonArrayOf(inputLabels)},
                       {QStringLiteral("outputLabels"), jsonArrayOf(outputLabels)},
                       {QStringLiteral("routes"), jsonArrayOf(routes)},
                       {QStringLiteral("locks"), videohubLocksToJson(locks)}};
    if (device)
        object.insert(QStringLiteral("device"), device->toJson());
    return object;
}

// The device may be missing, but the locks may not. The three lists are kept in the order they
// were read, possibly unsorted or with repeated indexes, until applying() normalizes those it has
// to merge into.
VideohubSnapshot VideohubSnapshot::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader reader(value, where);
    VideohubSnapshot snapshot;
    snapshot.device = reader.optional(QStringLiteral("device"), &VideohubDevice::fromJson);
    snapshot.inputLabels = reader.list(QStringLiteral("inputLabels"), &VideohubPortLabel::fromJson);
    snapshot.outputLabels = reader.list(QStringLiteral("outputLabels"), &VideohubPortLabel::fromJson);
    snapshot.routes = reader.list(QStringLiteral("routes"), &VideohubRoute::fromJson);
    snapshot.locks = videohubLocksFromJson(reader.required(QStringLiteral("locks")), QStringLiteral("locks"));
    return snapshot;
}

// Merging

namespace {

// A function object, so that searching and merging inline it.
constexpr auto labelIndex = [](const VideohubPortLabel& label) { return label.index; };

// A function object, so that searching and merging inline it.
constexpr auto routeOutput = [](const VideohubRoute& route) { return route.output; };

// A function object, so that searching and merging inline it.
constexpr auto lockOutput = [](const VideohubLock& lock) { return lock.output; };

// A list from elsewhere in the merged form: ascending, each index once, the later of
// two entries with one index kept (as if read into a table).
template <typename T, typename IdOf>
void normalize(ChunkedList<T>& list, IdOf idOf)
{
    // Looks for a neighbouring pair that is not strictly ascending; equal indexes count as out of
    // order too. Without such a pair, also in an empty list, nothing is rebuilt.
    if (std::adjacent_find(list.begin(), list.end(), [&](const T& a, const T& b) { return idOf(a) >= idOf(b); })
        == list.end())
        return;
    std::vector<T> sorted = list.toVector();
    // The sort has to be stable, since "later" is judged by position afterwards. The entries (2,
    // A), (1, B), (2, C) become (1, B), (2, A), (2, C), and the loop below then replaces A by C,
    // which leaves (1, B), (2, C).
    IdSortedList::sortStably(sorted, idOf);
    std::vector<T> unique;
    unique.reserve(sorted.size());
    for (T& element : sorted) {
        if (!unique.empty() && idOf(unique.back()) == idOf(element))
            unique.back() = std::move(element);
        else
            unique.push_back(std::move(element));
    }
    list = std::move(unique);
}

bool hasBlock(const std::vector<VideohubBlock>& blocks, QStringView header)
{
    return std::any_of(blocks.begin(), blocks.end(), [&](const VideohubBlock& block) { return block.header == header; });
}

} // namespace

std::optional<VideohubLockState> lockOf(const VideohubLockTable& locks, std::int64_t output)
{
    if (const VideohubLock* lock = IdSortedList::find(locks, output, lockOutput))
        return lock->state;
    return std::nullopt;
}

// A change list of one entry is sorted by nature, so it can go straight to the merge. The table
// itself must already be ascending.
void setLock(VideohubLockTable& locks, std::int64_t output, VideohubLockState state)
{
    VideohubStateBuilder::mergeLocks(locks, {{output, state}});
}

// Works on a copy and leaves this snapshot as it is. Only lists that a block touches are
// normalized; a list without a block keeps its order and any duplicates.
VideohubSnapshot VideohubSnapshot::applying(const std::vector<VideohubBlock>& blocks) const
{
    VideohubSnapshot result = *this;
    if (hasBlock(blocks, u"INPUT LABELS"))
        normalize(result.inputLabels, labelIndex);
    if (hasBlock(blocks, u"OUTPUT LABELS"))
        normalize(result.outputLabels, labelIndex);
    if (hasBlock(blocks, u"VIDEO OUTPUT ROUTING"))
        normalize(result.routes, routeOutput);
    if (hasBlock(blocks, u"VIDEO OUTPUT LOCKS"))
        normalize(result.locks, lockOutput);
    result.apply(blocks);
    return result;
}

bool VideohubSnapshot::apply(const std::vector<VideohubBlock>& blocks)
{
    return apply(changeOf(blocks));
}

namespace {

// `Block` is `const VideohubBlock&` to copy what the change keeps, `VideohubBlock&&` to take it.
template <typename Block, typename Blocks>
VideohubSnapshot::Change readChange(Blocks& blocks)
{
    // The lists do not depend on each other or on the device, so each gathers the
    // changes of all blocks and is merged once; within a list the later change wins,
    // exactly as block after block.
    VideohubSnapshot::Change change;
    // The cast decides between copying and taking over: with `VideohubBlock&&` it selects the
    // label overload that can reuse the line's text. Routes and locks are read into plain numbers
    // and states, so they have nothing to take over. Blocks with other headers are ignored.
    for (auto& block : blocks) {
        if (block.header == u"INPUT LABELS")
            VideohubStateBuilder::collectLabelChanges(static_cast<Block>(block), change.inputLabels);
        else if (block.header == u"OUTPUT LABELS")
            VideohubStateBuilder::collectLabelChanges(static_cast<Block>(block), change.outputLabels);
        else if (block.header == u"VIDEO OUTPUT ROUTING")
            VideohubStateBuilder::collectRouteChanges(block, change.routes);
        else if (block.header == u"VIDEO OUTPUT LOCKS")
            VideohubStateBuilder::collectLockChanges(block, change.locks);
        else if (block.header == u"VIDEOHUB DEVICE")
            change.otherBlocks.push_back(static_cast<Block>(block));
    }
    // Entries with the same index must keep their received order here, otherwise an earlier block
    // could win over a later one.
    IdSortedList::sortById(change.inputLabels);
    IdSortedList::sortById(change.outputLabels);
    IdSortedList::sortById(change.routes);
    IdSortedList::sortById(change.locks);
    return change;
}

} // namespace

VideohubSnapshot::Change VideohubSnapshot::changeOf(const std::vector<VideohubBlock>& blocks)
{
    return readChange<const VideohubBlock&>(blocks);
}

// The parameter has a name and is passed on as an lvalue; the explicit template argument is what
// allows the text to be moved out. The caller's blocks must not be read for their content
// afterwards.
VideohubSnapshot::Change VideohubSnapshot::changeOf(std::vector<VideohubBlock>&& blocks)
{
    return readChange<VideohubBlock&&>(blocks);
}

// Returns true when the device or any list differs from before. The lists must be ascending and
// free of duplicates, and so must the order of the change, as changeOf() provides it.
bool VideohubSnapshot::apply(const Change& change)
{
    bool changed = false;
    for (const VideohubBlock& block : change.otherBlocks) {
        // A description replaces the former one as a whole and is not merged field by field. One
        // without both port counts yields no device.
        std::optional<VideohubDevice> described = VideohubStateBuilder::device(block);
        changed = changed || !(described == device);
        device = std::move(described);
    }
    // Each list is merged whatever the others did.
    changed = VideohubStateBuilder::mergeLabels(inputLabels, change.inputLabels) || changed;
    // The merge stands to the left of ||. The other way round, a `changed` that is already true
    // would skip it and lose the update.
    changed = VideohubStateBuilder::mergeLabels(outputLabels, change.outputLabels) || changed;
    changed = VideohubStateBuilder::mergeRoutes(routes, change.routes) || changed;
    return VideohubStateBuilder::mergeLocks(locks, change.locks) || changed;
}

namespace VideohubStateBuilder {

// Reads "name: value" lines into a table and picks the known fields from it, so their order does
// not matter and unknown ones are harmless. A repeated name keeps its last value.
std::optional<VideohubDevice> device(const VideohubBlock& block)
{
    QHash<QString, QString> fields;
    for (const QStringView line : block.lines) {
        // Splits at the first ": " only, so "Model name: A: B" gives the value "A: B". A line
        // without that pair of characters is skipped.
        const qsizetype separator = line.indexOf(u": ");
        if (separator >= 0)
            fields.insert(line.first(separator).toString(), line.sliced(separator + 2).toString());
    }
    const auto count = [&](const QString& key) -> std::optional<std::int64_t> {
        const auto it = fields.constFind(key);
        if (it == fields.constEnd())
            return std::nullopt;
        return parseStrictInteger(*it);
    };
    const auto inputs = count(QStringLiteral("Video inputs"));
    const auto outputs = count(QStringLiteral("Video outputs"));
    // Both counts are required, and a count that is not a strict integer is treated like a missing
    // one.
    if (!inputs || !outputs)
        return std::nullopt;

    VideohubDevice result;
    // The default applies only when the line is absent; an empty value after the separator stays
    // empty.
    result.modelName = fields.value(QStringLiteral("Model name"), QStringLiteral("Videohub"));
    result.inputCount = *inputs;
    result.outputCount = *outputs;
    if (const auto it = fields.constFind(QStringLiteral("Unique ID")); it != fields.constEnd())
        result.uniqueId = *it;
    return result;
}

// Appends without sorting, so that several blocks can be gathered into one list. The caller sorts
// it before merging. Lines without a leading index are passed over.
void collectLabelChanges(const VideohubBlock& block, IdSortedList::Changes<QString>& changes)
{
    IdSortedList::reserveMore(changes, block.lines.size());
    for (const QStringView line : block.lines) {
        if (const auto split = VideohubProtocolParser::splitIndexedLineView(line))
            changes.emplace_back(split->index, split->value.toString());
    }
}

void collectLabelChanges(VideohubBlock&& block, IdSortedList::Changes<QString>& changes)
{
    // Taking over works for exactly one line, since takeOnlyLine() gives up the block's whole
    // text. Anything else goes to the copying overload.
    if (block.lines.size() != 1)
        return collectLabelChanges(std::as_const(block), changes);
    // A block of one label, the way routers announce a rename: the value runs to the end of
    // the line, so dropping the index in front leaves the label text without a copy.
    const auto split = VideohubProtocolParser::splitIndexedLineView(block.lines.front());
    if (!split)
        return;
    // The offset of the value within its line: for "3 Camera" it is 2, and dropping two characters
    // leaves "Camera". A null value has no address to subtract from, so the offset is then the
    // line's length and the label becomes empty. It is computed before the line is taken, while
    // the views still point into it.
    const qsizetype valueStart = split->value.isNull() ? block.lines.front().size()
                                                       : split->value.data() - block.lines.front().data();
    changes.emplace_back(split->index, block.lines.takeOnlyLine(valueStart));
}

void collectRouteChanges(const VideohubBlock& block, IdSortedList::Changes<std::int64_t>& changes)
{
    IdSortedList::reserveMore(changes, block.lines.size());
    for (const QStringView line : block.lines) {
        const auto split = VideohubProtocolParser::splitIndexedLineView(line);
        if (!split)
            continue;
        // The line "3 7" routes input 7 to output 3. If the input is not a strict integer, the
        // line is dropped and the output keeps its route.
        if (const auto input = parseStrictInteger(split->value))
            changes.emplace_back(split->index, *input);
    }
}

void collectLockChanges(const VideohubBlock& block, IdSortedList::Changes<VideohubLockState>& changes)
{
    IdSortedList::reserveMore(changes, block.lines.size());
    for (const QStringView line : block.lines) {
        // Unlike a route, an unreadable lock is not dropped: an unknown letter is recorded as
        // `other`.
        if (const auto split = VideohubProtocolParser::splitIndexedLineView(line))
            changes.emplace_back(split->index, videohubLockStateFromStatusLetter(split->value));
    }
}

// The first lambda makes the entry for an index the list does not have yet, the second writes the
// new text and tells whether it differs. List and changes both have to be sorted by index.
bool mergeLabels(ChunkedList<VideohubPortLabel>& labels, const IdSortedList::Changes<QString>& changes)
{
    return IdSortedList::mergeSorted(
        labels, changes, labelIndex, [](std::int64_t index) { return VideohubPortLabel{index, {}}; },
        [](VideohubPortLabel& label, const QString& text) {
            const bool changed = !canonicallyEqual(label.label, text);
            label.label = text; // the text as received, also when it reads the same
            return changed;
        });
}

bool mergeRoutes(ChunkedList<VideohubRoute>& routes, const IdSortedList::Changes<std::int64_t>& changes)
{
    return IdSortedList::mergeSorted(
        routes, changes, routeOutput, [](std::int64_t output) { return VideohubRoute{output, 0}; },
        [](VideohubRoute& route, std::int64_t input) { return std::exchange(route.input, input) != input; });
}

bool mergeLocks(VideohubLockTable& locks, const IdSortedList::Changes<VideohubLockState>& changes)
{
    return IdSortedList::mergeSorted(
        locks, changes, lockOutput, [](std::int64_t output) { return VideohubLock{output, {}}; },
        [](VideohubLock& lock, VideohubLockState state) { return std::exchange(lock.state, state) != state; });
}

// The path of applying() for a single list and block: copy, normalize, collect, sort, merge. The
// block's header is not looked at, so the caller has to pass one that holds labels.
ChunkedList<VideohubPortLabel> mergingLabels(const ChunkedList<VideohubPortLabel>& existing, const VideohubBlock& block)
{
    ChunkedList<VideohubPortLabel> result = existing;
    normalize(result, labelIndex);
    IdSortedList::Changes<QString> changes;
    collectLabelChanges(block, changes);
    IdSortedList::sortById(changes);
    mergeLabels(result, changes);
    return result;
}

ChunkedList<VideohubRoute> mergingRoutes(const ChunkedList<VideohubRoute>& existing, const VideohubBlock& block)
{
    ChunkedList<VideohubRoute> result = existing;
    // The existing list may come from anywhere, so it is brought into ascending order before the
    // sorted merge.
    normalize(result, routeOutput);
    IdSortedList::Changes<std::int64_t> changes;
    collectRouteChanges(block, changes);
    IdSortedList::sortById(changes);
    mergeRoutes(result, changes);
    return result;
}

} // namespace VideohubStateBuilder

} // namespace velvorn
