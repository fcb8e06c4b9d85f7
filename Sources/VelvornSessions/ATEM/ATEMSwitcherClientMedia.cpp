// Media pool, stills, media players and SuperSources.
#include "ATEM/ATEMSourceNames.h"
#include "ATEM/ATEMSwitcherClient.h"
#include "ATEM/ATEMValueConversion.h"

#include <limits>

namespace velvorn {

QCoro::Task<MediaPoolInfo> ATEMSwitcherClient::fetchMediaPool()
{
    requireConnected();
    auto pool = co_await call(&ATEMBridgeConnection::fetchMediaPoolWithCompletion);
    co_return toMediaPoolInfo(requiredValue(std::move(pool), QStringLiteral("Media Pool")));
}

QCoro::Task<void> ATEMSwitcherClient::uploadStill(std::int64_t index, QString name, StillImage image)
{
    // The picture is checked before anything else, also while not connected.
    constexpr std::int64_t maxSide = std::numeric_limits<std::uint32_t>::max();
    const std::int64_t expected = image.expectedByteCount();
    // Both sides are compared as signed 64-bit values before the casts to 32 bits below; a width
    // of 4294967296 would otherwise reach the bridge as 0. A negative expected count is refused
    // here too, so the size comparison that follows works with a usable number.
    if (image.width < 0 || image.height < 0 || image.width > maxSide || image.height > maxSide || expected < 0)
        throw SwitcherClientError::operationFailed(
            Message(QStringLiteral("Das Bild hat ungültige Maße (%1$@ × %2$@)."),
                    {QString::number(image.width), QString::number(image.height)}));
    // The bridge gets the sides and the bytes as separate arguments, so they have to agree before
    // they are handed over.
    if (std::int64_t(image.argb.size()) != expected)
        throw SwitcherClientError::operationFailed(
            Message(QStringLiteral("Das Bild hat %1$@ Bytes statt %2$@."),
                    {QString::number(image.argb.size()), QString::number(expected)}));
    requireConnected();
    co_await call(&ATEMBridgeConnection::uploadStillAtIndex, stillIndexToBridge(index), std::move(name),
                  std::uint32_t(image.width), std::uint32_t(image.height), std::move(image.argb));
}

QCoro::Task<void> ATEMSwitcherClient::setMediaPlayer(std::int64_t mediaPlayer, std::int64_t toStillAt)
{
    requireConnected();
    const std::uint64_t player = mediaPlayerToBridge(mediaPlayer);
    // Uses the same index conversion as uploadStill, so a still uploaded at an index is assigned
    // to a player with that same index.
    co_await call(&ATEMBridgeConnection::setMediaPlayer, player, stillIndexToBridge(toStillAt));
}

QCoro::Task<std::vector<SuperSourceState>> ATEMSwitcherClient::fetchSuperSources()
{
    requireConnected();
    const auto superSources = co_await call(&ATEMBridgeConnection::fetchSuperSourcesWithCompletion);
    co_return convertedList(superSources, toSuperSourceState);
}

QCoro::Task<void> ATEMSwitcherClient::setSuperSourceArt(std::int64_t superSourceIndex, std::int64_t fillInputId,
                                                        std::int64_t cutInputId, bool foreground, bool preMultiplied)
{
    requireConnected();
    // The SuperSource index comes last for the bridge although it comes first in this method.
    co_await call(&ATEMBridgeConnection::setSuperSourceArtFill, fillInputId, cutInputId, foreground, preMultiplied,
                  superSourceIndexToBridge(superSourceIndex));
}

QCoro::Task<void> ATEMSwitcherClient::applySuperSourceLayout(std::int64_t superSourceIndex,
                                                             std::vector<SuperSourceBox> boxes, bool setSources,
                                                             std::map<std::int64_t, std::int64_t> sourceIds,
                                                             std::optional<std::int64_t> fillInputId)
{
    requireConnected();
    const std::uint64_t superSource = superSourceIndexToBridge(superSourceIndex);
    // Names are resolved against the inputs as they are now; without that read nothing is applied.
    ATEMSourceNames names;
    // This read is a bridge call of its own. If it fails, the exception leaves the method before
    // any box has been sent.
    if (setSources)
        names = co_await inputIdsByName();

    std::vector<ATEMBridgeSuperSourceBoxSpec> specs;
    specs.reserve(boxes.size());
    for (const SuperSourceBox& box : boxes) {
        // A source given by number wins; a name resolves only when asked for; otherwise
        // the box keeps its source.
        std::optional<std::int64_t> source;
        // The key is the box's own index, not its position in the list. With setSources on and
        // sourceIds {2: 5}, box 2 named "Camera4" gets input 5, box 1 named "Camera3" gets input
        // 3, and a box with neither entry nor name gets an empty source.
        if (const auto given = sourceIds.find(box.index); given != sourceIds.end())
            source = given->second;
        else if (setSources && box.sourceName)
            source = names.inputId(*box.sourceName);
        // A name that resolves to nothing leaves the source empty, just like a box without a name,
        // and is not reported as an error.
        specs.push_back(toBoxSpec(box, source));
    }
    // All boxes and the optional fill go over in one call, so no other operation of this client
    // can slip in between two boxes.
    co_await call(&ATEMBridgeConnection::applySuperSourceBoxes, std::move(specs), fillInputId, superSource);
}

QCoro::Task<ATEMSourceNames> ATEMSwitcherClient::inputIdsByName()
{
    co_return ATEMSourceNames(co_await fetchInputs());
}

QCoro::Task<void> ATEMSwitcherClient::recordSuperSourceMacro(std::int64_t macroIndex, QString name,
                                                             QString description, std::int64_t superSourceIndex,
                                                             std::vector<SuperSourceRecordingStep> steps)
{
    requireConnected();
    // Kept at 32 bits because recording takes the macro index in that width, whereas runMacro
    // widens the same conversion to 64 bits.
    const std::uint32_t macro = macroIndexToBridge(macroIndex);
    const std::uint64_t superSource = superSourceIndexToBridge(superSourceIndex);
    std::vector<ATEMBridgeSuperSourceStep> bridgeSteps;
    bridgeSteps.reserve(steps.size());
    // The order of the steps is kept, and an empty list is still passed on to the bridge.
    for (const SuperSourceRecordingStep& step : steps)
        bridgeSteps.push_back(toBridgeStep(step));
    co_await call(&ATEMBridgeConnection::recordSuperSourceMacroAtIndex, macro, std::move(name), std::move(description),
                  superSource, std::move(bridgeSteps));
}

} // namespace velvorn
