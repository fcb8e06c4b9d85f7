#include "HyperDeck/HyperDeckStateBuilder.h"

#include "Text/Graphemes.h"
#include "Text/StrictInteger.h"

#include <QRegularExpression>

#include <algorithm>

namespace velvorn {

namespace HyperDeckStateBuilder {

namespace {

// Words of a list line: cut at the space character only, empty pieces dropped.
QStringList words(const QString& value)
{
    return value.split(u' ', Qt::SkipEmptyParts);
}

std::optional<std::int64_t> slotIdOf(const Fields& fields)
{
    const auto it = fields.find(QStringLiteral("slot id"));
    if (it == fields.end())
        return std::nullopt;
    return parseStrictInteger(it->second);
}

// Two user-perceived characters whose first code points are numeric.
bool isTimecodePair(const QString& piece)
{
    const std::vector<QStringView> clusters = graphemeClusters(piece);
    return clusters.size() == 2 && std::all_of(clusters.begin(), clusters.end(), [](QStringView cluster) {
               return QChar::isNumber(cluster.toUcs4().value(0));
           });
}

} // namespace

QString text(const Fields& fields, const QString& key, const QString& fallback)
{
    const auto it = fields.find(key);
    return it == fields.end() ? fallback : it->second;
}

std::int64_t number(const Fields& fields, const QString& key, std::int64_t fallback)
{
    const auto it = fields.find(key);
    if (it == fields.end())
        return fallback;
    return parseStrictInteger(it->second).value_or(fallback);
}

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
    return it->second.toLower() == QLatin1StringView("true");
}

HyperDeckDevice device(const HyperDeckResponse& response, const std::optional<HyperDeckDevice>& previous)
{
    const Fields fields = response.fields();
    HyperDeckDevice result = previous.value_or(HyperDeckDevice{});
    result.protocolVersion = text(fields, QStringLiteral("protocol version"), result.protocolVersion);
    result.model = text(fields, QStringLiteral("model"), result.model);
    result.uniqueId = text(fields, QStringLiteral("unique id"), result.uniqueId);
    result.softwareVersion = text(fields, QStringLiteral("software version"), result.softwareVersion);
    result.name = text(fields, QStringLiteral("name"), result.name);
    result.slotCount = number(fields, QStringLiteral("slot count"), result.slotCount);
    return result;
}

std::vector<HyperDeckSlot> mergingSlots(const std::vector<HyperDeckSlot>& current, const HyperDeckResponse& response)
{
    const Fields fields = response.fields();
    const auto id = slotIdOf(fields);
    if (!id)
        return current;

    const auto existing = std::find_if(current.begin(), current.end(), [&](const HyperDeckSlot& s) { return s.id == *id; });
    HyperDeckSlot slot = existing != current.end() ? *existing : HyperDeckSlot::withId(*id);
    slot.status = text(fields, QStringLiteral("status"), slot.status);
    slot.volumeName = text(fields, QStringLiteral("volume name"), slot.volumeName);
    slot.deviceName = text(fields, QStringLiteral("device name"), slot.deviceName);
    slot.videoFormat = text(fields, QStringLiteral("video format"), slot.videoFormat);
    slot.recordingTime = number(fields, QStringLiteral("recording time"), slot.recordingTime);
    slot.remainingSize = number(fields, QStringLiteral("remaining size"), slot.remainingSize);
    slot.totalSize = number(fields, QStringLiteral("total size"), slot.totalSize);
    slot.blocked = flag(fields, QStringLiteral("blocked"), slot.blocked);

    // Every entry with this id, duplicates included, gives way to the one merged slot.
    std::vector<HyperDeckSlot> result;
    result.reserve(current.size() + 1);
    std::copy_if(current.begin(), current.end(), std::back_inserter(result),
                 [&](const HyperDeckSlot& s) { return s.id != *id; });
    result.push_back(std::move(slot));
    std::stable_sort(result.begin(), result.end(),
                     [](const HyperDeckSlot& a, const HyperDeckSlot& b) { return a.id < b.id; });
    return result;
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

std::vector<HyperDeckClip> clips(const HyperDeckResponse& response)
{
    std::vector<HyperDeckClip> result;
    for (const auto& line : response.indexedLines()) {
        const QStringList parts = words(line.value);
        const qsizetype n = parts.size();
        if (n > 2 && isTimecode(parts[n - 2]) && isTimecode(parts[n - 1]))
            result.push_back({line.number, parts.first(n - 2).join(u' '), parts[n - 2], parts[n - 1]});
        else
            result.push_back({line.number, line.value, {}, {}});
    }
    return result;
}

HyperDeckDiskContents mergingDisk(const HyperDeckDiskContents& contents, const HyperDeckResponse& response)
{
    const auto id = slotIdOf(response.fields());
    if (!id)
        return contents;

    std::vector<HyperDeckDiskEntry> entries;
    for (const auto& line : response.indexedLines()) {
        const QStringList parts = words(line.value);
        const qsizetype n = parts.size();
        if (n > 3 && isTimecode(parts[n - 1]))
            entries.push_back({line.number, parts.first(n - 3).join(u' '), parts[n - 3], parts[n - 2], parts[n - 1]});
        else
            entries.push_back({line.number, line.value, {}, {}, {}});
    }
    HyperDeckDiskContents result = contents;
    result[*id] = std::move(entries);
    return result;
}

bool isTimecode(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("[:;]"));
    const QStringList pieces = text.split(separators, Qt::SkipEmptyParts);
    return pieces.size() == 4 && std::all_of(pieces.begin(), pieces.end(), isTimecodePair);
}

} // namespace HyperDeckStateBuilder

HyperDeckSnapshot HyperDeckSnapshot::applying(const HyperDeckResponse& response) const
{
    HyperDeckSnapshot result = *this;
    switch (response.code) {
    case 202:
    case 502:
        result.slotList = HyperDeckStateBuilder::mergingSlots(slotList, response);
        break;
    case 204:
    case 500:
        result.device = HyperDeckStateBuilder::device(response, device);
        break;
    case 205:
        result.clips = HyperDeckStateBuilder::clips(response);
        break;
    case 206:
        result.diskContents = HyperDeckStateBuilder::mergingDisk(diskContents, response);
        break;
    case 208:
    case 508:
        result.transport = HyperDeckStateBuilder::transport(response, transport);
        break;
    case 210:
    case 510:
        result.remoteEnabled = HyperDeckStateBuilder::remoteEnabled(response, remoteEnabled);
        break;
    default:
        break;
    }
    return result;
}

HyperDeckSnapshot HyperDeckSnapshot::applying(const std::vector<HyperDeckResponse>& responses) const
{
    HyperDeckSnapshot result = *this;
    for (const HyperDeckResponse& response : responses)
        result = result.applying(response);
    return result;
}

} // namespace velvorn
