#pragma once

#include "HyperDeck/HyperDeckModels.h"
#include "HyperDeck/HyperDeckProtocol.h"

namespace velvorn {

// Turns replies and notifications into the state model. A value the reply carries
// replaces the old one; a missing or unreadable value keeps it. Never fails.
namespace HyperDeckStateBuilder {

using Fields = std::map<QString, QString>;

HyperDeckDevice device(const HyperDeckResponse& response, const std::optional<HyperDeckDevice>& previous);
std::vector<HyperDeckSlot> mergingSlots(const std::vector<HyperDeckSlot>& current, const HyperDeckResponse& response);
HyperDeckTransport transport(const HyperDeckResponse& response, const HyperDeckTransport& previous);
bool remoteEnabled(const HyperDeckResponse& response, bool previous);
std::vector<HyperDeckClip> clips(const HyperDeckResponse& response);
HyperDeckDiskContents mergingDisk(const HyperDeckDiskContents& contents, const HyperDeckResponse& response);

// The two merges in place, each telling whether it changed anything. mergeSlot needs
// the slots ascending by id (as every merge leaves them); all slots with the reply's id
// give way to the one merged slot.
bool mergeSlot(std::vector<HyperDeckSlot>& list, const HyperDeckResponse& response);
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
