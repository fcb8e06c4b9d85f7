#pragma once

#include "BlockProtocol/VideohubProtocolParser.h"
#include "Models/IdSortedList.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace velvorn {

// Lock of one router output. The raw values are the letters of the wire and of JSON.
enum class VideohubLockState { unlocked, ownedByUs, lockedByOther, other };

QString rawValue(VideohubLockState state); // "U", "O", "L", "?"
// Exactly "U", "O" or "L" give the first three states; every other text gives `other`.
VideohubLockState videohubLockStateFromStatusLetter(const QString& letter);
VideohubLockState videohubLockStateFromStatusLetter(QStringView letter);
// "U", "O", "L" and "?" give the four states; any other text gives nothing.
std::optional<VideohubLockState> videohubLockStateFromRawValue(const QString& raw);


struct VideohubDevice {
    QString modelName;
    std::int64_t inputCount = 0;
    std::int64_t outputCount = 0;
    std::optional<QString> uniqueId;

    friend bool operator==(const VideohubDevice& a, const VideohubDevice& b);

    QJsonObject toJson() const;
    static VideohubDevice fromJson(const QJsonValue& value, const QString& where = QStringLiteral("device"));
};

struct VideohubPortLabel {
    std::int64_t index = 0;
    QString label;

    std::int64_t id() const { return index; }
    friend bool operator==(const VideohubPortLabel& a, const VideohubPortLabel& b);

    QJsonObject toJson() const;
    static VideohubPortLabel fromJson(const QJsonValue& value, const QString& where = QStringLiteral("label"));
};

} // namespace velvorn

// A label moves in its list bit by bit: its text holds no pointer into itself.
Q_DECLARE_TYPEINFO(velvorn::VideohubPortLabel, Q_RELOCATABLE_TYPE);

namespace velvorn {

struct VideohubRoute {
    std::int64_t output = 0;
    std::int64_t input = 0;

    std::int64_t id() const { return output; }
    friend bool operator==(const VideohubRoute&, const VideohubRoute&) = default;

    QJsonObject toJson() const;
    static VideohubRoute fromJson(const QJsonValue& value, const QString& where = QStringLiteral("route"));
};

// The lock of one output as the router last told it.
struct VideohubLock {
    std::int64_t output = 0;
    VideohubLockState state = VideohubLockState::unlocked;

    std::int64_t id() const { return output; }
    friend bool operator==(const VideohubLock&, const VideohubLock&) = default;
};

// Ascending by output with each output once, like the other lists of a snapshot.
using VideohubLockTable = ChunkedList<VideohubLock>;

// The lock of `output`, or nothing when the router has not told it.
std::optional<VideohubLockState> lockOf(const VideohubLockTable& locks, std::int64_t output);
// Sets the lock of `output`, adding it in order when the table lacks it.
void setLock(VideohubLockTable& locks, std::int64_t output, VideohubLockState state);

QJsonValue videohubLockStateToJson(VideohubLockState state);
VideohubLockState videohubLockStateFromJson(const QJsonValue& value, const QString& where);
// One member per output, named by the output number in decimal.
QJsonObject videohubLocksToJson(const VideohubLockTable& locks);
VideohubLockTable videohubLocksFromJson(const QJsonValue& value, const QString& where);

// The complete known state of one router. Received blocks only add or replace entries;
// lists stay ascending by index (routes by output) with each index once.
struct VideohubSnapshot {
    std::optional<VideohubDevice> device;
    ChunkedList<VideohubPortLabel> inputLabels;
    ChunkedList<VideohubPortLabel> outputLabels;
    ChunkedList<VideohubRoute> routes;
    VideohubLockTable locks;

    // The blocks merged in order; unknown headers change nothing. The receiver is not
    // changed; lists that a block merges into are first brought into the form above.
    VideohubSnapshot applying(const std::vector<VideohubBlock>& blocks) const;
    // The same merge in place, for a snapshot whose lists have the form above (as the
    // empty snapshot and every merge leave them). Costs what the blocks' lines change.
    // Tells whether the snapshot changed.
    bool apply(const std::vector<VideohubBlock>& blocks);

    // Received blocks read once, so that they can be merged into more than one snapshot
    // without reading their lines again.
    struct Change {
        // Device blocks in the order received, read on each merge.
        std::vector<VideohubBlock> otherBlocks;
        // The lines of the label, routing and lock blocks, in the order of IdSortedList::sortById.
        IdSortedList::Changes<QString> inputLabels;
        IdSortedList::Changes<QString> outputLabels;
        IdSortedList::Changes<std::int64_t> routes;
        IdSortedList::Changes<VideohubLockState> locks;
    };
    static Change changeOf(const std::vector<VideohubBlock>& blocks);
    // The same, keeping the received lines' own text as the label texts.
    static Change changeOf(std::vector<VideohubBlock>&& blocks);
    // Merging a change gives what merging its blocks gives, and tells the same.
    bool apply(const Change& change);

    friend bool operator==(const VideohubSnapshot&, const VideohubSnapshot&) = default;

    QJsonObject toJson() const;
    // Throws JsonReadError; one bad member makes the whole snapshot unreadable.
    static VideohubSnapshot fromJson(const QJsonValue& value, const QString& where = QStringLiteral("snapshot"));
};

namespace VideohubStateBuilder {

// From a "VIDEOHUB DEVICE" block; nothing without usable "Video inputs" and "Video outputs".
std::optional<VideohubDevice> device(const VideohubBlock& block);
ChunkedList<VideohubPortLabel> mergingLabels(const ChunkedList<VideohubPortLabel>& existing, const VideohubBlock& block);
ChunkedList<VideohubRoute> mergingRoutes(const ChunkedList<VideohubRoute>& existing, const VideohubBlock& block);

// The lines of label and routing blocks as changes by index (routes by output), in the
// order received; lines that do not fit are left out.
void collectLabelChanges(const VideohubBlock& block, IdSortedList::Changes<QString>& changes);
// The same, each label text made from its line's own text instead of a copy.
void collectLabelChanges(VideohubBlock&& block, IdSortedList::Changes<QString>& changes);
void collectRouteChanges(const VideohubBlock& block, IdSortedList::Changes<std::int64_t>& changes);
void collectLockChanges(const VideohubBlock& block, IdSortedList::Changes<VideohubLockState>& changes);
// Merges changes in the order of IdSortedList::sortById into a list that is ascending
// with each index once; a later change of an index wins. Each tells whether the list
// changed, with labels compared as the snapshot compares them.
bool mergeLabels(ChunkedList<VideohubPortLabel>& labels, const IdSortedList::Changes<QString>& changes);
bool mergeRoutes(ChunkedList<VideohubRoute>& routes, const IdSortedList::Changes<std::int64_t>& changes);
bool mergeLocks(VideohubLockTable& locks, const IdSortedList::Changes<VideohubLockState>& changes);

} // namespace VideohubStateBuilder

} // namespace velvorn
