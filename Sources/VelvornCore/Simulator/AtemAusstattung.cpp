/*
 * Describes what a switcher is equipped with: its inputs, aux outputs, super sources, counts and
 * frame size. A description is either put together by von from lists and counts or read from JSON,
 * and can be written back and compared. Numbers are stored largely as they came; the limits are
 * applied when they are used, by the two nutzbare functions and by mediaPoolInfo. Code that
 * creates multiviews or still slots should therefore go through those and not read the raw counts.
 */
#include "Simulator/AtemAusstattung.h"

#include "Json/JsonObjectReader.h"
#include "Text/CanonicalText.h"

#include <QJsonArray>

#include <algorithm>

namespace velvorn {

namespace {

// The frame size that von falls back to when it gets no media pool.
constexpr std::int64_t defaultFrameWidth = 1920;
constexpr std::int64_t defaultFrameHeight = 1080;

} // namespace

// Returns copies in the order of inputs. Both external port types count; if there are none, the
// result is empty.
std::vector<SwitcherInput> AtemAusstattung::externeEingaenge() const
{
    std::vector<SwitcherInput> result;
    std::copy_if(inputs.begin(), inputs.end(), std::back_inserter(result), [](const SwitcherInput& input) {
        return input.portType == SwitcherPortType::external || input.portType == SwitcherPortType::externalDirect;
    });
    return result;
}

MediaPoolInfo AtemAusstattung::mediaPoolInfo() const
{
    // Sizes outside the range that a still image may have are pulled to its nearest end, so a
    // stored width of -5 gives 0.
    MediaPoolInfo info{.frameWidth = std::clamp<std::int64_t>(frameWidth, 0, StillImage::largestWidth),
                       .frameHeight = std::clamp<std::int64_t>(frameHeight, 0, StillImage::largestHeight),
                       .stillSlots = {}};
    // The count is already limited to 0 or more, which the cast below needs: a negative number
    // would turn into a huge size to reserve.
    const std::int64_t count = nutzbareStandbildAnzahl();
    info.stillSlots.reserve(std::size_t(count));
    // Every slot starts empty and unnamed, and its index equals its place in the list: a count of
    // 3 gives the indices 0, 1 and 2.
    for (std::int64_t index = 0; index < count; ++index)
        info.stillSlots.push_back({.index = index, .isValid = false, .name = {}});
    return info;
}

std::int64_t AtemAusstattung::nutzbareMultiviewAnzahl() const
{
    // The stored field stays as it is, so toJson writes the original number. A stored -3 gives 0
    // here, and anything above groessteAnzahl gives groessteAnzahl.
    return std::clamp<std::int64_t>(multiviewCount, 0, groessteAnzahl);
}

std::int64_t AtemAusstattung::nutzbareStandbildAnzahl() const
{
    return std::clamp<std::int64_t>(mediaPoolSlotCount, 0, groessteAnzahl);
}

// Only a negative multiviewCount is corrected here; a too large one is kept until
// nutzbareMultiviewAnzahl limits it. Without a media pool there are no still slots and the default
// frame size applies. With one, the slot count is the length of its list, whether or not the slots
// hold a still, and its frame size is taken over unchanged.
AtemAusstattung AtemAusstattung::von(const QString& modellName, const std::vector<SwitcherInput>& inputs,
                                     const std::vector<SwitcherAuxOutput>& auxOutputs,
                                     const std::vector<std::int64_t>& superSources, std::int64_t multiviewCount,
                                     const std::optional<MediaPoolInfo>& mediaPool)
{
    // Each media player offers one fill source; its key source is not counted.
    const auto mediaPlayers = std::count_if(inputs.begin(), inputs.end(), [](const SwitcherInput& input) {
        return input.portType == SwitcherPortType::mediaPlayerFill;
    });
    // Designated initialisers must follow the order in which the struct declares its fields, so a
    // field moved there must move here and in fromJson too.
    return {
        .modellName = modellName,
        .inputs = inputs,
        .auxOutputs = auxOutputs,
        .superSourceInputIds = superSources,
        .multiviewCount = std::max<std::int64_t>(multiviewCount, 0),
        .mediaPlayerCount = std::int64_t(mediaPlayers),
        .mediaPoolSlotCount = mediaPool ? std::int64_t(mediaPool->stillSlots.size()) : 0,
        .frameWidth = mediaPool ? mediaPool->frameWidth : defaultFrameWidth,
        .frameHeight = mediaPool ? mediaPool->frameHeight : defaultFrameHeight,
        .vonGeraetAbgenommen = true,
    };
}

bool operator==(const AtemAusstattung& a, const AtemAusstattung& b)
{
    // List order matters, so the same inputs in another order make a different description. The
    // origin flag counts as well: a description built by von differs from one with equal equipment
    // whose flag is false.
    return canonicallyEqual(a.modellName, b.modellName) && a.inputs == b.inputs && a.auxOutputs == b.auxOutputs
        && a.superSourceInputIds == b.superSourceInputIds && a.multiviewCount == b.multiviewCount
        && a.mediaPlayerCount == b.mediaPlayerCount && a.mediaPoolSlotCount == b.mediaPoolSlotCount
        && a.frameWidth == b.frameWidth && a.frameHeight == b.frameHeight
        && a.vonGeraetAbgenommen == b.vonGeraetAbgenommen;
}

QJsonObject AtemAusstattung::toJson() const
{
    // Built by hand because these are plain numbers. The cast to qint64 picks one QJsonValue
    // constructor on platforms where std::int64_t is another integer type.
    QJsonArray superSourceArray;
    for (const std::int64_t id : superSourceInputIds)
        superSourceArray.append(qint64(id));
    return {
        {QStringLiteral("modellName"), modellName},
        {QStringLiteral("inputs"), jsonArrayOf(inputs)},
        {QStringLiteral("auxOutputs"), jsonArrayOf(auxOutputs)},
        {QStringLiteral("superSourceInputIds"), superSourceArray},
        {QStringLiteral("multiviewCount"), qint64(multiviewCount)},
        {QStringLiteral("mediaPlayerCount"), qint64(mediaPlayerCount)},
        {QStringLiteral("mediaPoolSlotCount"), qint64(mediaPoolSlotCount)},
        {QStringLiteral("frameWidth"), qint64(frameWidth)},
        {QStringLiteral("frameHeight"), qint64(frameHeight)},
        {QStringLiteral("vonGeraetAbgenommen"), vonGeraetAbgenommen},
    };
}

// The optional readers are not used here, so no field falls back to a default. Counts and sizes
// are not checked against any range: a negative count is read as it stands and becomes 0 only when
// used. The fields are read from top to bottom, since braced initialisers are evaluated in order,
// so of several faults the topmost is met first.
AtemAusstattung AtemAusstattung::fromJson(const QJsonValue& value, const QString& where)
{
    const JsonObjectReader r(value, where);
    return {
        .modellName = r.string(QStringLiteral("modellName")),
        .inputs = r.list(QStringLiteral("inputs"), &SwitcherInput::fromJson),
        .auxOutputs = r.list(QStringLiteral("auxOutputs"), &SwitcherAuxOutput::fromJson),
        .superSourceInputIds = r.list(QStringLiteral("superSourceInputIds"), &jsonToInt64),
        .multiviewCount = r.int64(QStringLiteral("multiviewCount")),
        .mediaPlayerCount = r.int64(QStringLiteral("mediaPlayerCount")),
        .mediaPoolSlotCount = r.int64(QStringLiteral("mediaPoolSlotCount")),
        .frameWidth = r.int64(QStringLiteral("frameWidth")),
        .frameHeight = r.int64(QStringLiteral("frameHeight")),
        .vonGeraetAbgenommen = r.boolean(QStringLiteral("vonGeraetAbgenommen")),
    };
}

} // namespace velvorn
