/*
 * Reads the preset catalogue from JSON from the outside in: the document becomes an object, and
 * each level passes the reader of the level below to the list reader, from packs through chapters
 * and layouts to boxes, movements, steps and changes. Nothing here catches an exception, so a
 * failure at any depth leaves fromDocument without a partial catalogue. Finished values answer a
 * few queries, such as the length of a movement or the first pack of a kind.
 */
#include "SuperSource/PresetCatalog.h"

#include "Json/JsonError.h"
#include "Json/JsonObjectReader.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace velvorn {

SuperSourceBoxChange SuperSourceBoxChange::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader r(value, where);
    // The optional readers keep an absent key apart from a value such as 0 or false, which is a
    // real change.
    return {
        .index = r.int64(QStringLiteral("i")),
        .isEnabled = r.optionalBoolean(QStringLiteral("on")),
        .size = r.optionalNumber(QStringLiteral("size")),
        .x = r.optionalNumber(QStringLiteral("x")),
        .y = r.optionalNumber(QStringLiteral("y")),
        .isCropped = r.optionalBoolean(QStringLiteral("crop")),
        .cropLeft = r.optionalNumber(QStringLiteral("cl")),
        .cropRight = r.optionalNumber(QStringLiteral("cr")),
        .cropTop = r.optionalNumber(QStringLiteral("ct")),
        .cropBottom = r.optionalNumber(QStringLiteral("cb")),
    };
}

SuperSourceStep SuperSourceStep::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader r(value, where);
    SuperSourceStep step{
        .changes = r.list(QStringLiteral("b"), &SuperSourceBoxChange::fromJson),
        .pauseFrames = r.int64(QStringLiteral("p")),
    };
    // 4294967295 still passes and 4294967296 throws. Zero and negative pauses are accepted here
    // and skipped when the length is summed.
    if (step.pauseFrames > SuperSourceStep::longestPause)
        throw JsonReadError(Message(QStringLiteral("„%@.p“ ist eine längere Pause, als ein Mischer halten kann"), {where}));
    return step;
}

std::int64_t SuperSourceMacro::totalFrames() const
{
    // Only a pause above 0 is recorded; the sum stops at the largest count instead of
    // overflowing.
    return std::accumulate(steps.begin(), steps.end(), std::int64_t(0),
                           [](std::int64_t sum, const SuperSourceStep& step) {
                               std::int64_t next = 0;
                               if (step.pauseFrames <= 0)
                                   return sum;
                               // Pauses of 10, 0 and 25 give 35. Once the sum is at the maximum, a
                               // further positive pause overflows again, so it stays there.
                               if (__builtin_add_overflow(sum, step.pauseFrames, &next))
                                   return std::numeric_limits<std::int64_t>::max();
                               return next;
                           });
}

SuperSourceMacro SuperSourceMacro::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader r(value, where);
    return {
        .name = r.string(QStringLiteral("name")),
        .steps = r.list(QStringLiteral("s"), &SuperSourceStep::fromJson),
    };
}

std::int64_t PresetLayout::activeBoxCount() const
{
    return std::count_if(boxes.begin(), boxes.end(), [](const SuperSourceBox& box) { return box.isEnabled; });
}

PresetLayout PresetLayout::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader r(value, where);
    // The strict list reader, for a key that may be missing or null.
    const auto macroList = [](const QJsonValue& list, const QString& key) {
        // Wraps the bare value under its key again, because list() looks its array up by key.
        return JsonObjectReader(QJsonObject{{key, list}}).list(key, &SuperSourceMacro::fromJson);
    };
    // A missing macros key leaves the member unset, while an empty array gives an empty list:
    // neither is animated, yet two such layouts compare unequal.
    return {
        .id = r.string(QStringLiteral("id")),
        .boxes = r.list(QStringLiteral("boxes"), &SuperSourceBox::fromJson),
        .macros = r.optional(QStringLiteral("macros"), macroList),
    };
}

PresetChapter PresetChapter::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader r(value, where);
    return {
        .id = r.string(QStringLiteral("id")),
        .title = r.string(QStringLiteral("title")),
        .presets = r.list(QStringLiteral("presets"), &PresetLayout::fromJson),
    };
}

PresetPack PresetPack::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader r(value, where);
    // The kind is stored as read; an unknown text is no error and makes the pack count as still.
    return {
        .id = r.string(QStringLiteral("id")),
        .kind = r.string(QStringLiteral("kind")),
        .title = r.string(QStringLiteral("title")),
        .chapters = r.list(QStringLiteral("chapters"), &PresetChapter::fromJson),
    };
}

std::optional<PresetPack> PresetCatalog::staticPack() const
{
    // Catalogue order decides between several still packs; the result is a copy that does not
    // depend on the catalogue's lifetime.
    const auto found = std::find_if(packs.begin(), packs.end(), [](const PresetPack& p) { return !p.isAnimatedKind(); });
    return found == packs.end() ? std::nullopt : std::optional(*found);
}

std::optional<PresetPack> PresetCatalog::animatedPack() const
{
    // The match is exact, so a pack of kind "Animated" is not found here but by staticPack().
    const auto found = std::find_if(packs.begin(), packs.end(), [](const PresetPack& p) { return p.isAnimatedKind(); });
    return found == packs.end() ? std::nullopt : std::optional(*found);
}

PresetCatalog PresetCatalog::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader r(value, where);
    return {
        .version = r.int64(QStringLiteral("version")),
        .packs = r.list(QStringLiteral("packs"), &PresetPack::fromJson),
    };
}

PresetCatalog PresetCatalog::fromDocument(const QByteArray& document)
{
    return fromJson(parseJsonObject(document));
}

} // namespace velvorn
