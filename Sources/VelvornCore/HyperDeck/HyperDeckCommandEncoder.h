#pragma once

#include "HyperDeck/HyperDeckModels.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace velvorn {

// The command lines sent to a recorder, each ending in one line feed. A text argument
// that holds a line break or another control character after trimming could end the
// line and smuggle in a second command: it is refused with
// HyperDeckClientError::unsafeText, so nothing of it is ever sent. A clip or volume name
// must in addition hold no ':', which would let it add a parameter to the line.
namespace HyperDeckCommandEncoder {

QString deviceInfo();
QString transportInfo();
QString slotInfo();
QString slotInfo(std::int64_t slotId);
QString clipsGet();
QString diskList();
QString diskList(std::int64_t slotId);
QString remoteInfo();
QString setRemote(bool enabled);
QString notify(const QString& key, bool enabled);
QString play(std::optional<std::int64_t> clipId, std::optional<bool> loop, std::optional<bool> singleClip);
QString stop();
QString gotoClip(std::int64_t clipId);
QString record(const std::optional<QString>& name);
QString selectSlot(std::int64_t slotId);
QString prepareFormat(std::int64_t slotId, HyperDeckFileSystem fileSystem, const QString& volumeName);
QString confirmFormat(const QString& token);
QString identify(bool enabled);

// True when the text holds no character below U+0020 and no U+007F.
bool isSafeArgument(const QString& text);
// A safe argument without ':'; the rule for clip and volume names.
bool isSafeValue(const QString& text);

} // namespace HyperDeckCommandEncoder

} // namespace velvorn
