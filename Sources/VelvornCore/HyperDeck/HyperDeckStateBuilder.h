#pragma once

#include "HyperDeck/HyperDeckModels.h"
#include "HyperDeck/HyperDeckProtocol.h"
#include "Models/IdSortedList.h"

namespace velvorn {

// Turns replies and notifications into the state model. A value the reply carries
// replaces the old one; a missing or unreadable value keeps it. Never fails.
namespace HyperDeckStateBuilder {

using Fields = std::map<QString, QString>;

HyperDeckDevice device(const HyperDeckResponse& response, const std::optional<HyperDeckDevice>& previous);
ChunkedList<HyperDeckSlot> mergingSlots(const ChunkedList<HyperDeckSlot>& current, const HyperDeckResponse& response);
HyperDeckTransport transport(const HyperDeckResponse& response, const HyperDeckTransport& previous);
bool remoteEnabled(const HyperDeckResponse& response, bool previous);
HyperDeckClipList clips(const HyperDeckResponse& response);
// Reads one body line of a clip list into `list`: a numbered line is a clip, with its name
// and timecodes when the line ends in two timecodes. False, leaving the list alone, for any
// other line.
bool appendClip(HyperDeckClipList& list, QStringView line);
HyperDeckDiskContents mergingDisk(const HyperDeckDiskContents& contents, const HyperDeckResponse& response);

// Merges in place, each telling whether it changed anything.
// The fields of slot replies by slot id, in the order received; replies without a
// usable "slot id" give nothing.
void collectSlotChanges(const HyperDeckResponse& response, IdSortedList::Changes<Fields>& changes);
// Changes in the order of IdSortedList::sortById, for slots ascending by id with each id
// once (as every merge leaves them): a slot is made at its first mention, and the
// replies of one id apply in the order received.
bool mergeSlots(ChunkedList<HyperDeckSlot>& list, const IdSortedList::Changes<Fields>& changes);
bool mergeDisk(HyperDeckDiskContents& contents, const HyperDeckResponse& response);

// The reading rules for one field.
QString text(const Fields& fields, const QString& key, const QString& fallback);
std::int64_t number(const Fields& fields, const QString& key, std::int64_t fallback);
// "none" (any letter case) clears the value.
std::optional<std::int64_t> optionalNumber(const Fields& fields, const QString& key,
                                           std::optional<std::int64_t> fallback);
// Only "true" (any letter case) is true.
bool flag(const Fields& fields, const QString& key, bool fallback);

// Four pairs of numeric characters separated by ":" or ";".
bool isTimecode(QStringView text);

} // namespace HyperDeckStateBuilder

} // namespace velvorn
